#pragma once

#include <cstdint>

#include "core/Book.h"

namespace quiremont {

struct RoyaltyFigures {
    double PrintCost = 0;
    double DistributionFees = 0;
    double ServiceShare = 0;
    double AuthorEarnings = 0;
    double BookPrice = 0;
};

// What one copy of `book` with `pageCount` pages, sold at `bookPrice`, costs and earns.
// Pages beyond 100 cost PricePerPage each (fewer than 100 take pages off); the
// distribution fees are half the price when included; what is left after fees and
// print cost goes 20% to the print service and 80% to the author. Figures may be
// negative. Carried in extended precision and rounded to double once per figure, so
// that the cents agree with figures worked out before, half cents included.
RoyaltyFigures ComputeFigures(const TBook& book, std::int32_t pageCount, bool includeFees,
                              double bookPrice);

}  // namespace quiremont
