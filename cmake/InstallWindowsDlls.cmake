# Run by `cmake --install` of a Windows build (cmake/InstallWindows.cmake hands it the
# variables): installs beside the executable every DLL that it and the plugins import,
# directly or through another DLL, found in the folders QUIREMONT_DLL_FOLDERS (Qt's bin/
# and the compiler's library folders). A DLL found in none of them is Windows' own; they
# are named in the output.
#   QUIREMONT_EXECUTABLE     the built quiremont.exe
#   QUIREMONT_PLUGINS        the plugin DLLs the install puts into their folders
#   QUIREMONT_DLL_FOLDERS    where the DLLs are looked for, in this order
#   QUIREMONT_NAMES_FOLDER   a scratch folder of the build
#   QUIREMONT_OBJDUMP        the cross objdump, which reads the imports
#   QUIREMONT_STRIP          the cross strip, for `cmake --install --strip`

# Windows finds a DLL whatever the case of its name, and CMake asks for each in lower
# case (3.25, Debian 12) or as the importer names it (3.31, Debian 13), which this
# machine's file system tells apart: so the search goes through a folder of links under
# both names, the first folder's DLL winning as Windows' search would have it.
file(REMOVE_RECURSE "${QUIREMONT_NAMES_FOLDER}")
file(MAKE_DIRECTORY "${QUIREMONT_NAMES_FOLDER}")
foreach(folder IN LISTS QUIREMONT_DLL_FOLDERS)
  file(GLOB dlls "${folder}/*.dll")
  foreach(dll IN LISTS dlls)
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" lower)
    if(NOT EXISTS "${QUIREMONT_NAMES_FOLDER}/${lower}")
      file(CREATE_LINK "${dll}" "${QUIREMONT_NAMES_FOLDER}/${lower}" SYMBOLIC)
      if(NOT name STREQUAL lower)
        file(CREATE_LINK "${dll}" "${QUIREMONT_NAMES_FOLDER}/${name}" SYMBOLIC)
      endif()
    endif()
  endforeach()
endforeach()

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${QUIREMONT_OBJDUMP}")
file(GET_RUNTIME_DEPENDENCIES
     EXECUTABLES "${QUIREMONT_EXECUTABLE}"
     MODULES ${QUIREMONT_PLUGINS}
     DIRECTORIES "${QUIREMONT_NAMES_FOLDER}"
     RESOLVED_DEPENDENCIES_VAR found
     UNRESOLVED_DEPENDENCIES_VAR windowsOwn)

list(JOIN windowsOwn " " windowsOwn)
message(STATUS "Windows' own DLLs, not installed: ${windowsOwn}")
foreach(link IN LISTS found)
  file(REAL_PATH "${link}" dll)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}" TYPE SHARED_LIBRARY FILES "${dll}")
  # Debian's mingw-w64 runtime DLLs keep their debugging sections (libstdc++ is 23 MB
  # with them, 4 MB without), which no author's PC needs.
  if(CMAKE_INSTALL_DO_STRIP)
    get_filename_component(name "${dll}" NAME)
    execute_process(COMMAND "${QUIREMONT_STRIP}" --strip-debug "${CMAKE_INSTALL_PREFIX}/${name}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
