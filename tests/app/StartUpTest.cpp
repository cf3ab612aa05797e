// Copies of the real executable, changed on disk, started on an X server of their own
// and watched from outside: window titles and geometry from xdotool, pictures from
// screenshots, and the error boxes from the lines the program echoes to stderr.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLibraryInfo>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "tests/support/CraftedElf.h"
#include "tests/support/TempDir.h"
#include "ui/AboutUnit.h"

namespace quiremont {
namespace {

using test::EncodeRecord;
using test::TempDir;

// Generous: the machine may be busy building; these only keep a failure from hanging.
constexpr int kPatienceMs = 30000;
const QSize kMainWindowSize(515, 376);
const QPoint kAboutButtonCentre(343 + 37, 376 - 41 + 8 + 12);
const QPoint kCloseButtonCentre(424 + 37, 376 - 41 + 8 + 12);
const QPoint kOkButtonCentre(212 + 37, 114 + 8 + 12);
const QRect kScreen(0, 0, 1024, 768);

// Where the About window belongs: centred on the main window, but not off the screen.
// Without a window manager there are no frames, so window and client areas agree.
QRect CentredOn(const QRect& owner, const QSize& size) {
    QRect box(QPoint(), size);
    box.moveCenter(owner.center());
    box.moveLeft(std::clamp(box.left(), kScreen.left(), kScreen.right() - box.width() + 1));
    box.moveTop(std::clamp(box.top(), kScreen.top(), kScreen.bottom() - box.height() + 1));
    return box;
}

bool WaitUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > kPatienceMs) return false;
        QThread::msleep(100);
    }
    return true;
}

void StopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Xvfb on a display number it picks itself, so that parallel runs cannot collide.
class XServer {
public:
    XServer() {
        server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                               "-noreset"});
        QByteArray number;
        WaitUntil([&] {
            server_.waitForReadyRead(100);
            number += server_.readAllStandardOutput();
            return number.contains('\n') || server_.state() == QProcess::NotRunning;
        });
        if (!number.trimmed().isEmpty()) display_ = ":" + QString(number.trimmed());
    }
    ~XServer() { StopProcess(server_); }

    const QString& Display() const { return display_; }

    QByteArray Run(const QString& tool, const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        process.setProcessEnvironment(environment);
        process.start(tool, arguments);
        if (!process.waitForFinished(kPatienceMs)) StopProcess(process);
        return process.readAllStandardOutput();
    }

private:
    QProcess server_;
    QString display_;
};

struct XWindow {
    QString id;
    QRect geometry;
};

class Desktop {
public:
    explicit Desktop(const XServer& server) : server_(server) {}

    std::vector<XWindow> Visible(const QString& title) const {
        std::vector<XWindow> windows;
        const QByteArray ids =
            server_.Run("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"});
        for (const QByteArray& id : ids.split('\n')) {
            if (!id.trimmed().isEmpty()) windows.push_back(WithGeometry(QString(id.trimmed())));
        }
        return windows;
    }

    std::optional<XWindow> MainWindow() const {
        for (const XWindow& window : Visible("Quiremont")) {
            if (window.geometry.size() == kMainWindowSize) return window;
        }
        return std::nullopt;
    }

    std::optional<XWindow> ErrorBox() const {
        for (const XWindow& window : Visible("Quiremont")) {
            if (window.geometry.size() != kMainWindowSize) return window;
        }
        return std::nullopt;
    }

    void Click(const QPoint& at) const {
        server_.Run("xdotool", {"mousemove", "--sync", QString::number(at.x()),
                                QString::number(at.y()), "click", "1"});
    }

    // A real key press and release, to the window given the focus first. (A key sent to
    // the window itself, as `key --window` does, loses its release when the window
    // closes on the press, and the next window shown then gets closed at once.)
    void PressReturn(const XWindow& window) const {
        server_.Run("xdotool", {"windowfocus", window.id, "key", "Return"});
    }

    QImage Screenshot() const {
        return QImage::fromData(server_.Run("import", {"-window", "root", "png:-"}), "PNG");
    }

