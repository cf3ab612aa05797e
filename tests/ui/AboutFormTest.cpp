// The About window on Qt's offscreen platform. This executable carries a version record
// of its own, 7.8.9.10, so that the title shows where it came from.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QBuffer>
#include <QFontInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>

#include "platform/ExecutablePath.h"
#include "platform/SystemError.h"
#include "tests/support/CraftedElf.h"
#include "tests/support/TempDir.h"
#include "tests/ui/PicturePixels.h"
#include "ui/AboutUnit.h"

namespace quiremont {
namespace {

using test::EncodeRecord;
using test::ReadWholeFile;
using test::TempDir;

template <typename Widget = QWidget>
Widget* Find(const QWidget& form, const char* name) {
    auto* widget = form.findChild<Widget*>(name);
    if (widget == nullptr) ADD_FAILURE() << "no " << name;
    return widget;
}

// Runs `whileShown` once exec() has shown the form; a guard ends a display that the
// step failed to end, so that a broken close shows up as a failure, not a hang.
bool ExecWhile(TAboutForm& form, std::function<void()> whileShown) {
    bool guardFired = false;
    QTimer::singleShot(0, &form, whileShown);
    QTimer::singleShot(20000, &form, [&] {
        guardFired = true;
        form.done(QDialog::Rejected);
    });
    form.exec();
    return !guardFired;
}

struct Placement {
    const char* name;
    const char* parent;
    QRect geometry;
};

const Placement kPlacements[] = {
    {"Panel1", "AboutForm", {0, 0, 520, 155}},     {"Image1", "Panel1", {16, 19, 49, 45}},
    {"Label1", "Panel1", {80, 19, 156, 16}},       {"Label2", "Panel1", {79, 46, 199, 13}},
    {"Label3", "Panel1", {79, 65, 91, 13}},        {"SpeedButton1", "Panel1", {287, 19, 23, 22}},
    {"SpeedButton3", "Panel1", {287, 39, 23, 22}}, {"SpeedButton4", "Panel1", {287, 59, 23, 22}},
    {"LinkLabel1", "Panel1", {316, 24, 123, 17}},  {"LinkLabel2", "Panel1", {316, 44, 50, 17}},
    {"LinkLabel4", "Panel1", {316, 64, 44, 17}},   {"Panel2", "Panel1", {0, 114, 520, 41}},
    {"Button1", "Panel2", {212, 8, 75, 25}},
};

TEST(AboutFormDesign, EveryElementSitsWhereTheDesignPutsIt) {
    TAboutForm form;
    for (const auto& element : kPlacements) {
        const QWidget* widget = Find(form, element.name);
        if (widget == nullptr) continue;
        EXPECT_EQ(widget->parentWidget()->objectName(), element.parent) << element.name;
        const QRect actual = widget->geometry();
        EXPECT_EQ(actual.topLeft(), element.geometry.topLeft()) << element.name;
        EXPECT_EQ(actual.width(), element.geometry.width()) << element.name;
        // A label may grow downwards by a pixel or two to show its font's descenders.
        EXPECT_GE(actual.height(), element.geometry.height()) << element.name;
        EXPECT_LE(actual.height(), element.geometry.height() + 3) << element.name;
    }
}

TEST(AboutFormDesign, WindowIsAFixedModalAboutBox) {
    TAboutForm form;
    EXPECT_EQ(form.windowTitle(), "About");
    EXPECT_EQ(form.size(), QSize(520, 155));
    EXPECT_EQ(form.minimumSize(), QSize(520, 155));
    EXPECT_EQ(form.maximumSize(), QSize(520, 155));
    EXPECT_TRUE(form.isModal());
    EXPECT_FALSE(form.isVisible());
}

TEST(AboutFormDesign, TextsAreTheDesignsAndFitTheirLabels) {
    TAboutForm form;
    form.show();  // captions are fitted as the window shows
    const struct {
        const char* name;
        QString text;
    } expected[] = {
        {"Label1", "Quiremont v0.5.1.0"}, {"Label2", "Copyright © 2026 The Quiremont"},
        {"Label3", "developers"},         {"LinkLabel1", "quiremont.example.org"},
        {"LinkLabel2", "Facebook"},       {"LinkLabel4", "LinkedIn"},
    };
    for (const auto& label : expected) {
        const auto* widget = Find<QLabel>(form, label.name);
        if (widget == nullptr) continue;
        EXPECT_EQ(widget->text(), label.text) << label.name;
        const QFontMetrics metrics(widget->font());
        EXPECT_LE(metrics.horizontalAdvance(widget->text()), widget->width()) << label.name;
        EXPECT_LE(metrics.height(), widget->height()) << label.name;
    }
}

TEST(AboutFormDesign, FontsAreTahomaElevenAndTheTitleBoldThirteen) {
    TAboutForm form;
    EXPECT_EQ(form.font().pixelSize(), 11);
    const auto* title = Find<QLabel>(form, "Label1");
    const auto* notice = Find<QLabel>(form, "Label2");
    ASSERT_TRUE(title && notice);
    EXPECT_EQ(title->font().pixelSize(), 13);
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(notice->font().pixelSize(), 11);
    EXPECT_FALSE(notice->font().bold());
    if (QFontInfo(notice->font()).family() != "Tahoma") {
        GTEST_SKIP() << "Tahoma (fonts-wine) is not installed; the sans face stands in";
    }
    EXPECT_EQ(QFontInfo(title->font()).family(), "Tahoma");
}

TEST(AboutFormDesign, LinksArePlainTextThatDoNothing) {
    TAboutForm form;
    for (const char* name : {"LinkLabel1", "LinkLabel2", "LinkLabel4"}) {
        const auto* link = Find<QLabel>(form, name);
        if (link == nullptr) continue;
        EXPECT_EQ(link->textFormat(), Qt::PlainText) << name;
        EXPECT_EQ(link->textInteractionFlags(), Qt::NoTextInteraction) << name;
        EXPECT_FALSE(link->openExternalLinks()) << name;
    }
}

TEST(AboutFormDesign, PictureButtonsAndTheOkButtonCarryTheirPictures) {
    TAboutForm form;
    for (const char* name : {"SpeedButton1", "SpeedButton3", "SpeedButton4"}) {
        const auto* button = Find<QToolButton>(form, name);
        if (button == nullptr) continue;
        EXPECT_FALSE(button->icon().isNull()) << name;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name;
    }
    const auto* ok = Find<QPushButton>(form, "Button1");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "&Ok");
    const QImage picture0(":/about/ok.png");
    ASSERT_FALSE(picture0.isNull());
    EXPECT_EQ(PicturePixels(ok->icon().pixmap(16, 16).toImage()), PicturePixels(picture0));
}

// The program ships Qt's libraries, so the window names Qt and its licence, on a line of
// its own under the maker's notice, in the room the design leaves free: shown whole, it
// covers no element of the design and keeps inside the window above the button bar.
TEST(AboutFormQtLicence, QtAndItsLicenceShowWholeOnALineOfTheirOwnCoveringNothing) {
    TAboutForm form;
    form.show();  // captions are fitted as the window shows
    const auto* line = Find<QLabel>(form, "Label4");
    const auto* notice = Find<QLabel>(form, "Label3");
    const auto* bar = Find(form, "Panel2");
    ASSERT_TRUE(line && notice && bar);
    EXPECT_TRUE(line->text().contains(QRegularExpression("\\bQt\\b"))) << line->text().toStdString();
    EXPECT_TRUE(line->text().contains("GNU LGPL v3")) << line->text().toStdString();
    EXPECT_EQ(line->textFormat(), Qt::PlainText);
    EXPECT_EQ(line->parentWidget()->objectName(), "Panel1");
    EXPECT_EQ(line->x(), notice->x()) << "not aligned with the notice";
    EXPECT_GT(line->y(), notice->geometry().bottom()) << "not below the notice";
    EXPECT_LE(line->geometry().bottom(), bar->y()) << "over the button bar";
    const QFontMetrics metrics(line->font());
    EXPECT_LE(metrics.horizontalAdvance(line->text()), line->width());
    EXPECT_LE(metrics.height(), line->height());
    for (const QWidget* other : form.findChild<QWidget*>("Panel1")->findChildren<QWidget*>(
             QString(), Qt::FindDirectChildrenOnly)) {
        if (other == line) continue;
        EXPECT_FALSE(other->geometry().intersects(line->geometry()))
            << other->objectName().toStdString();
    }
}

class AboutFormShown : public testing::Test {
protected:
    AboutFormShown() {
        owner_.setGeometry(150, 90, 515, 376);
        owner_.show();
    }
    QWidget owner_;
    TAboutForm* form_ = new TAboutForm(&owner_);
};

TEST_F(AboutFormShown, OkHidesTheModalWindow) {
    bool wasShown = false;
    EXPECT_TRUE(ExecWhile(*form_, [&] {
        wasShown = form_->isVisible();
        QTest::mouseClick(Find<QPushButton>(*form_, "Button1"), Qt::LeftButton);
    }));
    EXPECT_TRUE(wasShown);
    EXPECT_FALSE(form_->isVisible());
}

// The captions are fitted when the window shows, to the face it then has: here a face
// wider than Tahoma, in which no caption fits its design box as it stands.
TEST_F(AboutFormShown, CaptionsFitAWiderFaceWhenShown) {
    QFont wide("DejaVu Sans");
    wide.setPixelSize(12);
    form_->setFont(wide);
    auto* title = Find<QLabel>(*form_, "Label1");
    ASSERT_TRUE(title);
    QFont wideTitle = wide;
    wideTitle.setPixelSize(14);
    wideTitle.setBold(true);
    title->setFont(wideTitle);
    EXPECT_TRUE(ExecWhile(*form_, [&] {
        for (QLabel* label : form_->findChildren<QLabel*>()) {
            const std::string name = label->objectName().toStdString();
            EXPECT_LE(label->sizeHint().width(), label->width()) << name;
            EXPECT_LE(label->sizeHint().height(), label->height()) << name;
            EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry())) << name;
        }
        form_->close();
    }));
}

