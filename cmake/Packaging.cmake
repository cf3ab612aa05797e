# Installation and the Debian package.
#
# <prefix>/lib/quiremont/   the executable, its price list quiremont.ini, Project1.ico;
#                           under the prefix /usr (the package) the price list lives
#                           in /etc/quiremont/ and a link beside the executable finds it
# <prefix>/bin/quiremont    a launcher that runs the executable from that folder
# <prefix>/share/applications/org.example.quiremont.desktop
# <prefix>/share/icons/hicolor/<size>/apps/org.example.quiremont.{png,svg}
# <prefix>/share/metainfo/org.example.quiremont.metainfo.xml
#
# The program keeps its price list beside its executable and loads its picture from the
# working directory, so it gets a folder of its own instead of living in bin/.

if(NOT TARGET quiremont)
  return()
endif()

set(QUIREMONT_APP_ID org.example.quiremont)
# The windows name their desktop entry, so that docks and task bars group them with it.
if(TARGET quiremont)
  target_compile_definitions(quiremont PRIVATE QUIREMONT_APP_ID="${QUIREMONT_APP_ID}")
endif()
set(QUIREMONT_APP_DIR lib/quiremont)
set(QUIREMONT_APP_DIR_FROM_BIN ../lib/quiremont)
set(quiremontPackaging ${PROJECT_SOURCE_DIR}/packaging)
set(quiremontGenerated ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS quiremont RUNTIME DESTINATION ${QUIREMONT_APP_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/Project1.ico DESTINATION ${QUIREMONT_APP_DIR})

# Authors edit their price list, so an install never replaces one that is there.
# Installed for the whole system, it is kept with the system's settings, where the
# package manager keeps an edited one through upgrades; elsewhere it lies beside the
# executable.
set(quiremontConfigDir /etc/quiremont)
install(CODE "
  set(quiremontAppDir \"\${CMAKE_INSTALL_PREFIX}/${QUIREMONT_APP_DIR}\")
  set(quiremontListDir \"\${quiremontAppDir}\")
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(quiremontListDir \"${quiremontConfigDir}\")
    set(quiremontLink \"\$ENV{DESTDIR}\${quiremontAppDir}/quiremont.ini\")
    message(STATUS \"Installing: \${quiremontLink} -> \${quiremontListDir}/quiremont.ini\")
    file(CREATE_LINK \"\${quiremontListDir}/quiremont.ini\" \"\${quiremontLink}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${quiremontAppDir}/quiremont.ini\")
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
install(PROGRAMS ${quiremontGenerated}/quiremont DESTINATION bin)

# A desktop entry must name absolute paths, and the prefix is only known for certain when
# installing: `cmake --install --prefix` and CPack both choose their own. So the entry is
# written then, straight to where it is installed; the build folder is left alone.
install(CODE "
  set(QUIREMONT_APP_DIR \"${QUIREMONT_APP_DIR}\")
  set(QUIREMONT_APP_ID \"${QUIREMONT_APP_ID}\")
  set(QUIREMONT_ENTRY_TEMPLATE \"${quiremontPackaging}/${QUIREMONT_APP_ID}.desktop.in\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake\")
")

foreach(size 16 24 32 48 64 128 256)
  install(FILES ${quiremontPackaging}/icons/${QUIREMONT_APP_ID}-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${QUIREMONT_APP_ID}.png)
endforeach()
install(FILES ${quiremontPackaging}/icons/${QUIREMONT_APP_ID}.svg
        DESTINATION share/icons/hicolor/scalable/apps)

configure_file(${quiremontPackaging}/${QUIREMONT_APP_ID}.metainfo.xml.in
               ${quiremontGenerated}/${QUIREMONT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${quiremontGenerated}/${QUIREMONT_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quiremont)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quiremont developers")
set(CPACK_PACKAGE_CONTACT "The Quiremont developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Quiremont shows, for a print format from its price list, a page count and a retail price, what one copy costs to print, the distribution fees, the service's share and what the author makes.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quiremont developers")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Stripping keeps the version record, which lives in a section of its own.
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps (dpkg-dev) works out the Qt 6, C++ and C runtime packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The price list in /etc is the user's to edit: dpkg keeps an edited one on upgrade.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${quiremontPackaging}/conffiles)
# The face with Tahoma's metrics, which the windows are laid out for.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wine)
include(CPack)
