#!/usr/bin/env bash
# In a root of build-essential and apt alone, as a build daemon's: builds the source
# package DSC of the folder /build as Debian's build daemons do, then checks what it made.
# apt installs the Build-Depends of the .dsc (the test tools too, unless
# DEB_BUILD_OPTIONS has nocheck); a user of no rights unpacks and builds it; only then
# come lintian and the check's tools. The logs are kept in /build.
#   build-package.sh DSC
set -euo pipefail
dsc=$1
cd /build
profiles=()
case " ${DEB_BUILD_OPTIONS-} " in
  *" nocheck "*) profiles=(-P nocheck) ;;
esac
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get build-dep -y -qq --no-install-recommends "${profiles[@]}" "/build/$dsc" >/build/deps.log 2>&1 ||
  { cat /build/deps.log; exit 1; }

useradd --create-home builder
chown -R builder: /build
builder_environment=(HOME=/home/builder "DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}")
[ -z "${DEB_BUILD_PROFILES-}" ] || builder_environment+=("DEB_BUILD_PROFILES=$DEB_BUILD_PROFILES")
# as_builder FOLDER COMMAND...: COMMAND as the user builder, in FOLDER.
as_builder() {
  local folder=$1
  shift
  runuser -u builder -- env --chdir="$folder" "${builder_environment[@]}" "$@"
}
{
  as_builder /build dpkg-source -x "$dsc" quiremont &&
    as_builder /build/quiremont dpkg-buildpackage -us -uc "${profiles[@]}"
} >/build/build.log 2>&1 ||
  { tail -n 80 /build/build.log; echo 'dpkg-buildpackage failed' >&2; exit 1; }

apt-get install -y -qq --no-install-recommends lintian desktop-file-utils appstream \
  imagemagick >/build/check-tools.log 2>&1 || { cat /build/check-tools.log; exit 1; }
bash /build/quiremont/scripts/build-package.sh --check /build
