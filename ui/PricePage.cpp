#include "ui/PricePage.h"

#include "ui_PricePage.h"

#include "ui/Pictures.h"

namespace quiremont {

PricePage::PricePage(QWidget* parent) : TabPage(parent), ui(std::make_unique<Ui::PricePage>()) {
    ui->setupUi(this);
}

PricePage::~PricePage() = default;

void PricePage::Dress(const PricePageLook& look) {
    // The design names its parts by role; each page's names are its own.
    const QString prefix = QLatin1String(look.prefix);
    for (QObject* part : findChildren<QObject*>()) {
        if (!part->objectName().isEmpty()) part->setObjectName(prefix + part->objectName());
    }
    for (std::size_t field = 0; field < look.fieldNames.size(); ++field) {
        FieldFor(static_cast<Field>(field)).setObjectName(QLatin1String(look.fieldNames[field]));
    }
    ui->PageCount->setObjectName(QLatin1String(look.pageCountName));
    ui->PriceArrows->setObjectName(QLatin1String(look.priceArrowsName));

    // The design has the first tab's bevel: the tabs lay that page out as they take it, and
    // a new bevel would set its layout aside again until the page is first shown.
    ui->Panel->setFrameShape(look.panelShape);
    ui->Panel->setFrameShadow(look.panelShadow);
    ui->Footnote->move(look.footnoteAt);
    picture_ =
        ResourcePicture(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(look.picture)));
}

QLineEdit& PricePage::FieldFor(Field field) const {
    // In the order of Field.
    QLineEdit* const fields[] = {
        ui->Index,           ui->Quality,          ui->Style,
        ui->Color,           ui->PaperColor,       ui->PaperWeight,
        ui->PaperSize,       ui->FormatBasePrice,  ui->PricePerPage,
        ui->FigureBasePrice, ui->DistributionFees, ui->LuluShare,
        ui->YourMake,        ui->BookPrice,
    };
    static_assert(std::size(fields) == static_cast<std::size_t>(Field::BookPrice) + 1);
    return *fields[static_cast<std::size_t>(field)];
}

QLineEdit& PricePage::BookPrice() const { return *ui->BookPrice; }

SpinEdit& PricePage::PageCount() const { return *ui->PageCount; }

SpinButton& PricePage::PriceArrows() const { return *ui->PriceArrows; }

QFrame& PricePage::Panel() const { return *ui->Panel; }

}  // namespace quiremont
