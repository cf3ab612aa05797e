# Run while installing: writes the desktop entry for the prefix being installed to,
# straight to where it belongs. Reads:
#   QUIREMONT_APP_ID          the application's id, the entry's and the icon's name
#   QUIREMONT_BIN_DIR         the launcher's folder, relative to the prefix
#   QUIREMONT_DATA_DIR        the picture's folder, the entry's working folder (Path=)
#   QUIREMONT_ENTRY_DIR       the entries' folder, relative to the prefix
#   QUIREMONT_ENTRY_TEMPLATE  packaging/<id>.desktop.in

set(QUIREMONT_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(QUIREMONT_EXEC "${CMAKE_INSTALL_PREFIX}/${QUIREMONT_BIN_DIR}/quiremont")
# Exec= is split at spaces and gives some characters meanings of their own. A path with
# such characters is quoted; one with characters that would still need escaping inside
# the quotes was refused before the install began (InstallPrefixCheck.cmake).
if(QUIREMONT_EXEC MATCHES "[] \t'><~|&;*?#()[]")
  set(QUIREMONT_EXEC "\"${QUIREMONT_EXEC}\"")
endif()

set(quiremontEntry "${CMAKE_INSTALL_PREFIX}/${QUIREMONT_ENTRY_DIR}/${QUIREMONT_APP_ID}.desktop")
message(STATUS "Installing: $ENV{DESTDIR}${quiremontEntry}")
configure_file("${QUIREMONT_ENTRY_TEMPLATE}" "$ENV{DESTDIR}${quiremontEntry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${quiremontEntry}")
