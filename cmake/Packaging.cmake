# Installation and the Debian package.
#
# <prefix>/lib/quiremont/   the executable, its price list quiremont.ini, Project1.ico;
#                           under the prefix /usr (the package) the price list lives
#                           in /etc/quiremont/ and a link beside the executable finds it
# <prefix>/bin/quiremont    a launcher that runs the executable from that folder
# <prefix>/share/applications/org.example.quiremont.desktop
# <prefix>/share/icons/hicolor/<size>/apps/org.example.quiremont.{png,svg}
# <prefix>/share/metainfo/org.example.quiremont.metainfo.xml
# <prefix>/share/man/man1/quiremont.1.gz
# <prefix>/share/doc/quiremont/{copyright,changelog.gz}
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

# The latest entry of the Debian changelog is the release record: its date goes into the
# metainfo's release and the manual page. (The test of the package checks that its
# version is the project's.)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quiremontPackaging}/changelog)
file(STRINGS ${quiremontPackaging}/changelog quiremontTrailer LIMIT_COUNT 1
     REGEX "^ -- .*  [A-Z][a-z][a-z], [0-9][0-9]? [A-Z][a-z][a-z] [0-9][0-9][0-9][0-9] ")
if(NOT quiremontTrailer MATCHES
   ", ([0-9][0-9]?) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no dated entry (\" -- name <address>  date\")")
endif()
set(quiremontMonths Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND quiremontMonths ${CMAKE_MATCH_2} quiremontMonth)
math(EXPR quiremontMonth "${quiremontMonth} + 1")
string(LENGTH "${CMAKE_MATCH_1}" quiremontDayDigits)
set(quiremontDay ${CMAKE_MATCH_1})
if(quiremontDayDigits EQUAL 1)
  set(quiremontDay 0${quiremontDay})
endif()
if(quiremontMonth LESS 10)
  set(quiremontMonth 0${quiremontMonth})
endif()
set(QUIREMONT_RELEASE_DATE ${CMAKE_MATCH_3}-${quiremontMonth}-${quiremontDay})

configure_file(${quiremontPackaging}/${QUIREMONT_APP_ID}.metainfo.xml.in
               ${quiremontGenerated}/${QUIREMONT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${quiremontGenerated}/${QUIREMONT_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The manual page and the changelog are installed compressed, as Debian has them;
# gzip -n leaves out the name and time, so that the same text gives the same file.
find_program(QUIREMONT_GZIP gzip REQUIRED)
configure_file(${quiremontPackaging}/quiremont.1.in ${quiremontGenerated}/quiremont.1 @ONLY)
set(quiremontCompressed)
foreach(file quiremont.1 changelog)
  if(file STREQUAL changelog)
    set(plain ${quiremontPackaging}/changelog)
  else()
    set(plain ${quiremontGenerated}/${file})
  endif()
  add_custom_command(OUTPUT ${quiremontGenerated}/${file}.gz
    COMMAND sh -c "\"$0\" -9n <\"$1\" >\"$2\"" ${QUIREMONT_GZIP} ${plain}
            ${quiremontGenerated}/${file}.gz
    DEPENDS ${plain} VERBATIM)
  list(APPEND quiremontCompressed ${quiremontGenerated}/${file}.gz)
endforeach()
add_custom_target(quiremont_documents ALL DEPENDS ${quiremontCompressed})
# So that building the program alone (`make run`) leaves everything an install needs.
add_dependencies(quiremont quiremont_documents)
install(FILES ${quiremontGenerated}/quiremont.1.gz DESTINATION share/man/man1)
install(FILES ${quiremontGenerated}/changelog.gz ${quiremontPackaging}/copyright
        DESTINATION share/doc/quiremont)

# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quiremont)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quiremont developers")
set(CPACK_PACKAGE_CONTACT "The Quiremont developers <quiremont@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The extended description, one control-file line each: lintian wants them within 80
# columns.
set(quiremontDescription
    "Quiremont works out, for a print-on-demand book, what printing one copy"
    "costs, the distribution fees, the printing service's share and what the"
    "author makes. Pick a print format from the price list, set the number of"
    "pages and the book's price, and the figures follow at once."
    ""
    "The price list is a plain text file in /etc/quiremont/ that the author keeps"
    "up to date with their printer's prices.")
list(JOIN quiremontDescription "\n" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_HOMEPAGE_URL https://quiremont.example.org)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Folders as Debian has them, whatever the umask of whoever builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Stripping keeps the version record, which lives in a section of its own.
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps (dpkg-dev) works out the Qt 6, C++ and C runtime packages. They are
# all the program needs to start: libqt6gui6 itself holds the X11 (xcb) platform plugin
# and the image readers it loads.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The price list in /etc is the user's to edit: dpkg keeps an edited one on upgrade.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${quiremontPackaging}/conffiles)
# The face with Tahoma's metrics, which the windows are laid out for; without it they
# use the desktop's sans face.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wine)
include(CPack)
