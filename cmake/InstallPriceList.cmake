# Run while installing, on Linux and on Windows: puts the sample price list where the
# program reads it, unless a list is there already. Authors edit their price list, so
# an install never replaces one. Reads:
#   QUIREMONT_PRICE_LIST_DIR     the folder beside the executable, relative to the prefix
#                                ("" for the prefix itself)
#   QUIREMONT_SYSTEM_LIST_DIR    the folder the list lives in under the prefix /usr, the
#                                system's settings, with a link to it beside the
#                                executable; "" where there is none (Windows)
#   QUIREMONT_SAMPLE_PRICE_LIST  the sample price list, named quiremont.ini

set(quiremontBesideDir "${CMAKE_INSTALL_PREFIX}")
if(NOT QUIREMONT_PRICE_LIST_DIR STREQUAL "")
  string(APPEND quiremontBesideDir "/${QUIREMONT_PRICE_LIST_DIR}")
endif()
set(quiremontListDir "${quiremontBesideDir}")

# Under /usr the package manager keeps an edited list in /etc through upgrades.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND NOT QUIREMONT_SYSTEM_LIST_DIR STREQUAL "")
  set(quiremontListDir "${QUIREMONT_SYSTEM_LIST_DIR}")
  set(quiremontLink "$ENV{DESTDIR}${quiremontBesideDir}/quiremont.ini")
  if(EXISTS "${quiremontLink}" AND NOT IS_SYMLINK "${quiremontLink}")
    message(STATUS "Keeping: ${quiremontLink}, a price list of its own beside "
                   "$ENV{DESTDIR}${quiremontListDir}/quiremont.ini")
  else()
    message(STATUS "Installing: ${quiremontLink} -> ${quiremontListDir}/quiremont.ini")
    file(CREATE_LINK "${quiremontListDir}/quiremont.ini" "${quiremontLink}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${quiremontBesideDir}/quiremont.ini")
  endif()
endif()

if(EXISTS "$ENV{DESTDIR}${quiremontListDir}/quiremont.ini")
  message(STATUS "Keeping: $ENV{DESTDIR}${quiremontListDir}/quiremont.ini")
else()
  file(INSTALL DESTINATION "${quiremontListDir}" TYPE FILE
       FILES "${QUIREMONT_SAMPLE_PRICE_LIST}" RENAME quiremont.ini)
endif()
