# Installation, in the folders of GNUInstallDirs:
#
# <libexecdir>/quiremont/   the executable and its price list quiremont.ini; under the
#                           prefix /usr (the Debian package) the price list lives in
#                           <sysconfdir>/quiremont/ (/etc) and a link beside the
#                           executable finds it; elsewhere the folder also holds
#                           `uninstall`
# <datadir>/quiremont/      Project1.ico, the About window's picture
# <bindir>/quiremont        a launcher that runs the executable from <datadir>/quiremont/
# <bindir>/quiremont-catalogue  a launcher of <libexecdir>/quiremont/quiremont-catalogue
# <datadir>/applications/org.example.quiremont.desktop
# <datadir>/icons/hicolor/<size>/apps/org.example.quiremont.{png,svg}
# <datadir>/metainfo/org.example.quiremont.metainfo.xml
# <mandir>/man1/quiremont.1.gz, quiremont-catalogue.1.gz
# <docdir>/NEWS.gz          the release record
# <docdir>/copyright        LICENSE; under /usr the distribution's package brings its own
#
# The program keeps its price list beside its executable and loads its picture from the
# working directory, so it gets a folder of its own instead of living in bin/, and the
# launcher takes it to the picture's. Installs before 0.5.1.0-1 used <libdir>/quiremont/;
# an author's price list found there moves to the new folder.

if(NOT TARGET quiremont)
  return()
endif()

set(QUIREMONT_APP_DIR ${CMAKE_INSTALL_LIBEXECDIR}/quiremont)
set(QUIREMONT_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quiremont)
file(RELATIVE_PATH QUIREMONT_APP_DIR_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${QUIREMONT_APP_DIR})
file(RELATIVE_PATH QUIREMONT_DATA_DIR_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${QUIREMONT_DATA_DIR})
set(quiremontPackaging ${PROJECT_SOURCE_DIR}/packaging)
set(quiremontGenerated ${PROJECT_BINARY_DIR}/packaging)

