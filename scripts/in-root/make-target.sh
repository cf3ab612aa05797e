#!/usr/bin/env bash
# In the root that tests: `make TARGET` in the copy of the tree.
#   make-target.sh TREE TARGET
set -euo pipefail
cd "$1"
make "$2"
