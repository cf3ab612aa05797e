/*
 * Takes the decimal separator from a temporary numeric locale, freed before returning, and keeps
 * the format's default when that locale or its radix character is missing.
 */
#include "platform/NumberFormat.h"

#include <langinfo.h>
#include <locale.h>

namespace quiremont {

NumberFormat NumberFormatFromEnvironment() {
    NumberFormat format;
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) return format;
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    if (radix != nullptr && *radix != '\0') format.decimalSeparator = radix;
    freelocale(numeric);
    return format;
}

}  // namespace quiremont