private:
    XWindow WithGeometry(const QString& id) const {
        XWindow window{id, {}};
        const QByteArray shell = server_.Run("xdotool", {"getwindowgeometry", "--shell", id});
        int x = 0, y = 0, width = 0, height = 0;
        for (const QByteArray& line : shell.split('\n')) {
            const QList<QByteArray> pair = line.split('=');
            if (pair.size() != 2) continue;
            const int value = pair[1].toInt();
            if (pair[0] == "X") x = value;
            if (pair[0] == "Y") y = value;
            if (pair[0] == "WIDTH") width = value;
            if (pair[0] == "HEIGHT") height = value;
        }
        window.geometry = QRect(x, y, width, height);
        return window;
    }

    const XServer& server_;
};

// The program's folder: the executable, its price list and its picture.
struct RunFolder {
    explicit RunFolder(const TempDir& scratch) : path(scratch.Path() / "bin") {
        const std::filesystem::path built(QUIREMONT_EXECUTABLE);
        std::filesystem::create_directory(path);
        std::filesystem::copy_file(built, path / "quiremont");
        std::filesystem::copy_file(built.parent_path() / "quiremont.ini", path / "quiremont.ini");
        std::filesystem::copy_file(QUIREMONT_ICON_FILE, path / "Project1.ico");
    }
    std::filesystem::path Executable() const { return path / "quiremont"; }

    void Objcopy(const std::string& arguments) const {
        const std::string command =
            std::string(QUIREMONT_OBJCOPY) + " " + arguments + " '" + Executable().string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    std::filesystem::path path;
};

// This process's environment without a graphical session, with `set` ("NAME=value") added.
QProcessEnvironment SessionlessEnvironment(const QStringList& set = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    for (const QString& variable : set) {
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    }
    return environment;
}

class RunningProgram {
public:
    RunningProgram(const XServer& server, const std::filesystem::path& executable,
                   const std::filesystem::path& workingFolder, const QStringList& set = {}) {
        process_.setProcessEnvironment(SessionlessEnvironment(
            QStringList{"DISPLAY=" + server.Display(), "QT_QPA_PLATFORM=xcb"} + set));
        process_.setWorkingDirectory(QString::fromStdString(workingFolder.string()));
        process_.setReadChannel(QProcess::StandardError);
        process_.start(QString::fromStdString(executable.string()), {});
    }
    ~RunningProgram() { StopProcess(process_); }

    QString Errors() {
        process_.waitForReadyRead(10);
        errors_ += QString::fromUtf8(process_.readAllStandardError());
        return errors_;
    }
    bool Running() const { return process_.state() == QProcess::Running; }
    bool WaitForExit() { return process_.waitForFinished(kPatienceMs); }

private:
    QProcess process_;
    QString errors_;
};

// Label1 as the About window draws a given title, drawn here by the same code.
QImage ExpectedTitle(const QString& title, QRect* where) {
    TAboutForm form;
    auto* label = form.findChild<QLabel*>("Label1");
    label->setText(title);
    *where = label->geometry();
    return form.grab().toImage().copy(*where);
}

int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            const int distance = std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                                 std::abs(p.blue() - q.blue());
            if (distance > 60) ++differing;
        }
    }
    return differing;
}

bool IsOneColour(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0)) return false;
        }
    }
    return true;
}

class StartUp : public testing::Test {
protected:
    void SetUp() override {
        if (server_.Display().isEmpty()) GTEST_SKIP() << "Xvfb did not start";
    }

    // Waits for the main window; nothing when it never shows.
    std::optional<XWindow> MainWindow() {
        std::optional<XWindow> window;
        WaitUntil([&] { return (window = desktop_.MainWindow()).has_value(); });
        return window;
    }

