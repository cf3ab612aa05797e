#include "ui/Pictures.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include "tests/ui/PicturePixels.h"

namespace quiremont {
namespace {

QByteArray AsPng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(DecodePngTest, GivesThePixelsQtReads) {
    QFile file(":/pictures/button-close.png");  // a palette picture with transparency
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QImage decoded = DecodePng(bytes);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(PicturePixels(decoded), PicturePixels(QImage::fromData(bytes, "PNG")));
}

TEST(DecodePngTest, RefusesWhatIsNotAWholePng) {
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QByteArray png = AsPng(picture);
    ASSERT_FALSE(DecodePng(png).isNull());
    EXPECT_TRUE(DecodePng(png.left(png.size() / 2)).isNull());
    EXPECT_TRUE(DecodePng("not a picture").isNull());
    EXPECT_TRUE(DecodePng({}).isNull());
}

// A picture is far smaller; a damaged header must not have the reader allocate gigabytes.
TEST(DecodePngTest, RefusesASideLongerThan4096Pixels) {
    QImage wide(4097, 1, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    EXPECT_TRUE(DecodePng(AsPng(wide)).isNull());
    QImage largest(4096, 1, QImage::Format_ARGB32);
    largest.fill(Qt::blue);
    EXPECT_EQ(DecodePng(AsPng(largest)).size(), QSize(4096, 1));
}

}  // namespace
}  // namespace quiremont
