/*
 * Drives the main window through its own widgets, with a price list in a temporary folder, and
 * reads the outcome from field texts, the calculator state and recorded message boxes. The fixture
 * opens the window on first use, and its helpers for finding, clicking and typing all go through
 * that step, so a test that wants another price list writes it before touching a control. The
 * state lives outside the window: tests that reopen the window for each row reset both. Later
 * tests check accessibility, fonts, pictures, tooltips and the fitting of captions.
 */
#include "ui/MainUnit.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "core/Configuration.h"
#include "core/Errors.h"
#include "tests/support/FakeMessageBoxes.h"
#include "tests/ui/PicturePixels.h"
#include "ui/AboutUnit.h"
#include "ui/CaptionFitting.h"
#include "ui/DefaultFont.h"
#include "ui/SpinButton.h"
#include "ui/SpinEdit.h"
#include "ui/WholeTextTips.h"

namespace quiremont {
namespace {

namespace fs = std::filesystem;

// Qt 6.5 deprecates choosing the active window by hand; a test has no other way to stand
// in for the moment Qt reports none, or to make a window active on the offscreen screen
// at once.
void MakeActive(QWidget* window) {
    // The push and pop confine the silenced warning to this one call; other deprecated calls in
    // the file still warn.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
}

// Three Lulu formats, numbered from 0, and none for the other two shops, whose fields therefore
// have no format to show. Three are enough to step forward twice and back once without running
// into an end of the list.
const char* const kThreeFormats =
    "[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=3\n"
    "[LuluBook0]\nQuality=Standard\nStyle=Perfect\nColor=Mono\nPaperColor=Cream\n"
    "PaperWeight=60#\nPaperSize=6 x 9\nBasePrice=2.5\nPricePerPage=0.01\n"
    "[LuluBook1]\nQuality=Premium\nBasePrice=4\nPricePerPage=0.02\n"
    "[LuluBook2]\nQuality=Hardcover\nBasePrice=9\nPricePerPage=0.03\n";

// A price list of our own on disk and the main window created from it.
class MainFormTest : public testing::Test {
public:
    // The paths are ready here because members are initialised before the constructor's body runs.
    // The stream is a temporary, so the file is flushed and closed at the end of its statement,
    // before anything reads it.
    MainFormTest() {
        fs::create_directories(folder);
        std::ofstream(priceList) << kThreeFormats;
    }
    // The overload with an error code does not throw when a file cannot be removed, since an
    // exception leaving a destructor would end the whole test run. The window is a member and is
    // destroyed after this body.
    ~MainFormTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Opens the window on the first call and returns the same one until the pointer is reset. The
    // price list is loaded between construction and FormCreate, so that FormCreate finds the
    // formats in the state. A test that sets the pointer itself gets its own window back, without
    // a load or FormCreate.
    TMainForm& Form() {
        if (!form) {
            form = std::make_unique<TMainForm>(state, NumberLocale{}, boxes);
            LoadConfiguration(priceList, {}, state);
            form->FormCreate();
            form->show();
        }
        return *form;
    }
    // Searches the whole window by object name and type, pages that are not in front included. A
    // name that is not found throws, so the test fails with that name instead of following a null
    // pointer.
    template <typename Widget = QLineEdit>
    Widget& Control(const char* name) {
        auto* widget = Form().findChild<Widget*>(name);
        if (!widget) throw std::runtime_error(std::string("no control ") + name);
        return *widget;
    }
    std::string Text(const char* name) { return Control(name).text().toStdString(); }
    void Click(const char* button) {
        QTest::mouseClick(&Control<QPushButton>(button), Qt::LeftButton);
    }
    // The two arrows are one widget, so the height of the click tells them apart: 3 pixels from
    // the top is up, 3 from the bottom is down. The events go straight to the widget, which works
    // on a page that is not in front. The release carries no held button, since by then the left
    // one is up.
    void ClickArrow(const char* arrows, bool up) {
        SpinButton& pair = Control<SpinButton>(arrows);
        const QPoint at(pair.width() / 2, up ? 3 : pair.height() - 3);
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, pair.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(&pair, &event);
        }
    }
    // Sends press and release to the named field whether or not it has the focus. The text is
    // given apart from the key because a line edit inserts the event's text; for Return it is
    // "\r".
    void Type(const char* field, Qt::Key key, const QString& text) {
        QTest::sendKeyEvent(QTest::Click, &Control(field), key, text, Qt::NoModifier);
    }

