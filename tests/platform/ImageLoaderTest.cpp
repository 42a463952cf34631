/*
 * Drives the shared image loader against a local picture server and a disk cache in a temporary
 * folder of each test's own. It checks several behaviours: one transfer serving many callers,
 * decoding size and thread, reading the disk cache without a network, least-recently-used
 * eviction, revalidation once per start, and refusing every address that is not a web address. The
 * fixture's restart and loaded helpers give each test a simulated fresh start and a synchronous
 * way to wait for one answer.
 */
#include "FileOpenWatch.h"
#include "PictureServer.h"

#include <platform/ImageLoader.h>
#include <platform/Log.h>

#include <support/TestSupport.h>

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace platform;
using platformtest::PictureServer;

namespace {

class ImageLoaderTest : public ::testing::Test
{
protected:
    // The loader is a process-wide singleton, so every test points it at its own empty folder
    // before using it.
    void SetUp() override { loader().setDiskCacheDirectory(folder.path()); }
    // Puts back the limit captured at construction, since a test that lowers it would otherwise
    // shrink the cache for every later test.
    void TearDown() override { loader().setDiskCacheLimit(m_limit); }

    static ImageLoader &loader() { return ImageLoader::instance(); }

    // What a new start of the application has: an empty memory cache and the disk cache's
    // folder read again.
    static void restart()
    {
        loader().clearMemoryCache();
        // Setting the same folder again is what makes the loader read the disk cache's contents
        // anew, as on a fresh start.
        loader().setDiskCacheDirectory(loader().diskCacheDirectory());
    }

    // The picture the loader gives for the address (at its own size unless pixels are given).
    static QImage loaded(const QUrl &address, const QSize &pixels = {},
                         Qt::AspectRatioMode aspect = Qt::KeepAspectRatio)
    {
        bool answered = false;
        QImage image;
        // The context object lives only for this call. The loader answers while waitUntil spins
        // the event loop, before the context goes out of scope.
        QObject context;
        loader().load(address, pixels, aspect, &context, [&](const QImage &i) {
            answered = true;
            image = i;
        });
        // On a timeout this records a failure and returns a null image, so callers that expect
        // null still see the missed answer reported.
        EXPECT_TRUE(testsupport::waitUntil([&] { return answered; }));
        return image;
    }

    // Read when the fixture is constructed, before any test changes the limit.
    const qint64 m_limit = loader().diskCacheLimit();
    QTemporaryDir folder; // a disk cache of the test's own
    PictureServer server;
};

} // namespace

TEST_F(ImageLoaderTest, AnswersOnlyThoseWhoseContextIsStillAlive)
{
    const QUrl address = server.url(QStringLiteral("/red.png"));
    auto gone = std::make_unique<QObject>();
    QObject alive;
    bool goneCalled = false;
    QImage received;

    loader().load(address, gone.get(), [&](const QImage &) { goneCalled = true; });
    loader().load(address, &alive, [&](const QImage &i) { received = i; });
    // Deleting the first caller's context before the reply arrives must suppress its callback
    // without cancelling the shared transfer.
    gone.reset();

    ASSERT_TRUE(testsupport::waitUntil([&] { return !received.isNull(); }));
    EXPECT_FALSE(goneCalled);
    EXPECT_EQ(received.pixelColor(0, 0), QColor(Qt::red));
    // Both callers asked for the same address before any reply, so the server counts a single
    // request.
    EXPECT_EQ(server.served(QStringLiteral("/red.png")), 1); // one transfer for both
}

