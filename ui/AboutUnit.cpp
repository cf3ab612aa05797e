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

bool Fits(QSize size, QSize box) {
    return size.width() >= box.width() && size.height() >= box.height();
}

// Whether `candidate` suits `box` better than `best`: the smallest size that fills the
// box is best, so that stretching only shrinks; the largest when none is big enough.
bool IsBetterFor(QSize candidate, QSize best, QSize box) {
    if (Fits(candidate, box) != Fits(best, box)) return Fits(candidate, box);
    const qint64 candidateArea = qint64{candidate.width()} * candidate.height();
    const qint64 bestArea = qint64{best.width()} * best.height();
    return Fits(best, box) ? candidateArea < bestArea : candidateArea > bestArea;
}

// The image of the icon that suits `box` best among those that decode. A size that
// failed once is not tried again.
QImage BestIconImage(QImageReader& reader, QSize box) {
    QImage best;
    std::set<std::pair<int, int>> failedSizes;
    for (int i = 0; i < reader.imageCount() && failedSizes.size() < kMostFailures; ++i) {
        if (!reader.jumpToImage(i)) continue;
        const QSize size = reader.size();
        if (!best.isNull() && !IsBetterFor(size, best.size(), box)) continue;
        if (failedSizes.contains({size.width(), size.height()})) continue;
        QImage image = reader.read();
        if (image.isNull()) {
            failedSizes.insert({size.width(), size.height()});
        } else {
            best = std::move(image);
        }
    }
    return best;
}

QPixmap LoadPicture(const QString& name, QSize box) {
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
    const QImage image = BestIconImage(reader, box);
    if (image.isNull()) throw InvalidPicture(name.toStdString());
    return QPixmap::fromImage(image);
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
    // Chosen for the screen's pixels, so that a scaled screen gets a sharp picture.
    const QSize box = ui->Image1->size() * ui->Image1->devicePixelRatioF();
    ui->Image1->setPixmap(LoadPicture(kPictureFile, box));
}

void TAboutForm::Button1Click() { close(); }

// Fitted each time it shows, to the fonts it has then.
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