TEST_F(AboutFormShown, AltOPressesOk) {
    EXPECT_TRUE(ExecWhile(*form_, [&] {
        // Access keys reach only the active window.
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
        QTest::keyClick(form_, Qt::Key_O, Qt::AltModifier);
    }));
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(AboutFormShown, CloseControlHidesItAndItShowsAgain) {
    for (int time = 0; time < 2; ++time) {
        EXPECT_TRUE(ExecWhile(*form_, [&] { form_->close(); }));
        EXPECT_FALSE(form_->isVisible());
    }
}

TEST_F(AboutFormShown, PictureButtonsAndLinksDoNothingWhenClicked) {
    bool stillShown = false;
    EXPECT_TRUE(ExecWhile(*form_, [&] {
        for (const char* name : {"SpeedButton1", "SpeedButton3", "SpeedButton4", "LinkLabel1",
                                 "LinkLabel2", "LinkLabel4"}) {
            QTest::mouseClick(Find(*form_, name), Qt::LeftButton);
        }
        stillShown = form_->isVisible();
        EXPECT_EQ(QApplication::topLevelWidgets().size(), 2);  // the owner and the form
        form_->close();
    }));
    EXPECT_TRUE(stillShown);
}

TEST_F(AboutFormShown, IsCentredOnItsOwnerEachTimeItShows) {
    for (const QPoint ownerAt : {QPoint(150, 90), QPoint(250, 150)}) {
        owner_.move(ownerAt);
        QPoint centre;
        EXPECT_TRUE(ExecWhile(*form_, [&] {
            centre = form_->geometry().center();
            form_->close();
        }));
        EXPECT_LE((centre - owner_.geometry().center()).manhattanLength(), 1) << ownerAt.x();
    }
}

TEST_F(AboutFormShown, StaysOnTheScreenWhenItsOwnerIsPartlyOff) {
    owner_.move(-400, -300);
    QRect shownAt;
    EXPECT_TRUE(ExecWhile(*form_, [&] {
        shownAt = form_->geometry();
        form_->close();
    }));
    EXPECT_TRUE(owner_.screen()->availableGeometry().contains(shownAt)) << shownAt.x();
}

// Pressing Ok and sliding off it before letting go takes the click back.
TEST_F(AboutFormShown, OkActsOnReleaseOverItNotOnPress) {
    bool shownAfterSlidingOff = false;
    EXPECT_TRUE(ExecWhile(*form_, [&] {
        auto* ok = Find<QPushButton>(*form_, "Button1");
        QTest::mousePress(ok, Qt::LeftButton);
        QTest::mouseRelease(ok, Qt::LeftButton, {}, QPoint(-20, ok->height() / 2));
        shownAfterSlidingOff = form_->isVisible();
        QTest::mousePress(ok, Qt::LeftButton);
        QTest::mouseRelease(ok, Qt::LeftButton);
    }));
    EXPECT_TRUE(shownAfterSlidingOff);
    EXPECT_FALSE(form_->isVisible());
}

// On the desktop of tests/ui/screens.json: "left" (0,0 1024x600, ratio 1), "right"
// beside it (1024,0 1024x768, ratio 2), "below" it (0,600 800x598, ratio 1) and "small"
// (2048,0 400x120, ratio 1), too small for the window. Run with that configuration by
// ctest (screens.*); alone, on one screen, these skip.
class AboutFormOnScreens : public AboutFormShown {
protected:
    AboutFormOnScreens() : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.Path());
        folder_.Write("Project1.ico", ReadWholeFile(QUIREMONT_ICON_FILE));
    }
    ~AboutFormOnScreens() override { std::filesystem::current_path(saved_); }
    void SetUp() override {
        if (QGuiApplication::screens().size() != 4) {
            GTEST_SKIP() << "needs QT_QPA_PLATFORM=offscreen:configfile=tests/ui/screens.json";
        }
    }

    // Puts the owner at `at` and checks that it is on `screen` there.
    bool OwnerAt(const QPoint& at, const char* screen) {
        owner_.move(at);
        QApplication::processEvents();
        EXPECT_EQ(owner_.geometry().topLeft(), at);
        EXPECT_EQ(owner_.screen()->name().toStdString(), screen) << at.x() << "," << at.y();
        return owner_.geometry().topLeft() == at && owner_.screen()->name() == screen;
    }

    TempDir folder_;

