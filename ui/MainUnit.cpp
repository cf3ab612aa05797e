#include "ui/MainUnit.h"

#include "ui_MainUnit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <utility>

#include "ui/AboutUnit.h"
#include "ui/CaptionFitting.h"
#include "ui/DefaultFont.h"
#include "ui/FixedWindow.h"
#include "ui/Pictures.h"
#include "ui/PricePage.h"
#include "ui/SpinButton.h"
#include "ui/SpinEdit.h"
#include "ui/TypedText.h"
#include "ui/WholeTextTips.h"

namespace quiremont {
namespace {

QIcon Picture(const char* name) {
    return ResourcePicture(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name)));
}

// What tells the three pages apart. The fields are named in the order of Field: index,
// quality, style, color, paper color, paper weight, paper size, the format's base price,
// price per page, the figures' base price, distribution fees, Lulu share, your make and
// book price.
constexpr PricePageLook kAmazon = {
    "Amazon",
    {"Edit23", "Edit15", "Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21", "Edit22",
     "Edit24", "Edit25", "Edit26", "Edit27", "Edit28"},
    "SpinEdit2",
    "SpinButton2",
    QFrame::Panel,
    QFrame::Raised,
    QPoint(14, 273),
    "tab-amazon"};
constexpr PricePageLook kBarnesAndNoble = {
    "BandN",
    {"Edit37", "Edit29", "Edit30", "Edit31", "Edit32", "Edit33", "Edit34", "Edit35", "Edit36",
     "Edit38", "Edit39", "Edit40", "Edit41", "Edit42"},
    "SpinEdit3",
    "SpinButton3",
    QFrame::NoFrame,
    QFrame::Plain,
    QPoint(14, 273),
    "tab-bandn"};
constexpr PricePageLook kLulu = {
    "Lulu",
    {"Edit10", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9",
     "Edit11", "Edit12", "Edit13", "Edit14"},
    "SpinEdit1",
    "SpinButton1",
    QFrame::NoFrame,
    QFrame::Plain,
    QPoint(14, 273),
    "tab-lulu"};

// The design, laid out in the windows' font, before anything reaches its controls.
std::unique_ptr<Ui::TMainForm> BuildDesign(QWidget& window) {
    auto design = std::make_unique<Ui::TMainForm>();
    window.setFont(DefaultFont());
    design->setupUi(&window);
    return design;
}

}  // namespace

TMainForm::TMainForm(CalculatorState& state, const NumberLocale& locale, MessageBoxes& boxes,
                     QWidget* parent)
    : QWidget(parent),
      ui(BuildDesign(*this)),
      state_(state),
      report_(boxes, this),
      luluPage_(*ui->TabSheet2, *ui->CheckBox1, *this, boxes),
      calculator_(state_, luluPage_, locale) {
    ui->TabSheet1->Dress(kAmazon);
    ui->TabSheet3->Dress(kBarnesAndNoble);
    ui->TabSheet2->Dress(kLulu);
    ShowPictures();
    FitCaptions(*this);
    KeepAtItsSize(*this);
    ApplySystemColours();
    ui->CheckBox1->raise();  // a child of the window, seen on every page
    // A narrow field shows the start of its text, not the end that QLineEdit scrolls to.
    for (QLineEdit* field : findChildren<QLineEdit*>()) field->setCursorPosition(0);
    const QString separator = QString::fromStdString(locale.decimalSeparator);
    for (PricePage* page : Pages()) page->PageCount().SetDecimalSeparator(separator);
    ConnectHandlers();
    built_ = true;
}

