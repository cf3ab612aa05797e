#include "ui/Pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmapCache>

#include <algorithm>

#include "tests/ui/PicturePixels.h"

namespace quiremont {
namespace {

// Every spin control draws the same two arrows: the second control and every later one
// get the picture the first did, not an empty one.
TEST(ResourcePicture, EveryControlThatAsksForAPictureGetsIt) {
    QPixmapCache::clear();
    for (const char* path :
         {":/pictures/arrow-up.png", ":/pictures/arrow-down.png", ":/about/ok.png"}) {
        const QImage file(path);
        ASSERT_FALSE(file.isNull()) << path;
        for (int use = 1; use <= 3; ++use) {
            EXPECT_EQ(PicturePixels(ResourcePicture(path).toImage()), PicturePixels(file))
                << path << ", use " << use;
        }
    }
    for (int use = 1; use <= 2; ++use) EXPECT_TRUE(ResourcePicture(":/pictures/none.png").isNull());
}

// The sizes window managers use, and not the 256-pixel image.
TEST(ProgramIcon, HoldsTheWindowIconSizes) {
    QList<QSize> sizes = ProgramIcon().availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
}

}  // namespace
}  // namespace quiremont
