# Run while installing, after every other file: outside the prefix /usr, where no package
# manager keeps track, writes into the executable's folder the list of the files that
# installs have put under the prefix, and the `uninstall` script that removes them. Reads:
#   QUIREMONT_APP_DIR             the executable's folder, relative to the prefix
#   QUIREMONT_DATA_DIR            the picture's folder, relative to the prefix
#   QUIREMONT_DOC_DIR             the documents' folder, relative to the prefix
#   QUIREMONT_UNINSTALL_TEMPLATE  packaging/uninstall.in
#   QUIREMONT_MADE_FOLDERS        the folders the install made (InstallPrefixCheck.cmake)
#   QUIREMONT_EARLIER_FILES       what an earlier release's install listed
#                                 (InstallEarlierLayouts.cmake)
#
# The list is kept apart from the build folder, so that removal works after `make clean`,
# and it is the union with the lists already there: a later install that leaves a file
# out must not leave it behind. Its paths are relative to the prefix, one a line; a
# folder that an install made ends in "/". The price list is not on it; the script keeps
# it unless told otherwise.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  return()
endif()

set(quiremontAppDir "${CMAKE_INSTALL_PREFIX}/${QUIREMONT_APP_DIR}")
set(quiremontList "$ENV{DESTDIR}${quiremontAppDir}/installed-files")
set(quiremontScript "$ENV{DESTDIR}${quiremontAppDir}/uninstall")

set(quiremontFiles)
string(LENGTH "$ENV{DESTDIR}" quiremontDestDirLength)
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  # CMake's own entries name the staged path, with DESTDIR in front.
  string(FIND "${file}" "$ENV{DESTDIR}" quiremontAt)
  if(quiremontDestDirLength GREATER 0 AND quiremontAt EQUAL 0)
    string(SUBSTRING "${file}" ${quiremontDestDirLength} -1 file)
  endif()
  file(RELATIVE_PATH file "${CMAKE_INSTALL_PREFIX}" "${file}")
  list(APPEND quiremontFiles "${file}")
endforeach()
list(APPEND quiremontFiles ${QUIREMONT_MADE_FOLDERS})
if(EXISTS "${quiremontList}")
  file(STRINGS "${quiremontList}" quiremontEarlier)
  list(APPEND quiremontFiles ${quiremontEarlier})
endif()
list(APPEND quiremontFiles ${QUIREMONT_EARLIER_FILES})
list(REMOVE_ITEM quiremontFiles "${QUIREMONT_APP_DIR}/quiremont.ini")
list(REMOVE_DUPLICATES quiremontFiles)
list(SORT quiremontFiles)
list(JOIN quiremontFiles "\n" quiremontText)
message(STATUS "Installing: ${quiremontList}")
file(WRITE "${quiremontList}" "${quiremontText}\n")

set(QUIREMONT_PRICE_LIST "${QUIREMONT_APP_DIR}/quiremont.ini")
message(STATUS "Installing: ${quiremontScript}")
configure_file("${QUIREMONT_UNINSTALL_TEMPLATE}" "${quiremontScript}" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${quiremontAppDir}/installed-files"
     "${quiremontAppDir}/uninstall")
