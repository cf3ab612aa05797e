#!/usr/bin/env bash
# Copies the tree as it is in the work folder into folder DEST: tracked files and new
# ones alike, as they are now, without the build folders and whatever else git ignores.
# The clean copy that the Debian roots start from; with FOLDER, only that folder of the
# tree (the package build takes debian/ so from the work folder).
#   scripts/copy-tree.sh DEST [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
dest=$1 only=${2:-.}
mkdir -p "$dest"
if git rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard -- "$only" |
    while IFS= read -r -d '' file; do
      # A tracked file deleted in the work folder is left out, as a commit would.
      if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
    done | tar --null -T - -cf - | tar -C "$dest" -xf -
else
  tar --exclude='./build*' -cf - "$only" | tar -C "$dest" -xf -
fi
