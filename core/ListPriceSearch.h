#pragma once

#include <cstdint>
#include <optional>

#include "core/Book.h"

namespace quiremont {

// The search goes no higher than $10,000.00: no print-on-demand book sells at that, so a
// royalty that needs more is a typing slip (2000 for 20.00), and every price up to it is
// a whole number of cents that a double holds exactly.
inline constexpr std::int64_t kListPriceCeilingCents = 1'000'000;
// Royalties and print costs beyond a billion dollars are out of the search's range: the
// bounds it works with stay far inside a double's precision.
inline constexpr double kSearchedAmountLimit = 1e9;

// A figure as the window shows it ("$00.00"), in whole cents: -$00.31 is -31.
std::int64_t ShownCents(double figure);

// The price the window works with for a list price of `cents`: the double nearest it, as
// typing it gives.
double PriceOfCents(std::int64_t cents);

// The lowest list price, in whole cents from 0 up to the ceiling, at which the window
// shows a Your Make of at least `wanted` for this book; nullopt when none does, or when
// `wanted` or the print cost is beyond kSearchedAmountLimit. `wanted` counts as the
// decimal it was written as (0.07 is 7 cents, not the double just above), rounded up
// to whole cents.
std::optional<std::int64_t> LowestListPriceCents(const TBook& book, std::int32_t pageCount,
                                                 bool includeFees, double wanted);

}  // namespace quiremont