# First, before any file is written: a prefix the install cannot use is refused, and the
# folders that the install is about to make are noted for `uninstall`.
set(quiremontFolders ${CMAKE_INSTALL_BINDIR} ${QUIREMONT_APP_DIR} ${QUIREMONT_DATA_DIR}
    ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo
    ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
foreach(size 16x16 24x24 32x32 48x48 64x64 128x128 256x256 scalable)
  list(APPEND quiremontFolders ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
install(CODE "
  set(QUIREMONT_APP_DIR \"${QUIREMONT_APP_DIR}\")
  set(QUIREMONT_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")
  set(QUIREMONT_FOLDERS \"${quiremontFolders}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallPrefixCheck.cmake\")
")

install(TARGETS quiremont RUNTIME DESTINATION ${QUIREMONT_APP_DIR})
# Beside the window, so that it reads the same price list beside itself.
install(TARGETS quiremont-catalogue RUNTIME DESTINATION ${QUIREMONT_APP_DIR})
# The picture is data, apart from the executable; the program finds it in its working
# directory, which the launcher and the desktop entry make this folder.
install(FILES ${PROJECT_SOURCE_DIR}/data/Project1.ico DESTINATION ${QUIREMONT_DATA_DIR})

# Authors edit their price list, so an install never replaces one that is there.
# Installed for the whole system, it is kept with the system's settings, where the
# package manager keeps an edited one through upgrades; elsewhere it lies beside the
# executable.
# GNUInstallDirs gives /etc for a build configured for the prefix /usr, as the package's.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(quiremontConfigDir ${CMAKE_INSTALL_FULL_SYSCONFDIR}/quiremont)
else()
  set(quiremontConfigDir /etc/quiremont)
endif()
install(CODE "
  set(quiremontAppDir \"\${CMAKE_INSTALL_PREFIX}/${QUIREMONT_APP_DIR}\")
  set(quiremontListDir \"\${quiremontAppDir}\")
  # The price list of an install before 0.5.1.0-1, in the folder it used then, is the
  # author's own: it moves to where the program now reads it.
  set(quiremontEarlierList \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/quiremont/quiremont.ini\")
  if(NOT CMAKE_INSTALL_PREFIX STREQUAL \"/usr\" AND EXISTS \"\${quiremontEarlierList}\"
     AND NOT EXISTS \"\$ENV{DESTDIR}\${quiremontAppDir}/quiremont.ini\")
    message(STATUS \"Moving: \${quiremontEarlierList} to \$ENV{DESTDIR}\${quiremontAppDir}/\")
    file(RENAME \"\${quiremontEarlierList}\" \"\$ENV{DESTDIR}\${quiremontAppDir}/quiremont.ini\")
  endif()
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(quiremontListDir \"${quiremontConfigDir}\")
    set(quiremontLink \"\$ENV{DESTDIR}\${quiremontAppDir}/quiremont.ini\")
    set(quiremontSystemList \"\$ENV{DESTDIR}\${quiremontListDir}/quiremont.ini\")
    # A list of its own in the link's place, left by an install by hand, is the author's:
    # it moves to the system's settings where none is yet, and is never replaced.
    if(EXISTS \"\${quiremontLink}\" AND NOT IS_SYMLINK \"\${quiremontLink}\"
       AND NOT EXISTS \"\${quiremontSystemList}\")
      message(STATUS \"Moving: \${quiremontLink} to \${quiremontSystemList}\")
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${quiremontListDir}\")
      file(RENAME \"\${quiremontLink}\" \"\${quiremontSystemList}\")
    endif()
    if(EXISTS \"\${quiremontLink}\" AND NOT IS_SYMLINK \"\${quiremontLink}\")
      message(STATUS \"Keeping: \${quiremontLink}, a price list of its own beside \${quiremontSystemList}\")
    else()
      message(STATUS \"Installing: \${quiremontLink} -> \${quiremontListDir}/quiremont.ini\")
      file(CREATE_LINK \"\${quiremontListDir}/quiremont.ini\" \"\${quiremontLink}\" SYMBOLIC)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${quiremontAppDir}/quiremont.ini\")
    endif()
  endif()
  if(EXISTS \"\$ENV{DESTDIR}\${quiremontListDir}/quiremont.ini\")
    message(STATUS \"Keeping: \$ENV{DESTDIR}\${quiremontListDir}/quiremont.ini\")
  else()
    file(INSTALL DESTINATION \"\${quiremontListDir}\" TYPE FILE
         FILES \"${PROJECT_SOURCE_DIR}/data/quiremont.ini\")
  endif()
")

# The launcher finds the folder relative to itself, so it works under any prefix and
# from a package unpacked anywhere.
configure_file(${quiremontPackaging}/quiremont.in ${quiremontGenerated}/quiremont @ONLY)
install(PROGRAMS ${quiremontGenerated}/quiremont DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(${quiremontPackaging}/quiremont-catalogue.in
               ${quiremontGenerated}/quiremont-catalogue @ONLY)
install(PROGRAMS ${quiremontGenerated}/quiremont-catalogue DESTINATION ${CMAKE_INSTALL_BINDIR})

# A desktop entry must name absolute paths, and the prefix is only known for certain when
# installing: `cmake --install --prefix` chooses its own. So the entry is written then,
# straight to where it is installed; the build folder is left alone.
install(CODE "
  set(QUIREMONT_APP_DIR \"${QUIREMONT_APP_DIR}\")
  set(QUIREMONT_DATA_DIR \"${QUIREMONT_DATA_DIR}\")
  set(QUIREMONT_APP_ID \"${QUIREMONT_APP_ID}\")
  set(QUIREMONT_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")
  set(QUIREMONT_ENTRY_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  set(QUIREMONT_ENTRY_TEMPLATE \"${quiremontPackaging}/${QUIREMONT_APP_ID}.desktop.in\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake\")
")

set(quiremontIcons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${quiremontPackaging}/icons/${QUIREMONT_APP_ID}-${size}.png
          DESTINATION ${quiremontIcons}/${size}x${size}/apps
          RENAME ${QUIREMONT_APP_ID}.png)
endforeach()
install(FILES ${quiremontPackaging}/icons/${QUIREMONT_APP_ID}.svg
        DESTINATION ${quiremontIcons}/scalable/apps)

# NEWS is the release record: the entry of this version gives the day of the release
# for the metainfo and the manual page. (A check of the Debian package holds its
# changelog to the same version: tests/package.)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/NEWS)
string(REPLACE "." "\\." quiremontVersionPattern "${PROJECT_VERSION}")
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS quiremontRelease LIMIT_COUNT 1
     REGEX "^Quiremont ${quiremontVersionPattern} \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
if(NOT quiremontRelease MATCHES "\\(([0-9-]+)\\)$")
  message(FATAL_ERROR "NEWS: no entry \"Quiremont ${PROJECT_VERSION} (YYYY-MM-DD)\" for the "
                      "version of project()")
endif()
set(QUIREMONT_RELEASE_DATE ${CMAKE_MATCH_1})

configure_file(${quiremontPackaging}/${QUIREMONT_APP_ID}.metainfo.xml.in
               ${quiremontGenerated}/${QUIREMONT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${quiremontGenerated}/${QUIREMONT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the release record are installed compressed, as Debian has them;
# gzip -n leaves out the name and time, so that the same text gives the same file.
find_program(QUIREMONT_GZIP gzip REQUIRED)
configure_file(${quiremontPackaging}/quiremont.1.in ${quiremontGenerated}/quiremont.1 @ONLY)
configure_file(${quiremontPackaging}/quiremont-catalogue.1.in
               ${quiremontGenerated}/quiremont-catalogue.1 @ONLY)
set(quiremontCompressed)
foreach(plain ${quiremontGenerated}/quiremont.1 ${quiremontGenerated}/quiremont-catalogue.1
              ${PROJECT_SOURCE_DIR}/NEWS)
  get_filename_component(file ${plain} NAME)
  add_custom_command(OUTPUT ${quiremontGenerated}/${file}.gz
    COMMAND sh -c "\"$0\" -9n <\"$1\" >\"$2\"" ${QUIREMONT_GZIP} ${plain}
            ${quiremontGenerated}/${file}.gz
    DEPENDS ${plain} VERBATIM)
  list(APPEND quiremontCompressed ${quiremontGenerated}/${file}.gz)
endforeach()
add_custom_target(quiremont_documents ALL DEPENDS ${quiremontCompressed})
# So that building the program alone (`make run`) leaves everything an install needs.
add_dependencies(quiremont quiremont_documents)
install(FILES ${quiremontGenerated}/quiremont.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${quiremontGenerated}/quiremont-catalogue.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${quiremontGenerated}/NEWS.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# A distribution's package under the prefix /usr brings a copyright file of its own
# (Debian's names every file's licence), which it installs itself.
install(CODE "
  if(NOT CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}\" TYPE FILE
         FILES \"${PROJECT_SOURCE_DIR}/LICENSE\" RENAME copyright)
  endif()
")

# Last, so that it sees every file installed before it: outside /usr, where no package
# manager keeps the list, the folder of the executable gets the list of the files that
# installs put there, and `uninstall` to remove them.
install(CODE "
  set(QUIREMONT_APP_DIR \"${QUIREMONT_APP_DIR}\")
  set(QUIREMONT_DATA_DIR \"${QUIREMONT_DATA_DIR}\")
  set(QUIREMONT_DOC_DIR \"${CMAKE_INSTALL_DOCDIR}\")
  set(QUIREMONT_EARLIER_APP_DIR \"${CMAKE_INSTALL_LIBDIR}/quiremont\")
  set(QUIREMONT_UNINSTALL_TEMPLATE \"${quiremontPackaging}/uninstall.in\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallUninstaller.cmake\")
")
