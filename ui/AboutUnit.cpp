#include "ui/AboutUnit.h"

#include "ui_AboutUnit.h"

#include <QBuffer>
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
#include <vector>

#include "platform/ExecutablePath.h"
#include "platform/FileVersion.h"
#include "platform/SystemError.h"
#include "ui/CaptionFitting.h"
#include "ui/DefaultFont.h"
#include "ui/FixedWindow.h"
#include "ui/Pictures.h"

namespace quiremont {
namespace {

// Named without a folder, so it is looked up in the working directory.
const char* const kPictureFile = "Project1.ico";
constexpr int kTitlePixelSize = 13;
// A damaged file may list thousands of images that fail to decode; a few are enough.
constexpr std::size_t kMostFailures = 8;

// The icon's entries by their sizes in its directory, in the order QIcon would prefer
// them for a picture of `wanted` pixels: the smallest that covers it, going up, then the
// largest of the others, going down. An entry is read by its size only, not decoded.
std::vector<std::pair<int, QSize>> EntriesByPreference(QImageReader& reader, QSize wanted) {
    const auto area = [](QSize size) { return qint64(size.width()) * size.height(); };
    std::vector<std::pair<int, QSize>> entries;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (reader.jumpToImage(i) && reader.size().isValid()) entries.emplace_back(i, reader.size());
    }
    const auto preferred = [&](const auto& a, const auto& b) {
        const bool aCovers = area(a.second) >= area(wanted);
        const bool bCovers = area(b.second) >= area(wanted);
        if (aCovers != bCovers) return aCovers;
        return aCovers ? area(a.second) < area(b.second) : area(a.second) > area(b.second);
    };
    std::stable_sort(entries.begin(), entries.end(), preferred);
    return entries;
}

// The one image of the icon that a picture of `wanted` pixels shows: the first of the
// entries QIcon prefers that decodes, each size tried once. Only that image is decoded;
// the large ones are PNG, whose decoding loads more of Qt's image plugins.
QImage ChosenImage(QImageReader& reader, QSize wanted) {
    std::set<std::pair<int, int>> triedSizes;
    std::size_t failures = 0;
    for (const auto& [index, size] : EntriesByPreference(reader, wanted)) {
        if (failures >= kMostFailures) break;
        if (!triedSizes.insert({size.width(), size.height()}).second) continue;
        if (!reader.jumpToImage(index)) continue;
        QImage image = reader.read();
        if (!image.isNull()) return image;
        ++failures;
    }
    return {};
}

// The icon file's bytes, read once at start-up; the picture for each screen is decoded
// from them.
QByteArray ReadPictureFile(const QString& name) {
    const QFileInfo info(name);
    if (info.isDir()) throw FileOpenError(name.toStdString(), EISDIR);
    // Opening a FIFO would wait for a writer and hold up the start-up.
    if (info.exists() && !info.isFile()) throw InvalidPicture(name.toStdString());
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileOpenError(name.toStdString(), file.errorString().toStdString());
    }
    return file.readAll();
}

// The picture for a box of `box` pixels on a screen of `pixelRatio`, or none when the
// icon has no image that decodes. It is stretched into the box, so it is asked for at the
// square on the box's longer side, which it then covers on both sides: the stretch only
// shrinks it. QIcon would otherwise pick by area, and take 48 pixels for a box 49 wide.
// QIcon shrinks the chosen image to that square in the screen's pixels.
QPixmap PictureFor(const QByteArray& iconFile, QSize box, qreal pixelRatio) {
    QBuffer buffer;
    buffer.setData(iconFile);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    reader.setAutoDetectImageFormat(false);  // a PNG or BMP under the icon's name is none
    const QSize square(std::max(box.width(), box.height()), std::max(box.width(), box.height()));
    const QImage image = ChosenImage(reader, square * pixelRatio);
    if (image.isNull()) return {};
    return QIcon(QPixmap::fromImage(image)).pixmap(square, pixelRatio);
}

}  // namespace

InvalidPicture::InvalidPicture(const std::string& fileName)
    : std::runtime_error("\"" + fileName + "\" is not a valid icon") {}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutForm>()) {
    setFont(DefaultFont());
    ui->setupUi(this);
    ShowPictures();
    UseTitleFont();
    KeepAtItsSize(*this);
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
    pictureFile_ = ReadPictureFile(kPictureFile);
    if (!ShowPictureForTheScreen()) {
        pictureFile_.clear();
        throw InvalidPicture(kPictureFile);
    }
}

// Chosen for the screen's pixels, so that a scaled screen gets a sharp picture; again as
// the window shows, for the screen its owner has moved to since. That is the owner's
// screen, where the window is centred: while it shows, the window's own ratio may still
// be the one of the screen it was on before.
bool TAboutForm::ShowPictureForTheScreen() {
    if (pictureFile_.isEmpty()) return false;
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : this;
    const QScreen* screen = owner->screen();
    const qreal pixelRatio = screen != nullptr ? screen->devicePixelRatio() : devicePixelRatioF();
    if (!ui->Image1->pixmap().isNull() && ui->Image1->pixmap().devicePixelRatio() == pixelRatio) {
        return true;
    }
    const QPixmap picture = PictureFor(pictureFile_, ui->Image1->size(), pixelRatio);
    if (picture.isNull()) return false;
    ui->Image1->setPixmap(picture);
    return true;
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