    // The process id and the test's name keep test programs running side by side, and the tests
    // within one, out of each other's files.
    const fs::path folder = fs::temp_directory_path() /
                            ("quiremont-ui-" + std::to_string(QCoreApplication::applicationPid()) +
                             "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from the folder, so it has to be declared after it: members are initialised in the
    // order of declaration.
    const fs::path priceList = folder / "quiremont.ini";
    // The state and the boxes are declared before the window, and so are destroyed after it; the
    // window works with both for as long as it exists.
    CalculatorState state;
    FakeMessageBoxes boxes;
    std::unique_ptr<TMainForm> form;
    // Set from a timer while the about window is up and read afterwards; it is a member because
    // the two functions of a table row share nothing but the fixture.
    bool aboutShown = false;
};

// Edit28 and Edit42 are left out: they are price fields and show "$5.99" even when their shop has
// no format.
const char* const kOtherPagesFields[] = {
    "Edit23", "Edit15", "Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21", "Edit22",
    "Edit24", "Edit25", "Edit26", "Edit27", "Edit37", "Edit29", "Edit30", "Edit31", "Edit32",
    "Edit33", "Edit34", "Edit35", "Edit36", "Edit38", "Edit39", "Edit40", "Edit41"};

TEST_F(MainFormTest, OpensOnBarnesAndNobleWithEditOneEverywhereAndLuluShowingFormatZero) {
    auto& pages = Control<QTabWidget>("PageControl1");
    EXPECT_EQ(pages.currentWidget()->objectName(), "TabSheet3");
    for (const char* field : kOtherPagesFields) EXPECT_EQ(Text(field), "Edit1") << field;
    EXPECT_EQ(Text("Edit28"), "$5.99");
    EXPECT_EQ(Text("Edit42"), "$5.99");
    EXPECT_EQ(Text("Edit10"), "0");
    EXPECT_EQ(Text("Edit1"), "Standard");
    EXPECT_EQ(Text("Edit14"), "$05.99");
    // 5.99 - 2.995 - 2.50 leaves 0.495; a fifth of it is 0.099 and four fifths are 0.396, which
    // round to the cents shown here and in the next line.
    EXPECT_EQ(Text("Edit12"), "$00.10");  // (5.99 - 5.99 / 2 - 2.50) x 20%
    EXPECT_EQ(Text("Edit13"), "$00.40");  // and x 80%
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainFormTest, KeepsTheDesignOfTheWindow) {
    TMainForm& form = Form();
    EXPECT_EQ(form.windowTitle(), "Quiremont");
    EXPECT_EQ(form.size(), QSize(515, 376));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "not resizable";

    auto& pages = Control<QTabWidget>("PageControl1");
    const QStringList order = {"TabSheet1", "TabSheet3", "TabSheet2"};
    for (int i = 0; i < pages.count(); ++i) EXPECT_EQ(pages.widget(i)->objectName(), order[i]);
    // The accessible name is compared and not the tab's text, because a single ampersand in a
    // tab's text marks a shortcut letter and a literal one has to be doubled there. The name holds
    // what is read out.
    QAccessibleInterface* tabBar = QAccessible::queryAccessibleInterface(pages.tabBar());
    ASSERT_NE(tabBar, nullptr);
    EXPECT_EQ(tabBar->child(1)->text(QAccessible::Name), "Barnes & Noble");

    auto& fees = Control<QCheckBox>("CheckBox1");
    // The box belongs to the window and not to a page, so it stays in view whichever page is in
    // front.
    EXPECT_EQ(fees.parentWidget(), &form);
    EXPECT_EQ(fees.geometry(), QRect(472, 152, 97, 17));
    EXPECT_TRUE(fees.isChecked());
    EXPECT_EQ(fees.toolTip(), "Include distribution fees");

    EXPECT_EQ(Control("Edit13").accessibleName(), "Your Make");
    EXPECT_TRUE(Control("Edit13").isReadOnly());
    EXPECT_FALSE(Control("Edit14").isReadOnly());

    const char* tabOrder[] = {"Button1", "Button2", "Button3", "Button4", "Button5"};
    // Each button is compared with the one after it, so the loop ends one short of the last. The
    // next widget in the chain has to be that very button, with nothing in between.
    for (int i = 0; i + 1 < 5; ++i) {
        EXPECT_EQ(Control<QPushButton>(tabOrder[i]).nextInFocusChain(),
                  &Control<QPushButton>(tabOrder[i + 1]));
    }
}

// The caption a field sits beside: the label of the same panel whose row it shares,
// to its left; nullptr for none.
const QLabel* CaptionOf(const QWidget& field) {
    const QLabel* caption = nullptr;
    for (const QLabel* label :
         field.parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // Centres are compared because labels and fields differ in height: a label 16 high at 10
        // has its centre at 17, a field 21 high at 8 has it at 18, and the two count as one row.
        const bool sameRow =
            std::abs(label->geometry().center().y() - field.geometry().center().y()) <= 4;
        const bool toTheLeft = label->geometry().right() < field.geometry().left();
        // Of several labels to the left, the one with the largest x is taken, as it stands nearest
        // to the field.
        if (sameRow && toTheLeft && (!caption || label->x() > caption->x())) caption = label;
    }
    return caption;
}

// A screen reader tells the controls of a page apart by their names alone: each has a
// name of its own, which begins with the caption seen beside it ("Quality*" without its
// footnote mark), so that a listener hears what a sighted user reads.
TEST_F(MainFormTest, EveryControlOfAPageHasAnAccessibleNameOfItsOwnThatBeginsWithItsCaption) {
    for (const char* page : {"TabSheet1", "TabSheet2", "TabSheet3"}) {
        // The check box is judged along with each page, since it is heard beside the controls of
        // whichever page is in front.
        std::vector<QWidget*> controls = {&Control<QCheckBox>("CheckBox1")};
        for (QLineEdit* field : Control<QWidget>(page).findChildren<QLineEdit*>()) {
            controls.push_back(field);
        }
        for (SpinButton* arrows : Control<QWidget>(page).findChildren<SpinButton*>()) {
            // Arrows inside a page-count field are part of that field; only a pair standing on its
            // own needs a name.
            if (!qobject_cast<SpinEdit*>(arrows->parentWidget())) controls.push_back(arrows);
        }
        // One check box, 15 fields and one pair of arrows. Without this count, a search that found
        // nothing would pass the loop below unnoticed.
        ASSERT_EQ(controls.size(), 1u + 15 + 1) << page;
        std::map<QString, QString> owners;  // name, control
        for (QWidget* control : controls) {
            const std::string what = std::string(page) + " " + control->objectName().toStdString();
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(accessible, nullptr) << what;
            const QString name = accessible->text(QAccessible::Name);
            EXPECT_FALSE(name.isEmpty()) << what;
            // When the name is taken already, emplace changes nothing and returns the earlier
            // entry, whose control the failure message then names.
            const auto [first, isNew] = owners.emplace(name, control->objectName());
            EXPECT_TRUE(isNew) << what << " is heard as " << first->second.toStdString()
                               << " is: " << name.toStdString();
            // A control with no label beside it is held to the other rules alone: a name that is
            // not empty and not used twice.
            if (const QLabel* caption = CaptionOf(*control)) {
                QString seen = caption->text();
                seen.remove('*');
                EXPECT_TRUE(name.startsWith(seen))
                    << what << ": " << name.toStdString() << " beside " << seen.toStdString();
            }
        }
    }
    // Both fields have the same visible caption, so the caption alone could not tell them apart;
    // their accessible names have to go on after it.
    EXPECT_EQ(CaptionOf(Control("Edit7"))->text(), "Base Price") << "the caption stays as it was";
    EXPECT_EQ(CaptionOf(Control("Edit9"))->text(), "Base Price");
}

// The windows are built in the design font, but message boxes keep the desktop's.
TEST_F(MainFormTest, BuildingTheWindowLeavesTheApplicationFontAlone) {
    const QFont desktop = QApplication::font();
    Form();
    // A local whose parent is the fixture's window: it is destroyed first and leaves its parent's
    // list of children, so it is not deleted twice.
    TAboutForm about(&Form());
    EXPECT_EQ(QApplication::font(), desktop);
    for (const QLineEdit* field : Form().findChildren<QLineEdit*>()) {
        EXPECT_EQ(field->font().family(), DefaultFont().family())
            << field->objectName().toStdString();
        EXPECT_EQ(field->font().pixelSize(), DefaultFont().pixelSize())
            << field->objectName().toStdString();
    }
}

// The pages are built in the windows' font, and then take the window's own like every
// control: a face set on the window reaches every page and its fields.
TEST_F(MainFormTest, AFontSetOnTheWindowReachesEveryPage) {
    QFont wide("DejaVu Sans");
    wide.setPixelSize(12);
    Form().setFont(wide);
    for (const char* page : {"TabSheet1", "TabSheet2", "TabSheet3"}) {
        // The page itself is checked as well as its fields: a font set on a page takes precedence
        // over the window's and would stop the new face there.
        std::vector<const QWidget*> controls = {&Control<QWidget>(page)};
        for (const QLineEdit* field : Control<QWidget>(page).findChildren<QLineEdit*>()) {
            controls.push_back(field);
        }
        for (const QWidget* control : controls) {
            const std::string what = std::string(page) + " " + control->objectName().toStdString();
            EXPECT_EQ(control->font().family(), wide.family()) << what;
            EXPECT_EQ(control->font().pixelSize(), 12) << what;
        }
    }
}

// Each button and tab shows its own picture, as the PNG file in the resources holds it.
TEST_F(MainFormTest, ButtonsAndTabsShowTheirOwnPictures) {
    // Compares at the picture's own size, so that no scaling blurs the pixels. A resource that is
    // missing loads as a null image and counts as different, or two empty pictures might be taken
    // for equal.
    const auto same = [](const QIcon& icon, const char* picture) {
        const QImage expected(QString(":/pictures/%1.png").arg(picture));
        return !expected.isNull() &&
               PicturePixels(icon.pixmap(expected.size()).toImage()) == PicturePixels(expected);
    };
    const struct {
        const char* button;
        const char* picture;
    } buttons[] = {
        {"Button1", "button-previous"},  {"Button2", "button-next"},
        {"Button5", "button-calculate"}, {"Button3", "button-about"},
        {"Button4", "button-close"},
    };
    for (const auto& c : buttons) {
        EXPECT_TRUE(same(Control<QPushButton>(c.button).icon(), c.picture)) << c.button;
    }
    const QTabBar& tabs = *Form().findChild<QTabBar*>();
    // The order is that of the tabs from left to right, not that of the numbers in the pages'
    // names.
    const char* const tabPictures[] = {"tab-amazon", "tab-bandn", "tab-lulu"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(same(tabs.tabIcon(i), tabPictures[i])) << tabs.tabText(i).toStdString();
    }
}

// Every row acts on a newly opened window and names one field whose text shows that the command
// ran. The starting point is format 0 and a price of 5.99, so a step of one cent ends at 6.00 or
// 5.98.
TEST_F(MainFormTest, EachBindingReachesItsCommand) {
    const struct {
        const char* binding;
        std::function<void(MainFormTest&)> act;
        const char* field;
        const char* shows;
    } cases[] = {
        {"Button2Click: NextBook", [](MainFormTest& t) { t.Click("Button2"); }, "Edit10", "1"},
        {"Button1Click: PreviousBook",
         [](MainFormTest& t) {
             // Two steps forward and one back end at 1. With a single step each way the result
             // would be 0, the same as if neither button did anything.
             t.Click("Button2");
             t.Click("Button2");
             t.Click("Button1");
         },
         "Edit10", "1"},
        {"Button5Click: ApplyPriceText",
         [](MainFormTest& t) {
             t.Control("Edit14").setText("7.5");
             t.Click("Button5");
         },
         "Edit14", "$07.50"},
        {"CheckBox1Click: Recalculate",
         [](MainFormTest& t) {
             // The box spans 472 to 569 in a window 515 wide, so its middle, at about 520, lies
             // outside the window. The click goes to the indicator at its left end instead.
             QTest::mouseClick(&t.Control<QCheckBox>("CheckBox1"), Qt::LeftButton, {},
                               QPoint(6, 8));
         },
         "Edit11", "$00.00"},
        {"SpinEdit1Change: Recalculate",
         [](MainFormTest& t) {
             // The 7 is typed but not applied. A recalculation writes the applied price back into
             // the field, so its return to "$05.99" shows that one took place.
             t.Control("Edit14").setText("7");
             t.Control<SpinEdit>("SpinEdit1").setText("200");
         },
         "Edit14", "$05.99"},
        {"SpinButton1UpClick: StepPriceUp",
         [](MainFormTest& t) { t.ClickArrow("SpinButton1", true); }, "Edit14", "$06.00"},
        {"SpinButton3UpClick: StepPriceUp",
         [](MainFormTest& t) { t.ClickArrow("SpinButton3", true); }, "Edit14", "$06.00"},
        {"SpinButton1DownClick: StepPriceDown",
         [](MainFormTest& t) { t.ClickArrow("SpinButton1", false); }, "Edit14", "$05.98"},
        {"Edit14KeyPress: Enter applies the price",
         [](MainFormTest& t) {
             t.Control("Edit14").setText("8");
             t.Type("Edit14", Qt::Key_Return, "\r");
         },
         "Edit14", "$08.00"},
        {"Edit42KeyPress: Enter applies the Lulu price text",
         [](MainFormTest& t) {
             // The key goes to Edit42, but the price is taken from Edit14: the 9 typed there is
             // what gets applied.
             t.Control("Edit14").setText("9");
             t.Type("Edit42", Qt::Key_Return, "\r");
         },
         "Edit14", "$09.00"},
    };
    for (const auto& c : cases) {
        // The window goes first because it works on the state; then the state is replaced, so that
        // no price or format carries over from the row before.
        form.reset();
        state = CalculatorState{};
        Form();
        c.act(*this);
        EXPECT_EQ(Text(c.field), c.shows) << c.binding;
        EXPECT_TRUE(boxes.shown.empty()) << c.binding;
    }
}

TEST_F(MainFormTest, APageCountChangeOnAmazonRecalculatesLuluFromLulusOwnCount) {
    const std::string figureAt100 = Text("Edit9");
    Control<SpinEdit>("SpinEdit2").setText("400");
    EXPECT_EQ(Text("Edit9"), figureAt100) << "Lulu's own count is still 100";
    Control<SpinEdit>("SpinEdit1").setText("400");
    const std::string figureAt400 = Text("Edit9");
    // Shows that the page count does affect this figure; otherwise the equality checked before and
    // after would prove nothing.
    EXPECT_NE(figureAt400, figureAt100);
    Control("Edit14").setText("7.5");  // typed, not applied
    Control<SpinEdit>("SpinEdit2").setText("300");
    EXPECT_EQ(Text("Edit14"), "$05.99") << "the recalculation ran";
    EXPECT_EQ(Text("Edit9"), figureAt400);
}

// Leaving the page-count field shows the count the figures were worked out for: text
// that is no integer, a number too long for one included, stands for 100 pages while
// typed and afterwards alike, so the figures stay; only a count out of range moves.
TEST_F(MainFormTest, LeavingThePageCountShowsTheCountTheFiguresAreFor) {
    // 2147483648 is one above the largest 32-bit integer and -2147483649 one below the smallest,
    // so both count as no integer. 600 and 50 are integers outside 100 to 500 and move to the
    // nearer limit.
    const struct {
        const char* typed;
        const char* shows;
        bool figuresStay;  // the figures while typed are those of what it shows
    } cases[] = {
        {"99999999999", "100", true}, {"2147483648", "100", true}, {"-2147483649", "100", true},
        {"250.", "100", true},        {"", "100", true},           {"250", "250", true},
        {"600", "500", false},        {"50", "100", false},
    };
    auto& pageCount = Control<SpinEdit>("SpinEdit1");
    // Enters a count and reads the figure that results. It overwrites the field, so the expected
    // figure has to be taken before the row's own text is typed.
    const auto printCostAt = [&](const char* pages) {
        pageCount.setText(pages);
        return Text("Edit9");
    };
    for (const auto& c : cases) {
        const std::string expected = printCostAt(c.shows);
        pageCount.setText(c.typed);
        const std::string whileTyped = Text("Edit9");
        // The event is sent directly, so the field need not have had the focus, nor its page be in
        // front.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&pageCount, &focusOut);
        EXPECT_EQ(pageCount.text().toStdString(), c.shows) << c.typed;
        EXPECT_EQ(Text("Edit9"), expected) << c.typed;
        // For 600 and 50 the figure while typing is left open; only the one after leaving the
        // field is held to the limit.
        if (c.figuresStay) {
            EXPECT_EQ(whileTyped, expected) << c.typed << ": the figures jumped";
        }
    }
    EXPECT_NE(printCostAt("100"), printCostAt("500")) << "the cases tell the counts apart";
}

TEST_F(MainFormTest, ADownClickOnAmazonLowersTheLuluPriceAndLeavesAmazonAlone) {
    Form();
    ClickArrow("SpinButton2", false);
    // 5.99 less one cent need not be the very double written as 5.98, so the comparison allows a
    // few units in the last place.
    EXPECT_DOUBLE_EQ(state.BookPrice, 5.98);
    EXPECT_EQ(Text("Edit14"), "$05.98");
    EXPECT_EQ(Text("Edit28"), "$5.99");
    for (const char* field : kOtherPagesFields) EXPECT_EQ(Text(field), "Edit1") << field;
}

TEST_F(MainFormTest, ARefusedPriceKeyWarnsAndIsNotInserted) {
    for (const char* field : {"Edit14", "Edit28", "Edit42"}) {
        boxes.shown.clear();
        const std::string before = Text(field);
        Type(field, Qt::Key_Dollar, "$");
        EXPECT_EQ(Text(field), before) << field;
        ASSERT_EQ(boxes.shown.size(), 1u) << field;
        EXPECT_EQ(boxes.shown[0].kind, "warning");
        EXPECT_EQ(boxes.shown[0].caption, "Warning");
        EXPECT_EQ(boxes.shown[0].text, "Invalid key press: $");
        EXPECT_EQ(boxes.shown[0].owner, form.get());
        // Moves the cursor to the end and drops any selection, so that the 7 is appended: "$05.99"
        // becomes "$05.997". Without it, selected text would be replaced. The accepted key also
        // shows that a refusal does not lock the field.
        Control(field).end(false);
        Type(field, Qt::Key_7, "7");
        EXPECT_EQ(Text(field), before + "7") << field;
    }
}

// A key with Alt held is a shortcut, not a character typed into the field: no warning,
// and nothing goes in. AltGr types characters on many layouts (Qt on X11 reports it as a
// group switch, other systems as Ctrl with Alt): those still reach the key filter.
TEST_F(MainFormTest, AltWithAKeyInAPriceFieldIsAShortcutAndAltGrStillTypes) {
    // The rows with AltGr use a character the filter refuses, because its warning is the proof
    // that the key got that far. Ctrl with X carries the control character 0x18 and is judged like
    // any other text.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        const char* text;
        const char* warning;  // nullptr: none, and the field is left as it was
    } cases[] = {
        {Qt::Key_X, Qt::AltModifier, "x", nullptr},
        {Qt::Key_P, Qt::AltModifier, "p", nullptr},
        {Qt::Key_N, Qt::AltModifier, "n", nullptr},
        {Qt::Key_C, Qt::AltModifier, "c", nullptr},
        {Qt::Key_5, Qt::AltModifier, "5", nullptr},
        {Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier, "C", nullptr},
        {Qt::Key(0x20ac), Qt::GroupSwitchModifier, "\u20ac", "Invalid key press: \u20ac"},
        {Qt::Key(0x20ac), Qt::ControlModifier | Qt::AltModifier, "\u20ac",
         "Invalid key press: \u20ac"},
        {Qt::Key_X, Qt::ControlModifier, "\x18", "Invalid key press: \x18"},
    };
    for (const char* field : {"Edit14", "Edit28", "Edit42"}) {
        for (const auto& c : cases) {
            boxes.shown.clear();
            Control(field).end(false);
            const std::string before = Text(field);
            QTest::sendKeyEvent(QTest::Click, &Control(field), c.key, QString::fromUtf8(c.text),
                                c.held);
            SCOPED_TRACE(std::string(field) + ", " + c.text);
            // Holds for every row. The one with 5 tells the most: a plain digit would be accepted,
            // so it is the held Alt that keeps it out.
            EXPECT_EQ(Text(field), before);
            if (c.warning == nullptr) {
                EXPECT_TRUE(boxes.shown.empty());
            } else {
                ASSERT_EQ(boxes.shown.size(), 1u);
                EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.warning));
            }
        }
    }
}

