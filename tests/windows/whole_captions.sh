#!/usr/bin/env bash
# The captions test (tests/ui/WholeCaptionsTest.cpp) on Qt's Windows platform under Wine,
# in an Xvfb display of its own, at Windows' 100, 125, 150 and 200 % (the registry's
# LogPixels 96, 120, 144, 192), with the program's qt.conf beside it. Each scale is a Wine
# session of its own, which reads it as Windows does at sign-in; the build's prefix is
# put back to 100 % after.
# Usage: whole_captions.sh WINE-RUN path/to/whole_captions_tests.exe
set -euo pipefail
wine_run=$1
tests=$(readlink -f "$2")
work=$(mktemp -d)
source "$(dirname "$(readlink -f "$0")")/../desktop/x_session.sh"

dots_per_inch() {
  "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >/dev/null 2>&1 && "$wine_run" --end-session
}
trap 'stop_session; dots_per_inch 96 || true; rm -rf "$work"' EXIT
[ -f "$(dirname "$tests")/qt.conf" ] || fail "no qt.conf beside $tests"
"$wine_run" --end-session
start_xvfb
# Wine hands a Windows program no QT_ variable of Linux's, only WINEQT_ ones, as QT_.
export WINEQT_QPA_PLATFORM=windows
for dots in 96 120 144 192; do
  dots_per_inch "$dots" || fail "LogPixels $dots could not be set"
  "$wine_run" "$tests" || fail "captions cut off or not bold at $dots dots per inch"
done
echo "PASS: every caption whole, the bold ones bold, at 100, 125, 150 and 200 %"
