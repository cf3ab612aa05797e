# Run while installing, before any file is written: refuses a prefix that the install
# cannot use, with the reason, rather than stopping half-way; and, outside the prefix
# /usr, notes in QUIREMONT_MADE_FOLDERS the folders the install is about to make, so that
# `uninstall` removes them again and no others. Reads:
#   QUIREMONT_BIN_DIR  the launcher's folder, relative to the prefix
#   QUIREMONT_FOLDERS  every folder the install writes to, relative to the prefix

# A relative prefix is taken from the working folder, as `cp` would; under DESTDIR it
# would be glued to the staging folder's name, so it is refused there.
if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_PREFIX}")
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    message(FATAL_ERROR "the prefix \"${CMAKE_INSTALL_PREFIX}\" is relative; with DESTDIR "
                        "it must be absolute. Nothing was installed.")
  endif()
  get_filename_component(CMAKE_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
  message(STATUS "Installing into ${CMAKE_INSTALL_PREFIX}")
endif()
# CMake keeps lists of paths split at ";"; the desktop entry's Exec= cannot name some
# characters even in quotes; the list of installed files holds one path a line.
if(CMAKE_INSTALL_PREFIX MATCHES ";")
  message(FATAL_ERROR "the prefix \"${CMAKE_INSTALL_PREFIX}\" holds a \";\", which CMake "
                      "cannot install to; choose another. Nothing was installed.")
endif()
if("${CMAKE_INSTALL_PREFIX}/${QUIREMONT_BIN_DIR}" MATCHES "[\"`$%\\\n]")
  message(FATAL_ERROR "a desktop entry cannot name the path "
                      "${CMAKE_INSTALL_PREFIX}/${QUIREMONT_BIN_DIR}/quiremont: it holds one of "
                      "\" ` $ % \\ or a line break; choose another prefix. Nothing was installed.")
endif()

set(QUIREMONT_MADE_FOLDERS)
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  foreach(folder IN LISTS QUIREMONT_FOLDERS)
    if(IS_ABSOLUTE "${folder}")
      continue()
    endif()
    set(partial)
    string(REPLACE "/" ";" parts "${folder}")
    foreach(part IN LISTS parts)
      if(partial)
        set(partial "${partial}/${part}")
      else()
        set(partial "${part}")
      endif()
      if(NOT EXISTS "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${partial}")
        list(APPEND QUIREMONT_MADE_FOLDERS "${partial}/")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES QUIREMONT_MADE_FOLDERS)
endif()
