#include "ui/LuluPage.h"

#include "ui_MainUnit.h"

#include <iterator>

namespace quiremont {
namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLineEdit* FieldOf(Ui::TMainForm& controls, Field field) {
    // In the order of Field.
    QLineEdit* const fields[] = {
        controls.Edit10, controls.Edit1,  controls.Edit2,  controls.Edit3,  controls.Edit4,
        controls.Edit5,  controls.Edit6,  controls.Edit7,  controls.Edit8,  controls.Edit9,
        controls.Edit11, controls.Edit12, controls.Edit13, controls.Edit14,
    };
    static_assert(std::size(fields) == static_cast<std::size_t>(Field::BookPrice) + 1);
    return fields[static_cast<std::size_t>(field)];
}

}  // namespace

LuluPage::LuluPage(Ui::TMainForm& controls, QWidget& window, MessageBoxes& boxes)
    : controls_(controls), window_(window), boxes_(boxes) {}

std::int32_t LuluPage::PageCount() const { return controls_.SpinEdit1->Value(); }

bool LuluPage::IncludeFees() const { return controls_.CheckBox1->isChecked(); }

std::string LuluPage::PriceText() const { return controls_.Edit14->text().toStdString(); }

void LuluPage::SetFieldText(Field field, std::string_view text) {
    QLineEdit* edit = FieldOf(controls_, field);
    edit->setText(FromUtf8(text));
    edit->setCursorPosition(0);  // its beginning, as every field shows at start-up
}

void LuluPage::Warn(std::string_view text) { boxes_.Warning(&window_, "Warning", FromUtf8(text)); }

}  // namespace quiremont
