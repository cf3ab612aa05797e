#!/usr/bin/env bash
# Renders org.example.quiremont.svg into the PNG sizes of the hicolor theme, beside it.
# Run after editing the drawing and commit the PNGs; the build only copies them.
# Needs the packages of `scripts/install-deps.sh run icons` (Qt's SVG image plugin does
# the drawing).
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046
g++ -std=c++20 -fPIC -O1 -o "$work/RenderIcon" RenderIcon.cpp $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/RenderIcon" org.example.quiremont.svg "$work" 16 24 32 48 64 128 256
for size in 16 24 32 48 64 128 256; do
  # -strip drops the time stamps, so that an unchanged drawing gives unchanged files.
  convert "$work/$size.png" -strip "PNG32:org.example.quiremont-$size.png"
done
