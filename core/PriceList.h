#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/Book.h"

namespace quiremont {

// The Lulu formats: a zero-based table whose length is the file's LuluCount.
// A price list may name far more formats than it describes (a count of 2147483647 is
// a valid file), so only the formats the file holds are stored; the others read as an
// empty TBook. Memory follows the file's size, not the count.
class BookTable {
public:
    using Entry = std::pair<std::int32_t, TBook>;

    BookTable() = default;
    // A table of `count` formats, of which `stored` holds some: distinct indices in
    // [0, count), in any order.
    BookTable(std::int32_t count, std::vector<Entry> stored);

    std::int32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // index must be in [0, size()).
    const TBook& operator[](std::int32_t index) const;

private:
    std::int32_t size_ = 0;
    std::vector<Entry> stored_;  // sorted by index
};

// Grows a BookTable while a price list is read, one format at a time in file order, so
// that its memory follows what the file holds: a format that stays empty is not kept,
// and the formats at or past the count are dropped when the table is built.
class BookTableBuilder {
public:
    // `mostFormats` bounds how many formats the file can hold.
    explicit BookTableBuilder(std::uintmax_t mostFormats) : mostFormats_(mostFormats) {}

    // Makes room at once for the formats a count names, as far as the file can hold them:
    // growing step by step would move each format and touch its memory again. Where the
    // system will not give that much at once, the table grows as it fills.
    void Reserve(std::int32_t count);
    // Starts format `index`, empty; Last() is it until the next Add.
    void Add(std::int32_t index);
    TBook& Last() { return stored_.back().second; }
    // The table of `count` formats, of those added the ones below the count.
    BookTable Build(std::int32_t count);

private:
    void DropLastIfEmpty();

    std::uintmax_t mostFormats_;
    std::vector<BookTable::Entry> stored_;
};

struct PriceList {
    std::int32_t AmazonCount = -1;
    std::int32_t BandNCount = -1;
    std::int32_t LuluCount = -1;
    std::string PriceDate;
    BookTable LuluBooks;
};

}  // namespace quiremont
