# Sourced by the tests that install the build somewhere of their own. `fail` must be
# defined by the script that sources this.

# Runs a command that installs build folder $1 (cmake --install). Each install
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

# The folder that build folder $1 installs the executable to, relative to the prefix:
# GNUInstallDirs' libexecdir as configured (libexec), then quiremont.
app_folder() {
  echo "$(sed -n 's/^CMAKE_INSTALL_LIBEXECDIR:[A-Z]*=//p' "$1/CMakeCache.txt")/quiremont"
}
