#!/usr/bin/env bash
# Runs a command with a loopback network of its own (a new network namespace with only `lo`, up),
# so that the test build's fixed web address on 127.0.0.1 reaches this run's server and no other.
# Everything the command starts stays inside: the X display's abstract sockets are per namespace
# too, so with_display.sh must run within it, not around it.
# Making a namespace needs root (CI runs as root); without it the command runs on the shared
# loopback, where two runs at once can see each other's requests, and one line on stderr says so.
# Usage: own_loopback.sh command [args...]
set -u

[ $# -gt 0 ] || { echo "usage: $0 command [args...]" >&2; exit 2; }

if ! unshare --net --mount true 2>/dev/null; then
  echo "own_loopback: cannot make a network namespace (needs root); using the shared loopback" >&2
  exec "$@"
fi

# Xvfb -displayfd takes the first display number whose abstract socket is free, which inside a
# fresh namespace is always :0, and it replaces any socket file of that number. So the namespace
# also gets a folder of display socket files of its own (a mount namespace with a private
# /tmp/.X11-unix); otherwise runs at once would take over each other's /tmp/.X11-unix/X0.
# `ip` lives in /usr/sbin, which a plain user's PATH may lack.
exec unshare --net --mount -- sh -c '
  PATH=$PATH:/usr/sbin:/sbin
  ip link set lo up || { echo "own_loopback: cannot bring lo up" >&2; exit 1; }
  mkdir -p /tmp/.X11-unix &&
    mount -t tmpfs -o mode=1777,size=1m lumivex-x11 /tmp/.X11-unix ||
    { echo "own_loopback: cannot give the namespace its own /tmp/.X11-unix" >&2; exit 1; }
  exec "$@"' own_loopback "$@"
