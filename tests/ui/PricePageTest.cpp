#include "ui/PricePage.h"

#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "core/CalculatorState.h"
#include "platform/NumberLocale.h"
#include "tests/support/FakeMessageBoxes.h"
#include "tests/ui/ObjectDump.h"
#include "tests/ui/PicturePixels.h"
#include "ui/MainUnit.h"
#include "ui/SpinButton.h"
#include "ui/SpinEdit.h"

namespace quiremont {
namespace {

// What tells the main window's three pages apart, in the order of the tabs. Every other
// name of a page is its prefix and the part's role ("AmazonFootnote").
struct PageRow {
    const char* page;
    const char* title;
    const char* prefix;
    // Index, Quality, Style, Color, Paper Color, Paper Weight, Paper Size, the format's Base
    // Price, Price Per Page, the figures' Base Price, Distribution Fees, Lulu Share, Your
    // Make, Book Price; then the page count and the price arrows.
    std::array<const char*, 16> controls;
    QFrame::Shape panelShape;
    QFrame::Shadow panelShadow;
    QPoint footnoteAt;
    const char* picture;
};
const PageRow kPages[] = {
    {"TabSheet1",
     "Amazon/Createspace",
     "Amazon",
     {"Edit23", "Edit15", "Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21", "Edit22",
      "Edit24", "Edit25", "Edit26", "Edit27", "Edit28", "SpinEdit2", "SpinButton2"},
     QFrame::Panel,
     QFrame::Raised,
     {14, 273},
     "tab-amazon"},
    {"TabSheet3",
     "Barnes & Noble",
     "BandN",
     {"Edit37", "Edit29", "Edit30", "Edit31", "Edit32", "Edit33", "Edit34", "Edit35", "Edit36",
      "Edit38", "Edit39", "Edit40", "Edit41", "Edit42", "SpinEdit3", "SpinButton3"},
     QFrame::NoFrame,
     QFrame::Plain,
     {14, 273},
     "tab-bandn"},
    {"TabSheet2",
     "Lulu",
     "Lulu",
     {"Edit10", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9",
      "Edit11", "Edit12", "Edit13", "Edit14", "SpinEdit1", "SpinButton1"},
     QFrame::NoFrame,
     QFrame::Plain,
     {14, 273},
     "tab-lulu"},
};

// What a screen reader calls each of the controls above: the design's own words.
const char* const kHeardAs[] = {
    "Index",
    "Quality",
    "Style",
    "Color",
    "Paper Color",
    "Paper Weight",
    "Paper Size",
    "Base Price of the format (100 pages)",
    "Price Per Page (> 100)",
    "Base Price of one copy (print cost)",
    "Distribution Fees",
    "Lulu Share",
    "Your Make",
    "Book Price",
    "Number of Pages",
    "Book Price up and down",
};

// The main window as built, with no price list loaded, so that its three pages are alike.
class PricePageTest : public testing::Test {
public:
    template <typename Widget = QWidget>
    Widget& Control(const QString& name) {
        auto* widget = window.findChild<Widget*>(name);
        if (!widget) throw std::runtime_error("no control " + name.toStdString());
        return *widget;
    }

    FakeMessageBoxes boxes;
    CalculatorState state;
    TMainForm window{state, NumberLocale{}, boxes};
};

TEST_F(PricePageTest, EachPageHasItsOwnNamesBevelFootnotePlaceAndPicture) {
    auto& tabs = Control<QTabWidget>("PageControl1");
    for (int tab = 0; tab < 3; ++tab) {
        const PageRow& row = kPages[tab];
        SCOPED_TRACE(row.title);
        auto& page = Control<PricePage>(row.page);
        EXPECT_EQ(tabs.widget(tab), &page);
        EXPECT_EQ(tabs.tabText(tab).replace("&&", "&").toStdString(), row.title);
        const QImage picture(QString(":/pictures/%1.png").arg(row.picture));
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(PicturePixels(tabs.tabIcon(tab).pixmap(picture.size()).toImage()) ==
                    PicturePixels(picture));

        for (std::size_t role = 0; role < row.controls.size(); ++role) {
            auto& control = Control(row.controls[role]);
            EXPECT_TRUE(page.isAncestorOf(&control)) << row.controls[role];
            EXPECT_EQ(control.accessibleName(), kHeardAs[role]) << row.controls[role];
        }
        const QString prefix = row.prefix;
        EXPECT_EQ(&page.BookPrice(), &Control(row.controls[13]));
        EXPECT_EQ(&page.PageCount(), &Control(row.controls[14]));
        EXPECT_EQ(&page.PriceArrows(), &Control(row.controls[15]));
        auto& panel = Control<QFrame>(prefix + "Panel");
        EXPECT_EQ(&page.Panel(), &panel);
        EXPECT_EQ(panel.frameShape(), row.panelShape);
        EXPECT_EQ(panel.frameShadow(), row.panelShadow);
        EXPECT_EQ(Control<QLabel>(prefix + "Footnote").pos(), row.footnoteAt);
        EXPECT_TRUE(page.isAncestorOf(&Control(prefix + "PricePanel")));
    }
}

// Each page's own names are its own: no two objects of the window share one.
TEST_F(PricePageTest, NoTwoObjectsOfTheWindowShareAName) {
    std::map<QString, int> uses;
    for (const QObject* object : window.findChildren<QObject*>()) {
        if (!object->objectName().isEmpty()) ++uses[object->objectName()];
    }
    for (const auto& [name, count] : uses) EXPECT_EQ(count, 1) << name.toStdString();
    EXPECT_GT(uses.size(), 3u * 42);
}

// Told by their roles, the three pages are one design: every object, its place, font,
// colours, texts and names for a screen reader, and the tab order, alike on all three
// but for the panel's bevel.
TEST_F(PricePageTest, TheThreePagesAreOneDesignButForThePanelsBevel) {
    const auto byRole = [&](const PageRow& row) {
        std::map<QString, QString> roles;
        for (std::size_t role = 0; role < row.controls.size(); ++role) {
            roles[row.controls[role]] = QStringLiteral("control %1").arg(role);
        }
        const QString prefix = row.prefix;
        const test::NameMapping name = [roles, prefix](const QString& n) {
            if (const auto found = roles.find(n); found != roles.end()) return found->second;
            return n.startsWith(prefix) ? "role " + n.mid(prefix.size()) : n;
        };
        // Each as shown in front: a page's layout is worked out once it is.
        Control<QTabWidget>("PageControl1").setCurrentWidget(&Control(row.page));
        QStringList lines = test::DumpObjects(Control(row.page), name);
        lines.removeFirst();  // the page itself, named after its place in the tabs
        return lines;
    };
    window.show();
    const QStringList barnesAndNoble = byRole(kPages[1]);
    ASSERT_GT(barnesAndNoble.size(), 42);
    for (const PageRow& row : {kPages[0], kPages[2]}) {
        const QStringList page = byRole(row);
        ASSERT_EQ(page.size(), barnesAndNoble.size()) << row.title;
        for (qsizetype i = 0; i < page.size(); ++i) {
            // The bevel, the one difference, is the panel's line.
            if (barnesAndNoble[i].contains("\"role Panel\"")) continue;
            EXPECT_EQ(page[i].toStdString(), barnesAndNoble[i].toStdString()) << row.title;
        }
    }
}

}  // namespace
}  // namespace quiremont
