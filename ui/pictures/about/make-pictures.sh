#!/usr/bin/env bash
# Draws the About window's 16 x 16 pictures: drawn at 64 x 64, then scaled down.
set -euo pipefail
cd "$(dirname "$0")"

draw() {  # name, drawing
  convert -size 64x64 xc:none -draw "$2" -filter Lanczos -resize 16x16 "PNG32:$1.png"
}

# The web address: a globe.
draw web "stroke #1d5c8e stroke-width 5 fill #8ec3ea circle 32,32 32,6
  fill none ellipse 32,32 11,26 0,360 line 6,32 58,32 line 32,6 32,58
  path 'M 11,18 Q 32,26 53,18' path 'M 11,46 Q 32,38 53,46'"

# Facebook: two people.
draw people "stroke none fill #3b6fb6 circle 22,20 22,9 roundrectangle 6,33 38,58 12,12
  fill #6f98d4 circle 44,24 44,14 roundrectangle 30,37 58,58 10,10"

# LinkedIn: a briefcase.
draw briefcase "stroke #5a3a12 stroke-width 4 fill none roundrectangle 24,8 40,20 4,4
  fill #a8702c roundrectangle 6,18 58,56 6,6 line 6,34 58,34
  fill #e6c07a stroke-width 3 rectangle 28,30 36,40"

# The Ok button: a tick.
draw ok "stroke #1f7a2e stroke-width 11 stroke-linecap round stroke-linejoin round fill none
  polyline 10,34 26,50 54,14"
