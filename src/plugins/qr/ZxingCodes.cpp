// The QR code kit: reading and drawing QR codes with zxing-cpp.
#include <platform/QrCodes.h>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <exception>

using platform::QrCodes;

namespace {

class ZxingCodes final : public QrCodes
{
public:
    [[nodiscard]] std::optional<QString> read(const QImage &picture) const override
    {
        if (picture.isNull())
            return std::nullopt;
        // The view below reads one luminance byte per pixel, so any picture is first turned into
        // 8-bit gray. The row stride is passed because rows may be padded.
        const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::QRCode);
        hints.setTryHarder(true);
        hints.setTryRotate(true);
        const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                    ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
        const ZXing::Result result = ZXing::ReadBarcode(view, hints);
        // A null picture and a picture with no QR code both give no value.
        if (!result.isValid())
            return std::nullopt;
        return QString::fromStdString(result.text());
    }

    [[nodiscard]] QImage make(const QString &text, int correction, int quietZone,
                              QString *why) const override
    {
        ZXing::BitMatrix matrix;
        try {
            ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
            writer.setEncoding(ZXing::CharacterSet::UTF8);
            writer.setEccLevel(correction);
            writer.setMargin(quietZone);
            // A requested size of 0 by 0 leaves the matrix at the size the writer picks. The
            // correction level and quiet zone go to the writer as given.
            matrix = writer.encode(text.toStdString(), 0, 0);
        } catch (const std::exception &error) {
            if (why)
                *why = QString::fromUtf8(error.what());
            return {};
        }
        QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
        for (int y = 0; y < matrix.height(); ++y) {
            uchar *line = image.scanLine(y);
            for (int x = 0; x < matrix.width(); ++x)
                line[x] = matrix.get(x, y) ? 0 : 255;
        }
        return image;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT QrCodes *storefront_qr_codes()
{
    return new ZxingCodes;
}
