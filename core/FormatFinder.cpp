/*
 * Turns a catalogue's name for a format into an index, or into -1 and the reason. A name that
 * reads as an integer is taken as an index and is not tried as a Quality, even when out of range.
 * Other names go to FindByQuality, which builds its map on the first such call and keeps it, so
 * the table must outlive the finder and stay unchanged.
 */
#include "core/FormatFinder.h"

#include "platform/AsciiText.h"
#include "platform/NumberText.h"

namespace quiremont {
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string IndexRange(const BookTable& books) {
    // Without this an empty table would be described as "0 to -1".
    if (books.empty()) return "the price list has no format";
    return "the price list's formats are 0 to " + std::to_string(books.size() - 1);
}

}  // namespace

FormatFinder::Found FormatFinder::Find(std::string_view name) {
    name = TrimBlanks(name);
    if (name.empty()) return {-1, "no Format"};
    if (const auto index = TextToInteger(name)) {
        if (*index >= 0 && *index < books_.size()) return {*index, {}};
        return {-1,
                "format " + std::string(name) + " is not in the price list: " + IndexRange(books_)};
    }
    return FindByQuality(std::string(name));
}

FormatFinder::Found FormatFinder::FindByQuality(const std::string& quality) {
    // Comes before the map is built, as the loop below visits each index the count names,
    // described or not.
    if (books_.size() > kMostFormatsByQuality)
        return {-1, "the price list names " + std::to_string(books_.size()) +
                        " formats, too many to look one up by its Quality: give its index"};
    if (!indexed_) {
        for (std::int32_t i = 0; i < books_.size(); ++i) {
            const std::string& own = books_[i].Quality;
            if (!own.empty()) byQuality_[own].push_back(i);  // an empty name is no name
        }
        indexed_ = true;
    }
    const auto found = byQuality_.find(quality);
    if (found == byQuality_.end())
        return {-1, "no format of the price list has the Quality " + Quoted(quality)};
    const auto& indices = found->second;
    if (indices.size() > 1) {
        std::string which;
        // Indices were added in ascending order, so seven formats sharing a Quality show the five
        // lowest, then ", ...".
        for (std::size_t i = 0; i < indices.size() && i < 5; ++i)
            which += (i > 0 ? ", " : "") + std::to_string(indices[i]);
        if (indices.size() > 5) which += ", ...";
        return {-1, std::to_string(indices.size()) + " formats have the Quality " +
                        Quoted(quality) + " (" + which + "): give the format's index"};
    }
    return {indices.front(), {}};
}

}  // namespace quiremont
