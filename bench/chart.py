#!/usr/bin/env python3
"""Draws the benchmark's medians (with min–max bars) from results.json into a PNG."""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main(src, dst):
    with open(src) as f:
        data = json.load(f)
    summary, labels = data["summary"], data["labels"]
    keys = list(labels)
    figures = [f for f in data["figures"]
               if any(f[1] in summary.get(k, {}).get(f[0], {}) for k in keys)]
    cols = 3
    rows = (len(figures) + cols - 1) // cols
    fig, axes = plt.subplots(rows, cols, figsize=(5 * cols, 3.6 * rows), squeeze=False)
    colours = ["#1f6feb", "#8ab4f8", "#7f7f7f", "#e8710a", "#2ca02c"]
    for ax, (page, key, label, unit, _) in zip(axes.flat, figures):
        med, low, high, names = [], [], [], []
        for k in keys:
            s = summary.get(k, {}).get(page, {}).get(key)
            names.append(labels[k].replace(" (", "\n("))
            if s:
                med.append(s["median"])
                low.append(s["median"] - s["min"])
                high.append(s["max"] - s["median"])
            else:
                med.append(0), low.append(0), high.append(0)
        ax.bar(range(len(keys)), med, yerr=[low, high], capsize=4,
               color=colours[: len(keys)])
        ax.set_xticks(range(len(keys)), names, fontsize=7)
        ax.set_title(label, fontsize=9)
        ax.set_ylabel(unit)
        for i, v in enumerate(med):
            ax.annotate(f"{v:.3g}", (i, v), ha="center", va="bottom", fontsize=7,
                        xytext=(0, 2), textcoords="offset points")
    for ax in list(axes.flat)[len(figures):]:
        ax.axis("off")
    fig.suptitle(f"Lumivex benchmark {data['meta']['date']}: medians, bars show min–max "
                 f"(N={data['meta']['n']})", fontsize=11)
    fig.tight_layout()
    fig.savefig(dst, dpi=90)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