// Each row prepares the window so that pressing the button makes a visible difference, then asks
// for that difference. Button1, for instance, needs a step forward first, or there would be no
// change to see.
TEST_F(MainFormTest, ReturnAndEnterPressTheFocusedButton) {
    const struct {
        const char* button;
        std::function<void(MainFormTest&)> before;
        std::function<bool(MainFormTest&)> pressed;
    } cases[] = {
        {"Button2", [](MainFormTest&) {}, [](MainFormTest& t) { return t.Text("Edit10") == "1"; }},
        {"Button1", [](MainFormTest& t) { t.Click("Button2"); },
         [](MainFormTest& t) { return t.Text("Edit10") == "0"; }},
        {"Button5", [](MainFormTest& t) { t.Control("Edit14").setText("7.5"); },
         [](MainFormTest& t) { return t.Text("Edit14") == "$07.50"; }},
        {"Button3",
         [](MainFormTest& t) {
             auto* about = new TAboutForm(t.form.get());
             t.form->SetAboutForm(about);
             // The press does not return while the modal about window is up, so the timer has to
             // be started beforehand. It fires inside that window's own event loop, notes that it
             // is visible and closes it.
             QTimer::singleShot(0, about, [&t, about] {
                 t.aboutShown = about->isVisible();
                 about->reject();
             });
         },
         [](MainFormTest& t) { return t.aboutShown; }},
        {"Button4", [](MainFormTest&) {}, [](MainFormTest& t) { return !t.form->isVisible(); }},
    };
    for (const auto& c : cases) {
        // Return is the key of the main block and Enter that of the number pad. Qt treats them as
        // different keys, and the second one comes with the keypad modifier.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            form.reset();
            state = CalculatorState{};
            aboutShown = false;
            Form();
            c.before(*this);
            auto& button = Control<QPushButton>(c.button);
            button.setFocus();
            QTest::keyClick(&button, key,
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_TRUE(c.pressed(*this))
                << c.button << (key == Qt::Key_Enter ? " Enter" : " Return");
            EXPECT_TRUE(boxes.shown.empty()) << c.button;
        }
    }
}

