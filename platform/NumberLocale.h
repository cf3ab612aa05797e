#pragma once

#include <string>

namespace quiremont {

// How numbers are written in the user's locale, as far as money text needs it.
// Handed down to whatever reads or writes numbers; never read from a global.
struct NumberLocale {
    // UTF-8; may be more than one byte (some locales use U+066B or U+2396).
    std::string decimalSeparator = ".";
};

// The number conventions of the user's locale: on Linux the environment's LC_NUMERIC
// locale (LC_ALL, LC_NUMERIC, LANG), on Windows the user's default locale. Leaves the
// process's own C locale alone. Falls back to "." when the locale is unknown.
NumberLocale NumberLocaleFromEnvironment();

}  // namespace quiremont
