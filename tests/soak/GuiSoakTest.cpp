// A random user at the offscreen main window. Every mouse and key event goes in through
// the window (QTest's QWindow overloads), so Qt finds the widget under the pointer, moves
// the focus, grabs the mouse and delivers keys to the focused field as it does for a
// person. After each event the test applies the commands that the controls raised
// (clicks, toggles, arrow events, changed page counts, keys typed into a price field) to
// a model of the calculator state, and compares the model, the state and what the "Lulu"
// page shows.
//
// QUIREMONT_SOAK_SEED fixes the seed (printed on every run); QUIREMONT_SOAK_EVENTS the
// number of events of the main run; QUIREMONT_SOAK_TRACE=1 writes every event to stderr.

#include "ui/MainUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/Configuration.h"
#include "core/Errors.h"
#include "core/MoneyText.h"
#include "core/Royalty.h"
#include "tests/support/FakeMessageBoxes.h"
#include "tests/support/FakeRepeatTimer.h"
#include "ui/AboutUnit.h"
#include "ui/SpinButton.h"
#include "ui/SpinEdit.h"

namespace quiremont {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// GCC defines this macro under -fsanitize=address. The flag lowers the default number of events
// and keeps the memory growth from being judged.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The sanitized build runs about half as fast, so it takes a smaller share by default.
constexpr long kPlainEvents = 100'000;
// Also the length from which the first test demands that each kind of command occurred at least
// once; a shorter run may miss the rare ones by chance.
constexpr long kSanitizedEvents = 40'000;
// Growth of the resident set between the end of the warm-up and the end of the run.
constexpr long kMemoryBound = 20L << 20;
// A position in the tab bar. The sheet whose read-only fields are checked as the "Lulu" ones is
// found by its object name instead, TabSheet2.
constexpr int kLuluTab = 2;

// An empty variable counts as unset. Base 0 lets the seed be decimal, hex with 0x or octal with a
// leading zero, so "010" means 8; text that is no number gives seed 0.
std::uint64_t SoakSeed() {
    if (const char* text = std::getenv("QUIREMONT_SOAK_SEED"); text && *text) {
        return std::strtoull(text, nullptr, 0);
    }
    std::random_device device;
    // The device yields 32 bits a call, so two calls fill the 64-bit seed.
    return (std::uint64_t{device()} << 32) ^ device();
}

// The result is at least 1: text that is no number reads as 0 and is raised to 1. The two shorter
// tests take a fifth of this, which for a value below 5 is no event at all.
long SoakEvents() {
    if (const char* text = std::getenv("QUIREMONT_SOAK_EVENTS"); text && *text) {
        return std::max(1L, std::strtol(text, nullptr, 10));
    }
    return kSanitized ? kSanitizedEvents : kPlainEvents;
}

// The first two numbers in statm are the total and the resident size, both in pages, hence the
// multiplication. If the file cannot be read the result is 0, which Run and the first test take as
// "not measured".
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The sections cover text beyond ASCII, zero prices, absent keys, a 300-character style and prices
// finer than a cent. Verify takes its expected texts from the loaded table, so how the file is
// read is not judged here, only how the table is shown. The literals are broken after some hex
// escapes because a following "c" or "d" would count as part of the escape.
std::string FiveFormatsFourDescribed() {
    // Format 3 is counted but not described: it reads as an empty format.
    return "[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=5\nPriceDate=2024-03-01\n"
           "[LuluBook0]\nQuality=Standard Paperback\nStyle=Perfect Bound\nColor=Black & White\n"
           "PaperColor=Cream\nPaperWeight=60#\nPaperSize=6 x 9 in\nBasePrice=2.50\n"
           "PricePerPage=0.012\n"
           "[LuluBook1]\nQuality=Premium \xC3\x9Cn\xC3\xAF"
           "c\xC3\xB8"
           "d\xC3\xA9 \xE2\x98\x83\n"
           "Style=Coil Bound\nColor=Full Color\nPaperColor=White\nPaperWeight=80#\n"
           "PaperSize=8.5 x 11 in\nBasePrice=4.35\nPricePerPage=0.035\n"
           "[LuluBook2]\nQuality=Free\nBasePrice=0\nPricePerPage=0\n"
           "[LuluBook4]\nQuality=Hardcover Casewrap\nStyle=" +
           std::string(300, 'x') + "\nBasePrice=12.345\nPricePerPage=0.0005\n";
}

const char* const kNoFormats = "[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=0\n";
// AmazonCount is missing, which reads as -1: the load stops with a range error.
const char* const kRangeError =
    "[General]\nBandNCount=0\nLuluCount=3\n[LuluBook0]\nQuality=Never shown\n";

using RecordingBoxes = FakeMessageBoxes;  // the caller clears it after each event

// Dismisses the About window as soon as it shows, and notes whether it was shown as it
// must be: modal, with the click that opened it waiting in the window's own event loop
// (the test itself runs no event loop, so any loop running is the window's).
class DialogDismisser final : public QObject {
public:
    // Both counters cover a single event: After compares them through Verify and then sets them
    // back to zero.
    int shown = 0;
    int notWaitedOn = 0;

protected:
    // Rejecting the dialog inside its Show event would come before its event loop has started. The
    // zero timer runs once that loop turns, and the loop level is read there for the same reason:
    // during Show it would still be 0 even for a proper modal call. With the dialog as context,
    // the call is dropped if the dialog is destroyed first.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
                ++shown;
                QTimer::singleShot(0, dialog, [this, dialog] {
                    if (!dialog->isModal() || QThread::currentThread()->loopLevel() == 0)
                        ++notWaitedOn;
                    dialog->reject();
                });
            }
        }
        // The filter only watches; the dialog still receives the event.
        return false;
    }
};

// The event just sent, as far as the model needs it.
struct Sent {
    Sent() = default;
    explicit Sent(std::string what) : description(std::move(what)) {}

    std::string description;
    bool userEvent = true;  // false for time passing while an arrow is held
    bool key = false;
    Qt::Key code = Qt::Key_unknown;
    QString text;                  // the characters the key press carries
    // Taken before the key is sent. A Tab may have moved the focus by the time Verify runs, so the
    // target cannot be looked up afterwards.
    QWidget* keyTarget = nullptr;  // the focused widget the key went to
    Qt::KeyboardModifiers modifiers;
    QString targetText;  // the target field's text, cursor and selection before
    // The part of targetText that a typed character replaces, from replaceFrom up to but not
    // including replaceTo. Without a selection both are the cursor position, and the character is
    // inserted there.
    int replaceFrom = 0;
    int replaceTo = 0;
};

struct KeyStroke {
    Qt::Key code;
    QString text;
    Qt::KeyboardModifiers modifiers;
};

// What the controls raised during one event.
struct Raised {
    // Indexed like buttons_: 0 is Previous, 1 Next, 2 About, 3 Close and 4 Calculate.
    int clicked[5] = {};  // Button1 .. Button5
    int priceUp = 0;
    int priceDown = 0;
    int feesToggled = 0;
    int pageCountRefused = 0;
    QString priceTextAtCalculatePress;
};

// One page's controls that a user can reach while the page is shown.
struct Page {
    QWidget* sheet = nullptr;
    std::vector<QLineEdit*> fields;  // every field, the page count included
    SpinEdit* pageCount = nullptr;
    SpinButton* priceArrows = nullptr;
    QLineEdit* priceField = nullptr;
    std::vector<QLineEdit*> neverWritten;  // read-only fields of the other two pages
};

