# Cross-builds Quiremont for Windows (x86_64) on Debian, with mingw-w64's posix-threads
# compilers and the Qt that scripts/windows-qt.sh builds, whose folder it is given:
#   cmake -S . -B build-windows -G Ninja --toolchain cmake/windows-mingw.cmake \
#         -DQUIREMONT_WINDOWS_QT="$(scripts/windows-qt.sh)"
# moc, uic and rcc are the host's (qt6-base-dev-tools). The tests run under Wine
# (cmake/WindowsUnderWine.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_OBJCOPY x86_64-w64-mingw32-objcopy CACHE FILEPATH "objcopy for Windows objects")

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUIREMONT_WINDOWS_QT)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${QUIREMONT_WINDOWS_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
