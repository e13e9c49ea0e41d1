#!/usr/bin/env python3
"""Starts each viewer in turn on the same live page and measures how fast it shows the page and
how lightly it then sits: time to the page's request and load, memory and CPU of the whole
process tree. Standard library only; run it inside an X display (run.sh does all of that)."""

import argparse
import datetime
import http.server
import json
import os
import platform
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
CLK_TCK = os.sysconf("SC_CLK_TCK")
PAGE_PATH = "/vetra.html"


# ---------------------------------------------------------------------------------------------
# The local server: serves the live page (static or video, switched between phases), the clip,
# and takes the page's reports. Every request's arrival is noted on the monotonic clock.


class PageServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, port, pages, clip):
        super().__init__(("127.0.0.1", port), PageHandler)
        self.pages = pages
        self.clip = clip
        self.page = None
        self.events = []  # (monotonic time, name)
        self.cond = threading.Condition()

    def note(self, name):
        with self.cond:
            self.events.append((time.monotonic(), name))
            self.cond.notify_all()

    def reset(self, page):
        with self.cond:
            self.page = page
            self.events = []

    def wait_for(self, name, deadline):
        """The time of the first event of that name, or None when the deadline passes first."""
        with self.cond:
            while True:
                for t, n in self.events:
                    if n == name:
                        return t
                if any(n == "error" for _, n in self.events):
                    return None
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.cond.wait(left)


class PageHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, ctype, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        for k, v in extra:
            self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        srv = self.server
        path = urllib.parse.urlsplit(self.path).path
        if path == PAGE_PATH:
            srv.note("request")
            self.send_body(200, srv.pages[srv.page], "text/html; charset=utf-8")
        elif path.startswith("/report/"):
            srv.note(path[len("/report/"):])
            self.send_body(200, b"", "text/plain")
        elif path == "/clip.mp4":
            self.send_clip(srv.clip)
        else:
            self.send_body(404, b"not found", "text/plain")

    def send_clip(self, data):
        rng = self.headers.get("Range", "")
        if rng.startswith("bytes="):
            first, _, last = rng[6:].split(",")[0].partition("-")
            try:
                if first:
                    start = int(first)
                    end = int(last) if last else len(data) - 1
                else:
                    start = max(0, len(data) - int(last))
                    end = len(data) - 1
            except ValueError:
                start, end = 0, len(data) - 1
            end = min(end, len(data) - 1)
            if start > end:
                self.send_body(416, b"", "video/mp4", [("Content-Range", f"bytes */{len(data)}")])
                return
            self.send_body(206, data[start:end + 1], "video/mp4",
                           [("Content-Range", f"bytes {start}-{end}/{len(data)}"),
                            ("Accept-Ranges", "bytes")])
        else:
            self.send_body(200, data, "video/mp4", [("Accept-Ranges", "bytes")])


# ---------------------------------------------------------------------------------------------
# The process tree of a started program, read from /proc.


def read_stat(pid):
    with open(f"/proc/{pid}/stat") as f:
        s = f.read()
    return s[s.rindex(")") + 2:].split()  # fields from "state" on


def tree_pids(root, session):
    """All descendants of root (by parent), and every process of its session (catches a process
    that was re-parented after its parent left)."""
    children, in_session = {}, []
    for d in os.listdir("/proc"):
        if not d.isdigit():
            continue
        try:
            st = read_stat(d)
        except OSError:
            continue
        pid = int(d)
        children.setdefault(int(st[1]), []).append(pid)
        if int(st[3]) == session:
            in_session.append(pid)
    found, stack = set(), [root] if os.path.exists(f"/proc/{root}") else []
    while stack:
        p = stack.pop()
        if p not in found:
            found.add(p)
            stack.extend(children.get(p, []))
    return sorted(found | set(in_session))


def tree_cpu_seconds(pids):
    """utime+stime of every process, plus the times of children they have reaped, so that a
    process of the tree that ends inside a window still counts through its parent."""
    ticks = 0
    for p in pids:
        try:
            st = read_stat(p)
        except OSError:
            continue
        ticks += int(st[11]) + int(st[12]) + int(st[13]) + int(st[14])
    return ticks / CLK_TCK