TMainForm::~TMainForm() {
    // A window still shown is closed by QWidget's destructor, after this object's parts
    // are gone; a page-count field losing its focus then would call a handler on them.
    for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

std::array<PricePage*, 3> TMainForm::Pages() const {
    return {ui->TabSheet1, ui->TabSheet3, ui->TabSheet2};
}

void TMainForm::ShowPictures() {
    const std::pair<QPushButton*, const char*> buttons[] = {
        {ui->Button1, "button-previous"},  {ui->Button2, "button-next"},
        {ui->Button5, "button-calculate"}, {ui->Button3, "button-about"},
        {ui->Button4, "button-close"},
    };
    for (const auto& [button, picture] : buttons) button->setIcon(Picture(picture));
    for (PricePage* page : Pages()) {
        ui->PageControl1->setTabIcon(ui->PageControl1->indexOf(page), page->Picture());
    }
}

void TMainForm::ApplySystemColours() {
    // clBtnFace is the face of buttons, clMenuBar the face of menu bars, which Qt paints
    // in the window colour; both follow the desktop's palette, dark ones included.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    for (PricePage* page : Pages()) page->Panel().setBackgroundRole(QPalette::Window);
    designColours_.Capture(*this);
    designColours_.Apply();
}

bool TMainForm::event(QEvent* event) {
    // A palette of the window's own arrives as PaletteChange; the desktop's new palette
    // as ApplicationPaletteChange, which reaches the controls after the window. Their
    // colours are worked out again once every control has it.
    const QEvent::Type type = event->type();
    const bool newPalette =
        type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange;
    if (newPalette && built_ && !coloursReworkQueued_) {
        coloursReworkQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                coloursReworkQueued_ = false;
                designColours_.Apply();
            },
            Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

void TMainForm::ConnectHandlers() {
    // Button1 is "Previous", Button2 "Next", Button3 "About", Button4 "Close" and
    // Button5 "Calculate".
    connect(ui->Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TMainForm::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TMainForm::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TMainForm::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &TMainForm::Button5Click);
    connect(ui->CheckBox1, &QCheckBox::toggled, this, &TMainForm::CheckBox1Click);
    for (PricePage* page : Pages()) {
        connect(&page->PageCount(), &SpinEdit::changed, this, &TMainForm::SpinEdit1Change);
        SpinButton* arrows = &page->PriceArrows();
        connect(arrows, &SpinButton::upClicked, this, &TMainForm::SpinButton1UpClick);
        connect(arrows, &SpinButton::downClicked, this, &TMainForm::SpinButton1DownClick);
        QLineEdit& price = page->BookPrice();
        price.setAcceptDrops(false);  // dropped text would pass by the key filter
        price.installEventFilter(this);
    }
    for (QPushButton* button : {ui->Button1, ui->Button2, ui->Button3, ui->Button4, ui->Button5}) {
        button->installEventFilter(this);
    }
    auto* tips = new WholeTextTips(this);
    for (QLineEdit* field : findChildren<QLineEdit*>()) tips->Watch(*field);
}

bool TMainForm::IsPriceField(const QObject* object) const {
    const auto pages = Pages();
    return std::any_of(pages.begin(), pages.end(),
                       [object](const PricePage* page) { return object == &page->BookPrice(); });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (IsPriceField(watched)) return FilterPriceKey(key);
        // As on the desktop the window was designed for, Enter presses the focused button.
        const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        if (auto* button = qobject_cast<QPushButton*>(watched); button && enter) {
            button->click();
            return true;
        }
    }
    // What an input method composes is typed as well, a character at a time.
    if (event->type() == QEvent::InputMethod && IsPriceField(watched)) {
        KeepComposedCharacters(*static_cast<QInputMethodEvent*>(event),
                               [this](const QString& typed) { return Edit14KeyPress(typed); });
    }
    return QWidget::eventFilter(watched, event);
}

// True when the key goes no further than the filter.
bool TMainForm::FilterPriceKey(const QKeyEvent& key) {
    if (IsAltShortcut(key)) return true;  // a shortcut types nothing, and is no key press
    const QString typed = TypedText(key);
    return !typed.isEmpty() && !Edit14KeyPress(typed);
}

void TMainForm::FormCreate() {
    calculator_.ShowBook();
}

void TMainForm::Button1Click() {
    report_.Guard([this] { calculator_.PreviousBook(); });
}

void TMainForm::Button2Click() {
    report_.Guard([this] { calculator_.NextBook(); });
}

void TMainForm::Button3Click() {
    report_.Guard([this] {
        if (aboutForm_) aboutForm_->exec();
    });
}

void TMainForm::Button4Click() {
    report_.Guard([this] { close(); });
}

void TMainForm::Button5Click() {
    report_.Guard([this] { calculator_.ApplyPriceText(); });
}

void TMainForm::CheckBox1Click() {
    report_.Guard([this] { calculator_.Recalculate(); });
}

void TMainForm::SpinEdit1Change() {
    report_.Guard([this] { calculator_.Recalculate(); });
}

bool TMainForm::Edit14KeyPress(const QString& character) {
    Calculator::KeyVerdict verdict = Calculator::KeyVerdict::Drop;
    report_.Guard([&] { verdict = calculator_.AcceptPriceKey(character.toStdString()); });
    return verdict == Calculator::KeyVerdict::Keep;
}

void TMainForm::SpinButton1UpClick() {
    report_.Guard([this] { calculator_.StepPriceUp(); });
}

void TMainForm::SpinButton1DownClick() {
    report_.Guard([this] { calculator_.StepPriceDown(); });
}

}  // namespace quiremont
