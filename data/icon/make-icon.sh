#!/usr/bin/env bash
# Renders Project1.mvg and packs it, at the sizes desktops ask for, into ../Project1.ico.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Passed as text: ImageMagick's default policy refuses to read drawings from files.
convert -size 256x256 xc:none -draw "$(grep -v -e '^#' -e '^viewbox' Project1.mvg)" "PNG32:$work/256.png"
frames=()
for size in 16 24 32 48 64; do
  convert "$work/256.png" -filter Lanczos -resize "${size}x${size}" "PNG32:$work/$size.png"
  frames+=("$work/$size.png")
done
convert "${frames[@]}" "$work/256.png" ../Project1.ico
