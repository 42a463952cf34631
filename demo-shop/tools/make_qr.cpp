// Draws the demo shop's QR pictures with zxing-cpp's writer, for scanning by picture file:
//   qr-product.png     a product address of the shop ("<base>/?p=101")
//   qr-page.png        a page of the shop ("<base>/?page_id=2")
//   qr-other-host.png  a product address of another shop
//   qr-garbage.png     a text that is no address at all
// Usage: make_qr OUT_DIR BASE (BASE: the shop's address, such as http://127.0.0.1:8088).
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cstdio>

namespace {

constexpr int kModulePixels = 8;
constexpr int kQuietModules = 4;

bool save(const QString &dir, const QString &name, const QString &text)
{
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                        .setEncoding(ZXing::CharacterSet::UTF8)
                                        .setEccLevel(8) // the highest level, H
                                        .setMargin(0)
                                        .encode(text.toStdString(), 0, 0);
    const int modules = matrix.width();
    const int side = (modules + 2 * kQuietModules) * kModulePixels;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < modules; ++x) {
            if (matrix.get(x, y)) {
                painter.fillRect((x + kQuietModules) * kModulePixels,
                                 (y + kQuietModules) * kModulePixels, kModulePixels, kModulePixels,
                                 Qt::black);
            }
        }
    }
    painter.end();
    const QString path = dir + QLatin1Char('/') + name;
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "make_qr: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_qr OUT_DIR BASE\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString base = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(dir);
    const bool ok =
        save(dir, QStringLiteral("qr-product.png"), base + QStringLiteral("/?p=101")) &&
        save(dir, QStringLiteral("qr-page.png"), base + QStringLiteral("/?page_id=2")) &&
        save(dir, QStringLiteral("qr-other-host.png"),
             QStringLiteral("https://another-shop.example/?p=101")) &&
        save(dir, QStringLiteral("qr-garbage.png"),
             QStringLiteral("ستاره نو ✶ 42 :: not an address"));
    return ok ? 0 : 1;
}
