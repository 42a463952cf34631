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

// The device stands at the PNG's first byte. The image (premultiplied ARGB32, or RGB32 when the
// picture has no transparency) is ceil(width / factor) x ceil(height / factor). Nothing, and the
// device back where it stood, when the picture is not a PNG this reader takes (interlaced ones
// are not: their rows come in several passes) or the factor is below 2; a damaged PNG gives
// nothing too, with the device read on.
[[nodiscard]] std::optional<QImage> readReduced(QIODevice &device, int factor);

// The largest whole factor by which a picture of that size can be reduced and still cover the
// wanted size.
[[nodiscard]] int reductionFor(const QSize &picture, const QSize &wanted);

} // namespace platform::PngReader
