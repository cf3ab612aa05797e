# quiremont_release_date(<variable> <NEWS file> <version>)
#   Sets <variable> to the day, YYYY-MM-DD, of the entry "Quiremont <version>
#   (YYYY-MM-DD)" in the release record; stops the configure where the record has no
#   entry of that very version, so that a raised version without its entry cannot ship
#   the day of another release.

include_guard(GLOBAL)

function(quiremont_release_date variable news version)
  string(REPLACE "." "\\." pattern "${version}")
  file(STRINGS "${news}" entry LIMIT_COUNT 1
       REGEX "^Quiremont ${pattern} \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
  if(NOT entry MATCHES "\\(([0-9-]+)\\)$")
    message(FATAL_ERROR "NEWS: no entry \"Quiremont ${version} (YYYY-MM-DD)\" for the "
                        "version of project()")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