private:
    std::filesystem::path saved_;
};

// Centred on its owner, and moved the least that puts it wholly on the owner's screen.
TEST_F(AboutFormOnScreens, LandsWhollyOnItsOwnersScreenAtEveryEdge) {
    const struct {
        const char* where;
        const char* screen;
        QPoint owner;
        QPoint about;  // centred would be owner + (-2, 110)
    } cases[] = {
        {"left, middle", "left", {254, 112}, {252, 222}},
        {"left, at its left edge", "left", {0, 100}, {0, 210}},
        {"left, over its top", "left", {200, -150}, {198, 0}},
        {"left, at its bottom, above below", "left", {200, 400}, {198, 445}},
        {"left, at its right edge, beside right", "left", {760, 100}, {504, 210}},
        {"below, at its top, under left", "below", {100, 418}, {98, 600}},
        {"below, at its bottom", "below", {100, 1000}, {98, 1043}},
        {"below, at its right edge", "below", {500, 700}, {280, 810}},
        {"below, over its left edge", "below", {-200, 700}, {0, 810}},
        {"right, at its left edge, beside left", "right", {824, 100}, {1024, 210}},
        {"right, at its right edge", "right", {1748, 100}, {1528, 210}},
        {"right, at its bottom", "right", {1500, 550}, {1498, 613}},
        {"right, over its top", "right", {1500, -150}, {1498, 0}},
        {"small, smaller than the window", "small", {2143, -120}, {2048, 0}},
    };
    for (const auto& c : cases) {
        if (!OwnerAt(c.owner, c.screen)) continue;
        QRect shownAt;
        EXPECT_TRUE(ExecWhile(*form_, [&] {
            shownAt = form_->geometry();
            form_->close();
        }));
        EXPECT_EQ(shownAt, QRect(c.about, QSize(520, 155))) << c.where;
    }
}

