#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>

// Turns the bytes of a picture file (JPEG, PNG, ...) into an image at the size it is shown.
// Pure functions with no shared state: they run on worker threads. A picture is never
// enlarged: the decoder only saves memory and time, the painter does any enlarging.
//   pixels empty          the picture's own size
//   IgnoreAspectRatio     exactly pixels (the picture is stretched to fill them)
//   KeepAspectRatio       the largest size of the picture's shape inside pixels
//   KeepAspectRatioByExpanding   the smallest size of the picture's shape covering pixels,
//                         cut (about its centre) to the shape of pixels: what a view that fills
//                         pixels with it shows, without the parts it would clip
// Pictures are turned upright as their EXIF orientation says. Bytes that are not a picture
// give a null image.
namespace platform::ImageDecoder {

[[nodiscard]] QImage decode(const QByteArray &bytes, const QSize &pixels = {},
                            Qt::AspectRatioMode aspect = Qt::KeepAspectRatio);
// The same from an open device, read from where it stands: a file is read a little at a time
// as the decoder goes, never whole into memory.
[[nodiscard]] QImage decode(QIODevice &device, const QSize &pixels = {},
                            Qt::AspectRatioMode aspect = Qt::KeepAspectRatio);
// The size decode() reads a picture of the given (upright) size at, before any cut.
[[nodiscard]] QSize decodedSize(const QSize &picture, const QSize &pixels,
                                Qt::AspectRatioMode aspect);
// Whether the bytes start like a picture file that can be decoded (reads the header only).
[[nodiscard]] bool isPicture(const QByteArray &bytes);

} // namespace platform::ImageDecoder
