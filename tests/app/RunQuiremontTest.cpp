// The program's order after its application object exists, in-process on the offscreen
// platform: which boxes show, whether a window shows, and the exit status.

#include "app/StartUp.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/FakeMessageBoxes.h"
#include "tests/support/TempDir.h"

namespace quiremont {
namespace {

using test::TempDir;

// Remembers, with each box, whether any window was showing when it came.
class BoxesThatSeeTheWindows : public FakeMessageBoxes {
public:
    void Error(QWidget* owner, const QString& caption, const QString& text) override {
        windowShowing.push_back(AWindowShows());
        FakeMessageBoxes::Error(owner, caption, text);
    }
    static bool AWindowShows() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) return true;
        }
        return false;
    }
    std::vector<bool> windowShowing;
};

// Runs in a folder of its own, which holds no picture unless the test writes one.
class RunQuiremontTest : public testing::Test {
protected:
    RunQuiremontTest() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.Path());
    }
    ~RunQuiremontTest() override { std::filesystem::current_path(previous_); }

    TempDir folder_;
    std::filesystem::path previous_;
    BoxesThatSeeTheWindows boxes;
};

TEST_F(RunQuiremontTest, AMissingPriceListIsOneErrorBoxBeforeAnyWindowAndStatusOne) {
    const auto missing = folder_.Path() / "quiremont.ini";
    EXPECT_EQ(RunQuiremont(boxes, missing, NumberLocale{}), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_EQ(boxes.shown[0].owner, nullptr);
    EXPECT_EQ(boxes.shown[0].text.toStdString(),
              "Configuration file " + missing.string() + " could not be found.");
    EXPECT_FALSE(boxes.windowShowing[0]);
    EXPECT_FALSE(BoxesThatSeeTheWindows::AWindowShows());
}

TEST_F(RunQuiremontTest, AFailingAboutWindowIsReportedAndTheMainWindowStillRuns) {
    const auto list = folder_.Write("quiremont.ini",
                                    "[General]\nAmazonCount=0\nBandNCount=0\n"
                                    "LuluCount=0\n");
    bool mainWindowShowed = false;
    // Once the loop runs, the user closes the main window, which ends the program.
    QTimer::singleShot(0, qApp, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == "Quiremont") {
                mainWindowShowed = true;
                window->close();
            }
        }
    });

    EXPECT_EQ(RunQuiremont(boxes, list, NumberLocale{}), 0);
    EXPECT_TRUE(mainWindowShowed);
    // This test executable carries no version record: the About window's creation fails.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Quiremont");
    EXPECT_EQ(boxes.shown[0].text.toStdString(), "System Error.  Code: 61.\nNo data available.");
    EXPECT_FALSE(boxes.windowShowing[0]) << "reported before the main window shows";
    EXPECT_FALSE(BoxesThatSeeTheWindows::AWindowShows()) << "every window is gone";
}

}  // namespace
}  // namespace quiremont