// Qt may report no active window at the moment a box comes up; the box is then owned by
// the modal window being shown, or else by the main window, so that it is centred on it.
TEST_F(MainFormTest, AnErrorBoxIsOwnedByAWindowWhenQtReportsNoActiveOne) {
    // An empty text is no number, so applying it is a sure way to bring up an error box.
    Control("Edit14").setText("");
    MakeActive(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    Click("Button5");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].owner, form.get());

    boxes.shown.clear();
    TAboutForm about(form.get());
    // Modality has to be set before the window is shown; on a visible window the change takes no
    // effect until it is hidden and shown again. Unlike exec, show returns at once, so the test
    // goes on with the window up.
    about.setWindowModality(Qt::ApplicationModal);
    about.show();
    MakeActive(nullptr);
    // The handler is called directly, because a modal window keeps mouse input from the window
    // behind it.
    form->Button5Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].owner, &about);
}

// A text wider than its field shows whole as the field's tooltip; one that fits shows none.
TEST_F(MainFormTest, AFieldTooNarrowForItsTextShowsItAsATooltip) {
    // The tags are part of the name. A tooltip that took the text for rich text would swallow them
    // and show bold letters instead.
    const std::string longQuality = "Premium <b>Hardcover</b> Casewrap with Dust Jacket";
    const std::string longSize = "8.5 x 11 in / 216 x 279 mm";
    const std::string longStyle = "Perfect-Bound-Glossy-Laminate";
    // Replaces the fixture's price list, which works because the window is not open yet: the next
    // line that asks for a control opens it.
    std::ofstream(priceList) << "[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=1\n"
                             << "[LuluBook0]\nQuality=" << longQuality << "\nStyle=" << longStyle
                             << "\nPaperSize=" << longSize << "\nColor=Mono\n";
    Control<QTabWidget>("PageControl1").setCurrentWidget(&Control<QWidget>("TabSheet2"));
    const struct {
        const char* field;
        const char* whole;  // nullptr: it fits, no tooltip
    } cases[] = {
        {"Edit1", longQuality.c_str()},
        {"Edit6", longSize.c_str()},
        {"Edit2", longStyle.c_str()},
        {"Edit3", nullptr},
        {"Edit10", nullptr},
        {"Edit14", nullptr},
    };
    for (const auto& c : cases) {
        QLineEdit& field = Control(c.field);
        QToolTip::hideText();  // fades out with a delay
        // Without this wait a tip left over from the row before would pass for one shown by this
        // field.
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QPoint at(field.width() / 2, field.height() / 2);
        QHelpEvent hover(QEvent::ToolTip, at, field.mapToGlobal(at));
        QApplication::sendEvent(&field, &hover);
        if (c.whole == nullptr) {
            EXPECT_FALSE(QToolTip::isVisible()) << c.field;
            continue;
        }
        ASSERT_TRUE(QToolTip::isVisible()) << c.field;
        // The tip's text may be escaped markup. Reading it through a document gives the characters
        // a user sees, and those are compared with the field's text.
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        EXPECT_EQ(shown.toPlainText().toStdString(), c.whole) << c.field << ": shown as it stands";
        EXPECT_EQ(field.text().toStdString(), c.whole) << c.field;
        // The class of the tip's window is private to Qt, so it is found by name among the
        // top-level windows. A height below two lines of its font means the text was not wrapped.
        for (QWidget* tip : QApplication::topLevelWidgets()) {
            if (!tip->inherits("QTipLabel") || !tip->isVisible()) continue;
            EXPECT_LT(tip->height(), 2 * tip->fontMetrics().height()) << c.field << ": one line";
        }
    }
    EXPECT_EQ(Control("Edit1").size(), QSize(121, 21)) << "the field keeps its design size";
    EXPECT_EQ(Control("Edit6").size(), QSize(88, 21));
}

