#include <platform/ImageDecoder.h>
#include <platform/PngReader.h>

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace platform;

namespace {

// A picture with colour, light and transparency changing across it, as the given format.
QImage picture(QSize size, QImage::Format format)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y,
                           qRgba(x * 255 / size.width(), y * 255 / size.height(),
                                 (x + y) * 127 / (size.width() + size.height()) + 64,
                                 255 - x * 200 / size.width()));
        }
    }
    if (format == QImage::Format_Indexed8)
        return image.convertToFormat(format, Qt::ThresholdDither | Qt::AvoidDither);
    return image.convertToFormat(format);
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            largest = std::max({largest, std::abs(qRed(p[col]) - qRed(q[col])),
                                std::abs(qGreen(p[col]) - qGreen(q[col])),
                                std::abs(qBlue(p[col]) - qBlue(q[col])),
                                std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
        }
    }
    return largest;
}

} // namespace

TEST(PngReaderTest, APngShownSmallerIsReadReducedAndLooksAsQtsReadingScaledDown)
{
    const struct
    {
        const char *name;
        QImage::Format format;
        QSize size;
        QSize pixels;
        Qt::AspectRatioMode aspect;
        QSize expected;
    } cases[] = {
        {"opaque, half",
         QImage::Format_RGB32,
         {750, 1334},
         {375, 667},
         Qt::KeepAspectRatioByExpanding,
         {375, 667}},
        {"transparent, a third and scaled",
         QImage::Format_ARGB32,
         {375, 375},
         {120, 100},
         Qt::IgnoreAspectRatio,
         {120, 100}},
        {"palette with transparency",
         QImage::Format_Indexed8,
         {300, 210},
         {100, 100},
         Qt::KeepAspectRatio,
         {100, 70}},
        {"grey",
         QImage::Format_Grayscale8,
         {401, 203},
         {200, 200},
         Qt::KeepAspectRatio,
         {200, 101}},
        {"16 bits a channel",
         QImage::Format_RGBA64,
         {256, 256},
         {64, 64},
         Qt::KeepAspectRatio,
         {64, 64}},
        {"one bit", QImage::Format_Mono, {160, 160}, {40, 40}, Qt::KeepAspectRatio, {40, 40}},
        {"not reduced: shown at its size",
         QImage::Format_ARGB32,
         {100, 100},
         {100, 100},
         Qt::KeepAspectRatio,
         {100, 100}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage source = picture(c.size, c.format);
        const QByteArray bytes = pngOf(source);
        ASSERT_FALSE(bytes.isEmpty());

        const QImage decoded = ImageDecoder::decode(bytes, c.pixels, c.aspect);
        ASSERT_EQ(decoded.size(), c.expected);
        EXPECT_EQ(decoded.hasAlphaChannel(), source.hasAlphaChannel());
        // The picture itself scaled down smoothly (Qt's reader gives the picture as it is).
        const QImage reference =
            source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                .scaled(c.expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LE(largestDifference(decoded, reference), 3);
    }
}

TEST(PngReaderTest, WhatItDoesNotTakeIsLeftWhereItStoodForQtsReader)
{
    const QByteArray bytes = pngOf(picture({200, 200}, QImage::Format_RGB32));
    const struct
    {
        const char *name;
        QByteArray bytes;
        QSize pixels;
    } cases[] = {
        {"shown at more than half its size", bytes, {101, 101}},
        {"not a PNG", QByteArray("GIF89a") + QByteArray(100, 'x'), {100, 100}},
        {"cut short", bytes.left(bytes.size() / 2), {100, 100}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray data = QByteArray("head") + c.bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        buffer.seek(4);
        EXPECT_FALSE(PngReader::read(buffer, c.pixels, Qt::KeepAspectRatio).has_value());
        EXPECT_EQ(buffer.pos(), 4);
    }

    // A PNG cut short reads as Qt's reader reads it.
    const QByteArray cut = bytes.left(bytes.size() / 2);
    EXPECT_EQ(ImageDecoder::decode(cut, {100, 100}).isNull(), ImageDecoder::decode(cut).isNull());
}

TEST(PngReaderTest, APictureThatCoversItsViewIsCutToTheMiddleTheViewShows)
{
    // Three stripes, left red, middle green, right blue; PNG and JPEG.
    QImage stripes(600, 200, QImage::Format_RGB32);
    QPainter painter(&stripes);
    painter.fillRect(0, 0, 200, 200, Qt::red);
    painter.fillRect(200, 0, 200, 200, Qt::green);
    painter.fillRect(400, 0, 200, 200, Qt::blue);
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "jpeg").write(stripes));
    for (const QByteArray &bytes : {pngOf(stripes), jpeg}) {
        const QImage shown =
            platform::ImageDecoder::decode(bytes, QSize(100, 100), Qt::KeepAspectRatioByExpanding);
        ASSERT_EQ(shown.size(), QSize(100, 100));
        for (const QPoint at : {QPoint(2, 50), QPoint(50, 50), QPoint(97, 50)})
            EXPECT_GT(shown.pixelColor(at).green(), 200) << at.x();
        // Larger than the picture: never enlarged, cut to the view's shape.
        EXPECT_EQ(
            platform::ImageDecoder::decode(bytes, QSize(400, 800), Qt::KeepAspectRatioByExpanding)
                .size(),
            QSize(100, 200));
    }
}
