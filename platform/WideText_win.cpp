/*
 * Converts in two passes: the first call only measures, the second fills a string of that size.
 */
#include "platform/WideText_win.h"

#include <windows.h>

namespace quiremont {

std::string Utf8FromWide(std::wstring_view text) {
    // WideCharToMultiByte fails on a length of zero, so empty text returns early.
    if (text.empty()) return {};
    const int wideLength = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

}  // namespace quiremont