// Text an input method composes (a dead key and its letter) is typed too: each of its
// characters goes through the same handler, and a refused one warns and stays out.
TEST_F(MainFormTest, ComposedPriceTextIsJudgedCharacterByCharacter) {
    const struct {
        const char* refused;
        const char* what;
    } cases[] = {
        {"\xc3\xa9", "an accented letter"},
        {"\xf0\x9f\x98\x80", "a character beyond 16 bits, one warning and not two halves"},
    };
    for (const auto& c : cases) {
        for (const char* field : {"Edit14", "Edit28", "Edit42"}) {
            boxes.shown.clear();
            QLineEdit& price = Control(field);
            price.end(false);
            const std::string before = Text(field);
            QInputMethodEvent composed;
            // An accepted character and a refused one arrive in a single commit: the 7 has to go
            // in all the same. The second row's character takes two 16-bit units, so a filter
            // going unit by unit would warn twice.
            composed.setCommitString(QString::fromUtf8(std::string("7") + c.refused));
            QApplication::sendEvent(&price, &composed);
            SCOPED_TRACE(std::string(field) + ", " + c.what);
            EXPECT_EQ(Text(field), before + "7");
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text,
                      QString::fromUtf8(std::string("Invalid key press: ") + c.refused));
            EXPECT_FALSE(price.acceptDrops()) << "dropped text would pass by the handler";
        }
    }
}

