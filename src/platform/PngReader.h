#pragma once

#include <QImage>
#include <QIODevice>
#include <QSize>

#include <optional>

// A PNG read at a whole fraction of its size (a half, a third, ...), a few rows at a time: each
// block of factor x factor pixels becomes the average of its pixels, so that the picture is never
// in memory at its full size (a full-screen picture is four times the memory of its half). For
// worker threads; no shared state.
namespace platform::PngReader {

// The device stands at the PNG's first byte. The picture at the size ImageDecoder::decode() gives
// for these pixels (premultiplied ARGB32, or RGB32 when the picture has no transparency): read
// reduced by the largest whole factor that still covers that size, then scaled the rest of the
// way. Nothing, and the device back where it stood, when the picture is not one this reader
// takes: not a PNG, shown at more than half its size, interlaced (its rows come in several
// passes), too large for Qt's reader, or damaged.
[[nodiscard]] std::optional<QImage> read(QIODevice &device, const QSize &pixels,
                                         Qt::AspectRatioMode aspect);

} // namespace platform::PngReader
