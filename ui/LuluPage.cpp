#include "ui/LuluPage.h"

#include "ui_MainUnit.h"

namespace quiremont {
namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLineEdit* FieldOf(Ui::TMainForm& controls, Slot slot) {
    switch (slot) {
        case Slot::Index:
            return controls.Edit10;
        case Slot::Quality:
            return controls.Edit1;
        case Slot::Style:
            return controls.Edit2;
        case Slot::Color:
            return controls.Edit3;
        case Slot::PaperColor:
            return controls.Edit4;
        case Slot::PaperWeight:
            return controls.Edit5;
        case Slot::PaperSize:
            return controls.Edit6;
        case Slot::FormatBasePrice:
            return controls.Edit7;
        case Slot::PricePerPage:
            return controls.Edit8;
        case Slot::FigureBasePrice:
            return controls.Edit9;
        case Slot::DistributionFees:
            return controls.Edit11;
        case Slot::LuluShare:
            return controls.Edit12;
        case Slot::YourMake:
            return controls.Edit13;
        case Slot::BookPrice:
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

void LuluPage::SetSlotText(Slot slot, std::string_view text) {
    if (QLineEdit* field = FieldOf(controls_, slot)) {
        field->setText(FromUtf8(text));
        field->setCursorPosition(0);  // its beginning, as every field shows at start-up
    }
}

void LuluPage::Warn(std::string_view text) { boxes_.Warning(&window_, "Warning", FromUtf8(text)); }

}  // namespace quiremont
