#include "PictureServer.h"

#include <platform/ImageLoader.h>

#include <support/TestSupport.h>

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

using namespace platform;
using platformtest::PictureServer;

namespace {
class ImageLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ImageLoader::instance().clearMemoryCache();
        ImageLoader::instance().setDiskCacheDirectory(
            QDir(testsupport::testDataDir()).filePath(QStringLiteral("images")));
    }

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

    ImageLoader::instance().load(address, gone.get(), [&](const QImage &) { goneCalled = true; });
    ImageLoader::instance().load(address, &alive, [&](const QImage &i) { received = i; });
    gone.reset();

    ASSERT_TRUE(testsupport::waitUntil([&] { return !received.isNull(); }));
    EXPECT_FALSE(goneCalled);
    EXPECT_EQ(received.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(server.served(QStringLiteral("/red.png")), 1); // one transfer for both
}

TEST_F(ImageLoaderTest, RepeatedAddressComesFromTheCachesNotTheNetwork)
{
    const QUrl address = server.url(QStringLiteral("/blue.png"));
    QObject context;
    bool prefetched = false;
    ImageLoader::instance().prefetch({address});
    ImageLoader::instance().load(address, &context, [&](const QImage &) { prefetched = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return prefetched; }));

    QImage fromMemory;
    ImageLoader::instance().load(address, &context, [&](const QImage &i) { fromMemory = i; });
    EXPECT_FALSE(fromMemory.isNull()); // answered at once

    ImageLoader::instance().clearMemoryCache();
    QImage fromDisk;
    ImageLoader::instance().load(address, &context, [&](const QImage &i) { fromDisk = i; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return !fromDisk.isNull(); }));
    EXPECT_EQ(fromDisk.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(server.served(QStringLiteral("/blue.png")), 1);
}