    // Waits for an error box; at that moment the main window must not have shown yet.
    void DismissStartUpError(RunningProgram& program, const QString& text) {
        ASSERT_TRUE(WaitUntil([&] { return program.Errors().contains(text); }))
            << "never reported: " << text.toStdString()
            << "\nreported: " << program.Errors().toStdString();
        std::optional<XWindow> box;
        ASSERT_TRUE(WaitUntil([&] { return (box = desktop_.ErrorBox()).has_value(); }));
        EXPECT_FALSE(desktop_.MainWindow().has_value()) << "main window shown before the box";
        desktop_.PressReturn(*box);
        ASSERT_TRUE(WaitUntil([&] { return !desktop_.ErrorBox().has_value(); }));
    }

    // The start-up reports `text` in one box, then the main window opens and runs.
    void OpensAfterReporting(RunningProgram& program, const QString& text) {
        DismissStartUpError(program, text);
        if (HasFatalFailure()) return;
        const std::optional<XWindow> opened = MainWindow();
        ASSERT_TRUE(opened.has_value()) << "no main window";
        EXPECT_TRUE(program.Running());
        Close(program, *opened);
    }

    // Opens About from the main window and returns its screenshot, then closes it.
    QImage AboutWindowPicture(const XWindow& main) {
        desktop_.Click(main.geometry.topLeft() + kAboutButtonCentre);
        std::vector<XWindow> about;
        EXPECT_TRUE(WaitUntil([&] { return !(about = desktop_.Visible("About")).empty(); }));
        if (about.empty()) return {};
        EXPECT_EQ(about[0].geometry, CentredOn(main.geometry, about[0].geometry.size()));
        // Mapped is not yet painted; Qt puts the whole window on the screen at once.
        QImage picture;
        EXPECT_TRUE(WaitUntil([&] {
            picture = desktop_.Screenshot().copy(about[0].geometry);
            return !IsOneColour(picture);
        })) << "the About window was never painted";
        EXPECT_FALSE(desktop_.Visible("About").empty()) << "About closed by itself";
        desktop_.Click(about[0].geometry.topLeft() + kOkButtonCentre);
        EXPECT_TRUE(WaitUntil([&] { return desktop_.Visible("About").empty(); }));
        return picture;
    }

    void Close(RunningProgram& program, const XWindow& main) {
        desktop_.Click(main.geometry.topLeft() + kCloseButtonCentre);
        EXPECT_TRUE(program.WaitForExit()) << "still running after Close";
    }

    XServer server_;
    Desktop desktop_{server_};
    TempDir scratch_;
    RunFolder folder_{scratch_};
};

TEST_F(StartUp, RewrittenRecordShowsItsVersionInTheAboutTitle) {
    const auto record = scratch_.Write(
        "record.bin", EncodeRecord({2, 10, 3, 4}, {1, 0, 0, 0}, "Quiremont", "Quiremont"));
    folder_.Objcopy("--update-section .quiremont_version='" + record.string() + "'");
    RunningProgram program(server_, folder_.Executable(), folder_.path);

    const std::optional<XWindow> opened = MainWindow();
    ASSERT_TRUE(opened.has_value()) << "no main window";
    const XWindow& main = *opened;
    const QImage about = AboutWindowPicture(main);
    ASSERT_FALSE(about.isNull());

    QRect title;
    const QImage expected = ExpectedTitle("Quiremont v2.10.3.4", &title);
    const QImage designText = ExpectedTitle("Quiremont v0.5.1.0", &title);
    EXPECT_FALSE(IsOneColour(about.copy(16, 19, 49, 45))) << "no picture drawn";
    const QImage shown = about.copy(title);
    EXPECT_LT(DifferingPixels(shown, expected), DifferingPixels(shown, designText));
    EXPECT_LE(DifferingPixels(shown, expected), title.width() * title.height() / 50);
    EXPECT_FALSE(program.Errors().contains("error: ")) << program.Errors().toStdString();
    Close(program, main);
}

TEST_F(StartUp, RemovedRecordIsReportedAndTheProgramStillOpens) {
    folder_.Objcopy("--remove-section .quiremont_version");
    RunningProgram program(server_, folder_.Executable(), folder_.path);

    OpensAfterReporting(program, "error: Quiremont: System Error.  Code: 61.\nNo data available.");
}

