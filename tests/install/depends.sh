# Sourced by check_deb.sh and depends_test.sh.
#
# depends_names <Depends field>
#   The package names that the field names, one a line: every alternative of every
#   entry, without its version constraint, architecture qualifier or build profile.
# depends_on <Depends field> <package>
#   Whether the field names the package itself, not merely one whose name contains it.

depends_names() {
  local entry
  tr ',|' '\n\n' <<<"$1" | while read -r entry; do
    entry=${entry%%[ (\[<]*}
    entry=${entry%%:*}
    [ -z "$entry" ] || echo "$entry"
  done
}

depends_on() {
  # The names are taken whole before grep looks: grep -q stops reading at the first
  # match, and under pipefail the writer's broken pipe would then read as no match.
  local names
  names=$(depends_names "$1")
  grep -qxF -- "$2" <<<"$names"
}
