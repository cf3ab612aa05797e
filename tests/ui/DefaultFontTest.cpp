// The windows' font at each scale of a desktop, and on desktops whose screens have
// different scales: letters hinted to the pixels of the unscaled size sit unevenly once
// drawn scaled, so on any scaled screen the font asks to be drawn unhinted. Each row
// starts the probe on a platform of its own.

#include <gtest/gtest.h>

#include <QFont>
#include <QProcess>
#include <QProcessEnvironment>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace quiremont {
namespace {

using test::TempDir;

// The offscreen platform's screens, side by side, each with its ratio of device pixels.
std::string ScreensOf(const std::vector<double>& ratios) {
    std::string screens;
    int x = 0;
    for (const double ratio : ratios) {
        if (!screens.empty()) screens += ",";
        screens += R"({"name": "s)" + std::to_string(x) + R"(", "x": )" + std::to_string(x) +
                   R"(, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96,)" +
                   R"( "logicalBaseDpi": 96, "dpr": )" + std::to_string(ratio) + "}";
        x += 1024;
    }
    return R"({"windowFrameMargins": false, "screens": [)" + screens + "]}";
}

TEST(DefaultFont, IsUnhintedOnAnyScaledScreenAndHintedAsUsualOtherwise) {
    const QFont::HintingPreference hinted = QFont::PreferDefaultHinting;
    const QFont::HintingPreference unhinted = QFont::PreferNoHinting;
    const struct {
        const char* what;
        const char* scaleFactor;     // QT_SCALE_FACTOR, or none
        std::vector<double> screens;  // the screens' own ratios, or none for one screen
        QFont::HintingPreference expected;
    } cases[] = {
        {"one screen at 100 %", "1", {}, hinted},
        {"one screen at 125 %", "1.25", {}, unhinted},
        {"one screen at 150 %", "1.5", {}, unhinted},
        {"one screen at 200 %", "2", {}, unhinted},
        {"two screens at 100 %", nullptr, {1, 1}, hinted},
        {"screens at 100 % and 200 %", nullptr, {1, 2}, unhinted},
        {"screens at 200 % and 100 %", nullptr, {2, 1}, unhinted},
        {"screens at 125 % and 150 %", nullptr, {1.25, 1.5}, unhinted},
        {"three screens, the last at 125 %", nullptr, {1, 1, 1.25}, unhinted},
        {"two screens at 100 %, the desktop scaled to 150 %", "1.5", {1, 1}, unhinted},
    };
    for (const auto& c : cases) {
        TempDir scratch;
        const auto runtime = scratch.Path() / "runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(scratch.Path().string()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(scratch.Path().string()));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        environment.remove("QT_SCALE_FACTOR");
        environment.remove("QT_SCREEN_SCALE_FACTORS");
        environment.remove("QT_AUTO_SCREEN_SCALE_FACTOR");
        if (c.scaleFactor != nullptr) environment.insert("QT_SCALE_FACTOR", c.scaleFactor);
        QString platform = "offscreen";
        if (!c.screens.empty()) {
            platform += ":configfile=" +
                        QString::fromStdString(scratch.Write("screens.json", ScreensOf(c.screens)).string());
        }
        environment.insert("QT_QPA_PLATFORM", platform);

        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QUIREMONT_FONT_HINTING_PROBE, {});
        ASSERT_TRUE(probe.waitForFinished(-1)) << c.what;
        ASSERT_EQ(probe.exitCode(), 0) << c.what << ": " << probe.readAllStandardError().toStdString();
        EXPECT_EQ(probe.readAllStandardOutput().trimmed().toInt(), static_cast<int>(c.expected))
            << c.what;
    }
}

}  // namespace
}  // namespace quiremont
