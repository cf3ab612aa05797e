# Installation on Windows: one folder that holds everything the program needs, as the
# portable zip and the installer have it (packaging/windows/make-packages.sh):
#
# quiremont.exe, quiremont.ini (its price list), Project1.ico (the About picture)
# quiremont-catalogue.exe, the console program that prices a catalogue on the same list
# Quiremont Guide.html, the guide for Windows authors
# Qt6*.dll and the mingw runtime DLLs that the executable and its plugins load
# platforms/qwindows.dll, styles/, imageformats/qico.dll (Qt's plugins)
# LICENSE.txt and licences/: this program's licence and those of what it ships
#
# Every text the folder holds has Windows' line ends (Notepad before Windows 10 1809
# shows a file of bare line feeds as one line), the licences of others too.
#
# The DLLs are those the executable and the plugins import, found by CMake's
# file(GET_RUNTIME_DEPENDENCIES) in Qt's and the compiler's folders
# (cmake/InstallWindowsDlls.cmake); what is found in neither is Windows' own.

if(NOT TARGET quiremont)
  return()
endif()
include(${PROJECT_SOURCE_DIR}/cmake/InstallStep.cmake)

set(quiremontWindowsTexts ${PROJECT_BINARY_DIR}/packaging/windows)
# <source> as <name> in the build's folder of Windows texts, with CRLF line ends.
function(quiremont_windows_text source name)
  file(READ "${source}" text)
  string(CONFIGURE "${text}" text @ONLY)
  file(CONFIGURE OUTPUT "${quiremontWindowsTexts}/${name}" CONTENT "${text}" @ONLY
       NEWLINE_STYLE CRLF)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               "${source}")
endfunction()
# <source> as <name> there, as it is but for CRLF line ends: a text of others, whose "@"
# and "${" are no variables.
function(quiremont_windows_copy source name)
  file(READ "${source}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${quiremontWindowsTexts}/${name}" "${text}")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               "${source}")
endfunction()

install(TARGETS quiremont RUNTIME DESTINATION .)
install(TARGETS quiremont-catalogue RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/data/Project1.ico DESTINATION .)
quiremont_windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
install(FILES ${quiremontWindowsTexts}/LICENSE.txt DESTINATION .)
set(QUIREMONT_VERSION ${PROJECT_VERSION})
quiremont_windows_text(${PROJECT_SOURCE_DIR}/packaging/windows/guide.html.in
                       "Quiremont Guide.html")
install(FILES "${quiremontWindowsTexts}/Quiremont Guide.html" DESTINATION .)

# Qt's settings beside the executable: its font engine, FreeType (app/qt.conf says why).
quiremont_windows_copy(${PROJECT_SOURCE_DIR}/app/qt.conf qt.conf)
install(FILES ${quiremontWindowsTexts}/qt.conf DESTINATION .)

# The sample price list written for Windows: its comments name Windows' settings and the
# guide. Authors edit their price list, so an install never replaces one that is there.
quiremont_windows_text(${PROJECT_SOURCE_DIR}/data/quiremont-windows.ini quiremont.ini)
set(QUIREMONT_PRICE_LIST_DIR "")
set(QUIREMONT_SYSTEM_LIST_DIR "")
set(QUIREMONT_SAMPLE_PRICE_LIST ${quiremontWindowsTexts}/quiremont.ini)
quiremont_install_step(PriceList QUIREMONT_PRICE_LIST_DIR QUIREMONT_SYSTEM_LIST_DIR
                       QUIREMONT_SAMPLE_PRICE_LIST)

