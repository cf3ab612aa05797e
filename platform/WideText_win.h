#pragma once

#include <string>
#include <string_view>

namespace quiremont {

// Windows' UTF-16 text as UTF-8, the program's own encoding; unpaired surrogates become
// U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace quiremont
