#!/usr/bin/env bash
# Builds Lumivex and the floor program for the benchmark, makes the clip, and runs every
# contender in turn in a private X display. Writes bench/results/results.md and chart.png.
# Usage: bench/run.sh [-n RUNS] [--window SECONDS] [--pages static,video]
#                     [--contenders lumivex-warm,lumivex-first,floor,chromium]
#                     [--port PORT] [--clip-size WxH] [--quick]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
work="$build/bench-work"
port=47391
clip_size=320x180
bench_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -n|--runs) bench_args+=(--runs "$2"); shift 2 ;;
    --window|--pages|--contenders|--settle|--timeout) bench_args+=("$1" "$2"); shift 2 ;;
    --port) port=$2; shift 2 ;;
    --clip-size) clip_size=$2; shift 2 ;;
    --quick) bench_args+=(--runs 1 --window 5); shift ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

# The project's own build and test packages, then what the bench needs beyond them.
"$root/scripts/install-deps.sh" test
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v ffmpeg >/dev/null || missing+=(ffmpeg)
/usr/bin/python3 -c 'import matplotlib' 2>/dev/null || missing+=(python3-matplotlib)
for tool in dbus-run-session:dbus-daemon Xvfb:xvfb openbox:openbox trayer:trayer xdotool:xdotool xprop:x11-utils; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "bench: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# A release build of the program with the live page on the bench's own server.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVEX_BUILD_TESTS=OFF \
  -DLUMIVEX_BUILD_BENCH=ON "-DLUMIVEX_LIVE_PAGE_ADDRESS=http://127.0.0.1:$port/vetra.html" \
  >/dev/null
cmake --build "$build" -j4 --target lumivex lumivex_bench_floor

# A small looping clip for the live-TV page: H.264 video, AAC sound.
mkdir -p "$work"
clip="$work/clip-$clip_size.mp4"
if [ ! -s "$clip" ]; then
  ffmpeg -y -loglevel error \
    -f lavfi -i "testsrc2=size=$clip_size:rate=25:duration=10" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=10" \
    -c:v libx264 -pix_fmt yuv420p -profile:v main -g 50 -c:a aac -b:a 96k \
    -movflags +faststart -shortest "$clip.tmp.mp4"
  mv "$clip.tmp.mp4" "$clip"
fi

screen=1280x800
# A session bus like a desktop's, so that no program starts one of its own per run.
dbus-run-session -- "$root/tests/tools/with_display.sh" --size "$screen" \
  /usr/bin/python3 "$here/bench.py" --lumivex "$build/src/platform/qt/lumivex" \
  --floor "$build/bench/lumivex_bench_floor" --clip "$clip" --port "$port" --work "$work" \
  --clip-note "$clip_size H.264/AAC, 25 fps, 10 s, muted, looping" \
  --screen "$screen" --out "$here/results" "${bench_args[@]}"
/usr/bin/python3 "$here/chart.py" "$here/results/results.json" "$here/results/chart.png"
echo "bench: results in $here/results/results.md and chart.png"
