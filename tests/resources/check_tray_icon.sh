#!/usr/bin/env bash
# The tray icon file, as a tool of its own reads it: one 128x128 image of 32 bits per pixel, kept
# as a bitmap (not PNG), 67,646 bytes in all.
set -eu
icon=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

listing=$(icotool --list "$icon") || fail "icotool cannot read $icon"
[ "$(printf '%s\n' "$listing" | wc -l)" = 1 ] || fail "expected one image, got: $listing"
case "$listing" in
  *"--icon "*"--width=128 --height=128 --bit-depth=32"*) ;;
  *) fail "expected a 128x128 32-bit icon, got: $listing" ;;
esac
size=$(stat -c %s "$icon")
[ "$size" = 67646 ] || fail "expected 67646 bytes, got $size"
# The image starts at byte 22: a 40-byte bitmap header, not the PNG signature.
header=$(od -An -tx1 -j22 -N4 "$icon" | tr -d ' \n')
[ "$header" = 28000000 ] || fail "the image is not an uncompressed bitmap (starts $header)"
# The mask follows the colour bitmap: extracting the image gives a picture with transparency.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
icotool --extract --output="$out" "$icon"
[ -s "$out"/*.png ] || fail "icotool could not extract the image"
echo "tray icon ok: $listing, $size bytes"
