# Sourced by upstream_lists_test.sh and install_deps_test.sh.
#
# build_depends <debian/control>
#   The names of the source package's Build-Depends, one a line and sorted, each with
#   " nocheck" after it when it is marked <!nocheck>.

build_depends() {
  local entry name
  awk '
    /^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, "") }
    on && /^[^ #]/ && !/^Build-Depends:/ { on = 0 }
    on && !/^#/ { print }
  ' "$1" | tr ',' '\n' | while read -r entry; do
    [ -n "$entry" ] || continue
    name=${entry%%[ (<]*}
    case $entry in
      *"<!nocheck>"*) echo "$name nocheck" ;;
      *) echo "$name" ;;
    esac
  done | LC_ALL=C sort
}