def read_kb(path, key):
    try:
        with open(path) as f:
            for line in f:
                if line.startswith(key):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def tree_pss_mib(pids):
    return sum(read_kb(f"/proc/{p}/smaps_rollup", "Pss:") for p in pids) / 1024


def tree_uss_mib(pids):
    return sum(read_kb(f"/proc/{p}/smaps_rollup", "Private_Clean:") +
               read_kb(f"/proc/{p}/smaps_rollup", "Private_Dirty:") for p in pids) / 1024


def tree_hwm_mib(pids):
    return sum(read_kb(f"/proc/{p}/status", "VmHWM:") for p in pids) / 1024


# ---------------------------------------------------------------------------------------------
# The contenders.


def private_env(base, root):
    env = dict(base)
    for var, sub in (("HOME", "home"), ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"),
                     ("XDG_CONFIG_HOME", "config"), ("XDG_RUNTIME_DIR", "run")):
        os.makedirs(os.path.join(root, sub), mode=0o700, exist_ok=True)
        env[var] = os.path.join(root, sub)
    return env


class Contender:
    def __init__(self, key, label, make):
        self.key, self.label, self.make = key, label, make


def make_contenders(args, url, work):
    base = {k: v for k, v in os.environ.items() if not k.startswith("QTWEBENGINE_")}
    base.pop("WAYLAND_DISPLAY", None)
    base.pop("XDG_RUNTIME_DIR", None)
    warm_root = os.path.join(work, "warm-lumivex")
    floor_root = os.path.join(work, "warm-floor")
    shutil.rmtree(warm_root, ignore_errors=True)
    shutil.rmtree(floor_root, ignore_errors=True)

    def lumivex_warm():
        return [args.lumivex], private_env(base, warm_root), None

    def lumivex_first():
        root = tempfile.mkdtemp(prefix="first-", dir=work)
        return [args.lumivex], private_env(base, root), root

    def floor():
        return [args.floor, url], private_env(base, floor_root), None

    def chromium():
        root = tempfile.mkdtemp(prefix="chromium-", dir=work)
        cmd = [args.chromium, f"--app={url}", f"--user-data-dir={root}/profile",
               "--no-first-run", "--no-default-browser-check",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--password-store=basic", "--window-size=711,466"]
        if os.geteuid() == 0:
            cmd.append("--no-sandbox")
        return cmd, private_env(base, root), root

    table = {
        "lumivex-warm": Contender("lumivex-warm", "Lumivex (warm)", lumivex_warm),
        "lumivex-first": Contender("lumivex-first", "Lumivex (first start)", lumivex_first),
        "floor": Contender("floor", "floor (bare engine window)", floor),
        "chromium": Contender("chromium", "chromium --app", chromium),
    }
    return [table[k] for k in args.contenders.split(",")]


def stop_tree(proc):
    """Ends the program and everything it started: the session's group first, then any process
    of the tree that is left."""
    pids = tree_pids(proc.pid, proc.pid)
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        pass
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        left = [p for p in pids if os.path.exists(f"/proc/{p}")]
        if not left:
            break
        time.sleep(0.1)
    for p in tree_pids(proc.pid, proc.pid) + pids:
        try:
            os.kill(p, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    proc.wait()


def run_once(server, contender, page, args, work, window):
    """One start of one contender on one page; gives its figures, or an "error" entry."""
    cmd, env, scratch = contender.make()
    server.reset(page)
    log_path = os.path.join(work, "logs", f"{contender.key}-{page}.log")
    result = {}
    with open(log_path, "ab") as log:
        log.write(f"\n=== {datetime.datetime.now().isoformat()} {' '.join(cmd)}\n".encode())
        log.flush()
        t_exec = time.monotonic()
        proc = subprocess.Popen(cmd, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                start_new_session=True)
        try:
            deadline = t_exec + args.timeout
            waits = [("request", "request_s"), ("load", "load_s")]
            if page == "video":
                waits.append(("playing", "playing_s"))
            for event, key in waits:
                t = server.wait_for(event, deadline)
                if t is None:
                    seen = [n for _, n in server.events]
                    result["error"] = f"no {event} within {args.timeout:g} s (seen: {seen})"
                    return result
                result[key] = t - t_exec
            time.sleep(args.settle)
            pids = tree_pids(proc.pid, proc.pid)
            result["pss_mib"] = tree_pss_mib(pids)
            result["uss_mib"] = tree_uss_mib(pids)
            result["processes"] = len(pids)
            if window > 0:
                cpu0 = tree_cpu_seconds(pids)
                time.sleep(window)
                pids = tree_pids(proc.pid, proc.pid)
                result["cpu_s"] = tree_cpu_seconds(pids) - cpu0
            result["hwm_mib"] = tree_hwm_mib(tree_pids(proc.pid, proc.pid))
            if proc.poll() is not None:
                result["error"] = f"exited early with {proc.returncode}"
            return result
        finally:
            stop_tree(proc)
            if scratch:
                shutil.rmtree(scratch, ignore_errors=True)
            # What this run left to write (a browser profile, its removal) is written now, so
            # that the next contender's own writes do not wait for it.
            os.sync()


# ---------------------------------------------------------------------------------------------
# Output.

FIGURES = [
    # (page, key, label, unit, format)
    ("static", "request_s", "static page: exec → page request", "s", "{:.3f}"),
    ("static", "load_s", "static page: exec → load report", "s", "{:.3f}"),
    ("static", "pss_mib", "static page: tree PSS once loaded", "MiB", "{:.0f}"),
    ("static", "uss_mib", "static page: tree USS (private memory) once loaded", "MiB", "{:.0f}"),
    ("static", "hwm_mib", "static page: tree peak RSS (sum of VmHWM)", "MiB", "{:.0f}"),
    ("static", "cpu_s", "static page: tree CPU over the window (idle)", "s", "{:.2f}"),
    ("video", "request_s", "video page: exec → page request", "s", "{:.3f}"),
    ("video", "load_s", "video page: exec → load report", "s", "{:.3f}"),
    ("video", "playing_s", "video page: exec → playing report", "s", "{:.3f}"),
    ("video", "pss_mib", "video page: tree PSS once playing", "MiB", "{:.0f}"),
    ("video", "uss_mib", "video page: tree USS (private memory) once playing", "MiB", "{:.0f}"),
    ("video", "hwm_mib", "video page: tree peak RSS (sum of VmHWM)", "MiB", "{:.0f}"),
    ("video", "cpu_s", "video page: tree CPU over the window (playback)", "s", "{:.2f}"),
]

# (page, key, what the ratio is checked against, bound, explanation)
TARGETS = [
    ("static", "request_s", "floor", 1.00, "time to the page's request ≤ 1.00× floor"),
    ("static", "request_s", "chromium", None, "time to the page's request < chromium"),
    ("static", "load_s", "floor", 1.00, "time to load ≤ 1.00× floor"),
    ("static", "load_s", "chromium", None, "time to load < chromium"),
    ("video", "request_s", "floor", 1.00, "video page: time to request ≤ 1.00× floor"),
    ("video", "request_s", "chromium", None, "video page: time to request < chromium"),
    ("video", "load_s", "floor", 1.00, "video page: time to load ≤ 1.00× floor"),
    ("video", "load_s", "chromium", None, "video page: time to load < chromium"),
    ("static", "pss_mib", "floor", 1.05, "tree PSS ≤ 1.05× floor"),
    ("static", "pss_mib", "chromium", None, "tree PSS < chromium"),
    ("static", "uss_mib", "floor", 1.05, "tree USS (private) ≤ 1.05× floor"),
    ("static", "uss_mib", "chromium", None, "tree USS (private) < chromium"),
    ("static", "hwm_mib", "floor", 1.05, "tree peak RSS ≤ 1.05× floor"),
    ("static", "hwm_mib", "chromium", None, "tree peak RSS < chromium"),
    ("video", "cpu_s", "chromium", 1.00, "CPU while the clip plays ≤ chromium"),
    ("static", "cpu_s", "floor", 1.00, "CPU on the static page (idle) ≤ floor"),
]


def summarize(values):
    values = [v for v in values if v is not None]
    if not values:
        return None
    return {"median": statistics.median(values), "min": min(values), "max": max(values),
            "n": len(values)}


def build_summary(runs, contenders, pages):
    summary = {}
    for c in contenders:
        for page in pages:
            ok = [r for r in runs[c.key][page] if "error" not in r]
            for _, key, *_ in [f for f in FIGURES if f[0] == page]:
                s = summarize([r.get(key) for r in ok])
                if s:
                    summary.setdefault(c.key, {}).setdefault(page, {})[key] = s
    return summary


def median_of(summary, who, page, key):
    try:
        return summary[who][page][key]["median"]
    except KeyError:
        return None


def write_markdown(path, meta, summary, runs, contenders, pages):
    keys = [c.key for c in contenders]
    lines = [f"# Lumivex benchmark — {meta['date']}", ""]
    lines += [f"- machine: {meta['cpu']}, {meta['cpus']} CPUs; load average before the run: "
              f"{meta['load_before']}; after: {meta['load_after']}",
              f"- engine: Qt {meta['qt']}; chromium: {meta['chromium_version']}",
              f"- display: Xvfb {meta['screen']} with openbox and a tray host, and a session bus "
              "(dbus-run-session); the same for all",
              f"- {meta['n']} runs of each contender per page, started in turn after one "
              f"warm-up round; median shown, [min–max] below it",
              f"- CPU window: {meta['window']:g} s, starting {meta['settle']:g} s after load "
              f"(static page) or after playing (video page); clip: {meta['clip']}",
              "- memory: PSS summed over the whole process tree from /proc/PID/smaps_rollup, "
              f"sampled {meta['settle']:g} s after load/playing (PSS shares a library's pages "
              "among every process on the machine that maps it, so other programs running "
              "the same engine lower it; USS, the private part, does not depend on them); "
              "peak RSS: VmHWM summed over the "
              "tree's processes at the end of the window (an upper bound: shared pages count in "
              "each process)",
              "- CPU: utime+stime of the tree's processes, plus what they reaped from children "
              "that ended inside the window, from /proc/PID/stat (counted in ticks of "
              f"{1000 // CLK_TCK} ms)",
              "- Lumivex (warm): its private folders prepared by an earlier run (engine library "
              "and skin already written); Lumivex (first start): empty private folders; floor: "
              "its own private folders, kept between runs; chromium: a fresh profile every run",
              ""]
    if runs.get("_failures"):
        lines += [f"- failed runs (left out): {len(runs['_failures'])}; see below", ""]
    head = "| figure | " + " | ".join(c.label for c in contenders) + " |"
    lines += ["## Figures (median [min–max])", "", head,
              "|" + "---|" * (len(contenders) + 1)]
    for page, key, label, unit, fmt in FIGURES:
        if page not in pages:
            continue
        cells = []
        for k in keys:
            s = summary.get(k, {}).get(page, {}).get(key)
            cells.append("–" if not s else
                         f"{fmt.format(s['median'])} [{fmt.format(s['min'])}–"
                         f"{fmt.format(s['max'])}]")
        lines.append(f"| {label} ({unit}) | " + " | ".join(cells) + " |")
    lines += [""]

    lines += ["## Ratios and targets", "",
              "| target | Lumivex (warm) ratio | met | Lumivex (first start) ratio | met |",
              "|---|---|---|---|---|"]
    for page, key, against, bound, text in TARGETS:
        if page not in pages or against not in keys:
            continue
        base = median_of(summary, against, page, key)
        cells = []
        for who in ("lumivex-warm", "lumivex-first"):
            mine = median_of(summary, who, page, key)
            if mine is None or not base:
                cells += ["–", "–"]
                continue
            ratio = mine / base
            met = ratio <= bound if bound is not None else ratio < 1.0
            cells += [f"{ratio:.2f}× {against}", "yes" if met else "**no**"]
        lines.append(f"| {text} | " + " | ".join(cells) + " |")
    lines += ["", "Ratios are of medians. The video page's CPU window is the playback figure; "
              "the static page's is the idle figure.", ""]
    if runs.get("_failures"):
        lines += ["## Failed runs", ""]
        lines += [f"- {f}" for f in runs["_failures"]]
        lines += [""]
    lines += ["![chart](chart.png)", ""]
    with open(path, "w") as f:
        f.write("\n".join(lines))


def qt_version():
    try:
        out = subprocess.run(["qtpaths6", "--qt-version"], capture_output=True, text=True)
        return out.stdout.strip() or "?"
    except OSError:
        return "?"


def chromium_version(binary):
    try:
        out = subprocess.run([binary, "--version"], capture_output=True, text=True, timeout=20)
        return out.stdout.strip() or "?"
    except (OSError, subprocess.TimeoutExpired):
        return "?"


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "?"


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--lumivex", required=True, help="the viewer program")
    ap.add_argument("--floor", required=True, help="the bare engine window program")
    ap.add_argument("--chromium", default="chromium")
    ap.add_argument("--clip", required=True, help="the H.264/AAC clip the video page plays")
    ap.add_argument("--port", type=int, default=47391)
    ap.add_argument("-n", "--runs", type=int, default=7, help="runs of each contender per page")
    ap.add_argument("--window", type=float, default=30, help="CPU window in seconds")
    ap.add_argument("--settle", type=float, default=2, help="wait after load before sampling")
    ap.add_argument("--timeout", type=float, default=60, help="longest wait for one run's page")
    ap.add_argument("--pages", default="static,video")
    ap.add_argument("--contenders", default="lumivex-warm,lumivex-first,floor,chromium")
    ap.add_argument("--work", required=True, help="scratch folder (private folders, logs)")
    ap.add_argument("--out", default=os.path.join(HERE, "results"))
    ap.add_argument("--clip-note", default="H.264/AAC")
    ap.add_argument("--screen", default="?")
    args = ap.parse_args()
    args.work = os.path.abspath(args.work)

    pages_wanted = args.pages.split(",")
    pages = {name: open(os.path.join(HERE, "pages", f"{name}.html"), "rb").read()
             for name in pages_wanted}
    with open(args.clip, "rb") as f:
        clip = f.read()
    os.makedirs(os.path.join(args.work, "logs"), exist_ok=True)
    os.makedirs(args.out, exist_ok=True)

    server = PageServer(args.port, pages, clip)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{args.port}{PAGE_PATH}"
    contenders = make_contenders(args, url, args.work)

    meta = {"date": datetime.datetime.now().strftime("%Y-%m-%d %H:%M"), "cpu": cpu_model(),
            "cpus": os.cpu_count(), "load_before": " ".join(open("/proc/loadavg").read().split()[:3]),
            "qt": qt_version(), "chromium_version": chromium_version(args.chromium),
            "n": args.runs, "window": args.window, "settle": args.settle,
            "clip": args.clip_note, "screen": args.screen}
    runs = {c.key: {p: [] for p in pages_wanted} for c in contenders}
    runs["_failures"] = []
    for page in pages_wanted:
        window = args.window
        for rnd in range(args.runs + 1):
            for c in contenders:
                warmup = rnd == 0
                r = run_once(server, c, page, args, args.work, 0 if warmup else window)
                tag = "warm-up" if warmup else f"run {rnd}/{args.runs}"
                print(f"[{page}] {c.key:14s} {tag:9s} " +
                      " ".join(f"{k}={v:.3f}" if isinstance(v, float) else f"{k}={v}"
                               for k, v in r.items()), flush=True)
                if "error" in r:
                    runs["_failures"].append(f"{page} {c.key} {tag}: {r['error']}")
                elif not warmup:
                    runs[c.key][page].append(r)
    meta["load_after"] = " ".join(open("/proc/loadavg").read().split()[:3])

    summary = build_summary(runs, contenders, pages_wanted)
    data = {"meta": meta, "runs": runs, "summary": summary,
            "labels": {c.key: c.label for c in contenders}, "figures": FIGURES}
    with open(os.path.join(args.out, "results.json"), "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
    write_markdown(os.path.join(args.out, "results.md"), meta, summary, runs, contenders,
                   pages_wanted)
    print(f"wrote {os.path.join(args.out, 'results.md')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
