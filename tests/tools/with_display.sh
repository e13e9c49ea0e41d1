#!/usr/bin/env bash
# Runs a command in a private X display (Xvfb) with a window manager (openbox) and a tray host
# (trayer), and stops all three afterwards, whatever the command's outcome.
# Usage: with_display.sh [--no-tray] [--size WxH] command [args...]
set -u

tray=1
size=1280x800
while [ $# -gt 0 ]; do
  case "$1" in
    --no-tray) tray=0; shift ;;
    --size) size=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--no-tray] [--size WxH] command [args...]" >&2; exit 2; }

pids=()
workdir=$(mktemp -d)
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display number and writes it to the pipe once it accepts clients.
mkfifo "$workdir/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$workdir/displayfd" \
  >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
if ! read -r -t 20 number <"$workdir/displayfd"; then
  echo "with_display: Xvfb did not start" >&2
  cat "$workdir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"
# No session bus: the X11 autolaunch would leave a bus daemon behind for every test.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-disabled:}
unset WAYLAND_DISPLAY

# Waits until a condition holds, for at most thirty seconds (a busy machine starts slowly).
wait_for() {
  for _ in $(seq 300); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

openbox >"$workdir/openbox.log" 2>&1 &
pids+=($!)
# The manager is up once it has set its check window ("window id # 0x…"; xprop's "no such atom
# on any window" must not count).
if ! wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
  echo "with_display: the window manager did not come up" >&2
  cat "$workdir/openbox.log" >&2
  exit 1
fi

if [ $tray = 1 ]; then
  trayer --edge top --align right --widthtype pixel --width 200 --heighttype pixel --height 32 \
    --SetDockType true --expand false --transparent false --tint 0x444444 \
    >"$workdir/trayer.log" 2>&1 &
  pids+=($!)
  if ! wait_for sh -c 'xdotool search --classname trayer'; then
    echo "with_display: the tray host did not come up" >&2
    cat "$workdir/trayer.log" >&2
    exit 1
  fi
fi

"$@"