TEST_F(MainFormTest, AnErrorInAHandlerIsReportedWithAFullStopAndChangesNothing) {
    Control("Edit14").setText("abc");
    Click("Button5");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_EQ(boxes.shown[0].caption, "Quiremont");
    EXPECT_EQ(boxes.shown[0].text, "'abc' is not a valid floating point value.");
    // The text fails to convert before any price is stored, so the old price stands and the typed
    // text stays in the field to be corrected.
    EXPECT_DOUBLE_EQ(state.BookPrice, 5.99);
    EXPECT_EQ(Text("Edit14"), "abc");
    Click("Button2");  // the window goes on working
    EXPECT_EQ(Text("Edit10"), "1");
}

TEST_F(MainFormTest, AboutShowsTheAboutWindowModallyAndCloseClosesTheWindow) {
    TMainForm& form = Form();
    // The window is the parent, so it deletes the about window along with itself; the test does
    // not.
    auto* about = new TAboutForm(&form);
    form.SetAboutForm(about);
    bool wasModal = false;
    QTimer::singleShot(0, about, [&] {
        wasModal = about->isVisible() && about->isModal();
        about->reject();
    });
    Click("Button3");
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(about->isVisible());

    Click("Button4");
    EXPECT_FALSE(form.isVisible());
}

