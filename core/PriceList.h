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

struct PriceList {
    std::int32_t AmazonCount = -1;
    std::int32_t BandNCount = -1;
    std::int32_t LuluCount = -1;
    std::string PriceDate;
    BookTable LuluBooks;
};

}  // namespace quiremont