// Start builds the window and takes the model's first values from the state. Run then calls
// RandomAction, whose helpers Click, Key and Hold each send an event and pass its record to After.
// After has Verify advance model_ by what the signal handlers counted in raised_ and compare it
// with the state and the fields, then clears the counters and takes a new snapshot. A problem sets
// failed_, at which the loops stop, since one wrong state would make later events fail too. Each
// event must go through After, or its signals are charged to the next one.
class GuiSoakTest : public testing::Test {
protected:
    // Each test mixes its name into the seed, so that the three runs differ.
    GuiSoakTest()
        : seed_(SoakSeed()),
          random_(seed_ ^ std::hash<std::string>{}(
                              testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // writable buffer.
        std::string pattern = (fs::temp_directory_path() / "quiremont-soak-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        // The soak shows the window again after each "Close"; hiding it must quit nothing.
        QApplication::setQuitOnLastWindowClosed(false);
        std::printf("soak seed %llu (set QUIREMONT_SOAK_SEED=%llu to repeat this run)\n",
                    static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(seed_));
    }
    ~GuiSoakTest() override {
        // The window must go first. Its signals are connected to lambdas that use raised_ and
        // raises_, and these are declared after form_, so plain member destruction would take them
        // away while the window still lives.
        form_.reset();
        std::error_code ignored;
        // The overload with an error code does not throw for a folder that cannot be removed; an
        // exception leaving a destructor would end the program.
        fs::remove_all(folder_, ignored);
    }

    // Creates the window on `priceList` as the start-up does; the load's error, if any,
    // is left for the test to check.
    std::exception_ptr Start(const std::string& priceList) {
        const fs::path file = folder_ / "quiremont.ini";
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before LoadConfiguration opens the file.
        std::ofstream(file, std::ios::binary) << priceList;
        form_ = std::make_unique<TMainForm>(state_, NumberLocale{}, boxes_);
        std::exception_ptr loadError;
        try {
            // FormCreate runs only after a load that did not throw. After a failed load the window
            // keeps the design's texts, which the tests with no format rely on.
            LoadConfiguration(file, {}, state_);
            form_->FormCreate();
        } catch (...) {
            loadError = std::current_exception();
        }
        about_ = new TAboutForm(form_.get());  // its creation handler would read this test's file
        // The filter has to be in place before any click can open the About window: nobody else
        // would close it, and the click would wait in its loop for ever.
        about_->installEventFilter(&dismisser_);
        form_->SetAboutForm(about_);
        form_->show();
        // A widget has no window handle until its native window exists, which show() sees to;
        // asked for earlier, this could be null.
        window_ = form_->windowHandle();
        Activate();
        // A failed ASSERT inside FindControls returns from that method alone, and Start goes on.
        // The tests therefore check HasFatalFailure after Start, before they use the controls.
        FindControls();
        // The one time the model copies the state. From here on it moves by the raised commands
        // alone, or the comparison in Verify would prove nothing.
        model_.index = state_.LuluIndex;
        model_.price = state_.BookPrice;
        shownPrice_ = Field("Edit14")->text();
        TakeSnapshot();
        return loadError;
    }

    // Sends random events until `events` user events have gone in or a check failed.
    void Run(long events, bool measureMemory) {
        // A tenth of the run, but at least 2000 events, or the whole run if that is shorter:
        // 100,000 events give 10,000, 5000 give 2000 and 1000 give 1000. Start-up allocations and
        // caches then fall before the first measurement.
        const long warmUp = std::max(events / 10, std::min(events, 2000L));
        const auto started = std::chrono::steady_clock::now();
        auto measured = started;
        long eventsAtMeasure = 0;
        // An action may send many events, as typing a number does, so the count can end somewhat
        // above the number asked for.
        while (events_ < events && !failed_) {
            RandomAction();
            // The zero test makes this happen once, at the first action that ends at or past the
            // warm-up. Pending events are handled first, as they are again before the final
            // measurement, so that both are taken in a like state.
            if (measureMemory && residentAfterWarmUp_ == 0 && events_ >= warmUp) {
                QCoreApplication::processEvents();
                residentAfterWarmUp_ = ResidentBytes();
                measured = std::chrono::steady_clock::now();
                eventsAtMeasure = events_;
            }
        }
        QCoreApplication::processEvents();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("%ld events in %.1f s: %.0f events/s; %s\n", events_, seconds,
                    events_ / std::max(seconds, 1e-9), Tally().c_str());
        if (measureMemory && residentAfterWarmUp_ > 0) {
            residentAtEnd_ = ResidentBytes();
            const double afterSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - measured).count();
            std::printf("resident set %.1f MB after %ld events, %.1f MB after %ld more (%.1f s)\n",
                        residentAfterWarmUp_ / 1048576.0, eventsAtMeasure,
                        residentAtEnd_ / 1048576.0, events_ - eventsAtMeasure, afterSeconds);
        }
    }

    std::string Tally() const {
        std::ostringstream out;
        out << "Previous " << tally_.previous << ", Next " << tally_.next << ", prices applied "
            << tally_.applied << " (refused " << tally_.refusedPrices << "), price steps "
            << tally_.steps << " (" << tally_.heldRepeats << " by holding), fees " << tally_.fees
            << ", page-count changes " << tally_.pageCounts << ", keys warned " << tally_.warned
            << ", page switches " << tally_.pageSwitches << ", About " << tally_.about << ", Close "
            << tally_.closed << "; the window activated again " << reactivations_ << " times";
        return out.str();
    }

    // ----- The controls.

    QLineEdit* Field(const char* name) const { return Control<QLineEdit>(name); }
    // Throws instead of returning null, so a renamed control ends the test with its name in the
    // message and no caller needs a check of its own. The widget must match in type as well as in
    // name.
    template <typename Widget>
    Widget* Control(const char* name) const {
        auto* widget = form_->findChild<Widget*>(name);
        if (!widget) throw std::runtime_error(std::string("no control ") + name);
        return widget;
    }

    // Finds the controls by name, hooks counters to their signals and sorts the fields by page.
    // Start calls it once; a second call would connect the counters again and count each signal
    // twice.
    void FindControls() {
        tabs_ = Control<QTabWidget>("PageControl1");
        fees_ = Control<QCheckBox>("CheckBox1");
        const char* buttons[] = {"Button1", "Button2", "Button3", "Button4", "Button5"};
        for (int i = 0; i < 5; ++i) {
            buttons_[i] = Control<QPushButton>(buttons[i]);
            // The window is the context object, so the connection ends when the window is
            // destroyed. The handler only counts; Verify works out later what the clicks should
            // have done.
            QObject::connect(buttons_[i], &QPushButton::clicked, form_.get(),
                             [this, i] { ++raised_.clicked[i]; });
        }
        // The price is read at the press because the click that follows applies it and rewrites
        // Edit14 in its display format. By the time Verify runs, the text that was applied is
        // gone.
        QObject::connect(buttons_[4], &QPushButton::pressed, form_.get(),
                         [this] { raised_.priceTextAtCalculatePress = Field("Edit14")->text(); });
        QObject::connect(fees_, &QCheckBox::toggled, form_.get(),
                         [this] { ++raised_.feesToggled; });

        const char* priceArrows[] = {"SpinButton1", "SpinButton2", "SpinButton3"};
        const char* pageCounts[] = {"SpinEdit1", "SpinEdit2", "SpinEdit3"};
        const char* priceFields[] = {"Edit14", "Edit28", "Edit42"};
        for (int i = 0; i < 3; ++i) {
            auto* arrows = Control<SpinButton>(priceArrows[i]);
            // The arrow pairs of all three pages feed the same two counters, since each of them
            // steps the one BookPrice.
            QObject::connect(arrows, &SpinButton::upClicked, form_.get(),
                             [this] { ++raised_.priceUp; });
            QObject::connect(arrows, &SpinButton::downClicked, form_.get(),
                             [this] { ++raised_.priceDown; });
            spinEdits_[i] = Control<SpinEdit>(pageCounts[i]);
            QObject::connect(spinEdits_[i], &SpinEdit::characterRefused, form_.get(),
                             [this] { ++raised_.pageCountRefused; });
            priceFields_[i] = Field(priceFields[i]);
        }
        // Every arrow pair runs on a clock of the test's own, so holding one takes no time.
        for (SpinButton* arrows : form_->findChildren<SpinButton*>()) {
            auto timer = std::make_unique<FakeRepeatTimer>();
            // The arrow pair takes over the timer in the next line, so the map keeps a plain
            // pointer, taken before the move. It is good only while that arrow pair exists.
            clocks_[arrows] = timer.get();
            arrows->SetRepeatTimer(std::move(timer));
            // A second count, kept for each arrow pair and never reset. Hold needs the total over
            // a press, several waits and a release, while raised_ is cleared after each of these.
            QObject::connect(arrows, &SpinButton::upClicked, form_.get(),
                             [this, arrows] { ++raises_[arrows]; });
            QObject::connect(arrows, &SpinButton::downClicked, form_.get(),
                             [this, arrows] { ++raises_[arrows]; });
        }
        ASSERT_EQ(clocks_.size(), 6u) << "three price arrow pairs and three page-count arrow pairs";

        // Pages are stored in tab order, which lets ShownPage index them by the current tab.
        for (int i = 0; i < tabs_->count(); ++i) {
            Page page;
            page.sheet = tabs_->widget(i);
            for (QLineEdit* field : page.sheet->findChildren<QLineEdit*>()) {
                page.fields.push_back(field);
                // A page has 15 fields, of which the price and the page count can be edited,
                // leaving 13 read-only ones. Those of TabSheet2 are checked against the shown
                // format; the 2 x 13 = 26 of the other pages must keep their text for the whole
                // run.
                if (field->isReadOnly())
                    (page.sheet->objectName() == "TabSheet2" ? luluReadOnly_ : page.neverWritten)
                        .push_back(field);
            }
            for (int k = 0; k < 3; ++k) {
                // Ownership is decided by the widget tree, so the numbers in the control names
                // need not follow the order of the tabs.
                if (page.sheet->isAncestorOf(spinEdits_[k])) page.pageCount = spinEdits_[k];
                if (page.sheet->isAncestorOf(priceFields_[k])) page.priceField = priceFields_[k];
                auto* arrows = Control<SpinButton>(priceArrows[k]);
                if (page.sheet->isAncestorOf(arrows)) page.priceArrows = arrows;
            }
            ASSERT_TRUE(page.pageCount && page.priceField && page.priceArrows) << i;
            ASSERT_EQ(page.fields.size(), 15u) << "fourteen fields and the page count, page " << i;
            pages_.push_back(page);
            for (QLineEdit* field : page.neverWritten) neverWritten_.push_back(field);
        }
        ASSERT_EQ(luluReadOnly_.size(), 13u);
        ASSERT_EQ(neverWritten_.size(), 26u);
    }

    bool IsPriceField(const QWidget* widget) const {
        return std::find(std::begin(priceFields_), std::end(priceFields_), widget) !=
               std::end(priceFields_);
    }
    const Page& ShownPage() const { return pages_.at(tabs_->currentIndex()); }

    // Gives the window back the activation, as a window manager does when the About window
    // closes or the window is shown again. Waits on QApplication::activeWindow() itself:
    // the window counts as active in QWindow's eyes while its hidden About window still
    // holds the activation.
    void Activate() {
        // The usual case: the window is still active, and the call costs nothing and is not
        // counted.
        if (QApplication::activeWindow() == form_.get()) return;
        ++reactivations_;
        form_->activateWindow();
        // qWaitFor handles events while it waits, up to a minute. On a timeout the run is stopped,
        // because keys sent to an inactive window would not reach the fields as the model assumes.
        if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == form_.get(); },
                             60'000)) {
            failed_ = true;
            ADD_FAILURE() << "the window never became active again; the active window is "
                          << Name(QApplication::activeWindow());
        }
    }

    // ----- Sending events through the window.

    QPoint InWindow(const QWidget* widget, QPoint local) const {
        // mapTo wants an ancestor of the widget, so the window itself, which is no ancestor of its
        // own, is answered directly.
        return widget == form_.get() ? local : widget->mapTo(form_.get(), local);
    }
    // A point inside `widget` that is also inside the window (the fees box sticks out).
    QPoint RandomPointIn(const QWidget* widget) {
        // QRect's right and bottom are the last pixels inside, which fits Uniform's inclusive
        // bounds. Some part of the widget must lie within the window, since an empty rectangle
        // would give Uniform a low bound above its high one.
        const QRect visible =
            QRect(InWindow(widget, QPoint(0, 0)), widget->size()).intersected(form_->rect());
        return QPoint(Uniform(visible.left(), visible.right()),
                      Uniform(visible.top(), visible.bottom()));
    }
    // The upper half is the up arrow, the lower half the down arrow, and the points keep off the
    // edges and the middle. At a height of 20, half is 10: up takes y from 1 to 8, down from 11 to
    // 18.
    QPoint ArrowPoint(const SpinButton* arrows, bool up) {
        const int half = arrows->height() / 2;
        const int y = up ? Uniform(1, half - 2) : Uniform(half + 1, arrows->height() - 2);
        return InWindow(arrows, QPoint(Uniform(1, arrows->width() - 2), y));
    }

    // Press and release are checked together, by one call of After. Hold sends them apart for
    // cases where something happens in between.
    void Click(QPoint at, const std::string& what, bool doubleClick = false) {
        Sent sent{(doubleClick ? "double-click " : "click ") + what + " at " + Where(at)};
        if (doubleClick) {
            QTest::mouseDClick(window_, Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(window_, Qt::LeftButton, {}, at);
        }
        After(sent);
    }
    void Click(QWidget* widget, const std::string& what) { Click(RandomPointIn(widget), what); }

    void Key(const KeyStroke& stroke) {
        Sent sent;
        sent.key = true;
        sent.code = stroke.code;
        sent.text = stroke.text;
        // The focused widget of this window, or the window itself when nothing in it has the
        // focus.
        sent.keyTarget = form_->focusWidget() ? form_->focusWidget() : form_.get();
        sent.modifiers = stroke.modifiers;
        if (auto* field = qobject_cast<QLineEdit*>(sent.keyTarget)) {
            sent.targetText = field->text();
            // selectionStart() is -1 without a selection, so the cursor position stands in for it.
            // All of this is read before the key goes out, because the key may change the text,
            // the cursor and the focus.
            sent.replaceFrom =
                field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
            sent.replaceTo = sent.replaceFrom + static_cast<int>(field->selectedText().size());
        }
        sent.description = "key " + Describe(stroke) + " into " + Name(sent.keyTarget);
        QTest::sendKeyEvent(QTest::Click, window_, stroke.code, stroke.text, stroke.modifiers);
        After(sent);
    }
    void Key(Qt::Key code, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
        Key(KeyStroke{code, text, modifiers});
    }

    // ----- The random user.

    void RandomAction() {
        const Page& page = ShownPage();
        enum Action {
            kKey,
            kField,
            kPriceArrow,
            kPageCountArrow,
            kPrevious,
            kNext,
            kCalculate,
            kAbout,
            kClose,
            kTab,
            kFees,
            kAnywhere,
            kTyping,
            kHold,
            kDownToZero
        };
        // One weight for each Action, in the same order; a new action needs its weight at the same
        // place. They add up to 93.9, so a key comes 40 times in 93.9, while About and Close, at
        // 0.2, come about once in 470 actions each.
        static const double weights[] = {40, 10, 8, 5, 5, 5, 3, 0.2, 0.2, 3, 3, 4, 6, 1, 0.5};
        std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
        switch (pick(random_)) {
            case kKey:
                Key(RandomKey());
                break;
            case kField: {
                QLineEdit* field = page.fields[Uniform(0, int(page.fields.size()) - 1)];
                Click(RandomPointIn(field), Name(field), Uniform(0, 9) == 0);
                break;
            }
            case kPriceArrow: {
                // The bounds are inclusive, so this is an even choice between the two arrows.
                const bool up = Uniform(0, 1);
                Click(ArrowPoint(page.priceArrows, up),
                      Name(page.priceArrows) + (up ? " up" : " down"));
                break;
            }
            case kPageCountArrow: {
                const bool up = Uniform(0, 1);
                Click(ArrowPoint(page.pageCount->Arrows(), up),
                      Name(page.pageCount) + " arrow" + (up ? " up" : " down"));
                break;
            }
            case kPrevious:
                Click(buttons_[0], "Previous");
                break;
            case kNext:
                Click(buttons_[1], "Next");
                break;
            case kCalculate:
                Click(buttons_[4], "Calculate");
                break;
            case kAbout:
                Click(buttons_[2], "About");
                break;
            case kClose:
                Click(buttons_[3], "Close");
                break;
            case kTab: {
                // "Lulu" half the time: typed prices take effect only there.
                QTabBar* bar = tabs_->tabBar();
                // With three tabs, "Lulu" comes up two times in three: half the time directly, and
                // in a third of the other half.
                const int tab = Uniform(0, 1) ? kLuluTab : Uniform(0, bar->count() - 1);
                // Two pixels are taken off each side so that the click stays clear of the
                // neighbouring tab.
                const QRect rect = bar->tabRect(tab).adjusted(2, 2, -2, -2);
                Click(InWindow(bar, QPoint(Uniform(rect.left(), rect.right()),
                                           Uniform(rect.top(), rect.bottom()))),
                      "tab " + std::to_string(tab));
                break;
            }
            case kFees:
                // The box has no caption: its indicator is what takes the click.
                Click(InWindow(fees_, QPoint(Uniform(2, 11), Uniform(3, 13))), "CheckBox1");
                break;
            case kAnywhere: {
                const QPoint at(Uniform(0, form_->width() - 1), Uniform(0, form_->height() - 1));
                // childAt finds nothing where the bare window shows; the click is sent all the
                // same and must change nothing.
                QWidget* under = form_->childAt(at);
                Click(at, under ? Name(under) : std::string("the window"));
                break;
            }
            case kTyping:
                TypeInto(Uniform(0, 1) ? static_cast<QLineEdit*>(page.pageCount) : page.priceField);
                break;
            case kHold: {
                // Two holds in three are on the price arrows, the rest on the arrows of the page
                // count.
                const bool price = Uniform(0, 2) > 0;
                Hold(price ? page.priceArrows : page.pageCount->Arrows(), Uniform(0, 1));
                break;
            }
            case kDownToZero:
                DownToZero();
                break;
        }
    }

    // A small price typed on the "Lulu" page, then the down arrow until it stops at zero.
    void DownToZero() {
        static const char* const small[] = {"0.005", "0.01", "0.02", "0.015", "0", "0.03"};
        QTabBar* bar = tabs_->tabBar();
        Click(InWindow(bar, bar->tabRect(kLuluTab).center()), "tab " + std::to_string(kLuluTab));
        if (failed_) return;
        // The last argument, 0, makes TypeInto finish with Enter, which applies the price.
        // TypeInto may leave some of the old text in front of the number, so the price need not be
        // the one listed; Verify parses whatever the field held.
        TypeInto(priceFields_[0], small[Uniform(0, std::size(small) - 1)], 0);
        for (int clicks = Uniform(1, 5); clicks > 0 && !failed_; --clicks) {
            SpinButton* arrows = ShownPage().priceArrows;
            // From 0.015 two steps are enough: the first gives about 0.005, the second would fall
            // below zero and must stop at 0. Further steps, by click or by holding, must stay
            // there.
            if (Uniform(0, 3) == 0) {
                Hold(arrows, false);
            } else {
                Click(ArrowPoint(arrows, false), Name(arrows) + " down");
            }
        }
    }

    // A person typing a number into a field: click into it, go to the end, rub some of
    // it out, type, and often finish with Enter, "Calculate" or Tab. Small prices come
    // often, so that the price arrows meet zero.
    void TypeInto(QLineEdit* field, const char* typed = nullptr, int finish = -1) {
        // Page counts and prices share this list, so either field is offered entries that do not
        // suit it. Nothing here says what should come of them; Verify works that out from the keys
        // and the resulting text.
        static const char* const numbers[] = {"250",
                                              "7.5",
                                              "0.005",
                                              "12",
                                              "999",
                                              "100",
                                              "4.99",
                                              "1.2.3",
                                              "",
                                              "500",
                                              "0",
                                              "6.00",
                                              "99999999999999999999",
                                              "501",
                                              "99",
                                              "0.01",
                                              "0.02",
                                              "0.015",
                                              ".",
                                              "00.004"};
        Click(RandomPointIn(field), Name(field));
        if (failed_) return;
        // The click may have put the cursor anywhere in the text, so it is moved to the end before
        // anything is rubbed out.
        Key(Qt::Key_End, "");
        // Between 0 and 8 backspaces: six empty a field showing "$05.99", fewer leave a remainder
        // that the typed number is added to. Each backspace is an event of its own and is checked
        // as one.
        const int rubOut = Uniform(0, 8);
        for (int i = 0; i < rubOut && !failed_; ++i) Key(Qt::Key_Backspace, "\b");
        std::string number = typed ? typed : numbers[Uniform(0, std::size(numbers) - 1)];
        // One time in four the listed number gives way to one to seven random digits, leading
        // zeros included. A text given by the caller is never replaced.
        if (!typed && Uniform(0, 3) == 0) {
            number.clear();
            for (int digits = Uniform(1, 7); digits > 0; --digits)
                number += char('0' + Uniform(0, 9));
        }
        for (const char c : number) {
            if (failed_) return;
            Key(CharacterKey(QChar(c)));
        }
        if (failed_) return;
        // Of twenty equal chances, 0 to 8 press Enter, 9 to 11 click "Calculate" and 12 to 14
        // press Tab. The other five leave the typed text standing without applying it.
        if (finish < 0) finish = Uniform(0, 19);
        if (finish < 9) {
            Key(Qt::Key_Return, "\r");
        } else if (finish < 12) {
            Click(buttons_[4], "Calculate");
        } else if (finish < 15) {
            Key(Qt::Key_Tab, "\t");
        }
    }

    // Holding an arrow down: time passes on the arrows' clock, the pointer leaves and
    // comes back, then the button is released over the arrow or off it. Counts the events
    // the arrow must raise: one per repeat (at 400 ms, then every 100 ms) while the
    // pointer is over it, and one on release over it.
    void Hold(SpinButton* arrows, bool up) {
        FakeRepeatTimer* clock = clocks_.at(arrows);
        const std::string name =
            Name(arrows->parentWidget()) + "/" + Name(arrows) + (up ? " up" : " down");
        // Read before the press. The press itself must raise nothing, so an event raised by it
        // shows up as one too many at the end.
        const long raisedBefore = raises_[arrows];
        QTest::mousePress(window_, Qt::LeftButton, {}, ArrowPoint(arrows, up));
        After(Sent{"press " + name});
        bool over = true;
        long expected = 0;
        int held = 0;  // ms since the press
        for (int step = Uniform(1, 6); step > 0 && !failed_; --step) {
            if (Uniform(0, 2) > 0) {
                const int by = Uniform(0, 900);
                // Runs through the repeat times from the start of the hold, but counts those after
                // `held` and up to the new time. With 350 ms held and 300 more, the repeats at
                // 400, 500 and 600 count; 50 ms later the one at 700 does. The schedule does not
                // shift while the pointer is off the arrow: those repeats pass without being
                // counted.
                for (int repeat = 400; repeat <= held + by; repeat += 100) {
                    if (repeat > held && over) ++expected;
                }
                held += by;
                const long raisedNow = raises_[arrows];
                clock->Advance(FakeRepeatTimer::ms(by));
                // Counted for the tally alone. The same signals are in raised_ too, from which
                // After moves the model.
                tally_.heldRepeats += raises_[arrows] - raisedNow;
                Sent sent{"hold " + name + " for " + std::to_string(by) + " ms more"};
                // Nobody did anything here, so the step is verified and logged but does not use up
                // one of the run's events.
                sent.userEvent = false;
                After(sent);
            } else {
                over = Uniform(0, 1);
                // "Off" means over the other arrow of the same pair, not outside the control. The
                // button is still down, and that other arrow must not start raising events of its
                // own.
                QTest::mouseMove(window_, ArrowPoint(arrows, over ? up : !up));
                After(Sent{std::string("move ") + (over ? "onto " : "off ") + name});
            }
        }
        if (failed_) return;
        over = Uniform(0, 3) > 0;
        QTest::mouseRelease(window_, Qt::LeftButton, {}, ArrowPoint(arrows, over ? up : !up));
        // A release over the arrow raises one event, however many repeats came before it.
        if (over) ++expected;
        After(Sent{std::string("release ") + name + (over ? " over it" : " off it")});
        // Verify cannot notice a missing or an extra repeat, since it moves the model by whatever
        // was raised. This count is what ties the number of events to the time held.
        if (!failed_ && raises_[arrows] - raisedBefore != expected) {
            failed_ = true;
            ADD_FAILURE() << name << " raised " << raises_[arrows] - raisedBefore
                          << " events for a hold of " << held << " ms, expected " << expected
                          << " (seed " << seed_ << ")";
        }
        if (!failed_ && clock->Armed()) {
            failed_ = true;
            ADD_FAILURE() << name << " goes on repeating after its release (seed " << seed_ << ")";
        }
    }

    // ----- The model and the checks.

    struct Model {
        // The two values that the commands change. Together with the page count and the fees box
        // they determine what the "Lulu" page must show; Start replaces the defaults.
        std::int32_t index = -1;
        double price = 5.99;
    };
    // Texts and page as they were after the previous event. Verify compares against them to see a
    // page count change or a tab switch, and takes the applied price from them.
    struct Snapshot {
        QString pageCounts[3];
        QString luluPrice;
        int page = 0;
    };
    struct Counts {
        long previous = 0, next = 0, applied = 0, refusedPrices = 0, steps = 0, heldRepeats = 0,
             fees = 0, pageCounts = 0, warned = 0, pageSwitches = 0, closed = 0, about = 0;
    };

    void TakeSnapshot() {
        for (int i = 0; i < 3; ++i) before_.pageCounts[i] = spinEdits_[i]->text();
        before_.luluPrice = Field("Edit14")->text();
        before_.page = tabs_->currentIndex();
    }

    // Exact on purpose, without a tolerance; NaN needs its own case because it is not equal to
    // itself.
    static bool SamePrice(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
    // A key with Alt held (and not Ctrl, as AltGr may arrive) is a shortcut: no field
    // takes or refuses what it would type.
    static bool IsAltShortcut(const Sent& sent) {
        return (sent.modifiers & Qt::AltModifier) && !(sent.modifiers & Qt::ControlModifier) &&
               !sent.text.isEmpty();
    }
    // Enter and backspace count as kept, since neither raises a warning. The size test works in
    // UTF-16 units, so a character beyond U+FFFF, which takes two, is refused like any other
    // stranger.
    static bool KeepsInPriceField(const QString& typed) {
        return typed == "\b" || typed == "\r" || typed == "." ||
               (typed.size() == 1 && typed[0] >= '0' && typed[0] <= '9');
    }
    static QString WithFullStop(const std::string& text) {
        QString message = QString::fromStdString(text);
        // The test is by character code. Letters and digits lie above "." and get a full stop
        // added; a message ending in ".", "!" or ")" lies at or below it and stays as it is.
        if (!message.isEmpty() && message.back().unicode() > '.') message += '.';
        return message;
    }

    // The order matters. Verify needs the counters, the boxes and the snapshot as the event left
    // them, so they are cleared after it. The window is shown and activated again before the new
    // snapshot, so that whatever this changes in the fields is not blamed on the next event.
    void After(const Sent& sent) {
        if (sent.userEvent) ++events_;
        if (trace_) {
            std::fprintf(stderr, "%s | focus %s | %zu boxes | Edit14 \"%s\"\n",
                         sent.description.c_str(), Name(QApplication::focusWidget()).c_str(),
                         boxes_.shown.size(), Printable(Field("Edit14")->text()).c_str());
        }
        // The last 30 events are kept for the failure message.
        log_.push_back(sent.description);
        if (log_.size() > 30) log_.pop_front();
        if (const std::string problem = Verify(sent); !problem.empty()) {
            failed_ = true;
            std::string recent;
            for (const std::string& line : log_) recent += "  " + line + "\n";
            ADD_FAILURE() << problem << "\nat event " << events_ << " of seed " << seed_
                          << " (QUIREMONT_SOAK_SEED=" << seed_ << "); the last events:\n"
                          << recent;
        }
        raised_ = Raised{};
        boxes_.shown.clear();
        dismisser_.shown = 0;
        dismisser_.notWaitedOn = 0;
        if (!form_->isVisible()) form_->show();  // after "Close", a user starting it again
        Activate();
        TakeSnapshot();
    }

    // Works in three stages: it applies the raised commands to the model, then checks the message
    // boxes, the windows and the state, then the fields. `recalculated` gathers whether any
    // command made the window work out its figures again, because Edit14 is then rewritten.
    // Returns an empty text when all is well, otherwise one line for each mismatch.
    std::string Verify(const Sent& sent) {
        std::ostringstream problems;
        const BookTable& books = state_.Prices.LuluBooks;
        bool recalculated = false;

        for (int i = 0; i < 3; ++i) {
            // A change of the text is what counts, whether it came from a key, an arrow or the
            // field correcting itself, and on whichever page.
            if (spinEdits_[i]->text() != before_.pageCounts[i]) {
                recalculated = true;
                ++tally_.pageCounts;
            }
        }
        if (raised_.feesToggled > 0) {
            recalculated = true;
            tally_.fees += raised_.feesToggled;
        }
        for (int k = 0; k < raised_.clicked[0]; ++k) {
            // Previous stops at the first format, and at index 0 it still recalculates. With no
            // format the index stays at -1.
            model_.index = books.empty() ? -1 : std::max(model_.index - 1, 0);
            recalculated = true;
            ++tally_.previous;
        }
        for (int k = 0; k < raised_.clicked[1]; ++k) {
            // Next stops at the last format: with five, index 4 stays 4.
            model_.index = books.empty() ? -1 : std::min(model_.index + 1, books.size() - 1);
            recalculated = true;
            ++tally_.next;
        }
        // The step is the extended-precision value nearest 0.01, each sum stored as a double.
        for (int k = 0; k < raised_.priceUp; ++k) {
            // The window's price is compared for equality, so the model has to round in the same
            // way. Adding the double 0.01 instead could differ in the last bit, and the difference
            // would pile up over many steps.
            model_.price = static_cast<double>(model_.price + 0.01L);
            recalculated = true;
        }
        for (int k = 0; k < raised_.priceDown; ++k) {
            model_.price = static_cast<double>(model_.price - 0.01L);
            // Written as "not above zero" so that NaN becomes 0 as well, which a "less than" test
            // would let through. A step down from 0.005 gives about -0.005 and ends at 0.
            if (!(model_.price > 0)) model_.price = 0;
            recalculated = true;
        }
        tally_.steps += raised_.priceUp + raised_.priceDown;

        std::vector<QString> applied;
        std::vector<QString> warnings;
        if (sent.key && IsPriceField(sent.keyTarget)) {
            // These keys carry a character, "\x7f" or "\t", but the field is not expected to treat
            // it as typed text, so it must not lead to a warning.
            const bool typesNothing = sent.code == Qt::Key_Delete || sent.code == Qt::Key_Tab ||
                                      sent.code == Qt::Key_Backtab;
            if (!typesNothing && !sent.text.isEmpty() && !IsAltShortcut(sent)) {
                if (!KeepsInPriceField(sent.text)) {
                    warnings.push_back("Invalid key press: " + sent.text);
                } else if (sent.text == "\r") {
                    // Enter in the price field of any of the three pages applies the text of
                    // Edit14, not that of the field with the focus. It is the text from before the
                    // key, because applying it rewrites the field.
                    applied.push_back(before_.luluPrice);
                }
            }
        }
        for (int k = 0; k < raised_.clicked[4]; ++k)
            applied.push_back(raised_.priceTextAtCalculatePress);
        std::vector<QString> errors;
        for (const QString& text : applied) {
            try {
                // A refused text throws before the assignment, so the model keeps its old price,
                // as the state must. The expected error text comes from the same exception, and
                // the locale is the default one that the window was given.
                model_.price = ParseMoney(text.toStdString(), NumberLocale{});
                recalculated = true;
                ++tally_.applied;
            } catch (const std::exception& error) {
                errors.push_back(WithFullStop(error.what()));
                ++tally_.refusedPrices;
            }
        }
        tally_.warned += static_cast<long>(warnings.size());
        // Called after the prices have been parsed, since it needs the final value of
        // `recalculated`.
        CheckKeyInField(sent, !warnings.empty() || IsAltShortcut(sent), recalculated, problems);

        // The boxes: each refused key warned once, each refused price reported once.
        std::vector<QString> shownWarnings, shownErrors;
        // Any box that is not a warning is taken for an error, so an unexpected kind turns up in
        // the comparison of errors below.
        for (const auto& box : boxes_.shown) {
            (box.kind == "warning" ? shownWarnings : shownErrors).push_back(box.text);
            const QString caption = box.kind == "warning" ? "Warning" : "Quiremont";
            if (box.caption != caption)
                problems << box.kind.toStdString() << " box captioned \""
                         << box.caption.toStdString() << "\"\n";
            if (box.owner != form_.get()) {
                problems << box.kind.toStdString() << " box owned by "
                         << (box.owner ? Name(box.owner) : "no window")
                         << ", not the main window\n";
            }
        }
        // Compared as whole lists, in order: a box shown twice, one left out and one with another
        // wording all fail.
        if (shownWarnings != warnings)
            problems << "warnings shown " << Join(shownWarnings) << ", expected " << Join(warnings)
                     << "\n";
        if (shownErrors != errors)
            problems << "errors shown " << Join(shownErrors) << ", expected " << Join(errors)
                     << "\n";

        // The About window: opened once per click on "About", and closed again.
        tally_.about += dismisser_.shown;
        if (dismisser_.shown != raised_.clicked[2])
            problems << "About clicked " << raised_.clicked[2] << " times, shown "
                     << dismisser_.shown << " times\n";
        if (dismisser_.notWaitedOn > 0)
            problems << "About was shown without waiting for it to close\n";
        if (about_->isVisible() || QApplication::activeModalWidget())
            problems << "a modal window is still open\n";
        const bool closed = raised_.clicked[3] > 0;
        tally_.closed += raised_.clicked[3];
        // Fails in both directions: still visible after "Close", or hidden without it.
        if (form_->isVisible() == closed)
            problems << (closed ? "\"Close\" left the window open\n"
                                : "the window closed by itself\n");
        if (tabs_->currentIndex() != before_.page) ++tally_.pageSwitches;
        // Typed page counts may leave the range only while the field has the focus.
        for (SpinEdit* pageCount : spinEdits_) {
            const std::int32_t value = pageCount->Value();
            if (!pageCount->hasFocus() &&
                (value < SpinEdit::kMinimum || value > SpinEdit::kMaximum)) {
                problems << Name(pageCount) << " keeps \"" << Printable(pageCount->text())
                         << "\" without the focus\n";
            }
        }

        // The state against the model.
        const std::int32_t index = state_.LuluIndex;
        // Checked apart from the model, so an index outside the table is named as such even where
        // the model agrees with it.
        if (books.empty() ? index != -1 : (index < 0 || index >= books.size()))
            problems << "LuluIndex " << index << " is not valid for " << books.size()
                     << " formats\n";
        if (index != model_.index)
            problems << "LuluIndex " << index << ", expected " << model_.index << "\n";
        if (!SamePrice(state_.BookPrice, model_.price))
            problems << "BookPrice " << Exact(state_.BookPrice) << ", expected "
                     << Exact(model_.price) << "\n";
        // Stops here on any problem so far. The part below looks up books[index], which needs the
        // index to have passed the checks above, and wrong fields would only repeat what is
        // already reported.
        if (!problems.str().empty()) return problems.str();

        // What the pages show.
        const NumberLocale locale;
        const auto expect = [&](const char* name, const std::string& text) {
            const std::string shown = Field(name)->text().toStdString();
            if (shown != text)
                problems << name << " shows \"" << shown << "\", expected \"" << text << "\"\n";
        };
        const bool showsFormat = !books.empty();
        // A recalculation puts the formatted price into Edit14 and wipes out what was typed there.
        // With no format nothing is rewritten, and the field keeps its earlier text.
        if (showsFormat && recalculated) {
            shownPrice_ =
                QString::fromStdString(FormatMoney(state_.BookPrice, kFigurePattern, locale));
            priceTyped_ = false;
        } else if (sent.key && sent.keyTarget == priceFields_[0]) {
            // From the first key into Edit14 its text is the user's, and shownPrice_ no longer
            // describes it. The check is suspended until the next recalculation; CheckKeyInField
            // watches the single keys meanwhile.
            priceTyped_ = true;
        }
        if (!priceTyped_) expect("Edit14", shownPrice_.toStdString());
        if (showsFormat) {
            const TBook& book = books[index];
            // The figures are computed afresh from the current inputs. This shows that the page is
            // up to date with them; it does not test the royalty arithmetic itself.
            const RoyaltyFigures figures =
                ComputeFigures(book, spinEdits_[0]->Value(), fees_->isChecked(), state_.BookPrice);
            expect("Edit9", FormatMoney(figures.PrintCost, kFigurePattern, locale));
            expect("Edit11", FormatMoney(figures.DistributionFees, kFigurePattern, locale));
            expect("Edit12", FormatMoney(figures.ServiceShare, kFigurePattern, locale));
            expect("Edit13", FormatMoney(figures.AuthorEarnings, kFigurePattern, locale));
            // The format's number is shown as the state holds it, counted from 0.
            expect("Edit10", std::to_string(index));
            expect("Edit1", book.Quality);
            expect("Edit2", book.Style);
            expect("Edit3", book.Color);
            expect("Edit4", book.PaperColor);
            expect("Edit5", book.PaperWeight);
            expect("Edit6", book.PaperSize);
            expect("Edit7", FormatMoney(book.BasePrice, kBasePricePattern, locale));
            expect("Edit8", FormatMoney(book.PricePerPage, kPricePerPagePattern, locale));
        } else {
            for (QLineEdit* field : luluReadOnly_) {
                // With no format, the read-only fields must still hold the text they have from the
                // design, which is "Edit1" in each of them.
                if (field->text() != "Edit1")
                    problems << Name(field) << " shows \"" << field->text().toStdString()
                             << "\" with no format\n";
            }
        }
        for (QLineEdit* field : neverWritten_) {
            if (field->text() != "Edit1")
                problems << Name(field) << " was written: \"" << field->text().toStdString()
                         << "\"\n";
        }
        return problems.str();
    }

    // What a key did to the field it was typed into. A price field inserts the digits and
    // "." it keeps where the cursor is, and leaves its text alone when it drops a key; the
    // page-count field takes digits, signs, the separator and control characters other
    // than Enter, and refuses the rest without changing.
    void CheckKeyInField(const Sent& sent, bool priceKeyDropped, bool recalculated,
                         std::ostringstream& problems) {
        auto* field = qobject_cast<QLineEdit*>(sent.keyTarget);
        // Nothing to check for mouse events and for keys that went to a button, the tab bar or the
        // window.
        if (!sent.key || !field) return;
        const bool typesNothing = sent.code == Qt::Key_Delete || sent.code == Qt::Key_Tab ||
                                  sent.code == Qt::Key_Backtab || IsAltShortcut(sent);
        const QString typed = typesNothing ? QString() : sent.text;
        // With Ctrl, Alt or Meta held, a digit may be a command and not text, so the insertion
        // below is not expected then.
        const bool plain =
            !(sent.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // When Edit14 has just been recalculated it holds the formatted price, and the effect of
        // the single key can no longer be seen in it. The price fields of the other pages are not
        // rewritten and are checked even then.
        if (IsPriceField(field) && !(recalculated && field == priceFields_[0])) {
            if (priceKeyDropped && field->text() != sent.targetText) {
                problems << "the dropped key went into " << Name(field) << ": \""
                         << Printable(field->text()) << "\"\n";
            }
            const bool inserts =
                typed == "." || (typed.size() == 1 && typed[0] >= '0' && typed[0] <= '9');
            // A field already at its maximum length may drop the character, so only a field with
            // room left is judged.
            if (inserts && plain && sent.targetText.size() < field->maxLength()) {
                // The text before the replaced part, the character, then the text after it. With
                // "2." selected in "12.50", the range is 1 to 3, and typing 7 must give "1750".
                const QString expected = sent.targetText.left(sent.replaceFrom) + typed +
                                         sent.targetText.mid(sent.replaceTo);
                if (field->text() != expected) {
                    problems << Name(field) << " shows \"" << Printable(field->text())
                             << "\" after typing \"" << Printable(typed) << "\", expected \""
                             << Printable(expected) << "\"\n";
                }
            }
        }
        if (auto* pageCount = qobject_cast<SpinEdit*>(field)) {
            const bool steps = sent.code == Qt::Key_Up || sent.code == Qt::Key_Down;
            // For an empty text all_of is true, so cursor and function keys, which carry no
            // characters, count as taken and not as refused.
            const bool takes =
                typed == "." || std::all_of(typed.begin(), typed.end(), [](QChar c) {
                    return c != '\r' &&
                           (c.unicode() < 32 || (c >= '0' && c <= '9') || c == '+' || c == '-');
                });
            // One refusal for each key, not for each UTF-16 unit: a character beyond U+FFFF has
            // two units and is still refused once.
            const int refusals = !steps && !takes ? 1 : 0;
            if (raised_.pageCountRefused != refusals) {
                problems << Name(pageCount) << " refused " << raised_.pageCountRefused
                         << " keys for \"" << Printable(typed) << "\", expected " << refusals
                         << "\n";
            }
            // A refused key must not have replaced the selection either, so the whole text is
            // compared with the one from before the key.
            if ((refusals > 0 || IsAltShortcut(sent)) && pageCount->text() != sent.targetText) {
                problems << Name(pageCount) << " changed on a refused key or a shortcut: \""
                         << Printable(pageCount->text()) << "\"\n";
            }
        }
    }

    // ----- Helpers.

    int Uniform(int low, int high) {
        // Both ends are included, and low must not exceed high. The standard fixes the numbers of
        // the 64-bit engine but not how a distribution uses them, so a seed repeats a run only
        // with the same standard library. An added or removed call shifts everything drawn after
        // it.
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    static std::string Name(const QObject* object) {
        return object ? object->objectName().toStdString() : std::string("nothing");
    }
    static std::string Where(QPoint at) {
        return "(" + std::to_string(at.x()) + "," + std::to_string(at.y()) + ")";
    }
    static std::string Exact(double value) {
        char text[64];
        // Seventeen significant digits tell any two doubles apart, so a mismatch in the last bit
        // can be seen in the message.
        std::snprintf(text, sizeof text, "%.17g", value);
        return text;
    }
    static std::string Join(const std::vector<QString>& texts) {
        std::string joined = "[";
        for (const QString& text : texts)
            joined += (joined.size() > 1 ? ", \"" : "\"") + Printable(text) + "\"";
        return joined + "]";
    }
    // Makes control characters visible in logs, a backspace as \x08. It works one UTF-16 unit at a
    // time, so a character beyond U+FFFF is not printed as itself; the result is for messages and
    // is not compared.
    static std::string Printable(const QString& text) {
        std::string out;
        for (const QChar c : text) {
            if (c.unicode() < 32 || c.unicode() == 127) {
                char code[8];
                std::snprintf(code, sizeof code, "\\x%02x", c.unicode());
                out += code;
            } else {
                out += QString(c).toStdString();
            }
        }
        return out;
    }
    static std::string Describe(const KeyStroke& stroke) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%x", static_cast<unsigned>(stroke.code));
        std::string text = std::string(code) + " \"" + Printable(stroke.text) + "\"";
        if (stroke.modifiers & Qt::ShiftModifier) text += "+Shift";
        if (stroke.modifiers & Qt::ControlModifier) text += "+Ctrl";
        if (stroke.modifiers & Qt::AltModifier) text += "+Alt";
        if (stroke.modifiers & Qt::KeypadModifier) text += "+Keypad";
        return text;
    }

    // A printable character as the keyboard sends it.
    static KeyStroke CharacterKey(QChar c) {
        // Qt's key codes for printable ASCII equal the character, with letters in upper case: "a"
        // is sent as Key_A with the text "a". Anything above that range has no such code and goes
        // out as Key_unknown with its text.
        const char16_t upper = c.toUpper().unicode();
        return {upper < 0x7f ? Qt::Key(upper) : Qt::Key_unknown, QString(c), {}};
    }

    KeyStroke RandomKey() {
        // Eleven equal chances, two of them for digits, so that numbers often build up between the
        // other keys.
        switch (Uniform(0, 10)) {
            case 0:
            case 1:
                return CharacterKey(QChar('0' + Uniform(0, 9)));
            case 2: {
                static const char signs[] = {'.', '.', ',', '+', '-', '$'};
                return CharacterKey(QChar(signs[Uniform(0, 5)]));
            }
            case 3:
                // The default takes two of the four values, so backspace comes as often as both
                // Enter keys together.
                switch (Uniform(0, 3)) {
                    case 0:
                        return {Qt::Key_Return, "\r", {}};
                    case 1:
                        return {Qt::Key_Enter, "\r", Qt::KeypadModifier};
                    default:
                        return {Qt::Key_Backspace, "\b", {}};
                }
            case 4: {
                static const KeyStroke keys[] = {{Qt::Key_Delete, "\x7f", {}},
                                                 {Qt::Key_Tab, "\t", {}},
                                                 {Qt::Key_Backtab, "\t", Qt::ShiftModifier},
                                                 {Qt::Key_Escape, "\x1b", {}},
                                                 {Qt::Key_Space, " ", {}},
                                                 {Qt::Key_Backspace, "\b", {}}};
                return keys[Uniform(0, std::size(keys) - 1)];
            }
            case 5: {
                static const Qt::Key keys[] = {Qt::Key_Left,   Qt::Key_Right,   Qt::Key_Up,
                                               Qt::Key_Down,   Qt::Key_Home,    Qt::Key_End,
                                               Qt::Key_PageUp, Qt::Key_PageDown};
                // One time in four Shift is held, which makes the cursor keys select. The next
                // character typed then replaces a range and not just a point.
                return {keys[Uniform(0, std::size(keys) - 1)], "",
                        Uniform(0, 3) == 0 ? Qt::ShiftModifier : Qt::NoModifier};
            }
            case 6: {
                // Editing keys, copying and pasting included; the control characters are
                // what X11 sends with Ctrl held.
                static const KeyStroke keys[] = {{Qt::Key_A, "\x01", Qt::ControlModifier},
                                                 {Qt::Key_C, "\x03", Qt::ControlModifier},
                                                 {Qt::Key_V, "\x16", Qt::ControlModifier},
                                                 {Qt::Key_X, "\x18", Qt::ControlModifier},
                                                 {Qt::Key_Z, "\x1a", Qt::ControlModifier},
                                                 {Qt::Key_Y, "\x19", Qt::ControlModifier},
                                                 {Qt::Key_K, "\x0b", Qt::ControlModifier},
                                                 {Qt::Key_Insert, "", Qt::ControlModifier},
                                                 {Qt::Key_Insert, "", Qt::ShiftModifier},
                                                 {Qt::Key_Delete, "\x7f", Qt::ShiftModifier},
                                                 {Qt::Key_Tab, "\t", Qt::ControlModifier},
                                                 {Qt::Key_PageDown, "", Qt::ControlModifier},
                                                 {Qt::Key_PageUp, "", Qt::ControlModifier},
                                                 {Qt::Key_Backspace, "\b", Qt::ControlModifier},
                                                 {Qt::Key_Home, "", Qt::ShiftModifier},
                                                 {Qt::Key_End, "", Qt::ShiftModifier}};
                return keys[Uniform(0, std::size(keys) - 1)];
            }
            case 7: {
                KeyStroke stroke = CharacterKey(QChar(Uniform(0x20, 0x7e)));
                // Alt is set before Shift is added in the next line, so a capital letter can carry
                // both. These are the keys that IsAltShortcut exempts from warnings and refusals.
                if (Uniform(0, 5) == 0) stroke.modifiers = Qt::AltModifier;
                if (stroke.text[0].isUpper()) stroke.modifiers |= Qt::ShiftModifier;
                return stroke;
            }
            case 8: {
                // Covers the control characters: 1 to 26 go out as Ctrl with a letter, so 3 is
                // Ctrl+C. 0 and 27 to 31 have no letter and get an unknown key, and 32 stands for
                // 0x7f, which lies apart from the others.
                const int code = Uniform(0, 32);
                if (code == 32) return {Qt::Key_unknown, QString(QChar(0x7f)), {}};
                if (code >= 1 && code <= 26) {
                    return {Qt::Key(Qt::Key_A + code - 1), QString(QChar(code)),
                            Qt::ControlModifier};
                }
                return {Qt::Key_unknown, QString(QChar(code)), {}};  // NUL and ESC .. US
            }
            case 9: {
                // Among these are digits of other scripts, such as U+0660 and U+FF10. The checks
                // compare with "0" to "9", so such a digit has to be refused like any other
                // strange character.
                static const char32_t odd[] = {0x066B, 0x2396, 0x200B, 0xFEFF,  0x202E,   0x0301,
                                               0x00A0, 0xFF10, 0x0660, 0x1F600, 0x10FFFD, 0xFFFD};
                char32_t code = 0;
                switch (Uniform(0, 3)) {
                    case 0:
                        code = odd[Uniform(0, std::size(odd) - 1)];
                        break;
                    case 1:
                        code = Uniform(0x80, 0xFF);
                        break;
                    case 2:
                        // Draws again for a surrogate, which is half of a pair and no character by
                        // itself.
                        do code = Uniform(0x100, 0xFFFD);
                        while (code >= 0xD800 && code <= 0xDFFF);
                        break;
                    default:
                        code = Uniform(0x10000, 0x10FFFF);
                        break;
                }
                return {Qt::Key_unknown, QString::fromUcs4(&code, 1), {}};
            }
            default: {
                static const Qt::Key keys[] = {Qt::Key_F2,  Qt::Key_F5,      Qt::Key_F9,
                                               Qt::Key_F12, Qt::Key_Shift,   Qt::Key_Control,
                                               Qt::Key_Alt, Qt::Key_CapsLock};
                return {keys[Uniform(0, std::size(keys) - 1)], "", {}};
            }
        }
    }

    const std::uint64_t seed_;
    std::mt19937_64 random_;
    fs::path folder_;
    // Declared before form_, as are the boxes and the dismisser, because the window is built on
    // them and must not outlive them.
    CalculatorState state_;
    RecordingBoxes boxes_;
    DialogDismisser dismisser_;
    std::unique_ptr<TMainForm> form_;
    TAboutForm* about_ = nullptr;
    QWindow* window_ = nullptr;

    QTabWidget* tabs_ = nullptr;
    QCheckBox* fees_ = nullptr;
    QPushButton* buttons_[5] = {};
    SpinEdit* spinEdits_[3] = {};
    QLineEdit* priceFields_[3] = {};
    std::vector<Page> pages_;
    std::vector<QLineEdit*> luluReadOnly_;
    std::vector<QLineEdit*> neverWritten_;
    std::map<SpinButton*, FakeRepeatTimer*> clocks_;
    std::map<SpinButton*, long> raises_;

    Model model_;
    Snapshot before_;
    Raised raised_;
    Counts tally_;
    QString shownPrice_;
    bool priceTyped_ = false;
    std::deque<std::string> log_;
    // Counts user events only; the steps of time passing while an arrow is held are left out.
    long events_ = 0;
    bool failed_ = false;
    long reactivations_ = 0;
    const bool trace_ = std::getenv("QUIREMONT_SOAK_TRACE") != nullptr;
    // Zero means not measured yet: Run tests for it so as to measure once, and the first test so
    // as not to judge growth without a starting value.
    long residentAfterWarmUp_ = 0;
    long residentAtEnd_ = 0;
};

TEST_F(GuiSoakTest, ManyRandomEventsKeepTheLuluFiguresRightAndMemoryFlat) {
    // A null exception pointer converts to false, so this passes when Start caught nothing.
    ASSERT_FALSE(Start(FiveFormatsFourDescribed())) << "the price list loads";
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(state_.Prices.LuluBooks.size(), 5);
    ASSERT_EQ(tabs_->currentWidget()->objectName(), "TabSheet3");
    // The two-digit form shows that FormCreate has written the field: the design's own text is
    // "$5.99", as the tests with no format see it.
    ASSERT_EQ(Field("Edit14")->text(), "$05.99");
    const long events = SoakEvents();
    Run(events, true);
    if (failed_) return;
    // A shorter run, asked for through the environment, may never meet a rare action such as
    // About, so the counts are not demanded of it.
    if (events >= kSanitizedEvents) {
        // Each kind of event did reach its command, or the run proves little.
        EXPECT_GT(tally_.previous, 0);
        EXPECT_GT(tally_.next, 0);
        EXPECT_GT(tally_.applied, 0);
        EXPECT_GT(tally_.refusedPrices, 0);
        EXPECT_GT(tally_.steps, 0);
        EXPECT_GT(tally_.heldRepeats, 0);
        EXPECT_GT(tally_.fees, 0);
        EXPECT_GT(tally_.pageCounts, 0);
        EXPECT_GT(tally_.warned, 0);
        EXPECT_GT(tally_.pageSwitches, 0);
        EXPECT_GT(tally_.about, 0);
        EXPECT_GT(tally_.closed, 0);
    }
    if (kSanitized) {
        std::printf("memory not judged: the sanitizer holds freed memory back on purpose\n");
    } else if (residentAfterWarmUp_ > 0) {
        // The bound is 20 x 1,048,576 bytes. A leak of some 230 bytes an event would pass it over
        // the 90,000 events that follow the warm-up of a default run.
        EXPECT_LT(residentAtEnd_ - residentAfterWarmUp_, kMemoryBound)
            << "the resident set grew from " << residentAfterWarmUp_ << " to " << residentAtEnd_;
    }
}

TEST_F(GuiSoakTest, AnEmptyPriceListShowsNoFormatWhateverTheUserDoes) {
    ASSERT_FALSE(Start(kNoFormats));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(state_.Prices.LuluCount, 0);
    ASSERT_EQ(state_.LuluIndex, -1);
    ASSERT_EQ(Field("Edit14")->text(), "$5.99") << "the design's text";
    // A fifth of the main run: by default 20,000 events, or 8000 in a sanitized build. Memory is
    // left to the main run.
    Run(SoakEvents() / 5, false);
}

TEST_F(GuiSoakTest, APriceListThatFailsToLoadShowsNoFormatWhateverTheUserDoes) {
    const std::exception_ptr loadError = Start(kRangeError);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(loadError);
    // Rethrown to check the type: another error, such as a file that cannot be opened, would also
    // leave the window without a format and must not pass for the range error.
    EXPECT_THROW(std::rethrow_exception(loadError), RangeError);
    // The failed load must leave no format chosen, although the list announced three and described
    // one. Verify then holds the index at -1 through the whole run.
    ASSERT_EQ(state_.LuluIndex, -1);
    ASSERT_EQ(Field("Edit14")->text(), "$5.99");
    Run(SoakEvents() / 5, false);
}

}  // namespace
}  // namespace quiremont
