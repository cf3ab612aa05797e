#pragma once

#include <cstdint>

#include "core/PriceList.h"

namespace quiremont {

// What the user is looking at. The program owns one and hands it to the commands.
// Invariant: LuluIndex is -1 or a valid index into Prices.LuluBooks, and -1 whenever
// the table is empty.
struct CalculatorState {
    PriceList Prices;
    std::int32_t LuluIndex = -1;
    double BookPrice = 5.99;
};

}  // namespace quiremont
