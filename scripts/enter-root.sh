#!/usr/bin/env bash
# Runs a program inside a Debian root, from a mount namespace of its own that
# scripts/debian-root.sh's run_in has just made: /proc, /dev and /sys are mounted in the
# root for it, and the folder CCACHE, when one is given, as root's ccache folder; all go
# away with the namespace. The program runs as root under bash -euo pipefail, with a
# clean environment but for DEB_BUILD_OPTIONS and DEB_BUILD_PROFILES.
#   enter-root.sh ROOT CCACHE PROGRAM [ARGUMENT...]
# ROOT is the root's folder; CCACHE a folder of this machine, or "" for none; PROGRAM the
# program's path inside the root.
set -euo pipefail
root=$1 ccache=$2
shift 2

mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount -t sysfs sysfs "$root/sys"
if [ -n "$ccache" ]; then
  mount --bind "$ccache" "$root/root/.cache/ccache"
fi
environment=(HOME=/root "TERM=${TERM:-dumb}" LANG=C.UTF-8
             PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
[ -z "${DEB_BUILD_OPTIONS-}" ] || environment+=("DEB_BUILD_OPTIONS=$DEB_BUILD_OPTIONS")
[ -z "${DEB_BUILD_PROFILES-}" ] || environment+=("DEB_BUILD_PROFILES=$DEB_BUILD_PROFILES")
exec chroot "$root" /usr/bin/env -i "${environment[@]}" bash -euo pipefail "$@"
