#pragma once

#include <string>
#include <string_view>

namespace quiremont {

// Amounts in a catalogue are the window's figure texts ("$00.00") less the dollar sign
// and the leading zeros, with "." whatever the locale, so that every spreadsheet reads
// them back: $05.52 is 5.52, -$00.31 is -0.31, $123.46 is 123.46.
std::string CatalogueAmount(double value);

// An amount of a catalogue as the window reads a typed price, with "." as the decimal
// point: "5.52", "$5.52" and " 5.52 " are the same. Throws ConversionError.
double ReadCatalogueAmount(std::string_view text);

}  // namespace quiremont
