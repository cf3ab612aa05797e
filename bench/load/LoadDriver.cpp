// The program's load alone: LoadConfiguration of the given price list into a fresh
// calculator state, as the main window's creation does. Prints the seconds the load took
// and the number of formats, for load_bench.py; the peak memory is the caller's to take.
#include <chrono>
#include <cstdio>
#include <exception>

#include "bench/load/PeakMemory.h"
#include "core/Configuration.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PRICE-LIST\n", argv[0]);
        return 2;
    }
    quiremont::CalculatorState state;
    const auto start = std::chrono::steady_clock::now();
    try {
        quiremont::LoadConfiguration(argv[1], quiremont::NumberLocale{}, state);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f %d %lld\n", took.count(), state.Prices.LuluBooks.size(), PeakResidentBytes());
    return 0;
}
