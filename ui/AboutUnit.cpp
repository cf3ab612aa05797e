#include "ui/AboutUnit.h"

#include "ui_AboutUnit.h"

#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/ExecutablePath.h"
#include "platform/FileVersion.h"
#include "platform/IconFile.h"
#include "platform/SmallFile.h"
#include "platform/SystemError.h"
#include "ui/DefaultFont.h"
#include "ui/Pictures.h"

namespace quiremont {
namespace {

// Named without a folder, so it is looked up in the working directory.
const char* const kPictureFile = "Project1.ico";
constexpr int kTitlePixelSize = 13;
// An icon file holds a few hundred kilobytes at most; a larger one is not read at all.
constexpr std::uint64_t kLargestPictureFile = 16 * 1024 * 1024;
// Window managers show window icons at 16 to 64 pixels; the desktop entry's icon theme
// has the larger ones. Decoding the 256-pixel image would slow every start-up.
constexpr int kLargestWindowIcon = 64;

// Of the icon's sizes, the smallest that fills `box`, so that stretching it only
// shrinks; the largest when none is big enough.
bool Fits(QSize size, QSize box) {
    return size.width() >= box.width() && size.height() >= box.height();
}

bool IsBetterFor(QSize candidate, QSize best, QSize box) {
    if (Fits(candidate, box) != Fits(best, box)) return Fits(candidate, box);
    const qint64 candidateArea = qint64{candidate.width()} * candidate.height();
    const qint64 bestArea = qint64{best.width()} * best.height();
    return Fits(best, box) ? candidateArea < bestArea : candidateArea > bestArea;
}

// One image of an icon file, for Qt. Read without Qt's ICO plugin, for which Qt would
// look through its image plugins and load that one during the start-up.
QImage DecodeIconImage(const IconEntry& entry) {
    if (entry.IsPng()) {
        return DecodePng(QByteArray::fromRawData(reinterpret_cast<const char*>(entry.data.data()),
                                                 static_cast<qsizetype>(entry.data.size())));
    }
    const std::optional<IconPixels> pixels = DecodeIconBitmap(entry.data);
    if (!pixels) return {};
    // The pixels are ARGB32's words row after row; the copy owns them.
    return QImage(reinterpret_cast<const uchar*>(pixels->argb.data()), pixels->width,
                  pixels->height, pixels->width * 4, QImage::Format_ARGB32)
        .copy();
}

std::span<const std::uint8_t> BytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// A damaged file may list thousands of images that each fail only at their last pixel:
// the same bytes are decoded once, and after a few failures the file is given up.
constexpr std::size_t kMostImagesThatFail = 8;

bool SameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return a.data() == b.data() && a.size() == b.size();
}

// The image that suits `box` best of those that decode, by the sizes the icon's
// directory gives; only that one is decoded when the file is sound.
QImage BestIconImage(std::span<const std::uint8_t> bytes, QSize box) {
    std::vector<IconEntry> entries = ReadIconDirectory(bytes);
    std::stable_sort(entries.begin(), entries.end(), [&](const IconEntry& a, const IconEntry& b) {
        return IsBetterFor({a.width, a.height}, {b.width, b.height}, box);
    });
    std::vector<std::span<const std::uint8_t>> failed;
    for (const IconEntry& entry : entries) {
        const auto tried = [&](auto bytes) { return SameBytes(bytes, entry.data); };
        if (std::any_of(failed.begin(), failed.end(), tried)) continue;
        QImage image = DecodeIconImage(entry);
        if (!image.isNull()) return image;
        failed.push_back(entry.data);
        if (failed.size() == kMostImagesThatFail) break;
    }
    return {};
}

QPixmap LoadPicture(const std::string& name, QSize box) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadSmallFile(name, kLargestPictureFile);
    const QImage image = bytes ? BestIconImage(*bytes, box) : QImage();
    if (image.isNull()) throw InvalidPicture(name);
    return QPixmap::fromImage(image);
}

}  // namespace

InvalidPicture::InvalidPicture(const std::string& fileName)
    : std::runtime_error("\"" + fileName + "\" is not a valid icon") {}

QIcon ProgramIcon() {
    QFile file(QStringLiteral(":/about/Project1.ico"));
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QIcon icon;
    for (const IconEntry& entry : ReadIconDirectory(BytesOf(bytes))) {
        if (entry.width > kLargestWindowIcon || entry.height > kLargestWindowIcon) continue;
        const QImage image = DecodeIconImage(entry);
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutForm>()) {
    setFont(DefaultFont());
    ui->setupUi(this);
    ShowPictures();
    UseTitleFont();
    setFixedSize(size());
    connect(ui->Button1, &QPushButton::clicked, this, &TAboutForm::Button1Click);
}

void TAboutForm::ShowPictures() {
    ui->SpeedButton1->setIcon(ResourceIcon(QStringLiteral(":/about/web.png")));
    ui->SpeedButton3->setIcon(ResourceIcon(QStringLiteral(":/about/people.png")));
    ui->SpeedButton4->setIcon(ResourceIcon(QStringLiteral(":/about/briefcase.png")));
    ui->Button1->setIcon(ResourceIcon(QStringLiteral(":/about/ok.png")));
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
    // Chosen for the screen's pixels, so that a scaled screen gets a sharp picture.
    const QSize box = ui->Image1->size() * ui->Image1->devicePixelRatioF();
    ui->Image1->setPixmap(LoadPicture(kPictureFile, box));
}

void TAboutForm::Button1Click() { close(); }

// Fitting measures every caption in the title's font as well, and the window stays hidden
// until it is asked for: done here, it costs the start-up nothing.
void TAboutForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        FitCaptions(*this);
        CentreOnOwner();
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
