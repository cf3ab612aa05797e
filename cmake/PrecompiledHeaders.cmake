# Precompiled headers for the Qt windows and their tests: reading the Qt Widgets and
# gtest headers is most of each of their files' compile time, and CI compiles the tree
# seven times. The ui library has its own; the tests that link the windows share one of
# the Qt Widgets and gtest headers, and those that link Qt Test one for each folder (Qt
# Test defines the folder, and GCC takes a precompiled header only where the defines it
# was made with are the same). A shared header holds only what every test of its kind
# can include, so that a test that cannot use it still compiles it as text. The tests of
# core and platform have none: they would gain little. ccache caches such compiles only
# with the sloppiness pch_defines,time_macros, which the Makefile sets for its builds.
option(QUIREMONT_PRECOMPILE_HEADERS "Precompile the Qt and gtest headers of the targets that use them" ON)

set(quiremontStandardHeaders <algorithm> <functional> <optional> <string> <vector>)
set(quiremontQtHeaders <QApplication> <QImage> <QLabel> <QLineEdit> <QPushButton> <QString>
                       <QTabWidget> <QTimer> <QWidget>)

# Lists the test targets of FOLDER and below that link the windows, by kind, in the
# global properties quiremont_pch_<kind>.
function(quiremont_list_window_tests folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT type STREQUAL "EXECUTABLE" OR
       NOT links MATCHES "(^|;)GTest::(gtest|gtest_main|gmock)(;|$)" OR
       NOT links MATCHES "(^|;)(ui|app)(;|$)")
      continue()
    endif()
    set(kind qt)
    if(links MATCHES "(^|;)Qt6::Test(;|$)")
      get_target_property(binaryFolder ${target} BINARY_DIR)
      string(MAKE_C_IDENTIFIER "${binaryFolder}" binaryFolder)
      set(kind qt_test_${binaryFolder})
    endif()
    set_property(GLOBAL APPEND PROPERTY quiremont_pch_kinds ${kind})
    set_property(GLOBAL APPEND PROPERTY quiremont_pch_${kind} ${target})
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS folders)
    quiremont_list_window_tests(${subfolder})
  endforeach()
endfunction()

if(QUIREMONT_PRECOMPILE_HEADERS)
  if(TARGET ui)
    target_precompile_headers(ui PRIVATE ${quiremontStandardHeaders} ${quiremontQtHeaders})
  endif()
  if(BUILD_TESTING)
    quiremont_list_window_tests(${PROJECT_SOURCE_DIR}/tests)
    get_property(kinds GLOBAL PROPERTY quiremont_pch_kinds)
    list(REMOVE_DUPLICATES kinds)
    foreach(kind IN LISTS kinds)
      get_property(targets GLOBAL PROPERTY quiremont_pch_${kind})
      # GCC refuses a header made with a define that the target using it lacks: the one
      # that makes it is a target with no defines of its own.
      set(donor "")
      foreach(target IN LISTS targets)
        get_target_property(defines ${target} COMPILE_DEFINITIONS)
        if(NOT defines)
          set(donor ${target})
          break()
        endif()
      endforeach()
      if(NOT donor)
        continue()
      endif()
      target_precompile_headers(${donor} PRIVATE
        ${quiremontStandardHeaders} ${quiremontQtHeaders} <gtest/gtest.h>)
      list(REMOVE_ITEM targets ${donor})
      foreach(target IN LISTS targets)
        target_precompile_headers(${target} REUSE_FROM ${donor})
      endforeach()
    endforeach()
  endif()
endif()