// The picture is chosen for the pixels of the screen the window shows on, whatever the
// other screens have: created once, as at start-up, and shown where the owner has moved.
TEST_F(AboutFormOnScreens, PictureIsForItsOwnScreensPixelRatio) {
    const struct {
        const char* screen;
        QPoint owner;
        qreal ratio;
    } cases[] = {
        {"left", {254, 112}, 1}, {"right", {1278, 196}, 2}, {"below", {142, 711}, 1},
        {"left", {254, 112}, 1},  // and back
    };
    form_->FormCreate();
    for (const auto& c : cases) {
        if (!OwnerAt(c.owner, c.screen)) continue;
        QPixmap shown;
        EXPECT_TRUE(ExecWhile(*form_, [&] {
            shown = Find<QLabel>(*form_, "Image1")->pixmap();
            form_->close();
        }));
        EXPECT_EQ(shown.size(), QSize(49, 49) * c.ratio) << c.screen;
        EXPECT_EQ(shown.devicePixelRatio(), c.ratio) << c.screen;
    }
}

// FormCreate reads the working directory's "Project1.ico"; each test runs in a folder
// of its own.
class AboutFormCreate : public testing::Test {
protected:
    AboutFormCreate() : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.Path());
    }
    ~AboutFormCreate() override { std::filesystem::current_path(saved_); }

    void PutGoodPicture() const {
        folder_.Write("Project1.ico", ReadWholeFile(QUIREMONT_ICON_FILE));
    }
    std::filesystem::path CopyOfThisExecutable(const std::string& objcopyArguments) const {
        const auto copy = folder_.Path() / "copy";
        std::filesystem::copy_file(RunningExecutablePath(), copy);
        const std::string command =
            std::string(QUIREMONT_OBJCOPY) + " " + objcopyArguments + " '" + copy.string() + "'";
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << command;
        return copy;
    }
    QString Title() const { return Find<QLabel>(form_, "Label1")->text(); }
    bool HasPicture() const { return !Find<QLabel>(form_, "Image1")->pixmap().isNull(); }

    TempDir folder_;
    TAboutForm form_;

