#!/usr/bin/env bash
# scripts/debian-root.sh's own functions, sourced and run with stand-ins for what needs
# root: the cached root tarballs are made when missing and made again once a week old,
# not before; two runs that want one tarball at once make it once, the second waiting
# for the first; and run_in runs a program of the tree in the root with its arguments
# as given, mounting the ccache folder only when one is given.
#   debian_root_test.sh <source folder>
set -euo pipefail
source=$(cd "$1" && pwd)
. "$(dirname "$0")/layout.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
export QUIREMONT_CACHE=$work/cache
# shellcheck source=../../scripts/debian-root.sh disable=SC2154
. "$source/scripts/debian-root.sh"

failures=0
failed() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# --- The tarball cache, by age.
# counting_maker FOLDER: a root of one file, which names the how-manieth it is.
counting_maker() {
  local made
  made=$(($(cat "$work/made" 2>/dev/null || echo 0) + 1))
  echo "$made" >"$work/made"
  mkdir -p "$1"
  echo "root $made" >"$1/made"
}
# the tarball's age (as `touch -d` takes it, or "missing"); whether it is made again.
# A week is 168 hours.
while IFS=';' read -r age remade; do
  rm -rf "$cache" "$work/made"
  if [ "$age" != missing ]; then
    tarball aged counting_maker >/dev/null 2>&1
    touch -d "$age" "$cache/aged.tar"
  fi
  rm -f "$work/made"
  path=$(tarball aged counting_maker 2>/dev/null) || failed "tarball of age $age: status $?"
  [ "$path" = "$cache/aged.tar" ] || failed "tarball of age $age: printed \"$path\""
  actual=no
  [ ! -f "$work/made" ] || actual=yes
  [ "$actual" = "$remade" ] || failed "a tarball of age \"$age\" made again: $actual, expected $remade"
  [ -n "$(tar -xOf "$cache/aged.tar" ./made 2>/dev/null)" ] || failed "tarball of age $age holds no root"
  [ ! -e "$cache/aged.new" ] && [ ! -e "$cache/aged.tar.new" ] ||
    failed "tarball of age $age left its work folder or a half tarball"
done <<'EOF_ROWS'
missing;yes
now;no
1 hour ago;no
6 days ago;no
167 hours ago;no
169 hours ago;yes
8 days ago;yes
2 months ago;yes
EOF_ROWS

