#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/PriceList.h"

namespace quiremont {

// Finds a format of the price list by what a catalogue names it with: its index, as the
// window's Index field shows it (0 for the first), or its Quality text when exactly one
// format has that Quality. Blanks around the name are ignored; a Quality matches as
// written, case included.
class FormatFinder {
public:
    // Looking a format up by its Quality reads every format of the table once; a table
    // that names more formats than this is looked up by index alone.
    static constexpr std::int32_t kMostFormatsByQuality = 1'000'000;

    struct Found {
        std::int32_t index = -1;  // -1 when not found
        std::string problem;      // why not, when not
    };

    explicit FormatFinder(const BookTable& books) : books_(books) {}

    Found Find(std::string_view name);
    const TBook& Book(std::int32_t index) const { return books_[index]; }

private:
    Found FindByQuality(const std::string& quality);

    const BookTable& books_;
    bool indexed_ = false;
    std::unordered_map<std::string, std::vector<std::int32_t>> byQuality_;
};

}  // namespace quiremont
