# Installation on Windows: one folder that holds everything the program needs, as the
# portable zip and the installer have it (packaging/windows/make-packages.sh):
#
# quiremont.exe, quiremont.ini (its price list), Project1.ico (the About picture)
# Qt6*.dll and the mingw runtime DLLs that the executable and its plugins load
# platforms/qwindows.dll, styles/, imageformats/qico.dll (Qt's plugins)
# LICENSE.txt and licences/: this program's licence and those of what it ships
#
# The DLLs are those the executable and the plugins import, found by CMake's
# file(GET_RUNTIME_DEPENDENCIES) in Qt's and the compiler's folders
# (cmake/InstallWindowsDlls.cmake); what is found in neither is Windows' own.

if(NOT TARGET quiremont)
  return()
endif()

install(TARGETS quiremont RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/data/Project1.ico DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

# Qt's settings beside the executable: its font engine, FreeType (app/qt.conf says why).
install(FILES ${PROJECT_SOURCE_DIR}/app/qt.conf DESTINATION .)

# Authors edit their price list, so an install never replaces one that is there.
install(CODE "
  if(EXISTS \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/quiremont.ini\")
    message(STATUS \"Keeping: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/quiremont.ini\")
  else()
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}\" TYPE FILE
         FILES \"${PROJECT_SOURCE_DIR}/data/quiremont.ini\")
  endif()
")

# The plugins Qt loads at run time: the window system, the native style where this Qt has
# it, and the ICO reader for the About picture (PNG is built into Qt itself).
set(quiremontPlugins)
foreach(plugin platforms:QWindowsIntegrationPlugin styles:QWindowsVistaStylePlugin
               imageformats:QICOPlugin)
  string(REPLACE ":" ";" plugin "${plugin}")
  list(GET plugin 0 folder)
  list(GET plugin 1 name)
  if(TARGET Qt6::${name})
    install(FILES $<TARGET_FILE:Qt6::${name}> DESTINATION ${folder})
    list(APPEND quiremontPlugins $<TARGET_FILE:Qt6::${name}>)
  elseif(NOT name STREQUAL QWindowsVistaStylePlugin)
    message(FATAL_ERROR "This Qt has no ${name}, which the Windows program needs")
  endif()
endforeach()

# The compiler's library folders hold its runtime DLLs (libstdc++, libgcc_s,
# libwinpthread).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-search-dirs
                OUTPUT_VARIABLE quiremontSearchDirs COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "libraries: =([^\n]*)" quiremontSearchDirs "${quiremontSearchDirs}")
string(REPLACE ":" ";" quiremontRuntimeDirs "${CMAKE_MATCH_1}")
if(NOT CMAKE_OBJDUMP)
  message(FATAL_ERROR "No objdump for the Windows build: the DLLs cannot be gathered")
endif()

install(CODE "
  set(QUIREMONT_EXECUTABLE \"$<TARGET_FILE:quiremont>\")
  set(QUIREMONT_PLUGINS \"${quiremontPlugins}\")
  set(QUIREMONT_DLL_FOLDERS \"$<TARGET_FILE_DIR:Qt6::Core>;${quiremontRuntimeDirs}\")
  set(QUIREMONT_NAMES_FOLDER \"${PROJECT_BINARY_DIR}/dll-names\")
  set(QUIREMONT_OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(QUIREMONT_STRIP \"${CMAKE_STRIP}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallWindowsDlls.cmake\")
")

# The licences of what the folder ships, and where the source of each DLL is: Debian's
# source packages, of the versions this machine builds with.
function(quiremont_source_version out package)
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" ${package}
                  OUTPUT_VARIABLE version RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR version STREQUAL "")
    set(version "(unknown: ${package} is not installed where this was built)")
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()
quiremont_source_version(QUIREMONT_QT_SOURCE qt6-base-dev)
quiremont_source_version(QUIREMONT_GCC_SOURCE gcc-mingw-w64-x86-64-posix-runtime)
quiremont_source_version(QUIREMONT_MINGW_SOURCE mingw-w64-x86-64-dev)
set(QUIREMONT_QT_VERSION ${Qt6_VERSION})
string(REPLACE " " "=" QUIREMONT_QT_SOURCE_FETCH "${QUIREMONT_QT_SOURCE}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/THIRD-PARTY.txt.in
               ${PROJECT_BINARY_DIR}/packaging/windows/THIRD-PARTY.txt @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/windows/THIRD-PARTY.txt DESTINATION licences)
install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION licences RENAME LGPL-3.txt)
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licences RENAME GPL-3.txt)
install(FILES /usr/share/doc/libqt6core6/copyright DESTINATION licences
        RENAME Qt-copyright.txt)
install(FILES /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright
        DESTINATION licences RENAME gcc-runtime-copyright.txt)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION licences
        RENAME mingw-w64-copyright.txt)
