#include "PngReader.h"

#include "ImageDecoder.h"

#include <QImageReader>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace platform::PngReader {

namespace {

// Larger factors could overflow the sums of a block; the caller scales the rest of the way.
constexpr int MaximumFactor = 64;
// Whether a picture of that size is one Qt's reader would refuse as too large to decode (a
// small file can name a huge picture): such a picture is left to it.
bool beyondAllocationLimit(png_uint_32 width, png_uint_32 height)
{
    const int limitMiB = QImageReader::allocationLimit();
    return limitMiB > 0 && qint64(width) * qint64(height) * 4 > qint64(limitMiB) * 1024 * 1024;
}

void readData(png_structp png, png_bytep data, size_t length)
{
    auto *device = static_cast<QIODevice *>(png_get_io_ptr(png));
    if (device->read(reinterpret_cast<char *>(data), qint64(length)) != qint64(length))
        png_error(png, "the picture is cut short");
}

[[noreturn]] void onError(png_structp png, png_const_charp /*message*/)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// The largest whole factor by which a picture of that size can be reduced and still cover the
// wanted size.
int reductionFor(const QSize &picture, const QSize &wanted)
{
    if (picture.isEmpty() || wanted.isEmpty())
        return 1;
    const int factor =
        std::min(picture.width() / wanted.width(), picture.height() / wanted.height());
    return std::clamp(factor, 1, MaximumFactor);
}

// Everything that has a destructor: it lives outside the function that libpng may jump out of.
struct Reading
{
    QIODevice *device = nullptr;
    QSize pixels;
    Qt::AspectRatioMode aspect = Qt::KeepAspectRatio;
    QSize wanted; // the size decode() gives
    int factor = 1;
    std::vector<png_byte> row;
    std::vector<quint32> sums; // per pixel of the reduced row: red, green, blue, alpha
    QImage image;
};

// Sums each pixel of the row into its block; the colours weighted by their alpha (premultiplied,
// times 255) when the picture has transparency.
void addRow(Reading &r, int width, bool alpha)
{
    const png_byte *p = r.row.data();
    for (int x = 0; x < width; ++x, p += 4) {
        quint32 *sum = r.sums.data() + size_t(x / r.factor) * 4;
        const quint32 a = alpha ? p[3] : 1;
        sum[0] += p[0] * a;
        sum[1] += p[1] * a;
        sum[2] += p[2] * a;
        sum[3] += p[3];
    }
}

// Writes the averages of the blocks into the image's row and starts the sums again.
void emitRow(Reading &r, int width, int reducedRow, int rows, bool alpha)
{
    auto *line = reinterpret_cast<QRgb *>(r.image.scanLine(reducedRow));
    const int columns = r.image.width();
    for (int x = 0; x < columns; ++x) {
        quint32 *sum = r.sums.data() + size_t(x) * 4;
        const quint32 count = quint32(rows * std::min(r.factor, width - x * r.factor));
        const quint32 divisor = alpha ? count * 255 : count;
        const auto average = [&](quint32 total, quint32 by) { return (total + by / 2) / by; };
        line[x] = qRgba(int(average(sum[0], divisor)), int(average(sum[1], divisor)),
                        int(average(sum[2], divisor)), alpha ? int(average(sum[3], count)) : 255);
        std::fill(sum, sum + 4, 0);
    }
}

// False when libpng found the picture damaged or not one this reader takes. No object with a
// destructor lives in here: an error jumps straight back to the setjmp below.
bool readRows(png_structp png, png_infop info, Reading &r)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, r.device, readData);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (interlace != PNG_INTERLACE_NONE || width == 0 || height == 0 ||
        width > PNG_UINT_31_MAX / 4 || beyondAllocationLimit(width, height))
        return false;
    const QSize picture{int(width), int(height)};
    r.wanted = ImageDecoder::decodedSize(picture, r.pixels, r.aspect);
    r.factor = reductionFor(picture, r.wanted);
    if (r.factor < 2)
        return false;

    // Every kind of PNG as 8-bit red, green, blue and alpha (or filler).
    const bool transparent = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || transparent;
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (transparent)
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!alpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;

    const int w = int(width);
    const int h = int(height);
    const int k = r.factor;
    r.image = QImage((w + k - 1) / k, (h + k - 1) / k,
                     alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (r.image.isNull())
        return false;
    r.row.resize(size_t(w) * 4);
    r.sums.assign(size_t(r.image.width()) * 4, 0);
    for (int y = 0; y < h; ++y) {
        png_read_row(png, r.row.data(), nullptr);
        addRow(r, w, alpha);
        if ((y + 1) % k == 0 || y + 1 == h)
            emitRow(r, w, y / k, y % k + 1, alpha);
    }
    return true;
}

} // namespace

std::optional<QImage> read(QIODevice &device, const QSize &pixels, Qt::AspectRatioMode aspect)
{
    if (pixels.isEmpty() || device.isSequential())
        return std::nullopt;
    const qint64 start = device.pos();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Reading reading;
    reading.device = &device;
    reading.pixels = pixels;
    reading.aspect = aspect;
    const bool done = info && readRows(png, info, reading);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!done) {
        // Qt's reader takes it from the start (and says what is wrong with it).
        device.seek(start);
        return std::nullopt;
    }
    if (reading.image.size() != reading.wanted)
        return reading.image.scaled(reading.wanted, Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation);
    return std::move(reading.image);
}

} // namespace platform::PngReader
