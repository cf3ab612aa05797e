#include <windows.h>

#include "platform/NumberLocale.h"
#include "platform/WideText_win.h"

namespace quiremont {

NumberLocale NumberLocaleFromEnvironment() {
    NumberLocale locale;
    // Windows allows at most three characters and the terminating NUL.
    wchar_t separator[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                                       static_cast<int>(std::size(separator)));
    if (length > 1) locale.decimalSeparator = Utf8FromWide({separator, std::size_t(length - 1)});
    return locale;
}

}  // namespace quiremont
