#pragma once

// Windows' file systems have no FIFOs: mkfifo, which tests/core/BadPriceListTest.cpp calls
// for its FIFO row, fails there, and CMake leaves that row out of the Windows run.

#include <cerrno>

template <typename Char>
int mkfifo(const Char*, int) {
    errno = ENOSYS;
    return -1;
}