# --- Two runs that want the same tarball at once.
# waiting_maker WHO FOLDER: notes that WHO began making the root, then waits for the
# word to go on.
waiting_maker() {
  local tries=0
  touch "$work/$1-began"
  until [ -e "$work/go" ]; do
    tries=$((tries + 1))
    [ $tries -lt 3000 ] || return 1
    sleep 0.1
  done
  counting_maker "$2"
}
# wait_for CONDITION...: until the condition holds, giving up after a long while.
wait_for() {
  local tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ $tries -lt 3000 ] || return 1
    sleep 0.1
  done
}
# Whether a child of process $1 is flock, waiting for the lock (read from /proc, as a
# build daemon's root has no procps).
flock_waiting_in() {
  local stat line name rest parent
  for stat in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$stat" || continue
    name=${line#*(} name=${name%)*} rest=${line##*) }
    read -r _ parent _ <<<"$rest"
    [ "$name" != flock ] || [ "$parent" != "$1" ] || return 0
  done
  return 1
}
either_began_or_waits() { [ -e "$work/second-began" ] || flock_waiting_in "$1"; }
rm -rf "$cache" "$work/made"
(tarball shared waiting_maker first >"$work/first.out" 2>/dev/null) &
first=$!
wait_for test -e "$work/first-began" || failed "the first run never began making the root"
(tarball shared waiting_maker second >"$work/second.out" 2>/dev/null) &
second=$!
wait_for either_began_or_waits "$second" || failed "the second run neither made the root nor waited"
[ ! -e "$work/second-began" ] || failed "the second run made the root while the first was making it"
touch "$work/go"
wait "$first" || failed "the first run failed"
wait "$second" || failed "the second run failed"
[ "$(cat "$work/made")" = 1 ] || failed "two runs at once made the root $(cat "$work/made") times"
[ "$(cat "$work/first.out")" = "$cache/shared.tar" ] && [ "$(cat "$work/second.out")" = "$cache/shared.tar" ] ||
  failed "the runs printed \"$(cat "$work/first.out")\" and \"$(cat "$work/second.out")\""

# --- run_in, with stand-ins: unshare runs what follows its "--" as it is, mount notes
# its arguments, chroot notes its arguments a line each and whether the program it is
# to run is in the root, and ends with $STAND_IN_STATUS.
stand=$work/stand-ins
mkdir -p "$stand"
cat >"$stand/unshare" <<'EOF_UNSHARE'
#!/bin/sh
while [ "$1" != -- ]; do shift; done
shift
exec "$@"
EOF_UNSHARE
cat >"$stand/mount" <<EOF_MOUNT
#!/bin/sh
echo "\$*" >>"$work/mounts"
EOF_MOUNT
cat >"$stand/chroot" <<EOF_CHROOT
#!/bin/sh
printf '%s\n' "\$@" >"$work/chroot"
for program; do :; done
for argument; do
  case \$argument in /tmp/in-root/*) program=\$argument ;; esac
done
[ -f "\$1\$program" ] && echo "the program is in the root" >>"$work/chroot"
exit "\${STAND_IN_STATUS:-0}"
EOF_CHROOT
chmod +x "$stand"/*
root=$work/root
mkdir -p "$root/etc" "$root/proc" "$root/dev" "$root/sys" "$root/root/.cache/ccache" "$work/ccache"

# The arguments chroot was given after the program's environment, a line each.
ran() { sed -n '/^bash$/,/^the program is in the root$/p' "$work/chroot" | sed '1d;$d'; }
# with ccache or -; DEB_BUILD_OPTIONS; status of the program; run_in's arguments after the root, "|" between
while IFS=';' read -r ccache options status arguments; do
  IFS='|' read -r -a arguments <<<"$arguments"
  options_=()
  [ "$ccache" = - ] || options_=(--ccache "$work/$ccache")
  rm -f "$work/mounts" "$work/chroot"
  actual=0
  PATH=$stand:$PATH DEB_BUILD_OPTIONS=$options STAND_IN_STATUS=$status \
    run_in "${options_[@]}" "$root" "${arguments[@]}" >"$work/run.log" 2>&1 || actual=$?
  what="run_in ${options_[*]} ${arguments[*]}"
  [ "$actual" = "$status" ] || failed "$what: status $actual, expected $status: $(cat "$work/run.log")"
  expected=$(printf '%s\n' -euo pipefail "/tmp/in-root/${arguments[0]##*/}" "${arguments[@]:1}")
  [ "$(ran)" = "$expected" ] || failed "$what: chroot ran $(ran | tr '\n' ' ')"
  grep -qx "$root" <(head -n 1 "$work/chroot") || failed "$what: chroot entered $(head -n 1 "$work/chroot")"
  grep -qx "DEB_BUILD_OPTIONS=$options" "$work/chroot" || [ -z "$options" ] ||
    failed "$what: DEB_BUILD_OPTIONS was not passed on"
  ! grep -q '^DEB_BUILD_OPTIONS=' "$work/chroot" || [ -n "$options" ] ||
    failed "$what: an empty DEB_BUILD_OPTIONS was passed on"
  for mounted in "-t proc proc $root/proc" "--rbind /dev $root/dev" "-t sysfs sysfs $root/sys"; do
    grep -qxF -- "$mounted" "$work/mounts" || failed "$what: no mount $mounted"
  done
  if [ "$ccache" = - ]; then
    ! grep -q -- --bind "$work/mounts" || failed "$what: mounted a ccache folder none was given: $(cat "$work/mounts")"
  else
    grep -qxF -- "--bind $work/$ccache $root/root/.cache/ccache" "$work/mounts" ||
      failed "$what: the ccache folder was not mounted: $(cat "$work/mounts")"
  fi
  [ ! -e "$root/tmp/in-root" ] || failed "$what: the program's copy stayed in the root"
done <<'EOF_ROWS'
-;;0;scripts/in-root/make-target.sh|/quiremont|test
ccache;;0;scripts/in-root/make-target.sh|/quiremont|test-asan
-;nocheck parallel=2;0;scripts/in-root/build-package.sh|quiremont_0.5.1.0-1.dsc
ccache;nocheck;0;scripts/in-root/install-packages.sh|ca-certificates|make
-;;0;scripts/install-deps.sh|run|test|package
-;;3;scripts/in-root/autopkgtest.sh|/packages with a space|it's "quoted"
ccache;;1;scripts/in-root/make-target.sh|/quiremont|test
EOF_ROWS

# Each program that runs in a root is a file of the tree that bash reads.
for program in "$source"/scripts/in-root/*.sh "$source/scripts/enter-root.sh"; do
  bash -n "$program" || failed "$program does not parse"
done

[ $failures -eq 0 ] || exit 1
echo "debian-root.sh: roots made again after a week, once for two runs at once; run_in mounts ccache only when given"