// A window destroyed while shown is closed only by QWidget's destructor, when the
// window's own parts are gone. A page-count field that loses its focus then, and brings
// its out-of-range count back, must reach no handler, which would work out the figures.
TEST_F(MainFormTest, DestroyingTheShownWindowRunsNoHandler) {
    // The order matters: a field takes the focus only in an active window and on a page that is
    // showing, so both come before setFocus.
    MakeActive(&Form());
    Control<QTabWidget>("PageControl1").setCurrentWidget(&Control<QWidget>("TabSheet2"));
    auto& pageCount = Control<SpinEdit>("SpinEdit1");
    pageCount.setFocus();
    // 600 is above the limit of 500, so losing the focus changes the text, and that change is what
    // could reach a handler.
    pageCount.setText("600");
    // If the field had no focus to lose, destroying the window would prove nothing.
    ASSERT_TRUE(pageCount.hasFocus());
    int printCostChanges = 0;
    // The connection ends with this object. It is declared after the counter and so destroyed
    // before it, which means the counter cannot be written to once it is gone. Connecting after
    // the text was set leaves that change uncounted.
    const QObject watcher;
    QObject::connect(&Control("Edit9"), &QLineEdit::textChanged, &watcher,
                     [&printCostChanges] { ++printCostChanges; });
    form.reset();
    EXPECT_EQ(printCostChanges, 0);
}

