/*
 * Checks QrImage: make renders text as a square QR image at error-correction level H, and scaled
 * enlarges an image without smoothing. The decode helper reads each image back with ZXing, so each
 * test checks the full round trip.
 */
#include <platform/QrImage.h>

#include <ZXing/ReadBarcode.h>

#include <QSet>

#include <gtest/gtest.h>

namespace {

ZXing::Result decode(const QImage &image)
{
    // ZXing's Lum view takes one byte per pixel; passing bytesPerLine also covers rows padded past
    // the width.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    return ZXing::ReadBarcode(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(),
                                               ZXing::ImageFormat::Lum, int(grey.bytesPerLine())));
}

} // namespace

TEST(QrImage, EncodesUtf8TextAtLevelH)
{
    const QString text = QStringLiteral("https://shop.test/?p=101&n=گوشی");
    const QImage code = platform::QrImage::make(text);
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(code.width(), code.height());
    const ZXing::Result result = decode(platform::QrImage::scaled(code, QSize(300, 300)));
    ASSERT_TRUE(result.isValid());
    EXPECT_EQ(QString::fromStdString(result.text()), text);
    // H is the highest of the four QR error-correction levels.
    EXPECT_EQ(result.ecLevel(), "H");
}

TEST(QrImage, ScalingKeepsModulesSharp)
{
    const QImage scaled =
        platform::QrImage::scaled(platform::QrImage::make("abc"), QSize(333, 333));
    ASSERT_EQ(scaled.size(), QSize(333, 333));
    QSet<int> shades;
    const QImage grey = scaled.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x)
            shades.insert(grey.constScanLine(y)[x]);
    }
    // Any grey shade would mean interpolation blurred the module edges.
    EXPECT_EQ(shades, (QSet<int>{0, 255})) << "only black and white, no blur";
}

TEST(QrImage, ATextTooLongGivesNoImage)
{
    // 5000 letters of two UTF-8 bytes each make 10000 bytes, more than any QR version holds, so
    // make returns a null image; scaled turns a null image into a null image.
    EXPECT_TRUE(platform::QrImage::make(QString(5000, QChar(u'ژ'))).isNull());
    EXPECT_TRUE(platform::QrImage::scaled(QImage(), QSize(10, 10)).isNull());
}