TEST_F(StartUp, PriceListWithoutAnAmazonCountIsReportedAndTheProgramStillOpens) {
    const auto priceList = folder_.path / "quiremont.ini";
    std::ifstream sample(priceList);
    std::string kept, line;
    while (std::getline(sample, line)) {
        if (line.rfind("AmazonCount=", 0) != 0) kept += line + "\n";
    }
    sample.close();
    std::ofstream(priceList, std::ios::trunc) << kept;
    RunningProgram program(server_, folder_.Executable(), folder_.path);

    OpensAfterReporting(program, "error: Quiremont: Range check error.");
}

TEST_F(StartUp, OtherWorkingFolderLeavesThePictureEmptyAndReportsTheFile) {
    const auto elsewhere = scratch_.Path() / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    RunningProgram program(server_, folder_.Executable(), elsewhere);

    DismissStartUpError(
        program, "error: Quiremont: Cannot open file \"Project1.ico\". No such file or directory.");
    const std::optional<XWindow> opened = MainWindow();
    ASSERT_TRUE(opened.has_value()) << "no main window";
    const XWindow& main = *opened;
    const QImage about = AboutWindowPicture(main);
    ASSERT_FALSE(about.isNull());
    EXPECT_TRUE(IsOneColour(about.copy(16, 19, 49, 45))) << "a picture was drawn";
    Close(program, main);
}

// Qt's messages are held back while it sets up its platform; once it is set up, they
// reach the terminal all the same.
TEST_F(StartUp, WhatQtSaysWhileSettingUpStillReachesTheTerminal) {
    RunningProgram program(server_, folder_.Executable(), folder_.path,
                           {"QT_SCALE_FACTOR_ROUNDING_POLICY=Nonsense"});

    const std::optional<XWindow> opened = MainWindow();
    ASSERT_TRUE(opened.has_value()) << "no main window";
    EXPECT_TRUE(WaitUntil([&] {
        return program.Errors().contains("Unknown scale factor rounding policy: Nonsense.");
    })) << program.Errors().toStdString();
    Close(program, *opened);
}

// A display number that no X server of this machine has taken.
QString UnusedDisplay() {
    for (int number = 4000;; ++number) {
        const std::string name = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + name) &&
            !std::filesystem::exists("/tmp/.X" + name + "-lock")) {
            return QString::fromStdString(":" + name);
        }
    }
}

