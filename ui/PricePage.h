#pragma once

#include <QFrame>
#include <QIcon>
#include <QLineEdit>
#include <QPoint>

#include <array>
#include <memory>

#include "core/CalculatorView.h"
#include "ui/TabPage.h"

namespace Ui {
class PricePage;
}

namespace quiremont {

class SpinButton;
class SpinEdit;

// What tells one page of the main window from the others. The other names are `prefix`
// and the role: "Amazon" gives "AmazonPanel", "AmazonFootnote", "AmazonIndexLabel".
struct PricePageLook {
    const char* prefix;
    // The fields' names in the order of Field, then the page count's and the arrows'.
    std::array<const char*, static_cast<std::size_t>(Field::BookPrice) + 1> fieldNames;
    const char* pageCountName;
    const char* priceArrowsName;
    QFrame::Shape panelShape;
    QFrame::Shadow panelShadow;
    QPoint footnoteAt;
    const char* picture;  // the tab's, in the resources' pictures
};

// One page of the main window: a book format, its page count, its figures and its price
// (PricePage.ui). The window shows it three times, each dressed by a row of its own.
class PricePage : public TabPage {
    Q_OBJECT
public:
    explicit PricePage(QWidget* parent = nullptr);
    ~PricePage() override;

    // Gives the page its names, its panel's bevel, its footnote's place and its picture.
    void Dress(const PricePageLook& look);
    const QIcon& Picture() const { return picture_; }

    QLineEdit& FieldFor(Field field) const;
    QLineEdit& BookPrice() const;
    SpinEdit& PageCount() const;
    SpinButton& PriceArrows() const;
    QFrame& Panel() const;

private:
    std::unique_ptr<Ui::PricePage> ui;
    QIcon picture_;
};

}  // namespace quiremont
