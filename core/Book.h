#pragma once

#include <string>

namespace quiremont {

// One print format of the price list.
struct TBook {
    std::string Quality;
    std::string Style;
    std::string Color;
    std::string PaperColor;
    std::string PaperWeight;
    std::string PaperSize;
    double BasePrice = 0;     // dollars, for a book of 100 pages
    double PricePerPage = 0;  // dollars, for each page beyond 100

    friend bool operator==(const TBook&, const TBook&) = default;
};

}  // namespace quiremont
