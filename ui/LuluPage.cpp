#include "ui/LuluPage.h"

#include "ui_MainUnit.h"

namespace quiremont {
namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLineEdit* FieldOf(Ui::TMainForm& controls, Field field) {
    switch (field) {
        case Field::Index:
            return controls.Edit10;
        case Field::Quality:
            return controls.Edit1;
        case Field::Style:
            return controls.Edit2;
        case Field::Color:
            return controls.Edit3;
        case Field::PaperColor:
            return controls.Edit4;
        case Field::PaperWeight:
            return controls.Edit5;
        case Field::PaperSize:
            return controls.Edit6;
        case Field::FormatBasePrice:
            return controls.Edit7;
        case Field::PricePerPage:
            return controls.Edit8;
        case Field::FigureBasePrice:
            return controls.Edit9;
        case Field::DistributionFees:
            return controls.Edit11;
        case Field::LuluShare:
            return controls.Edit12;
        case Field::YourMake:
            return controls.Edit13;
        case Field::BookPrice:
            return controls.Edit14;
    }
    return nullptr;
}

}  // namespace

LuluPage::LuluPage(Ui::TMainForm& controls, QWidget& window, MessageBoxes& boxes)
    : controls_(controls), window_(window), boxes_(boxes) {}

std::int32_t LuluPage::PageCount() const { return controls_.SpinEdit1->Value(); }

bool LuluPage::IncludeFees() const { return controls_.CheckBox1->isChecked(); }

std::string LuluPage::PriceText() const { return controls_.Edit14->text().toStdString(); }

void LuluPage::SetFieldText(Field field, std::string_view text) {
    if (QLineEdit* edit = FieldOf(controls_, field)) {
        edit->setText(FromUtf8(text));
        edit->setCursorPosition(0);  // its beginning, as every field shows at start-up
    }
}

void LuluPage::Warn(std::string_view text) { boxes_.Warning(&window_, "Warning", FromUtf8(text)); }

}  // namespace quiremont
