#include "QrImage.h"

#include "Log.h"
#include "QrCodes.h"

namespace platform {

namespace {

constexpr int QuietZone = 2;
constexpr int HighestCorrection = 8; // the writer's scale of 0 to 8; 8 is level H

} // namespace

QImage QrImage::make(const QString &text)
{
    const QrCodes *codes = QrCodes::instance();
    if (!codes)
        return {}; // the log says that the kit is missing
    QString why;
    const QImage image = codes->make(text, HighestCorrection, QuietZone, &why);
    if (image.isNull())
        Log::write(QStringLiteral("No QR code for a text of %1 characters: %2")
                       .arg(text.size())
                       .arg(why));
    return image;
}

QImage QrImage::scaled(const QImage &image, QSize size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace platform
