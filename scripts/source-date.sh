#!/usr/bin/env bash
# Prints the source's time, in seconds since 1970, which the Windows build stamps into
# what it makes (the executables' headers, the resources' dates, the packages' file
# dates), so that one commit builds the same bytes whenever and wherever it is built:
# SOURCE_DATE_EPOCH when it is set; the last commit's time in a clone; otherwise the
# time of CMakeLists.txt, which make dist's tarball dates with the commit's time.
#   source-date.sh [SOURCE FOLDER]    the folder defaults to this script's tree
set -euo pipefail
source=${1:-$(dirname "$0")/..}
if [ -n "${SOURCE_DATE_EPOCH-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
elif [ -e "$source/.git" ]; then
  git -C "$source" log -1 --format=%ct
else
  stat -c %Y "$source/CMakeLists.txt"
fi
