/*
 * Builds a temporary numeric locale, copies its radix character into the result before freeing it,
 * and returns the default separator when either step yields nothing.
 */
#include "platform/NumberLocale.h"

#include <langinfo.h>
#include <locale.h>

namespace quiremont {

NumberLocale NumberLocaleFromEnvironment() {
    NumberLocale locale;
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) return locale;
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    if (radix != nullptr && *radix != '\0') locale.decimalSeparator = radix;
    freelocale(numeric);
    return locale;
}

}  // namespace quiremont
