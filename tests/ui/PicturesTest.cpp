#include "ui/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quiremont {
namespace {

// The sizes window managers use, and not the 256-pixel image.
TEST(ProgramIcon, HoldsTheWindowIconSizes) {
    QList<QSize> sizes = ProgramIcon().availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
}

}  // namespace
}  // namespace quiremont
