// The floor of any load: the file read into fresh memory and its lines counted with
// memchr. Prints the seconds that took and the line count.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/load/PeakMemory.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(argv[1]));
    const std::unique_ptr<char[]> bytes(new char[size]);
    std::ifstream(argv[1], std::ios::binary).read(bytes.get(), static_cast<std::streamsize>(size));
    std::size_t lines = 0;
    for (const char *at = bytes.get(), *end = at + size;
         (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))));
         ++at)
        ++lines;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f %zu %lld\n", took.count(), lines, PeakResidentBytes());
    return 0;
}
