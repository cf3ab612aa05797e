# Sourced by the tests that install the build somewhere of their own. `fail` must be
# defined by the script that sources this.

# Runs a command that installs build folder $1 (cmake --install, cpack). Each install
# rewrites the build folder's install manifest; the one it holds beforehand lists the
# user's own install, which they remove with it, so it is put back at once.
keeping_install_manifest() {
  local manifest=$1/install_manifest.txt kept="" status=0
  shift
  if [ -f "$manifest" ]; then
    kept=$(mktemp)
    cp -p "$manifest" "$kept"
  fi
  "$@" || status=$?
  if [ -n "$kept" ]; then mv "$kept" "$manifest"; else rm -f "$manifest"; fi
  return "$status"
}

# cmake --install of build folder $2 into prefix $3 with cmake $1, the output in log
# file $4.
scratch_install() {
  local cmake=$1 build=$2 prefix=$3 log=$4
  keeping_install_manifest "$build" "$cmake" --install "$build" --prefix "$prefix" >"$log" 2>&1 || {
    cat "$log" >&2
    fail "${DESTDIR:+DESTDIR=$DESTDIR }cmake --install --prefix $prefix"
  }
}

# The Debian package of build folder $2, made with cpack $1 into folder $3 (-B keeps it
# and CPack's staging folder out of the build folder), CPack's output in log file $4.
# Prints the package's path.
build_package() {
  local cpack=$1 build=$2 out=$3 log=$4
  (cd "$build" && keeping_install_manifest "$build" \
    "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out") >"$log" 2>&1 || {
    cat "$log" >&2
    fail "cpack -G DEB"
  }
  local packages
  packages=("$out"/*.deb)
  [ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "cpack made ${#packages[@]} packages: ${packages[*]}"
  echo "${packages[0]}"
}
