#include "ui/AboutUnit.h"

#include "ui_AboutUnit.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

#include "platform/ExecutablePath.h"
#include "platform/FileVersion.h"
#include "platform/SystemError.h"
#include "ui/CaptionFitting.h"
#include "ui/DefaultFont.h"
#include "ui/Pictures.h"

namespace quiremont {
namespace {

// Named without a folder, so it is looked up in the working directory.
const char* const kPictureFile = "Project1.ico";
constexpr int kTitlePixelSize = 13;
// A damaged file may list thousands of images that fail to decode; a few are enough.
constexpr std::size_t kMostFailures = 8;

// The icon's images that decode, each size tried once, for QIcon to pick from: it takes
// the smallest that covers the size asked for, or else the largest.
QIcon DecodedImages(QImageReader& reader) {
    QIcon icon;
    std::set<std::pair<int, int>> triedSizes;
    std::size_t failures = 0;
    for (int i = 0; i < reader.imageCount() && failures < kMostFailures; ++i) {
        if (!reader.jumpToImage(i)) continue;
        const QSize size = reader.size();
        if (!triedSizes.insert({size.width(), size.height()}).second) continue;
        const QImage image = reader.read();
        if (image.isNull()) {
            ++failures;
        } else {
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}

// The picture for a box of `box` pixels on a screen of `pixelRatio`. It is stretched into
// the box, so it is asked for at the square on the box's longer side, which it then
// covers on both sides: the stretch only shrinks it. QIcon would otherwise pick by area,
// and take 48 pixels for a box 49 wide.
QIcon LoadPicture(const QString& name) {
    const QFileInfo info(name);
    if (info.isDir()) throw FileOpenError(name.toStdString(), EISDIR);
    // Opening a FIFO would wait for a writer and hold up the start-up.
    if (info.exists() && !info.isFile()) throw InvalidPicture(name.toStdString());
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileOpenError(name.toStdString(), file.errorString().toStdString());
    }
    QImageReader reader(&file, "ico");
    reader.setAutoDetectImageFormat(false);  // a PNG or BMP under the icon's name is none
    const QIcon icon = DecodedImages(reader);
    if (icon.isNull()) throw InvalidPicture(name.toStdString());
    return icon;
}

QPixmap PictureFor(const QIcon& icon, QSize box, qreal pixelRatio) {
    const QSize square(std::max(box.width(), box.height()), std::max(box.width(), box.height()));
    return icon.pixmap(square, pixelRatio);
}

}  // namespace

InvalidPicture::InvalidPicture(const std::string& fileName)
    : std::runtime_error("\"" + fileName + "\" is not a valid icon") {}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutForm>()) {
    setFont(DefaultFont());
    ui->setupUi(this);
    ShowPictures();
    UseTitleFont();
    setFixedSize(size());
    connect(ui->Button1, &QPushButton::clicked, this, &TAboutForm::Button1Click);
}

void TAboutForm::ShowPictures() {
    ui->SpeedButton1->setIcon(ResourcePicture(QStringLiteral(":/about/web.png")));
    ui->SpeedButton3->setIcon(ResourcePicture(QStringLiteral(":/about/people.png")));
    ui->SpeedButton4->setIcon(ResourcePicture(QStringLiteral(":/about/briefcase.png")));
    ui->Button1->setIcon(ResourcePicture(QStringLiteral(":/about/ok.png")));
}

void TAboutForm::UseTitleFont() {
    // The design gives pixel heights; Designer files can only hold point sizes.
    QFont title = DefaultFont();
    title.setPixelSize(kTitlePixelSize);
    title.setBold(true);
    ui->Label1->setFont(title);
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::FormCreate() { FormCreate(RunningExecutablePath()); }

void TAboutForm::FormCreate(const std::filesystem::path& executable) {
    ui->Label1->setText("Quiremont v" + QString::fromStdString(ReadFileVersion(executable)));
    picture_ = LoadPicture(kPictureFile);
    ShowPictureForTheScreen();
}

// Chosen for the screen's pixels, so that a scaled screen gets a sharp picture; again as
// the window shows, for the screen its owner has moved to since.
void TAboutForm::ShowPictureForTheScreen() {
    if (picture_.isNull()) return;
    ui->Image1->setPixmap(PictureFor(picture_, ui->Image1->size(), ui->Image1->devicePixelRatioF()));
}

void TAboutForm::Button1Click() { close(); }

// Fitted each time it shows, to the fonts it has then.
void TAboutForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        FitCaptions(*this);
        CentreOnOwner();
        ShowPictureForTheScreen();
    }
    QDialog::showEvent(event);
}

// Qt would centre it too, but guesses the owner's frame when the window manager has not
// told it, and lands the window off centre.
void TAboutForm::CentreOnOwner() {
    if (parentWidget() == nullptr) return;  // Qt centres it on the screen
    const QWidget* owner = parentWidget()->window();
    QRect box(QPoint(), size());
    box.moveCenter(owner->geometry().center());
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        box.moveLeft(std::clamp(box.left(), area.left(),
                                std::max(area.left(), area.right() - box.width() + 1)));
        box.moveTop(std::clamp(box.top(), area.top(),
                               std::max(area.top(), area.bottom() - box.height() + 1)));
    }
    setGeometry(box);
}

}  // namespace quiremont