TEST_F(ImageLoaderTest, DecodesOnAWorkerThreadAtTheSizeAskedFor)
{
    const struct
    {
        QSize pixels;
        Qt::AspectRatioMode aspect;
        QSize expected;
    } cases[] = {
        {QSize(180, 100), Qt::IgnoreAspectRatio, QSize(180, 100)},
        {QSize(180, 100), Qt::KeepAspectRatio, QSize(100, 100)},
        // Covering the view, and cut to it: what the view would clip is not kept.
        {QSize(180, 100), Qt::KeepAspectRatioByExpanding, QSize(180, 100)},
        {QSize(3000, 1000), Qt::KeepAspectRatioByExpanding, QSize(1600, 533)},
        {QSize(3000, 3000), Qt::KeepAspectRatio, QSize(1600, 1600)}, // never enlarged
        {QSize(), Qt::KeepAspectRatio, QSize(1600, 1600)},
    };
    const QUrl address = server.url(QStringLiteral("/photo.jpg"));
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.pixels.width() << "x" << c.pixels.height() << " " << c.aspect);
        const QImage image = loaded(address, c.pixels, c.aspect);
        EXPECT_EQ(image.size(), c.expected);
        // Checked in every case, so a decode done on the test's own thread, or none recorded at
        // all, fails.
        EXPECT_NE(loader().lastDecodingThread(), nullptr);
        EXPECT_NE(loader().lastDecodingThread(), QThread::currentThread());
    }
    // Only the first case reaches the server. Every later size is decoded again from the copy on
    // disk.
    EXPECT_EQ(server.served(QStringLiteral("/photo.jpg")), 1); // then from the disk cache
}

TEST_F(ImageLoaderTest, AStartWithoutNetworkShowsThePicturesSeenBefore)
{
    const QUrl photo = server.url(QStringLiteral("/photo.jpg"));
    const QUrl text = server.url(QStringLiteral("/text"));
    // Prefetching stores the photo on disk without anyone asking to see it. The later check at
    // 200x200 proves it came from there.
    loader().prefetch({photo});
    ASSERT_FALSE(loaded(server.url(QStringLiteral("/red.png")), QSize(8, 8)).isNull());
    EXPECT_TRUE(loaded(text).isNull());
    // Disk writes finish after the answers, so the test waits before cutting the network.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return loader().isOnDisk(photo) &&
               loader().isOnDisk(server.url(QStringLiteral("/red.png")));
    }));

    server.stop();
    restart();

    EXPECT_EQ(loaded(server.url(QStringLiteral("/red.png"))).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(loaded(photo, QSize(200, 200)).size(), QSize(200, 200)); // prefetched
    // The text reply fails to decode both times, and with the server stopped the null result shows
    // it never reached the disk.
    EXPECT_TRUE(loaded(text).isNull()); // a reply that is not a picture is not kept
}

TEST_F(ImageLoaderTest, TheLeastRecentlyUsedPictureLeavesTheDiskCacheAtItsLimit)
{
    const QUrl red = server.url(QStringLiteral("/red.png"));
    const QUrl blue = server.url(QStringLiteral("/blue.png"));
    const QUrl green = server.url(QStringLiteral("/slow.png"));
    ASSERT_FALSE(loaded(red).isNull());
    // The disk usage after one picture is taken as the size of one picture, on the assumption that
    // the others are of similar size.
    const qint64 onePicture = loader().diskCacheSize();
    ASSERT_GT(onePicture, 0);
    // A limit of two and a half pictures: two fit, and a third forces one out.
    loader().setDiskCacheLimit(onePicture * 2 + onePicture / 2);
    ASSERT_FALSE(loaded(blue).isNull());
    restart();
    // Reading red after the restart makes it the most recent, so blue, untouched since, is the one
    // to evict when the third picture arrives.
    ASSERT_FALSE(loaded(red).isNull()); // red is used again: blue is now the oldest
    ASSERT_FALSE(loaded(green).isNull());
    EXPECT_LE(loader().diskCacheSize(), loader().diskCacheLimit());

    server.stop();
    restart();
    EXPECT_FALSE(loaded(red).isNull());
    EXPECT_FALSE(loaded(green).isNull());
    // With the server gone, only what survived eviction can load. Red and the third picture are
    // there, blue is not.
    EXPECT_TRUE(loaded(blue).isNull());
}

