#include "PictureServer.h"

#include <platform/ImageLoader.h>
#include <platform/ImageView.h>

#include <support/TestSupport.h>

#include <QDir>

#include <gtest/gtest.h>

using namespace platform;
using platformtest::PictureServer;

namespace {

class ImageViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ImageLoader::instance().clearMemoryCache();
        ImageLoader::instance().setDiskCacheDirectory(
            QDir(testsupport::testDataDir()).filePath(QStringLiteral("images")));
    }

    // Waits until the loader has answered everyone who asked for the address so far: a later
    // load of the same address joins the same transfer and is answered after them.
    static void settle(const QUrl &address)
    {
        bool answered = false;
        QObject context;
        ImageLoader::instance().load(address, &context, [&](const QImage &) { answered = true; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return answered; }));
    }

    static QImage placeholder()
    {
        const QImage image(QStringLiteral(":/placeholder.png"));
        EXPECT_FALSE(image.isNull());
        return image;
    }

    PictureServer server;
};

} // namespace

TEST_F(ImageViewTest, ShowsThePictureOnlyWhenTheReplyIsAPicture)
{
    struct Case
    {
        QString path;
        bool picture;
    };
    const Case cases[] = {{QStringLiteral("/red.png"), true},
                          {QStringLiteral("/text"), false},
                          {QStringLiteral("/missing.png"), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ImageView view;
        view.setImage(server.url(c.path));
        EXPECT_TRUE(view.isShowingPlaceholder());
        EXPECT_EQ(view.image(), placeholder());

        settle(server.url(c.path));

        EXPECT_EQ(view.isShowingPlaceholder(), !c.picture);
        if (c.picture)
            EXPECT_EQ(view.image().pixelColor(0, 0), QColor(Qt::red));
        else
            EXPECT_EQ(view.image(), placeholder());
    }
}

TEST_F(ImageViewTest, AddressThatCannotBeLoadedKeepsThePlaceholder)
{
    for (const QUrl &address : {QUrl(), QUrl(QStringLiteral("NULL")),
                                QUrl(QStringLiteral("javascript:alert(1)"))}) {
        SCOPED_TRACE(address.toString().toStdString());
        ImageView view;
        view.setImage(address);
        testsupport::pump(50);
        EXPECT_TRUE(view.isShowingPlaceholder());
        EXPECT_EQ(view.image(), placeholder());
    }
}

TEST_F(ImageViewTest, LaterAddressWinsOverOneStillInFlight)
{
    ImageView view;
    view.setImage(server.url(QStringLiteral("/slow.png")));
    view.setImage(server.url(QStringLiteral("/blue.png")));

    ASSERT_TRUE(testsupport::waitUntil([&] { return !view.isShowingPlaceholder(); }));
    EXPECT_EQ(view.image().pixelColor(0, 0), QColor(Qt::blue));
    settle(server.url(QStringLiteral("/slow.png")));
    EXPECT_EQ(server.served(QStringLiteral("/slow.png")), 1);
    EXPECT_EQ(view.image().pixelColor(0, 0), QColor(Qt::blue));
}