# The plugins Qt loads at run time: the window system, the native style where this Qt has
# it, and the ICO reader for the About picture (PNG is built into Qt itself).
set(quiremontPlugins)
# The native style is QModernWindowsStylePlugin from Qt 6.7 on.
foreach(plugin platforms:QWindowsIntegrationPlugin styles:QWindowsVistaStylePlugin
               styles:QModernWindowsStylePlugin imageformats:QICOPlugin)
  string(REPLACE ":" ";" plugin "${plugin}")
  list(GET plugin 0 folder)
  list(GET plugin 1 name)
  # Debian's Qt 6.8 source makes find_package(Qt6) skip the plugins' packages
  # (QT_SKIP_AUTO_PLUGIN_INCLUSION ON), where 6.4 read them all: each is read here.
  if(NOT TARGET Qt6::${name})
    find_package(Qt6${name} CONFIG QUIET PATHS "${Qt6Gui_DIR}" "${Qt6Widgets_DIR}"
                 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  endif()
  if(TARGET Qt6::${name})
    install(FILES $<TARGET_FILE:Qt6::${name}> DESTINATION ${folder})
    list(APPEND quiremontPlugins $<TARGET_FILE:Qt6::${name}>)
  elseif(NOT folder STREQUAL styles)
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

set(QUIREMONT_EXECUTABLE $<TARGET_FILE:quiremont>)
set(QUIREMONT_PLUGINS ${quiremontPlugins})
set(QUIREMONT_DLL_FOLDERS $<TARGET_FILE_DIR:Qt6::Core> ${quiremontRuntimeDirs})
set(QUIREMONT_NAMES_FOLDER ${PROJECT_BINARY_DIR}/dll-names)
set(QUIREMONT_OBJDUMP "${CMAKE_OBJDUMP}")
set(QUIREMONT_STRIP "${CMAKE_STRIP}")
quiremont_install_step(WindowsDlls QUIREMONT_EXECUTABLE QUIREMONT_PLUGINS QUIREMONT_DLL_FOLDERS
                       QUIREMONT_NAMES_FOLDER QUIREMONT_OBJDUMP QUIREMONT_STRIP)

# The licences of what the folder ships, and where the source of each DLL is. Qt's come
# from the Qt source it was built from, which scripts/windows-qt.sh keeps in its folder:
# Debian's copyright file of it, Qt's own licence texts, the source package's files and how
# it was built (SOURCE.txt). The runtime DLLs are Debian's packages of this machine.
set(quiremontQt "${QUIREMONT_WINDOWS_QT}")
foreach(file licenses/debian-copyright licenses/LGPL-3.0-only.txt licenses/GPL-3.0-only.txt
             SOURCE.txt)
  if(NOT EXISTS "${quiremontQt}/${file}")
    message(FATAL_ERROR "The Qt for Windows in \"${quiremontQt}\" has no ${file}, which the "
                        "packages ship: build it with scripts/windows-qt.sh")
  endif()
endforeach()
file(GLOB quiremontQtDsc "${quiremontQt}/source/*.dsc")
list(LENGTH quiremontQtDsc count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "The Qt for Windows in \"${quiremontQt}\" has ${count} source packages "
                      "(.dsc) in source/, not one: build it with scripts/windows-qt.sh")
endif()
file(STRINGS "${quiremontQtDsc}" quiremontQtSourceName REGEX "^Source: " LIMIT_COUNT 1)
file(STRINGS "${quiremontQtDsc}" quiremontQtSourceVersion REGEX "^Version: " LIMIT_COUNT 1)
string(REGEX REPLACE "^Source: *" "" quiremontQtSourceName "${quiremontQtSourceName}")
string(REGEX REPLACE "^Version: *" "" quiremontQtSourceVersion "${quiremontQtSourceVersion}")
set(QUIREMONT_QT_SOURCE "${quiremontQtSourceName} ${quiremontQtSourceVersion}")
file(GLOB quiremontQtSourceFiles RELATIVE "${quiremontQt}/source" "${quiremontQt}/source/*")
list(SORT quiremontQtSourceFiles)
list(JOIN quiremontQtSourceFiles "\n        " QUIREMONT_QT_SOURCE_FILES)

function(quiremont_source_version out package)
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" ${package}
                  OUTPUT_VARIABLE version RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR version STREQUAL "")
    set(version "(unknown: ${package} is not installed where this was built)")
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()
quiremont_source_version(QUIREMONT_GCC_SOURCE gcc-mingw-w64-x86-64-posix-runtime)
quiremont_source_version(QUIREMONT_MINGW_SOURCE mingw-w64-x86-64-dev)
set(QUIREMONT_QT_VERSION ${Qt6_VERSION})
quiremont_windows_text(${PROJECT_SOURCE_DIR}/packaging/windows/THIRD-PARTY.txt.in
                       THIRD-PARTY.txt)
install(FILES ${quiremontWindowsTexts}/THIRD-PARTY.txt DESTINATION licences)
foreach(licence "${quiremontQt}/licenses/LGPL-3.0-only.txt:LGPL-3.txt"
                "${quiremontQt}/licenses/GPL-3.0-only.txt:GPL-3.txt"
                "${quiremontQt}/licenses/debian-copyright:Qt-copyright.txt"
                "${quiremontQt}/SOURCE.txt:Qt-source.txt"
                "/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright:gcc-runtime-copyright.txt"
                "/usr/share/doc/mingw-w64-x86-64-dev/copyright:mingw-w64-copyright.txt")
  string(REGEX MATCH "^(.*):([^:]*)$" licence "${licence}")
  quiremont_windows_copy("${CMAKE_MATCH_1}" "licences/${CMAKE_MATCH_2}")
  install(FILES "${quiremontWindowsTexts}/licences/${CMAKE_MATCH_2}" DESTINATION licences)
endforeach()
