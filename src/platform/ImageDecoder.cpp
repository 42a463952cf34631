#include "ImageDecoder.h"

#include "PngReader.h"

#include <QBuffer>
#include <QImageReader>

namespace platform::ImageDecoder {

namespace {

bool turnsSideways(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// The format that painting draws fastest: premultiplied alpha, or none when the picture is
// opaque.
QImage readyToPaint(QImage image)
{
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != format)
        image.convertTo(format);
    return image;
}

// The format the bytes announce in their first bytes, for the common picture formats; empty for
// any other. A reader told the format uses that format's reader alone, where a reader left to
// guess loads and asks every image plug-in installed.
QByteArray announcedFormat(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QByteArrayLiteral("jpeg");
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return QByteArrayLiteral("png");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QByteArrayLiteral("webp");
    return {};
}

// A reader of the device from where it stands, told the format the first bytes announce (if
// they announce one).
void openReader(QIODevice &device, QImageReader &reader, const QByteArray &format)
{
    reader.setDevice(&device);
    if (!format.isEmpty()) {
        // Without guessing: a reader that may guess asks every plug-in about a format Qt reads
        // itself (PNG), and so loads them all.
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    }
}

// The part of the picture that a view of the shape of pixels shows when the picture covers it
// (KeepAspectRatioByExpanding): the overflow the view would clip, cut away about the centre. A
// picture read at the view's size then has exactly that size.
QImage cutToShape(QImage image, const QSize &pixels, Qt::AspectRatioMode aspect)
{
    if (aspect != Qt::KeepAspectRatioByExpanding || pixels.isEmpty() || image.isNull())
        return image;
    const QSize size = image.size();
    QSize shown = size.boundedTo(pixels);
    if (shown != pixels) {
        // Smaller than the view (never enlarged): the largest part of the view's shape.
        shown = pixels.scaled(size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    }
    if (shown == size)
        return image;
    const QRect part(
        QPoint((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2), shown);
    return image.copy(part);
}

} // namespace

QSize decodedSize(const QSize &picture, const QSize &pixels, Qt::AspectRatioMode aspect)
{
    if (picture.isEmpty() || pixels.isEmpty())
        return picture;
    if (aspect == Qt::IgnoreAspectRatio)
        return pixels.boundedTo(picture);
    const QSize scaled = picture.scaled(pixels, aspect);
    if (scaled.width() >= picture.width())
        return picture; // never enlarged
    return scaled.expandedTo(QSize(1, 1));
}

QImage decode(const QByteArray &bytes, const QSize &pixels, Qt::AspectRatioMode aspect)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer, pixels, aspect);
}

QImage decode(QIODevice &device, const QSize &pixels, Qt::AspectRatioMode aspect)
{
    const QByteArray format = announcedFormat(device.peek(12));
    // Qt reads a PNG whole at its full size; a PNG shown at a fraction of it is read reduced.
    if (format == "png") {
        if (std::optional<QImage> image = PngReader::read(device, pixels, aspect))
            return cutToShape(std::move(*image), pixels, aspect);
    }
    QImageReader reader;
    openReader(device, reader, format);
    reader.setAutoTransform(true);

    // The reader scales while decoding (JPEG decodes straight at a fraction of its size), in
    // the picture's stored orientation, before turning it upright.
    const QSize stored = reader.size();
    if (stored.isValid() && !pixels.isEmpty()) {
        const bool sideways = turnsSideways(reader.transformation());
        const QSize upright = sideways ? stored.transposed() : stored;
        const QSize wanted = decodedSize(upright, pixels, aspect);
        if (wanted != upright)
            reader.setScaledSize(sideways ? wanted.transposed() : wanted);
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // A reader that could not tell the size beforehand: scale what it gave.
    const QSize wanted = decodedSize(image.size(), pixels, aspect);
    if (wanted != image.size())
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return readyToPaint(cutToShape(std::move(image), pixels, aspect));
}

bool isPicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader;
    openReader(buffer, reader, announcedFormat(bytes));
    return reader.canRead();
}

} // namespace platform::ImageDecoder
