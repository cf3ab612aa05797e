#include "ui/DesignColours.h"

#include <gtest/gtest.h>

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
    for (const auto& d : designs) {
        EXPECT_EQ(DesignColours::Readable(d.design, light, lightText), d.design) << d.name;
        const QColor onDark = DesignColours::Readable(d.design, dark, darkText);
        EXPECT_GE(DesignColours::ContrastRatio(onDark, dark), 3.0) << d.name;
        EXPECT_NE(onDark, darkText) << d.name << " keeps a tint of its own";
    }
}

}  // namespace
}  // namespace quiremont
