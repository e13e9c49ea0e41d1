#!/bin/sh
# Starts the program with no display, then with a display that cannot be opened: each time it
# must print exactly one line, "Lumivex needs a graphical display: ...", and end with code 1.
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
check() {
  out=$(env -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" \
        XDG_CACHE_HOME="$home/cache" "$@" "$program" 2>&1 >/dev/null)
  rc=$?
  lines=$(printf '%s\n' "$out" | wc -l)
  echo "rc=$rc lines=$lines: $out"
  [ "$rc" = 1 ] || return 1
  [ "$lines" = 1 ] || return 1
  case "$out" in "Lumivex needs a graphical display: "?*) return 0 ;; esac
  return 1
}
check env -u DISPLAY || exit 1
check env DISPLAY=:4321 || exit 1