private:
    std::filesystem::path saved_;
};

// The picture the window shows when it takes the icon file's image of `side` pixels:
// that image shrunk to the square that covers the 49 x 45 box in the screen's pixels.
QImage ShownFromImageOf(int side, qreal pixelRatio) {
    QImageReader reader(QUIREMONT_ICON_FILE, "ico");
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        if (reader.size() != QSize(side, side)) continue;
        const QPixmap image = QPixmap::fromImage(reader.read());
        return PicturePixels(
            image
                .scaled(QSize(49, 49) * pixelRatio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .toImage());
    }
    ADD_FAILURE() << "the icon has no image of " << side << " pixels";
    return {};
}

TEST_F(AboutFormCreate, TitleShowsTheRunningExecutablesVersionAndThePictureLoads) {
    PutGoodPicture();
    form_.FormCreate();
    EXPECT_EQ(Title(), "Quiremont v7.8.9.10");
    ASSERT_TRUE(HasPicture());
    // Of the icon's sizes (16 to 64 and 256 pixels), the smallest that still fills the
    // 49 x 45 picture in the screen's pixels: 98 x 90 on a screen scaled by 2.
    const auto* picture = Find<QLabel>(form_, "Image1");
    const qreal ratio = picture->devicePixelRatioF();
    const int side = ratio > 1.5 ? 256 : 64;
    const QImage shown = PicturePixels(picture->pixmap().toImage());
    EXPECT_EQ(shown, ShownFromImageOf(side, ratio));
    if (side == 64) {
        EXPECT_NE(shown, ShownFromImageOf(256, ratio)) << "a larger image than needed";
    }
    // Shown, the picture keeps the design's box and is drawn into it.
    form_.show();
    EXPECT_EQ(picture->geometry(), QRect(16, 19, 49, 45));
}

TEST_F(AboutFormCreate, ABrokenImageGivesWayToTheNextBestSize) {
    std::string icon = ReadWholeFile(QUIREMONT_ICON_FILE);
    // The 64-pixel image is the fifth; its bitmap header becomes nonsense.
    const auto entry = static_cast<std::size_t>(6 + 16 * 4);
    ASSERT_EQ(static_cast<unsigned char>(icon[entry]), 64);
    std::uint32_t offset = 0;
    for (int byte = 3; byte >= 0; --byte) {
        offset = offset << 8 | static_cast<unsigned char>(icon[entry + 12 + byte]);
    }
    icon.replace(offset, 40, std::string(40, '\xFF'));
    folder_.Write("Project1.ico", icon);
    form_.FormCreate();
    ASSERT_TRUE(HasPicture());
    const auto* picture = Find<QLabel>(form_, "Image1");
    EXPECT_EQ(PicturePixels(picture->pixmap().toImage()),
              ShownFromImageOf(256, picture->devicePixelRatioF()));
}

