// Pictures: decoding a 1600x1600 JPEG product photo down to a cell's size on a worker thread
// (against decoding it whole and scaling it, as a loader without a target size does), and
// loading N product pictures at a cell's size through the image loader from the demo shop on
// 127.0.0.1, with the memory the memory cache then takes.
#include <platform/Application.h>
#include <platform/ImageDecoder.h>
#include <platform/ImageLoader.h>

#include <demoshop/Server.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include "Harness.h"

#include <benchmark/benchmark.h>

#include <future>
#include <memory>

namespace {

std::unique_ptr<demoshop::Server> g_shop;
std::unique_ptr<QTemporaryDir> g_dir;

// A grid cell's picture at the phone's width (two columns of 187 points), in device pixels,
// at a device pixel ratio of 1 or 2.
QSize cellPixels(int devicePixelRatio)
{
    return QSize(179, 100) * devicePixelRatio;
}

QByteArray productPhoto()
{
    QFile file(QStringLiteral(DEMO_SHOP_MEDIA_DIR "/product-101.jpg"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Runs the work on a thread of the pool and waits for its picture.
QImage onAWorker(const std::function<QImage()> &work)
{
    std::promise<QImage> done;
    QThreadPool::globalInstance()->start([&] { done.set_value(work()); });
    return done.get_future().get();
}

void BM_DecodeJpegAtCellSizeOnAWorker(benchmark::State &state)
{
    const QByteArray bytes = productPhoto();
    const QSize pixels = cellPixels(int(state.range(0)));
    for (auto _ : state) {
        const QImage image = onAWorker(
            [&] { return platform::ImageDecoder::decode(bytes, pixels, Qt::KeepAspectRatio); });
        if (image.isNull()) {
            bench::fail(state, "the photo did not decode");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DecodeJpegAtCellSizeOnAWorker)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DecodeJpegWholeThenScaleOnAWorker(benchmark::State &state)
{
    const QByteArray bytes = productPhoto();
    const QSize pixels = cellPixels(int(state.range(0)));
    for (auto _ : state) {
        const QImage image = onAWorker([&] {
            return platform::ImageDecoder::decode(bytes).scaled(pixels, Qt::KeepAspectRatio,
                                                                Qt::SmoothTransformation);
        });
        if (image.isNull()) {
            bench::fail(state, "the photo did not decode");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DecodeJpegWholeThenScaleOnAWorker)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// N product photos at a cell's size: each iteration starts with an empty memory cache and
// loads them from the disk cache (the first from the shop), decoded on the loader's workers.
void BM_LoadProductPicturesAtCellSizeIntoMemoryCache(benchmark::State &state)
{
    static const int ids[] = {101, 102, 103, 104, 105, 106, 125, 126, 127, 128, 129, 107,
                              108, 109, 110, 130, 131, 132, 111, 112, 113, 133, 134, 114,
                              115, 116, 117, 118, 135, 136, 119, 120, 121, 137, 138, 139,
                              122, 123, 124, 140, 141, 142, 143, 144, 145, 146, 147, 148};
    const int count = std::min<int>(int(state.range(0)), int(std::size(ids)));
    platform::ImageLoader &loader = platform::ImageLoader::instance();
    const QSize pixels = cellPixels(1);
    for (auto _ : state) {
        loader.clearMemoryCache();
        QEventLoop loop;
        int answered = 0;
        int pictures = 0;
        for (int i = 0; i < count; ++i) {
            const QUrl address(QString::fromStdString(g_shop->baseUrl()) +
                               QStringLiteral("/media/product-%1.jpg").arg(ids[i]));
            loader.load(address, pixels, Qt::KeepAspectRatio, nullptr, [&](const QImage &image) {
                pictures += image.isNull() ? 0 : 1;
                if (++answered == count)
                    loop.quit();
            });
        }
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        if (answered < count)
            loop.exec();
        if (answered < count || pictures < count) {
            bench::fail(state,
                        std::to_string(count - pictures) + " of the pictures did not arrive");
            break;
        }
    }
    const double bytes = double(loader.memoryCacheBytes());
    state.counters["pictures"] = double(loader.memoryCachePictures());
    state.counters["cache_KiB"] = bytes / 1024;
    state.counters["KiB_per_picture"] = bytes / 1024 / std::max(1, count);
    state.counters["whole_photos_KiB"] = double(count) * 1600 * 1600 * 4 / 1024;
}
BENCHMARK(BM_LoadProductPicturesAtCellSizeIntoMemoryCache)
    ->Arg(12)
    ->Arg(48)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::Application::initResources();
    g_dir = std::make_unique<QTemporaryDir>();
    platform::ImageLoader::instance().setDiskCacheDirectory(g_dir->filePath("images"));
    g_shop = std::make_unique<demoshop::Server>(
        demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""});
    if (g_shop->start(0) < 0) {
        std::fprintf(stderr, "bench_images: the demo shop cannot listen\n");
        return 1;
    }
    if (productPhoto().isEmpty()) {
        std::fprintf(stderr, "bench_images: the demo shop's product photo is missing\n");
        return 1;
    }
    const int status = bench::run(
        argc, argv,
        {{"BM_DecodeJpegAtCellSizeOnAWorker/1", "BM_DecodeJpegWholeThenScaleOnAWorker/1"},
         {"BM_DecodeJpegAtCellSizeOnAWorker/2", "BM_DecodeJpegWholeThenScaleOnAWorker/2"}});
    g_shop->stop();
    return status;
}