TEST_F(ImageLoaderTest, APictureOnDiskIsShownAtOnceAndRevalidatedOncePerStart)
{
    const QString path = QStringLiteral("/red.png");
    ASSERT_FALSE(loaded(server.url(path)).isNull());

    // Unchanged on the server: a 304 answer, nothing sent again.
    restart();
    EXPECT_EQ(loaded(server.url(path)).pixelColor(0, 0), QColor(Qt::red));
    // After a restart the picture is answered from disk at once, and one conditional request then
    // confirms it. The server counts that as a not-modified answer, not a transfer.
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.notModified(path) == 1; }));
    // Clearing only the memory cache, not restarting, forces another disk read within the same
    // start. That read must not revalidate again.
    loader().clearMemoryCache();
    EXPECT_EQ(loaded(server.url(path)).pixelColor(0, 0), QColor(Qt::red));
    testsupport::pump(100);
    EXPECT_EQ(server.notModified(path), 1); // once per start
    EXPECT_EQ(server.served(path), 1);

    // Changed on the server: what is shown stays, the next load gives the new picture.
    server.setPicture(path, platformtest::pngOf(Qt::yellow));
    restart();
    // After a restart the stale red copy is still shown first. The revalidation that finds a
    // change fetches the new picture in the background.
    EXPECT_EQ(loaded(server.url(path)).pixelColor(0, 0), QColor(Qt::red));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return loaded(server.url(path)).pixelColor(0, 0) == QColor(Qt::yellow); }));
    EXPECT_EQ(server.served(path), 2);
    server.stop();
    restart();
    // The changed picture replaced the old one on disk, so it survives a further start without
    // network.
    EXPECT_EQ(loaded(server.url(path)).pixelColor(0, 0), QColor(Qt::yellow));
}

// Fixes picture, naming the local file the loader must never open.
TEST_F(ImageLoaderTest, OnlyWebAddressesAreLoadedAndNoLocalFileIsOpened)
{
    const QString picture = QDir(folder.path()).filePath(QStringLiteral("local.png"));
    ASSERT_TRUE(QImage(QStringLiteral(":/placeholder.png")).save(picture));
    // The watch reports whether anything opens the file. Its last check below makes sure it can
    // see an open at all.
    platformtest::FileOpenWatch watch(picture);
    ASSERT_TRUE(watch.isWatching());
    platform::LogRecorder log;

    const QUrl refused[] = {
        QUrl::fromLocalFile(picture),
        QUrl(QStringLiteral("FILE://") + picture),
        QUrl(QStringLiteral("qrc:/placeholder.png")),
        QUrl(QStringLiteral(":/placeholder.png")),
        QUrl(QStringLiteral("data:image/png;base64,") +
             QString::fromLatin1(platformtest::pngOf(Qt::red).toBase64())),
        QUrl(QStringLiteral("ftp://127.0.0.1/red.png")),
        QUrl(QStringLiteral("http:///red.png")),
    };
    for (const QUrl &address : refused) {
        SCOPED_TRACE(address.toString().left(60).toStdString());
        EXPECT_FALSE(ImageLoader::isLoadable(address));
        EXPECT_TRUE(loaded(address).isNull());
    }
    // A prefetch of a refused address must be turned down as well, and it leaves the log line
    // checked below.
    loader().prefetch({QUrl::fromLocalFile(picture)});
    EXPECT_FALSE(watch.opened()) << "a local file was opened";
    EXPECT_TRUE(std::any_of(log.entries().begin(), log.entries().end(), [&](const auto &line) {
        return line.text.startsWith(QStringLiteral("Picture refused")) &&
               line.text.contains(picture);
    }));
    // Loading still works after all the refusals, so the refusals came from the address checks and
    // not from a broken loader.
    EXPECT_FALSE(loaded(server.url(QStringLiteral("/red.png"))).isNull());

    // The watch itself sees an open.
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(watch.opened());
}