TEST_F(AboutFormCreate, RewrittenRecordShowsItsVersion) {
    PutGoodPicture();
    const auto record = folder_.Write(
        "record.bin", EncodeRecord({2, 10, 3, 4}, {1, 0, 0, 0}, "Quiremont", "Quiremont"));
    const auto copy =
        CopyOfThisExecutable("--update-section .quiremont_version='" + record.string() + "'");
    form_.FormCreate(copy);
    EXPECT_EQ(Title(), "Quiremont v2.10.3.4");
}

TEST_F(AboutFormCreate, MissingRecordKeepsTheDesignTitleAndLoadsNoPicture) {
    PutGoodPicture();
    const auto copy = CopyOfThisExecutable("--remove-section .quiremont_version");
    try {
        form_.FormCreate(copy);
        FAIL() << "no error without a version record";
    } catch (const SystemError& error) {
        EXPECT_EQ(error.Code(), ENODATA);
        EXPECT_STREQ(error.what(), "System Error.  Code: 61.\nNo data available");
    }
    EXPECT_EQ(Title(), "Quiremont v0.5.1.0");
    EXPECT_FALSE(HasPicture());
}

TEST_F(AboutFormCreate, MissingPictureIsAFileOpenErrorAfterTheTitleIsSet) {
    try {
        form_.FormCreate();
        FAIL() << "no error without a picture file";
    } catch (const FileOpenError& error) {
        EXPECT_STREQ(error.what(), "Cannot open file \"Project1.ico\". No such file or directory");
    }
    EXPECT_EQ(Title(), "Quiremont v7.8.9.10");
    EXPECT_FALSE(HasPicture());
}

TEST_F(AboutFormCreate, BadPictureFilesAreReportedAndLeaveThePictureEmpty) {
    const std::string good = ReadWholeFile(QUIREMONT_ICON_FILE);
    std::string hugeDirectory = good.substr(0, 6);
    hugeDirectory[4] = hugeDirectory[5] = '\xFF';  // 65535 images announced, none there
    const struct {
        const char* what;
        std::function<void()> make;
        const char* message;
    } cases[] = {
        {"an empty file", [&] { folder_.Write("Project1.ico", ""); },
         "\"Project1.ico\" is not a valid icon"},
        {"a PNG under the icon's name",
         [&] { folder_.Write("Project1.ico", ReadWholeFile(QUIREMONT_PNG_FILE)); },
         "\"Project1.ico\" is not a valid icon"},
        {"text", [&] { folder_.Write("Project1.ico", "not an icon at all\n"); },
         "\"Project1.ico\" is not a valid icon"},
        {"an icon cut after its directory",
         [&] { folder_.Write("Project1.ico", good.substr(0, 6 + 16 * 6)); },
         "\"Project1.ico\" is not a valid icon"},
        {"a directory announcing 65535 images",
         [&] { folder_.Write("Project1.ico", hugeDirectory); },
         "\"Project1.ico\" is not a valid icon"},
        {"a folder", [&] { std::filesystem::create_directory(folder_.Path() / "Project1.ico"); },
         "Cannot open file \"Project1.ico\". Is a directory"},
        {"a FIFO", [&] { mkfifo((folder_.Path() / "Project1.ico").c_str(), 0600); },
         "\"Project1.ico\" is not a valid icon"},
    };
    for (const auto& bad : cases) {
        std::filesystem::remove_all(folder_.Path() / "Project1.ico");
        bad.make();
        try {
            form_.FormCreate();
            ADD_FAILURE() << "no error for " << bad.what;
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), bad.message) << bad.what;
        }
        EXPECT_FALSE(HasPicture()) << bad.what;
    }
}

// An icon file whose directory lists `entries` (a size in pixels, the block it points at)
// over `blocks`, laid out one after the other behind the directory.
std::string IconFileOf(const std::vector<std::pair<QSize, std::size_t>>& entries,
                       const std::vector<std::string>& blocks) {
    const auto put = [](std::string& out, std::uint32_t value, int bytes) {
        for (int byte = 0; byte < bytes; ++byte) out += static_cast<char>(value >> (8 * byte));
    };
    std::string file;
    put(file, 0, 2);
    put(file, 1, 2);
    put(file, static_cast<std::uint32_t>(entries.size()), 2);
    std::vector<std::uint32_t> offsets;
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const std::string& block : blocks) {
        offsets.push_back(offset);
        offset += static_cast<std::uint32_t>(block.size());
    }
    for (const auto& [size, block] : entries) {
        put(file, static_cast<std::uint32_t>(size.width()), 1);
        put(file, static_cast<std::uint32_t>(size.height()), 1);
        put(file, 0, 2);
        put(file, 1, 2);
        put(file, 32, 2);
        put(file, static_cast<std::uint32_t>(blocks[block].size()), 4);
        put(file, offsets[block], 4);
    }
    for (const std::string& block : blocks) file += block;
    return file;
}

