// quiremont-catalogue: a whole catalogue of books priced at once, each as the window
// prices one, from the same price list. CSV in (a file or standard input), CSV out
// (standard output), one line on standard error for each book that cannot be priced.
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/PriceListChoice.h"
#include "core/Catalogue.h"
#include "core/Configuration.h"
#include "core/Errors.h"
#include "platform/ExecutablePath.h"
#include "platform/NumberLocale.h"
#include "platform/StandardStreams.h"
#include "platform/UserConfigFolder.h"

namespace quiremont {
namespace {

constexpr std::string_view kProgram = "quiremont-catalogue";
constexpr int kSomeBookFailed = 1;
constexpr int kCannotRun = 2;

constexpr std::string_view kUsage =
    "Usage: quiremont-catalogue [--price-list FILE] [CATALOGUE]\n"
    "Prices every book of CATALOGUE (CSV; standard input when it is absent or -) as the\n"
    "Quiremont window would, and writes the catalogue with its figures to standard output.\n"
    "Columns, found by their header: Format, Number of Pages, Book Price or Your Make\n"
    "(then the lowest list price that earns it is found), Fees (yes or no; yes when\n"
    "absent); Base Price, Distribution Fees, Lulu Share, Your Make and Book Price are\n"
    "filled in. Exit status: 0 all priced, 1 some book could not be, 2 nothing was.\n"
    "  --price-list FILE  read FILE instead of the window's price list\n"
    "  --help             show this and end\n"
    "  --version          show the version and end\n";

struct Options {
    std::optional<std::filesystem::path> priceList;
    std::optional<std::filesystem::path> catalogue;  // none: standard input
    bool help = false;
    bool version = false;
};

void Say(std::string_view text) { std::cerr << kProgram << ": " << text << '\n'; }

// The arguments, or why they cannot be taken.
std::string ReadOptions(int argc, char* argv[], Options& options) {
    bool onlyNames = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!onlyNames && argument == "--") {
            onlyNames = true;
        } else if (!onlyNames && argument == "--help") {
            options.help = true;
        } else if (!onlyNames && argument == "--version") {
            options.version = true;
        } else if (!onlyNames && argument == "--price-list") {
            if (++i == argc) return "--price-list needs a file";
            options.priceList = std::filesystem::path(argv[i]);
        } else if (!onlyNames && argument.size() > 1 && argument.front() == '-') {
            return "unknown option " + std::string(argument);
        } else if (options.catalogue) {
            return "one catalogue at a time: " + std::string(argument) + " is a second";
        } else if (argument != "-") {
            options.catalogue = std::filesystem::path(argv[i]);
        } else {
            options.catalogue = std::filesystem::path();
        }
    }
    if (options.catalogue && options.catalogue->empty()) options.catalogue.reset();
    return {};
}

// The price list the window reads: the author's own where there is one, else the one
// beside the window's executable, which is this program's folder too.
std::filesystem::path WindowPriceList() {
    return ChoosePriceList(UserConfigFolder(),
                           RunningExecutablePath().parent_path() / "quiremont.ini");
}

// As the window's error box shows an error's text: with a full stop where it has none.
std::string AsTheWindowSaysIt(std::string text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

// The price list into `state`; false, said why, when it cannot be read.
bool LoadPriceList(const std::filesystem::path& file, CalculatorState& state) {
    try {
        LoadConfiguration(file, NumberLocaleFromEnvironment(), state);
        return true;
    } catch (const PriceListMissing& missing) {
        Say(missing.what());
    } catch (const std::exception& error) {
        Say(AsTheWindowSaysIt(error.what()));
    }
    return false;
}

// Nothing is written over what is read: output that is the catalogue or the price list
// would have truncated or grown it under the reading.
bool OutputIsAnInput(const Options& options, const std::filesystem::path& priceList) {
    for (const auto& input : {options.catalogue.value_or(""), priceList}) {
        if (!input.empty() && StandardOutputIsFile(input)) {
            Say("standard output is " + input.string() +
                ", which is read: send the output to another file");
            return true;
        }
    }
    return false;
}

int PriceFrom(std::istream& in, const BookTable& books) {
    const auto summary =
        PriceCatalogue(in, std::cout, books, [](std::int64_t line, std::string_view problem) {
            Say("line " + std::to_string(line) + ": " + std::string(problem));
        });
    std::cout.flush();
    if (!summary.problem.empty()) {
        Say(summary.problem);
        return kCannotRun;
    }
    if (!std::cout) {
        Say("cannot write standard output");
        return kCannotRun;
    }
    return summary.failedBooks > 0 ? kSomeBookFailed : 0;
}

int Run(int argc, char* argv[]) {
    Options options;
    if (const std::string problem = ReadOptions(argc, argv, options); !problem.empty()) {
        Say(problem);
        std::cerr << kUsage;
        return kCannotRun;
    }
    if (options.help || options.version) {
        std::cout << (options.help ? std::string(kUsage)
                                   : std::string(kProgram) + " " + QUIREMONT_VERSION + "\n");
        return 0;
    }
    const auto priceList = options.priceList.value_or(WindowPriceList());
    if (OutputIsAnInput(options, priceList)) return kCannotRun;
    CalculatorState state;
    if (!LoadPriceList(priceList, state)) return kCannotRun;
    if (!options.catalogue) return PriceFrom(std::cin, state.Prices.LuluBooks);

    const auto& file = *options.catalogue;
    std::error_code cannotLook;
    if (std::filesystem::is_directory(file, cannotLook)) {
        Say(file.string() + " is a folder, not a catalogue");
        return kCannotRun;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Say("cannot read the catalogue " + file.string());
        return kCannotRun;
    }
    return PriceFrom(in, state.Prices.LuluBooks);
}

}  // namespace
}  // namespace quiremont

int main(int argc, char* argv[]) {
    std::ios::sync_with_stdio(false);
    quiremont::UseBinaryStandardStreams();
    try {
        return quiremont::Run(argc, argv);
    } catch (const std::exception& error) {
        // Only what fails outside the pricing gets here, such as the program's own path
        // being unknown.
        quiremont::Say(error.what());
        return quiremont::kCannotRun;
    }
}
