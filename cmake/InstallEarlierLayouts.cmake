# Run while installing, after the executable and before the price list's step: what
# installs of earlier releases left where this one no longer looks is moved or taken
# over, so that the author's price list is found again and one `uninstall` removes both
# installs. Reads:
#   QUIREMONT_APP_DIR          the executable's folder, relative to the prefix
#   QUIREMONT_EARLIER_APP_DIR  the folder installs before 0.5.1.0-1 used, relative to
#                              the prefix (<libdir>/quiremont)
#   QUIREMONT_SYSTEM_LIST_DIR  the price list's folder under the prefix /usr (/etc/quiremont)
# Sets, for the uninstaller's step, QUIREMONT_EARLIER_FILES: the paths, relative to the
# prefix, that an install before 0.5.1.0-1 listed, with its list, script and folder.

set(quiremontAppDir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${QUIREMONT_APP_DIR}")
set(quiremontEarlierDir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${QUIREMONT_EARLIER_APP_DIR}")
set(QUIREMONT_EARLIER_FILES)

if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  # Before 0.5.1.0-1 the executable and its price list lay in <libdir>/quiremont/: the
  # author's list there moves to where the program now reads it, unless one is there.
  if(EXISTS "${quiremontEarlierDir}/quiremont.ini" AND NOT EXISTS "${quiremontAppDir}/quiremont.ini")
    message(STATUS "Moving: ${quiremontEarlierDir}/quiremont.ini to ${quiremontAppDir}/")
    file(RENAME "${quiremontEarlierDir}/quiremont.ini" "${quiremontAppDir}/quiremont.ini")
  endif()
  # That install's list of files, its uninstaller and its folder join this install's
  # list.
  if(NOT QUIREMONT_EARLIER_APP_DIR STREQUAL QUIREMONT_APP_DIR
     AND EXISTS "${quiremontEarlierDir}/installed-files")
    file(STRINGS "${quiremontEarlierDir}/installed-files" QUIREMONT_EARLIER_FILES)
    list(APPEND QUIREMONT_EARLIER_FILES "${QUIREMONT_EARLIER_APP_DIR}/installed-files"
         "${QUIREMONT_EARLIER_APP_DIR}/uninstall" "${QUIREMONT_EARLIER_APP_DIR}/")
  endif()
else()
  # Before 0.5.1.0-1 an install by hand under /usr left the price list beside the
  # executable, where the link to /etc goes now: it is the author's, and moves to /etc
  # where none is there yet. (Where /etc has one, the price list's step keeps both.)
  set(quiremontBeside "${quiremontAppDir}/quiremont.ini")
  set(quiremontSystemDir "$ENV{DESTDIR}${QUIREMONT_SYSTEM_LIST_DIR}")
  if(EXISTS "${quiremontBeside}" AND NOT IS_SYMLINK "${quiremontBeside}"
     AND NOT EXISTS "${quiremontSystemDir}/quiremont.ini")
    message(STATUS "Moving: ${quiremontBeside} to ${quiremontSystemDir}/quiremont.ini")
    file(MAKE_DIRECTORY "${quiremontSystemDir}")
    file(RENAME "${quiremontBeside}" "${quiremontSystemDir}/quiremont.ini")
  endif()
endif()