// A damaged file can list many images that fail to decode before a sound one. Each size
// is tried once however many entries have it, and a file is given up after eight sizes
// that fail, so that such a file cannot hold up the start-up.
TEST_F(AboutFormCreate, ManyBrokenImagesAreGivenUpOnWithoutHoldingTheStartUp) {
    const std::string icon = ReadWholeFile(QUIREMONT_ICON_FILE);
    // The icon's sound 16-pixel image, the first in its directory.
    const auto le32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int byte = 3; byte >= 0; --byte) {
            value = value << 8 | static_cast<unsigned char>(icon[at + byte]);
        }
        return value;
    };
    ASSERT_EQ(static_cast<unsigned char>(icon[6]), 16);
    const std::string small = icon.substr(le32(6 + 12), le32(6 + 8));
    const struct {
        const char* what;
        int entries;   // broken entries, each preferred to the sound 16-pixel one
        bool oneSize;  // all 64 pixels, or 64, 63, 62, ... pixels
        bool loads;
    } cases[] = {
        {"65534 entries of one broken image", 65534, true, true},
        {"eight broken images of one size", 8, true, true},
        {"seven broken images of seven sizes", 7, false, true},
        {"eight broken images of eight sizes", 8, false, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> blocks = {small};
        std::vector<std::pair<QSize, std::size_t>> entries;
        for (int i = 0; i < c.entries; ++i) {
            if (!c.oneSize || i < 8) blocks.push_back(std::string(40, '\xFF'));
            const int side = c.oneSize ? 64 : 64 - i;
            entries.emplace_back(QSize(side, side), blocks.size() - 1);
        }
        entries.emplace_back(QSize(16, 16), 0);
        folder_.Write("Project1.ico", IconFileOf(entries, blocks));
        TAboutForm form;
        if (c.loads) {
            EXPECT_NO_THROW(form.FormCreate()) << c.what;
            EXPECT_EQ(Find<QLabel>(form, "Image1")->pixmap().size(), QSize(16, 16)) << c.what;
        } else {
            EXPECT_THROW(form.FormCreate(), InvalidPicture) << c.what;
        }
    }
}

// The image of one entry of an icon file: `size` pixels in one colour.
std::string IconImageBlock(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "ico").write(image)) ADD_FAILURE() << "no icon of " << size.width();
    return buffer.data().mid(6 + 16).toStdString();  // what follows the directory
}

