#pragma once

#include "core/Book.h"

namespace quiremont {

// A print format with only the two prices that the royalty sums read.
inline TBook Format(double basePrice, double pricePerPage) {
    TBook book;
    book.BasePrice = basePrice;
    book.PricePerPage = pricePerPage;
    return book;
}

}  // namespace quiremont
