#!/usr/bin/env bash
# In a root of mmdebstrap's: installs the packages named, without the recommended ones,
# and leaves no package lists or downloaded packages behind, as mmdebstrap leaves a root.
#   install-packages.sh PACKAGE...
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "$@" >/dev/null
apt-get clean
rm -rf /var/lib/apt/lists/*
