// Writes what the main window is made of and how it looks, so that a change meant to leave
// the window as it is can be held to that:
//   window_dump <price list> <dump file> [<picture folder>] [--dark]
// The dump file holds every object of the main window (tests/ui/ObjectDump.h), once
// created on the price list and shown. The picture folder, when named, receives the
// window as drawn with each page in front (amazon.png, barnes-and-noble.png, lulu.png)
// and the About window (about.png). --dark gives the desktop a dark palette first.
// The scale is Qt's own: QT_SCALE_FACTOR. It runs on Qt's offscreen platform.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <exception>

#include "core/CalculatorState.h"
#include "core/Configuration.h"
#include "platform/NumberLocale.h"
#include "tests/support/DarkPalette.h"
#include "tests/support/FakeMessageBoxes.h"
#include "tests/ui/ObjectDump.h"
#include "ui/AboutUnit.h"
#include "ui/MainUnit.h"

namespace quiremont {
namespace {

bool WriteDump(const QWidget& window, const QString& file) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    QTextStream stream(&out);
    for (const QString& line : test::DumpObjects(window)) stream << line << '\n';
    return stream.status() == QTextStream::Ok;
}

bool Save(QWidget& window, const QString& file) {
    QApplication::processEvents();
    return window.grab().toImage().save(file);
}

bool TakePictures(TMainForm& window, const QString& folder) {
    QDir().mkpath(folder);
    auto* pages = window.findChild<QTabWidget*>();
    if (pages == nullptr) return false;
    const std::pair<const char*, const char*> shown[] = {
        {"TabSheet1", "amazon"}, {"TabSheet3", "barnes-and-noble"}, {"TabSheet2", "lulu"}};
    bool saved = true;
    for (const auto& [page, picture] : shown) {
        pages->setCurrentWidget(window.findChild<QWidget*>(page));
        saved = Save(window, folder + '/' + picture + ".png") && saved;
    }
    TAboutForm about(&window);
    about.show();
    saved = Save(about, folder + "/about.png") && saved;
    return saved;
}

int Run(const QStringList& arguments) {
    QStringList named = arguments.mid(1);
    const bool dark = named.removeAll("--dark") > 0;
    if (named.size() < 2 || named.size() > 3) {
        std::fputs("usage: window_dump <price list> <dump file> [<picture folder>] [--dark]\n",
                   stderr);
        return 2;
    }
    if (dark) {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(test::DarkPalette());
    }
    CalculatorState state;
    FakeMessageBoxes boxes;
    TMainForm window(state, NumberLocale{}, boxes);
    try {
        LoadConfiguration(named[0].toStdString(), NumberLocale{}, state);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "window_dump: %s: %s\n", qPrintable(named[0]), error.what());
        return 1;
    }
    window.FormCreate();
    window.show();
    QApplication::processEvents();
    if (!WriteDump(window, named[1])) {
        std::fprintf(stderr, "window_dump: cannot write %s\n", qPrintable(named[1]));
        return 1;
    }
    if (named.size() == 3 && !TakePictures(window, named[2])) {
        std::fprintf(stderr, "window_dump: cannot save the pictures in %s\n", qPrintable(named[2]));
        return 1;
    }
    return boxes.shown.empty() ? 0 : 1;
}

}  // namespace
}  // namespace quiremont

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");  // money as "$5.99" whoever runs it
    // Nothing of the user's own session is read.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.filePath("config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", settings.path().toLocal8Bit());
    QApplication application(argc, argv);
    return quiremont::Run(QApplication::arguments());
}
