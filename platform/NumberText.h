#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/NumberLocale.h"

namespace quiremont {

// Integer text: an optional sign, then decimal digits or "0x"/"0X" and hex digits.
// Nothing else may stand in the text, not even blanks. A value outside the signed
// 32-bit range is not an integer: the caller sees nullopt, never a wrapped number.
std::optional<std::int32_t> TextToInteger(std::string_view text);

// Real text as the locale writes numbers: blanks (spaces, tabs) around it, an optional
// sign, digits with at most one decimal separator ("5." and ".5" count, "." alone does
// not), and an optional exponent "e"/"E" with optional sign and digits.
// "inf", "nan", hex floats, digit grouping and values beyond the range of a double are
// refused (nullopt); a value too small for a double comes out as a (signed) zero or a
// subnormal.
std::optional<double> TextToReal(std::string_view text, const NumberLocale& locale);

}  // namespace quiremont
