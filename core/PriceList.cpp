#include "core/PriceList.h"

#include <algorithm>

namespace quiremont {

BookTable::BookTable(std::int32_t count, std::vector<Entry> stored)
    : size_(std::max<std::int32_t>(count, 0)), stored_(std::move(stored)) {
    const auto byIndex = [](const Entry& a, const Entry& b) { return a.first < b.first; };
    if (!std::is_sorted(stored_.begin(), stored_.end(), byIndex))
        std::sort(stored_.begin(), stored_.end(), byIndex);
}

const TBook& BookTable::operator[](std::int32_t index) const {
    static const TBook kEmptyFormat;
    const auto found =
        std::lower_bound(stored_.begin(), stored_.end(), index,
                         [](const Entry& entry, std::int32_t i) { return entry.first < i; });
    return found != stored_.end() && found->first == index ? found->second : kEmptyFormat;
}

}  // namespace quiremont
