#pragma once

#include <filesystem>

#include "core/CalculatorState.h"
#include "platform/NumberLocale.h"

namespace quiremont {

// The price list lies beside the executable under the same base name: the file name's
// part from its last "." on becomes ".ini" (a name without "." gets ".ini" appended).
std::filesystem::path PriceListPath(const std::filesystem::path& executable);

// Whether there is a price list at `file`: anything but nothing and a folder, through
// links. A pipe or a device is there, and reads as an unreadable list; a file in a folder
// that may not be looked into is not, as surely hidden as if it were absent.
bool PriceListIsThere(const std::filesystem::path& file);

// Reads the price list at `file` into state.Prices and makes format 0 current when
// there is one. Throws PriceListMissing when there is no list at `file` (PriceListIsThere),
// and RangeError at the first negative (or missing) count; all three counts and
// PriceDate are read before that check and stay set, the table stays empty and
// LuluIndex -1.
void LoadConfiguration(const std::filesystem::path& file, const NumberLocale& locale,
                       CalculatorState& state);

}  // namespace quiremont
