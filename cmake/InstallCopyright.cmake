# Run while installing: the program's licence as the copyright file, outside the prefix
# /usr; a distribution's package under /usr brings a copyright file of its own (Debian's
# names every file's licence) and installs it itself. Reads:
#   QUIREMONT_DOC_DIR  the documents' folder, relative to the prefix
#   QUIREMONT_LICENSE  the licence file

if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUIREMONT_DOC_DIR}" TYPE FILE
       FILES "${QUIREMONT_LICENSE}" RENAME copyright)
endif()