// Started where there is no display to open a window on (over SSH, or in a terminal
// outside the desktop), the program says so in one line and ends with status 1, where
// Qt alone writes a page about its plugins and aborts with a core dump.
TEST(WithoutAGraphicalSession, TheProgramSaysSoInOneLineAndEndsWithStatusOne) {
    const QString unreachable = UnusedDisplay();
    const struct {
        const char* session;
        QStringList set;
        QString says;
    } cases[] = {
        {"none at all", {}, "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"none, with X asked for",
         {"QT_QPA_PLATFORM=xcb"},
         "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"an empty DISPLAY", {"DISPLAY="}, "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"an empty WAYLAND_DISPLAY",
         {"WAYLAND_DISPLAY="},
         "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"both empty, with X asked for",
         {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb"},
         "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"a display no X server has",
         {"DISPLAY=" + unreachable},
         "no window can be opened on DISPLAY=" + unreachable},
        {"a Wayland display that is not there",
         {"WAYLAND_DISPLAY=quiremont-no-such-display"},
         "no window can be opened on WAYLAND_DISPLAY=quiremont-no-such-display"},
    };
    TempDir scratch;
    const RunFolder folder(scratch);
    for (const auto& c : cases) {
        QProcess program;
        program.setProcessEnvironment(SessionlessEnvironment(c.set));
        program.setWorkingDirectory(QString::fromStdString(folder.path.string()));
        program.start(QString::fromStdString(folder.Executable().string()), {});
        ASSERT_TRUE(program.waitForFinished(kPatienceMs)) << c.session;
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.session << ": no abort";
        EXPECT_EQ(program.exitCode(), 1) << c.session;
        EXPECT_EQ(errors.toStdString(),
                  ("quiremont: needs a graphical session; " + c.says + "\n").toStdString())
            << c.session;
    }
}

// Without Qt's platform plugin for the session that is there (qt6-wayland is only
// recommended, and not installed on Debian 12), the line says so and what to install,
// where Qt alone would say it found no platform plugin. The run folder's qt.conf points
// Qt at a plugin folder of its own that has the installed plugins but the missing one.
TEST(WithoutAGraphicalSession, AMissingPlatformPluginIsNamedWithItsDebianPackage) {
    const QString unreachable = UnusedDisplay();
    const struct {
        const char* session;
        const char* kept;
        QStringList set;
        QString says;
    } cases[] = {
        {"Wayland without its plugin",
         "libqxcb.so",
         {"WAYLAND_DISPLAY=quiremont-no-such-display"},
         "Qt's wayland platform plugin is not installed (on Debian, install qt6-wayland)"},
        {"Wayland asked for, without its plugin",
         "libqxcb.so",
         {"WAYLAND_DISPLAY=quiremont-no-such-display", "QT_QPA_PLATFORM=wayland"},
         "Qt's wayland platform plugin is not installed (on Debian, install qt6-wayland)"},
        {"X11 without its plugin",
         "libqwayland-generic.so",
         {"DISPLAY=" + unreachable},
         "Qt's xcb platform plugin is not installed (on Debian, install libqt6gui6)"},
        // A plugin missing for a session that is not there is no reason to give.
        {"no session, without the Wayland plugin",
         "libqxcb.so",
         {"QT_QPA_PLATFORM=xcb"},
         "DISPLAY and WAYLAND_DISPLAY are not set"},
    };
    const std::filesystem::path installed =
        QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms";
    TempDir scratch;
    const RunFolder folder(scratch);
    std::ofstream(folder.path / "qt.conf") << "[Paths]\nPlugins=plugins\n";
    const std::filesystem::path platforms = folder.path / "plugins" / "platforms";
    for (const auto& c : cases) {
        std::filesystem::remove_all(platforms);
        std::filesystem::create_directories(platforms);
        std::filesystem::create_symlink(installed / c.kept, platforms / c.kept);
        QProcess program;
        QProcessEnvironment environment = SessionlessEnvironment(c.set);
        environment.remove("QT_PLUGIN_PATH");
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(QString::fromStdString(folder.path.string()));
        program.start(QString::fromStdString(folder.Executable().string()), {});
        ASSERT_TRUE(program.waitForFinished(kPatienceMs)) << c.session;
        EXPECT_EQ(program.exitCode(), 1) << c.session;
        EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()).toStdString(),
                  ("quiremont: needs a graphical session; " + c.says + "\n").toStdString())
            << c.session;
    }
}

// Qt's offscreen platform needs no session: the program starts on it, and here reaches
// the box of its missing price list, which waits for a person until the test ends it.
TEST(WithoutAGraphicalSession, TheOffscreenPlatformStillStarts) {
    TempDir scratch;
    const RunFolder folder(scratch);
    std::filesystem::remove(folder.path / "quiremont.ini");
    QProcess program;
    program.setProcessEnvironment(SessionlessEnvironment({"QT_QPA_PLATFORM=offscreen"}));
    program.setWorkingDirectory(QString::fromStdString(folder.path.string()));
    program.start(QString::fromStdString(folder.Executable().string()), {});
    QString errors;
    EXPECT_TRUE(WaitUntil([&] {
        program.waitForReadyRead(10);
        errors += QString::fromUtf8(program.readAllStandardError());
        return errors.contains("error: Error: Configuration file ") ||
               program.state() == QProcess::NotRunning;
    }));
    EXPECT_TRUE(errors.contains("error: Error: Configuration file ")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("graphical session")) << errors.toStdString();
    StopProcess(program);
}

}  // namespace
}  // namespace quiremont
