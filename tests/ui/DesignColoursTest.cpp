/*
 * Checks which colour is shown for a design colour on a given background, and how the contrast of
 * two colours is measured. ContrastRatio is pinned to worked figures in one test, and the other
 * two use it to judge what Readable returns, so a fault in the ratio would mislead them too. Exact
 * equality stands for "kept", a minimum ratio for "changed enough".
 */
#include "ui/DesignColours.h"

#include <gtest/gtest.h>

#include <string>

namespace quiremont {
namespace {

TEST(DesignColours, KeepTheDesignOnLightPalettesAndLightenItOnDarkOnes) {
    const QColor light(239, 239, 239), lightText(Qt::black);
    const QColor dark(53, 53, 53), darkText(Qt::white);
    const struct {
        const char* name;
        QColor design;
    } designs[] = {{"blue", QColor(0, 0, 255)},
                   {"green", QColor(0, 128, 0)},
                   {"red", QColor(255, 0, 0)},
                   {"maroon", QColor(128, 0, 0)}};
    // Blue has a ratio of about 1.43 on the dark grey and so has to change, while red has about
    // 3.07 and may stay. That is why 3 is asked here and not 4.5.
    for (const auto& d : designs) {
        EXPECT_EQ(DesignColours::Readable(d.design, light, lightText), d.design) << d.name;
        const QColor onDark = DesignColours::Readable(d.design, dark, darkText);
        EXPECT_GE(DesignColours::ContrastRatio(onDark, dark), 3.0) << d.name;
        EXPECT_NE(onDark, darkText) << d.name << " keeps a tint of its own";
    }
}

TEST(DesignColours, ContrastIsTheRatioOfRelativeLuminancesEachWithAFlare) {
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(138, 138, 138), QColor(138, 138, 138), 1.0},
        // Dark channels are on the straight part of the curve, lighter ones on the power.
        {QColor(10, 10, 10), Qt::black, 1.0607},
        {QColor(11, 11, 11), Qt::black, 1.0669},
        {QColor(118, 118, 118), Qt::white, 4.5422},
        {QColor(0, 0, 255), QColor(239, 239, 239), 7.4726},
    };
    // White has luminance 1 and black 0, and 0.05 is added to both: 1.05 / 0.05 = 21, whichever
    // colour comes first.
    for (const auto& c : cases) {
        EXPECT_NEAR(DesignColours::ContrastRatio(c.a, c.b), c.ratio, 1e-4)
            << c.a.name().toStdString() << " on " << c.b.name().toStdString();
    }
}

// A design colour is kept from a contrast of 3 up; below it, it is blended towards the
// palette's text colour until it reaches 4.5. The rows sit a hair either side of 3.
TEST(DesignColours, AColourIsKeptFromAContrastOfThreeAndBelowItReachesFourAndAHalf) {
    const QColor light(239, 239, 239), dark(53, 53, 53);
    const struct {
        QColor design, background, text;
        bool kept;
    } cases[] = {
        {QColor(138, 138, 138), light, Qt::black, true},   // 3.0023
        {QColor(139, 139, 139), light, Qt::black, false},  // 2.9630
        {QColor(252, 0, 0), dark, Qt::white, true},        // 3.0018
        {QColor(251, 0, 0), dark, Qt::white, false},       // 2.9800
        {QColor(126, 126, 126), dark, Qt::white, true},    // 3.0214
        {QColor(125, 125, 125), dark, Qt::white, false},   // 2.9798
    };
    for (const auto& c : cases) {
        const std::string name = c.design.name().toStdString();
        const QColor shown = DesignColours::Readable(c.design, c.background, c.text);
        // The pairs differ by one step of a channel, so a threshold moved slightly fails one of
        // the two rows.
        if (c.kept) {
            EXPECT_EQ(shown, c.design) << name;
            continue;
        }
        EXPECT_GE(DesignColours::ContrastRatio(shown, c.background), 4.5) << name;
        EXPECT_NE(shown, c.text) << name << " keeps a tint of its own";
    }
}

}  // namespace
}  // namespace quiremont
