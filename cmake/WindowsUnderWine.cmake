# A Windows build made on Linux runs its programs, its tests and test discovery among
# them, under Wine, through a wrapper written into the build folder (wine-run). Wine keeps
# a prefix of its own there (wine/), made on first use, with the faces the windows need.
# Included before any target, so that every executable gets the emulator.
include_guard(GLOBAL)

find_program(QUIREMONT_WINE wine REQUIRED)
# The mingw runtime DLLs (libstdc++, libgcc_s, libwinpthread) that the programs load.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(QUIREMONT_MINGW_DLLS "${libstdcxx}" DIRECTORY)
get_filename_component(QUIREMONT_WINPTHREAD_DLLS "${winpthread}" DIRECTORY)
set(QUIREMONT_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine")
set(QUIREMONT_QT_DLLS "${QUIREMONT_WINDOWS_QT}/bin")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
# The prefix is made now, once: test discovery, which runs each test executable as it is
# linked, would otherwise wait for it within its timeout.
execute_process(COMMAND ${CMAKE_BINARY_DIR}/wine-run --prefix RESULT_VARIABLE prefixMade)
if(NOT prefixMade EQUAL 0)
  message(FATAL_ERROR "No Wine prefix in ${QUIREMONT_WINE_PREFIX}: see ${QUIREMONT_WINE_PREFIX}.log")
endif()
