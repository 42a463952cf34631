#include "QrImage.h"

#include "Log.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <exception>

namespace platform {

namespace {

constexpr int QuietZone = 2;
constexpr int HighestCorrection = 8; // the writer's scale of 0 to 8; 8 is level H

} // namespace

QImage QrImage::make(const QString &text)
{
    ZXing::BitMatrix matrix;
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setEncoding(ZXing::CharacterSet::UTF8);
        writer.setEccLevel(HighestCorrection);
        writer.setMargin(QuietZone);
        matrix = writer.encode(text.toStdString(), 0, 0);
    } catch (const std::exception &error) {
        Log::write(QStringLiteral("No QR code for a text of %1 characters: %2")
                       .arg(text.size())
                       .arg(QString::fromUtf8(error.what())));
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

QImage QrImage::scaled(const QImage &image, QSize size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace platform
