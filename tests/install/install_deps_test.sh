#!/usr/bin/env bash
# scripts/install-deps.sh, run with stand-ins for apt-get, dpkg-query and sudo that note
# what they are asked: each list installs what it is for (the Build-Depends of
# debian/control where the tree has it, the tools of the targets besides), the package
# list the checks' tools unless DEB_BUILD_OPTIONS has nocheck, only what is missing; and
# a list it does not know, or one that is for --print alone, is refused with status 2
# before anything is installed.
#   install_deps_test.sh <source folder>
set -euo pipefail
source=$(cd "$1" && pwd)
. "$(dirname "$0")/layout.sh"
. "$(dirname "$0")/build_depends.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"

# The stand-ins: apt-get notes its arguments a line a call; dpkg-query finds installed
# the packages named in $work/installed; sudo runs its command.
stand=$work/stand-ins
mkdir -p "$stand"
cat >"$stand/apt-get" <<EOF_APT
#!/bin/sh
echo "\$*" >>"$work/apt.log"
EOF_APT
cat >"$stand/dpkg-query" <<EOF_DPKG
#!/bin/sh
for name; do :; done
grep -qxF -- "\$name" "$work/installed" || exit 1
printf 'install ok installed'
EOF_DPKG
printf '#!/bin/sh\nexec "$@"\n' >"$stand/sudo"
chmod +x "$stand"/*

# deps <DEB_BUILD_OPTIONS> <argument>...: runs the script; its status in $status, its
# output in $work/out.log, apt's calls in $work/apt.log.
deps() {
  local options=$1
  shift
  : >"$work/apt.log"
  status=0
  env DEB_BUILD_OPTIONS="$options" PATH="$stand:$PATH" \
    bash "$source/scripts/install-deps.sh" "$@" >"$work/out.log" 2>&1 || status=$?
}
# The names apt-get was asked to install, one a line.
asked() {
  sed -n 's/.* install .*--no-install-recommends //p' "$work/apt.log" | tr ' ' '\n' | sed '/^$/d'
}

# Where the tree has debian/, @build and @checks stand for its Build-Depends without
# and with <!nocheck> (debhelper-compat left out: the package list names debhelper); a
# source tarball has not, and the rows' own names hold its lists.
expand() {
  local name
  for name in $1; do
    case $name in
      @build) [ -z "$control" ] || build_depends "$control" | grep -v -e ' nocheck$' -e '^debhelper-compat$' ;;
      @checks) [ -z "$control" ] || build_depends "$control" | sed -n 's/ nocheck$//p' ;;
      *) echo "$name" ;;
    esac
  done
}
control=""
[ ! -f "$source/debian/control" ] || control=$source/debian/control

failures=0
failed() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# What each list installs on a machine that has nothing.
#   lists; DEB_BUILD_OPTIONS; installed among others; not installed
: >"$work/installed"
while IFS=';' read -r lists options wanted unwanted; do
  deps "$options" $lists
  [ $status -eq 0 ] || { failed "install-deps.sh $lists: status $status, $(cat "$work/out.log")"; continue; }
  asked | LC_ALL=C sort -u >"$work/asked"
  missing=$(expand "$wanted" | LC_ALL=C sort -u | LC_ALL=C comm -23 - "$work/asked" | tr '\n' ' ')
  extra=$(expand "$unwanted" | LC_ALL=C sort -u | LC_ALL=C comm -12 - "$work/asked" | tr '\n' ' ')
  [ -z "$missing" ] || failed "install-deps.sh $lists (DEB_BUILD_OPTIONS=$options) left out: $missing"
  [ -z "$extra" ] || failed "install-deps.sh $lists (DEB_BUILD_OPTIONS=$options) installed: $extra"
  [ "$(grep -c ' install ' "$work/apt.log")" -eq 1 ] && head -n 1 "$work/apt.log" | grep -q ' update' ||
    failed "install-deps.sh $lists: apt-get was not asked to update, then to install once: $(cat "$work/apt.log")"
done <<'EOF_ROWS'
run;;@build build-essential ninja-build fonts-wine fonts-dejavu-core cmake qt6-base-dev;libgtest-dev xvfb xdotool lintian debhelper mmdebstrap
test;;@build @checks build-essential cmake qt6-base-dev libgtest-dev xvfb xdotool clang libbenchmark-dev ccache;lintian debhelper mmdebstrap nsis
package;;@build @checks build-essential debhelper lintian libgtest-dev xvfb xdotool;mmdebstrap clang ninja-build nsis
package;nocheck;@build build-essential debhelper lintian desktop-file-utils appstream imagemagick;libgtest-dev libgmock-dev xvfb xdotool strace locales-all
package;parallel=3 nocheck;@build debhelper lintian;libgtest-dev xvfb xdotool
package;nocheckers parallel=3;@build @checks debhelper libgtest-dev xvfb;mmdebstrap
roots;;mmdebstrap;cmake qt6-base-dev libgtest-dev
icons;;libqt6svg6 imagemagick;cmake libgtest-dev
windows;;dpkg-dev mingw-w64 g++-mingw-w64-x86-64-posix qt6-base-dev-tools googletest wine wine64 xvfb xdotool nsis;lintian libgtest-dev
run test package;;@build @checks debhelper lintian clang ninja-build;mmdebstrap nsis
EOF_ROWS

# Only what is missing is installed, each name once; with nothing missing apt is not
# called at all.
deps "" --print run test
cp "$work/out.log" "$work/everything"
cp "$work/everything" "$work/installed"
deps "" run test
[ $status -eq 0 ] && [ ! -s "$work/apt.log" ] ||
  failed "install-deps.sh run test with everything installed called apt-get: $(cat "$work/apt.log")"
grep -vxF cmake "$work/everything" >"$work/installed"
deps "" run test
[ "$(asked)" = cmake ] || failed "install-deps.sh run test without cmake alone installed: $(asked | tr '\n' ' ')"

# Refused, with status 2 and the reason, and nothing installed.
#   arguments; what the message says
: >"$work/installed"
while IFS=';' read -r arguments message; do
  deps "" $arguments
  [ $status -eq 2 ] && grep -qF -- "$message" "$work/out.log" ||
    failed "install-deps.sh $arguments: status $status, $(cat "$work/out.log")"
  [ ! -s "$work/apt.log" ] || failed "install-deps.sh $arguments called apt-get: $(cat "$work/apt.log")"
done <<'EOF_ROWS'
;usage
tests;no package list "tests"
run tests;no package list "tests"
Run;no package list "Run"
build;the list "build" is for --print
run checks;the list "checks" is for --print
--print;usage
--print tests;no package list "tests"
--list run;no package list "--list"
EOF_ROWS

# --print names the lists' packages, each once, and installs nothing.
deps "" --print build checks
[ $status -eq 0 ] && [ ! -s "$work/apt.log" ] && [ -z "$(LC_ALL=C sort "$work/out.log" | uniq -d)" ] ||
  failed "install-deps.sh --print build checks: status $status, $(cat "$work/out.log")"
if [ -n "$control" ]; then
  [ "$(LC_ALL=C sort "$work/out.log")" = "$(build_depends "$control" | sed 's/ nocheck$//' |
      grep -vx debhelper-compat | LC_ALL=C sort)" ] ||
    failed "install-deps.sh --print build checks is not debian/control's Build-Depends"
fi

[ $failures -eq 0 ] || exit 1
echo "install-deps.sh: each list installs what it is for, and unknown lists are refused"
