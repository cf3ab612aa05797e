#!/usr/bin/env bash
# Draws the window's pictures with ImageMagick. The PNGs are committed; run this again
# only to change a picture.
set -euo pipefail
cd "$(dirname "$0")"

draw() {  # file, ImageMagick draw commands...
    local file=$1; shift
    convert -size 16x16 xc:none "$@" -define png:exclude-chunks=date,time +set date:create +set date:modify "$file"
}

# Button pictures, in the order of the window's button picture list.
draw button-about.png -fill '#2a62c9' -stroke '#17408a' -draw 'circle 7.5,7.5 7.5,0.5' \
    -stroke none -fill white -draw 'rectangle 6.5,6 8.5,12' -draw 'rectangle 6.5,3 8.5,4.5'
draw button-previous.png -fill '#2f9e44' -stroke '#1d6b2c' \
    -draw 'polygon 1,8 8,1 8,5 14,5 14,11 8,11 8,15'
draw button-next.png -fill '#2f9e44' -stroke '#1d6b2c' \
    -draw 'polygon 15,8 8,1 8,5 2,5 2,11 8,11 8,15'
draw button-close.png -stroke '#c92a2a' -strokewidth 3 -draw 'line 3,3 12,12' -draw 'line 12,3 3,12'
draw button-calculate.png -fill '#dee2e6' -stroke '#495057' -draw 'rectangle 2,0.5 13,15' \
    -stroke none -fill '#94d82d' -draw 'rectangle 4,2.5 11,5' -fill '#495057' \
    -draw 'rectangle 4,7 5,8' -draw 'rectangle 7,7 8,8' -draw 'rectangle 10,7 11,8' \
    -draw 'rectangle 4,10 5,11' -draw 'rectangle 7,10 8,11' -draw 'rectangle 10,10 11,13' \
    -draw 'rectangle 4,12 8,13'

# Tab pictures: a closed book in each service's colour.
book() {  # file, cover colour, edge colour
    draw "$1" -fill "$3" -stroke none -draw 'rectangle 4,2 14,14' \
        -fill white -draw 'rectangle 5,3 13,13' \
        -fill "$2" -stroke "$3" -draw 'rectangle 2,1 12,13' \
        -stroke none -fill white -draw 'rectangle 5,4 9,5'
}
book tab-amazon.png '#f08c00' '#a35f00'
book tab-lulu.png '#1c7ed6' '#105394'
book tab-bandn.png '#2b8a3e' '#1a5426'

# The price arrows.
arrow() {  # file, polygon
    convert -size 9x5 xc:none -fill black -draw "polygon $2" \
        -define png:exclude-chunks=date,time +set date:create +set date:modify "$1"
}
arrow arrow-up.png '0,4 4,0 8,4'
arrow arrow-down.png '0,0 4,4 8,0'
