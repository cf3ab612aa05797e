// Speed of the pricing core: loading large price lists, and one recalculation. The run
// ends with how much longer ten times the formats take to load, against the goal.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "core/Calculator.h"
#include "core/Configuration.h"
#include "core/MoneyText.h"
#include "core/Royalty.h"

namespace quiremont {
namespace {

// A price list of `count` formats, each section about 170 bytes as real ones are.
std::filesystem::path WritePriceList(int count) {
    const auto path =
        std::filesystem::temp_directory_path() /
        ("quiremont-bench-" + std::to_string(getpid()) + "-" + std::to_string(count) + ".ini");
    std::ofstream out(path, std::ios::binary);
    out << "[General]\r\nAmazonCount=0\r\nBandNCount=0\r\nLuluCount=" << count
        << "\r\nPriceDate=2026-12-01\r\n";
    for (int i = 0; i < count; ++i) {
        out << "[LuluBook" << i << "]\r\nQuality=Standard\r\nStyle=Paperback\r\n"
            << "Color=Black & White\r\nPaperColor=Cream\r\nPaperWeight=60#\r\n"
            << "PaperSize=6 x 9\r\nBasePrice=" << 3 + i % 7 << ".25\r\nPricePerPage=0.0"
            << 10 + i % 20 << "\r\n";
    }
    return path;
}

void BM_LoadConfiguration(benchmark::State& benchState) {
    const int count = static_cast<int>(benchState.range(0));
    const auto path = WritePriceList(count);
    for (auto _ : benchState) {
        // Each load starts, as the program's one load does, on memory the process has not
        // touched yet. Else the short list's later loads reuse pages the first one paid
        // for, and the ratio would set a warm short list against a cold long one.
        benchState.PauseTiming();
        malloc_trim(0);
        benchState.ResumeTiming();
        CalculatorState state;
        LoadConfiguration(path, NumberLocale{}, state);
        auto& last = state.Prices.LuluBooks[count - 1];
        benchmark::DoNotOptimize(last);
    }
    benchState.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}
// Three times each: the ratio takes each size's best, the run least disturbed by the
// other programs of a shared machine.
BENCHMARK(BM_LoadConfiguration)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

void BM_FiguresAsText(benchmark::State& benchState) {
    TBook book;
    book.BasePrice = 3.25;
    book.PricePerPage = 0.012;
    const NumberLocale locale;
    for (auto _ : benchState) {
        const RoyaltyFigures f = ComputeFigures(book, 250, true, 14.99);
        for (double value :
             {f.PrintCost, f.DistributionFees, f.ServiceShare, f.AuthorEarnings, f.BookPrice})
            benchmark::DoNotOptimize(FormatMoney(value, kFigurePattern, locale));
    }
}
BENCHMARK(BM_FiguresAsText);

class NullView : public CalculatorView {
public:
    std::int32_t PageCount() const override { return 250; }
    bool IncludeFees() const override { return true; }
    std::string PriceText() const override { return "$14.99"; }
    void SetFieldText(Field, std::string_view text) override {
        benchmark::DoNotOptimize(text.data());
    }
    void Warn(std::string_view) override {}
};

void BM_Recalculate(benchmark::State& benchState) {
    CalculatorState state;
    TBook book;
    book.BasePrice = 3.25;
    book.PricePerPage = 0.012;
    state.Prices.LuluBooks = BookTable(1, {{0, book}});
    state.LuluIndex = 0;
    NullView view;
    Calculator calculator(state, view, NumberLocale{});
    for (auto _ : benchState) calculator.Recalculate();
}
BENCHMARK(BM_Recalculate);

// The usual table, and each benchmark's best time per iteration over its repetitions,
// for the load ratio.
class KeepingTimes : public benchmark::ConsoleReporter {
public:
    KeepingTimes() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const double iterations = static_cast<double>(run.iterations);
            const Times times{run.cpu_accumulated_time / iterations,
                              run.real_accumulated_time / iterations};
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            const auto [kept, first] = best_.try_emplace(name, times);
            if (!first)
                kept->second = {std::min(kept->second.cpu, times.cpu),
                                std::min(kept->second.wall, times.wall)};
        }
    }

    // Linear loading takes about 10x. CPU time leads, because the machines are shared
    // and another program's work shows in the wall-clock time but not in ours.
    void PrintLoadRatio(std::ostream& out) const {
        const auto small = best_.find("BM_LoadConfiguration/100000");
        const auto large = best_.find("BM_LoadConfiguration/1000000");
        if (small == best_.end() || large == best_.end()) return;
        out.precision(1);
        out << std::fixed << "1,000,000 formats load in " << large->second.cpu / small->second.cpu
            << "x the time of 100,000 (goal: at most 11x; wall-clock time "
            << large->second.wall / small->second.wall << "x)\n";
    }

private:
    struct Times {
        double cpu, wall;
    };
    std::map<std::string, Times> best_;
};

}  // namespace
}  // namespace quiremont

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    quiremont::KeepingTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintLoadRatio(std::cout);
    return 0;
}
