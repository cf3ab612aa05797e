#!/usr/bin/env bash
# The Windows packages are reproducible: the last commit's zip and installer, made again
# by `make windows` in a new clone at another path, later, compiled afresh (no ccache)
# with the same cached Qt, are the same bytes as those given. Where they differ, it names
# each file of the zip that differs and, for an executable or a DLL, how its headers
# differ (objdump -p), and keeps both for a closer look.
#   reproducible_test.sh <packages folder of make windows> <scratch folder> [jobs]
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
source=$(cd "$here/../.." && pwd)
packages=$(realpath -m "$1")
scratch=$(mkdir -p "$2" && cd "$2" && pwd)
jobs=${3:-2}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

commit=$(git -C "$source" rev-parse HEAD)
[ -z "$(git -C "$source" status --porcelain --untracked-files=no)" ] ||
  echo "note: the work folder has changes not committed; the clone has the last commit alone" >&2

rm -rf "${scratch:?}"/*
clone=$scratch/another-folder-for-the-same-commit/quiremont
mkdir -p "$(dirname "$clone")"
git clone -q --no-checkout "$source" "$clone"
git -C "$clone" checkout -q --detach "$commit"
echo "Making the Windows packages of $(git -C "$clone" log -1 --format=%h) again in $clone"
started=$SECONDS
CCACHE_DISABLE=1 make -C "$clone" windows JOBS="$jobs" >"$scratch/make-windows.log" 2>&1 ||
  { tail -n 40 "$scratch/make-windows.log" >&2; fail "make windows failed in the clone"; }
echo "made in $((SECONDS - started)) s"
again=$clone/build/windows
# The given packages are looked at only now, so that they may be made meanwhile.
zip=$(find "$packages" -maxdepth 1 -name 'quiremont-*-windows-x64.zip' 2>/dev/null | head -n 1 || true)
setup=$(find "$packages" -maxdepth 1 -name 'quiremont-*-setup.exe' 2>/dev/null | head -n 1 || true)
[ -f "$zip" ] && [ -f "$setup" ] || fail "$packages holds no zip and installer of make windows"

differences=0
for package in "$zip" "$setup"; do
  name=$(basename "$package")
  if cmp -s "$package" "$again/$name"; then
    echo "same bytes: $(cd "$packages" && sha256sum "$name")"
  else
    differences=$((differences + 1))
    echo "DIFFERENT: $name ($(cmp "$package" "$again/$name" 2>&1 | head -n 1))"
  fi
done
[ $differences -ne 0 ] || { rm -rf "$scratch"; exit 0; }

# What differs inside the zip, file by file.
mkdir -p "$scratch/given" "$scratch/again"
(cd "$scratch/given" && cmake -E tar xf "$zip")
(cd "$scratch/again" && cmake -E tar xf "$again/$(basename "$zip")")
while IFS= read -r file; do
  if ! cmp -s "$scratch/given/$file" "$scratch/again/$file"; then
    echo "  differs: $file"
    case $file in
      *.exe | *.dll)
        diff <(x86_64-w64-mingw32-objdump -p "$scratch/given/$file") \
             <(x86_64-w64-mingw32-objdump -p "$scratch/again/$file") | head -n 12 | sed 's/^/    /'
        ;;
    esac
  fi
done < <(cd "$scratch/given" && find . -type f | LC_ALL=C sort)
diff <(cd "$scratch/given" && find . | LC_ALL=C sort) <(cd "$scratch/again" && find . | LC_ALL=C sort) |
  sed 's/^/  names: /' || true
fail "$differences of the two Windows packages differ between two builds of $commit (both kept in $scratch)"
