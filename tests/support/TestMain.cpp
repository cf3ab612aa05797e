#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    // The expected texts are the program's under a "." locale with English system
    // messages, whatever the locale of whoever runs the tests; the programs these tests
    // start inherit it too. The "," locale has tests of its own.
    qputenv("LC_ALL", "C.UTF-8");
    // The programs these tests start look for a price list of the user's own there:
    // never the person's who runs the tests.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    // Qt and libwayland want a runtime folder of the user's (0700, as QTemporaryDir makes
    // it); without one, as over ssh or in CI, libwayland writes an error of its own.
    const QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // Listing the tests at build time runs this too, without the test's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quiremont");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