TEST_F(MainFormTest, ARangeErrorFromTheLoadLeavesTheWindowWithNoFormat) {
    std::ofstream(priceList) << "[General]\nBandNCount=0\nLuluCount=2\n";
    // The window is made by hand, since in Form the exception would escape before the window is
    // shown. FormCreate does not run. The helpers below find the pointer set and use this window.
    form = std::make_unique<TMainForm>(state, NumberLocale{}, boxes);
    EXPECT_THROW(LoadConfiguration(priceList, {}, state), RangeError);
    form->show();  // the window opens, with no current format
    Click("Button2");
    // With no format to step to, the button leaves the placeholder text and raises no exception.
    EXPECT_EQ(Text("Edit10"), "Edit1");
    EXPECT_EQ(Text("Edit14"), "$5.99");
}

// A label whose font was shrunk to fit got the largest size that fits, not a smaller one.
void ExpectNoLargerFontFits(QLabel& label) {
    const QFont fitted = label.font();
    // A label still at the default size was not shrunk, so there is nothing to check.
    if (fitted.pixelSize() >= DefaultFont().pixelSize()) return;
    QFont larger = fitted;
    // A label fitted at 9 pixels is tried at 10, and there its text has to be wider than the
    // label. The fitted font is put back afterwards, so that later checks see the label as it was.
    larger.setPixelSize(fitted.pixelSize() + 1);
    label.setFont(larger);
    EXPECT_GT(label.sizeHint().width(), label.width()) << label.objectName().toStdString();
    label.setFont(fitted);
}

// Every label shows its whole text inside its parent, and the page's footnote clears the
// price panel: with Tahoma, and with a wider face standing in for it.
TEST_F(MainFormTest, NoCaptionIsClippedInEitherFace) {
    // The empty name stands for the window's font as built; the second face is set on a newly
    // opened window.
    for (const char* face : {"", "DejaVu Sans"}) {
        form.reset();
        TMainForm& form = Form();
        if (*face) {
            QFont font(face);
            font.setPixelSize(11);
            form.setFont(font);
            // The captions have to be fitted again, because the new face changes the width of
            // their texts after the window was built.
            FitCaptions(form);
        }
        for (QLabel* label : form.findChildren<QLabel*>()) {
            const QString name = label->objectName();
            EXPECT_LE(label->sizeHint().width(), label->width()) << face << name.toStdString();
            EXPECT_LE(label->sizeHint().height(), label->height()) << face << name.toStdString();
            EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()))
                << face << name.toStdString();
            ExpectNoLargerFontFits(*label);
            // A caption grown the wrong way would cover the field it names.
            for (QLineEdit* field : label->parentWidget()->findChildren<QLineEdit*>(
                     Qt::FindDirectChildrenOnly)) {
                EXPECT_FALSE(label->geometry().intersects(field->geometry()))
                    << face << name.toStdString() << " over " << field->objectName().toStdString();
            }
        }
        for (const char* page : {"Amazon", "BandN", "Lulu"}) {
            const QString prefix = page;
            // The joined name is a temporary, and the pointer into it stays valid until the end of
            // this statement, which is as long as the search needs it.
            auto& footnote = Control<QLabel>(qPrintable(prefix + "Footnote"));
            auto& pricePanel = Control<QFrame>(qPrintable(prefix + "PricePanel"));
            auto& formatPanel = Control<QFrame>(qPrintable(prefix + "FormatPanel"));
            EXPECT_FALSE(footnote.geometry().intersects(pricePanel.geometry())) << page;
            EXPECT_FALSE(footnote.geometry().intersects(formatPanel.geometry())) << page;
        }
    }
}

}  // namespace
}  // namespace quiremont
