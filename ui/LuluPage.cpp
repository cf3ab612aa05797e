/*
 * Carries the calculator's reads and writes over to the page's widgets, converting between UTF-8
 * and QString. It holds only references, so the page, check box, window and message boxes must
 * outlive it.
 */
#include "ui/LuluPage.h"

#include <QCheckBox>

#include "ui/PricePage.h"
#include "ui/SpinEdit.h"

namespace quiremont {
namespace {

QString FromUtf8(std::string_view text) {
    // The length is passed because a string_view need not end in a null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

LuluPage::LuluPage(PricePage& page, const QCheckBox& fees, QWidget& window, MessageBoxes& boxes)
    : page_(page), fees_(fees), window_(window), boxes_(boxes) {}

std::int32_t LuluPage::PageCount() const { return page_.PageCount().Value(); }

bool LuluPage::IncludeFees() const { return fees_.isChecked(); }

// Handed over exactly as typed, with no parsing here.
std::string LuluPage::PriceText() const { return page_.BookPrice().text().toStdString(); }

void LuluPage::SetFieldText(Field field, std::string_view text) {
    QLineEdit& edit = page_.FieldFor(field);
    edit.setText(FromUtf8(text));
    edit.setCursorPosition(0);  // its beginning, as every field shows at start-up
}

void LuluPage::Warn(std::string_view text) { boxes_.Warning(&window_, "Warning", FromUtf8(text)); }

}  // namespace quiremont
