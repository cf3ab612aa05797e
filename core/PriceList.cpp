/*
 * Stores the described formats as pairs of index and book, found by binary search; other indices
 * share one empty book. The builder collects pairs in file order and can judge a format empty only
 * once the next Add or Build shows that it is finished. Build then moves the pairs into a
 * BookTable, which sorts them if the file did not.
 */
#include "core/PriceList.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <tuple>

namespace quiremont {
namespace {

// What a format the file does not describe reads as.
const TBook kEmptyFormat;

}  // namespace

// A negative count, such as the -1 of a missing one, gives an empty table.
BookTable::BookTable(std::int32_t count, std::vector<Entry> stored)
    : size_(std::max<std::int32_t>(count, 0)), stored_(std::move(stored)) {
    const auto byIndex = [](const Entry& a, const Entry& b) { return a.first < b.first; };
    if (!std::is_sorted(stored_.begin(), stored_.end(), byIndex))
        std::sort(stored_.begin(), stored_.end(), byIndex);
}

const TBook& BookTable::operator[](std::int32_t index) const {
    // Finds the first entry not below the index: with 0, 2 and 5 stored, 3 lands on 5, which does
    // not match, so the empty format is returned.
    const auto found =
        std::lower_bound(stored_.begin(), stored_.end(), index,
                         [](const Entry& entry, std::int32_t i) { return entry.first < i; });
    return found != stored_.end() && found->first == index ? found->second : kEmptyFormat;
}

void BookTableBuilder::Reserve(std::int32_t count) {
    if (count <= 0) return;
    try {
        stored_.reserve(std::min<std::uintmax_t>(count, mostFormats_));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

void BookTableBuilder::Add(std::int32_t index) {
    DropLastIfEmpty();
    stored_.emplace_back(std::piecewise_construct, std::forward_as_tuple(index),
                         std::forward_as_tuple());
}

BookTable BookTableBuilder::Build(std::int32_t count) {
    DropLastIfEmpty();
    std::erase_if(stored_, [&](const BookTable::Entry& entry) { return entry.first >= count; });
    if (stored_.capacity() / 2 > stored_.size()) stored_.shrink_to_fit();
    return BookTable(count, std::move(stored_));
}

// An empty format reads the same stored or not; a file of bare headers stays cheap.
void BookTableBuilder::DropLastIfEmpty() {
    if (!stored_.empty() && stored_.back().second == kEmptyFormat) stored_.pop_back();
}

}  // namespace quiremont
