#include "DemoShopFixture.h"

using MediaHandlers = DemoShopFixture;

TEST_F(MediaHandlers, ServesPicturesAsPng)
{
    for (const char *path : {"/media/splash.png", "/media/slide-1.png", "/media/product-101.png",
                             "/media/banner-wide-1.png"}) {
        auto reply = client().Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 200) << path;
        EXPECT_EQ(reply->get_header_value("Content-Type"), "image/png") << path;
        EXPECT_EQ(reply->body.substr(0, 8), "\x89PNG\r\n\x1a\n") << path;
    }
}

TEST_F(MediaHandlers, AnswersMissingOrOutsideNamesWith404)
{
    for (const char *path : {"/media/no-such.png", "/media/..%2F..%2FCMakeCache.txt",
                             "/media/.hidden.png", "/media/"}) {
        auto reply = client().Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 404) << path;
    }
}
