#!/usr/bin/env bash
# The picture at the left of the installer's Welcome and Finish pages: Quiremont's icon on
# a plain ground, drawn for 100, 150 and 200 % (96, 144 and 192 dots per inch) at the size
# of NSIS's picture box there (164 x 314 pixels at 100 %), so that the installer shows the
# one for the screen's scale without stretching it (quiremont.nsi, WizardPicture).
#   wizard-<percent>.bmp, in BMP3 (24 bits, as NSIS loads it)
# Usage: wizard-pictures.sh <output folder>
set -euo pipefail
icons=$(dirname "$(readlink -f "$0")")/../icons
output=$1
command -v convert >/dev/null || { echo "$0: convert is missing (Debian's imagemagick)" >&2; exit 1; }
ground='#e4edf5'
for percent in 100 150 200; do
  width=$((164 * percent / 100)) height=$((314 * percent / 100)) icon=$((128 * percent / 100))
  # The largest drawn size at hand, brought down to the icon's size with a sharp filter.
  convert -size "${width}x$height" "xc:$ground" \
    \( "$icons/org.example.quiremont-256.png" -filter Lanczos -resize "${icon}x$icon" \) \
    -gravity north -geometry "+0+$((height / 6))" -composite \
    -background "$ground" -alpha remove -alpha off -type TrueColor \
    "BMP3:$output/wizard-$percent.bmp"
done