// Of the icon's entries, the picture takes the smallest that covers the square on the
// box's longer side (49 x 45: 49 pixels, 98 on a screen scaled by 2) in the screen's
// pixels, the first of equal sizes; and where none covers it, the largest.
TEST_F(AboutFormCreate, ThePictureIsTheSmallestImageThatCoversItsBoxOrElseTheLargest) {
    const struct {
        const char* what;
        std::vector<int> sides;  // the entries, in the order of the file's directory
        std::size_t shown;       // the entry shown at a ratio of 1, by its place
        std::size_t shownAtTwo;  // and on a screen scaled by 2
    } cases[] = {
        {"one of the square's own size covers it", {48, 49, 50, 98, 99}, 1, 3},
        {"one a pixel smaller does not", {48, 50, 97, 99}, 1, 3},
        {"the smallest that covers, wherever it stands", {256, 64, 50, 128, 99}, 2, 4},
        {"the box's longer side, not its height", {45, 64, 90, 128}, 1, 3},
        {"the first of equal sizes", {64, 49, 49, 98, 98}, 1, 3},
        {"the first of many equal sizes", std::vector<int>(30, 49), 0, 0},
        {"none covers: the largest", {16, 48, 32}, 1, 1},
        {"none covers: the largest, wherever it stands", {48, 16, 32}, 0, 0},
        {"none covers at two: the largest", {16, 97, 64, 48}, 2, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> blocks;
        std::vector<std::pair<QSize, std::size_t>> entries;
        std::vector<QColor> colours;  // the entry's place in the list by its colour
        for (std::size_t i = 0; i < c.sides.size(); ++i) {
            const QSize size(c.sides[i], c.sides[i]);
            colours.push_back(QColor::fromHsv(static_cast<int>(i) * 11, 255, 255));
            blocks.push_back(IconImageBlock(size, colours.back()));
            entries.emplace_back(size, i);
        }
        folder_.Write("Project1.ico", IconFileOf(entries, blocks));
        TAboutForm form;
        form.FormCreate();
        const auto* picture = Find<QLabel>(form, "Image1");
        const qreal ratio = picture->devicePixelRatioF();
        const QImage shown = PicturePixels(picture->pixmap().toImage());
        ASSERT_FALSE(shown.isNull()) << c.what;
        const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        const auto found = std::ranges::find_if(
            colours, [&](const QColor& colour) { return colour.rgb() == middle.rgb(); });
        EXPECT_EQ(found - colours.begin(), ratio > 1.5 ? c.shownAtTwo : c.shown)
            << c.what << ", at a ratio of " << ratio;
    }
}

// Entries of one width that differ in height are told apart by their area, as entries of
// different sizes are, and a broken one among them gives way to the next of that width:
// each size, width and height, is tried once.
TEST_F(AboutFormCreate, EntriesOfOneWidthAreChosenByTheirHeightTooAndABrokenOneGivesWay) {
    struct Entry {
        int width;
        int height;
        bool broken = false;
    };
    const struct {
        const char* what;
        std::vector<Entry> entries;  // in the order of the file's directory
        std::size_t shown;           // the entry shown at a ratio of 1, by its place
        std::size_t shownAtTwo;      // and on a screen scaled by 2
    } cases[] = {
        {"of one width, the lower that covers", {{49, 98}, {49, 49}, {98, 196}, {98, 98}}, 1, 3},
        {"of one width, one too low does not cover", {{49, 40}, {49, 49}, {98, 90}, {98, 98}}, 1,
         3},
        {"a broken one gives way to the next height of its width",
         {{49, 49, true}, {49, 64}, {16, 16}, {98, 98, true}, {98, 128}},
         1,
         4},
        {"none covers: the tallest of one width", {{32, 16}, {32, 32}, {32, 24}}, 1, 1},
        {"none covers, the tallest broken: the next lower of its width",
         {{32, 32, true}, {32, 24}, {32, 16}},
         1,
         1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> blocks;
        std::vector<std::pair<QSize, std::size_t>> entries;
        std::vector<QColor> colours;  // the entry's place in the list by its colour
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const QSize size(c.entries[i].width, c.entries[i].height);
            colours.push_back(QColor::fromHsv(static_cast<int>(i) * 23, 255, 255));
            blocks.push_back(c.entries[i].broken ? std::string(40, '\xFF')
                                                 : IconImageBlock(size, colours.back()));
            entries.emplace_back(size, i);
        }
        folder_.Write("Project1.ico", IconFileOf(entries, blocks));
        TAboutForm form;
        try {
            form.FormCreate();
        } catch (const InvalidPicture&) {
            ADD_FAILURE() << c.what << ": no entry shown";
            continue;
        }
        const auto* picture = Find<QLabel>(form, "Image1");
        const QImage shown = PicturePixels(picture->pixmap().toImage());
        const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        const auto found = std::ranges::find_if(
            colours, [&](const QColor& colour) { return colour.rgb() == middle.rgb(); });
        EXPECT_EQ(found - colours.begin(),
                  picture->devicePixelRatioF() > 1.5 ? c.shownAtTwo : c.shown)
            << c.what << ", at a ratio of " << picture->devicePixelRatioF();
    }
}

TEST_F(AboutFormCreate, CutIconsNeverCrashTheLoad) {
    const std::string good = ReadWholeFile(QUIREMONT_ICON_FILE);
    for (std::size_t length = 0; length < good.size(); length += 97) {
        folder_.Write("Project1.ico", good.substr(0, length));
        try {
            form_.FormCreate();
        } catch (const InvalidPicture&) {
        }
    }
}

}  // namespace
}  // namespace quiremont
