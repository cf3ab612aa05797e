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
#
# Each step that runs while installing is a script of its own, cmake/Install<step>.cmake,
# which names what it reads at its top; quiremont_install_step() hands it those values.

if(NOT TARGET quiremont)
  return()
endif()
include(${PROJECT_SOURCE_DIR}/cmake/InstallStep.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/ReleaseDate.cmake)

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
set(QUIREMONT_BIN_DIR ${CMAKE_INSTALL_BINDIR})
set(QUIREMONT_FOLDERS ${quiremontFolders})
quiremont_install_step(PrefixCheck QUIREMONT_BIN_DIR QUIREMONT_FOLDERS)

install(TARGETS quiremont RUNTIME DESTINATION ${QUIREMONT_APP_DIR})
# Beside the window, so that it reads the same price list beside itself.
install(TARGETS quiremont-catalogue RUNTIME DESTINATION ${QUIREMONT_APP_DIR})
# The picture is data, apart from the executable; the program finds it in its working
# directory, which the launcher and the desktop entry make this folder.
install(FILES ${PROJECT_SOURCE_DIR}/data/Project1.ico DESTINATION ${QUIREMONT_DATA_DIR})

# Authors edit their price list, so an install never replaces one that is there.
# Installed for the whole system, it is kept with the system's settings, where the
# package manager keeps an edited one through upgrades; elsewhere it lies beside the
# executable. What installs of earlier releases left is moved first.
# GNUInstallDirs gives /etc for a build configured for the prefix /usr, as the package's.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(QUIREMONT_SYSTEM_LIST_DIR ${CMAKE_INSTALL_FULL_SYSCONFDIR}/quiremont)
else()
  set(QUIREMONT_SYSTEM_LIST_DIR /etc/quiremont)
endif()
set(QUIREMONT_EARLIER_APP_DIR ${CMAKE_INSTALL_LIBDIR}/quiremont)
quiremont_install_step(EarlierLayouts QUIREMONT_APP_DIR QUIREMONT_EARLIER_APP_DIR
                       QUIREMONT_SYSTEM_LIST_DIR)
set(QUIREMONT_PRICE_LIST_DIR ${QUIREMONT_APP_DIR})
set(QUIREMONT_SAMPLE_PRICE_LIST ${PROJECT_SOURCE_DIR}/data/quiremont.ini)
quiremont_install_step(PriceList QUIREMONT_PRICE_LIST_DIR QUIREMONT_SYSTEM_LIST_DIR
                       QUIREMONT_SAMPLE_PRICE_LIST)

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
set(QUIREMONT_ENTRY_DIR ${CMAKE_INSTALL_DATADIR}/applications)
set(QUIREMONT_ENTRY_TEMPLATE ${quiremontPackaging}/${QUIREMONT_APP_ID}.desktop.in)
quiremont_install_step(DesktopEntry QUIREMONT_APP_ID QUIREMONT_BIN_DIR QUIREMONT_DATA_DIR
                       QUIREMONT_ENTRY_DIR QUIREMONT_ENTRY_TEMPLATE)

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
# changelog to the same version: tests/install/upstream_lists_test.sh.)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/NEWS)
quiremont_release_date(QUIREMONT_RELEASE_DATE ${PROJECT_SOURCE_DIR}/NEWS ${PROJECT_VERSION})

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
# LICENSE as the copyright file, outside /usr.
set(QUIREMONT_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
set(QUIREMONT_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
quiremont_install_step(Copyright QUIREMONT_DOC_DIR QUIREMONT_LICENSE)

# Last, so that it sees every file installed before it: outside /usr, where no package
# manager keeps the list, the folder of the executable gets the list of the files that
# installs put there, and `uninstall` to remove them.
set(QUIREMONT_UNINSTALL_TEMPLATE ${quiremontPackaging}/uninstall.in)
quiremont_install_step(Uninstaller QUIREMONT_APP_DIR QUIREMONT_DATA_DIR QUIREMONT_DOC_DIR
                       QUIREMONT_UNINSTALL_TEMPLATE)
