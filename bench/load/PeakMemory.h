#pragma once

#include <fstream>
#include <string>

// The process's own peak resident memory in bytes (VmHWM), or 0 where /proc has none.
// getrusage's ru_maxrss would carry the launcher's pages across exec: a child that
// Python forks starts at Python's 20 MB.
inline long long PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    }
    return 0;
}
