/*
 * Converts amounts to and from a catalogue's texts by way of the window's money functions, with a
 * fixed decimal point.
 */
#include "core/CatalogueAmount.h"

#include "core/MoneyText.h"

namespace quiremont {
namespace {

const NumberLocale kCatalogueNumbers{"."};

}  // namespace

std::string CatalogueAmount(double value) {
    const std::string shown = FormatMoney(value, kFigurePattern, kCatalogueNumbers);
    std::string amount;
    std::size_t at = 0;
    // For "-$00.31" the minus is copied, the dollar sign skipped and one zero dropped; the next
    // stays, as the point follows it.
    if (at < shown.size() && shown[at] == '-') amount += shown[at++];
    if (at < shown.size() && shown[at] == '$') ++at;
    // Leading zeros go, but one digit stays before the point.
    while (at + 1 < shown.size() && shown[at] == '0' && shown[at + 1] != '.') ++at;
    amount.append(shown, at);
    return amount;
}

double ReadCatalogueAmount(std::string_view text) { return ParseMoney(text, kCatalogueNumbers); }

}  // namespace quiremont
