/*
 * Fetches media from the fixture's shop over HTTP: the content type and pixel size of chosen
 * files, every picture linked from the catalogue, answers to conditional requests, and 404 for
 * missing names or names that reach out of the media folder.
 */
#include "DemoShopFixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using MediaHandlers = DemoShopFixture;

TEST_F(MediaHandlers, ServesPhotosAsLargeJpegsAndDrawingsAsPng)
{
    const struct
    {
        const char *path;
        const char *type;
        QSize size;
    } cases[] = {
        {"/media/product-101.jpg", "image/jpeg", QSize(1600, 1600)},
        {"/media/slide-1.jpg", "image/jpeg", QSize(2000, 933)},
        {"/media/banner-wide-1.jpg", "image/jpeg", QSize(2000, 667)},
        {"/media/product-101-2.png", "image/png", QSize(400, 400)},
        {"/media/splash.png", "image/png", QSize(750, 1334)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        auto reply = client().Get(c.path);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->get_header_value("Content-Type"), c.type);
        // fromRawData avoids a copy of the body; the reply stays alive while QImage decodes it
        // into an image of its own.
        const QImage image = QImage::fromData(
            QByteArray::fromRawData(reply->body.data(), qsizetype(reply->body.size())));
        EXPECT_EQ(image.size(), c.size);
    }
}

TEST_F(MediaHandlers, EveryPictureOfTheCatalogueIsServed)
{
    // One page of up to 100 products; more than 50 are needed for the check to cover most of the
    // catalogue.
    auto list = client().Get("/?velmora_product_all&count=100&page=1");
    ASSERT_TRUE(list);
    const QJsonArray products =
        QJsonDocument::fromJson(QByteArray::fromStdString(list->body))["products"].toArray();
    ASSERT_GT(products.size(), 50);
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    for (const QJsonValue &product : products) {
        for (const QJsonValue &picture : product["images"].toArray()) {
            const std::string address = picture["src"].toString().toStdString();
            // rfind at position 0 is a prefix test: each src must be an absolute address on this
            // port under /media/, and only the path after it is fetched.
            ASSERT_EQ(address.rfind(base + "/media/", 0), 0u) << address;
            auto reply = client().Get(address.substr(base.size()));
            ASSERT_TRUE(reply) << address;
            EXPECT_EQ(reply->status, 200) << address;
        }
    }
}

TEST_F(MediaHandlers, AnswersAConditionalRequestForTheCurrentPictureWith304)
{
    const char *path = "/media/product-101.jpg";
    auto first = client().Get(path);
    ASSERT_TRUE(first);
    const std::string etag = first->get_header_value("ETag");
    const std::string lastModified = first->get_header_value("Last-Modified");
    ASSERT_FALSE(etag.empty());
    ASSERT_FALSE(lastModified.empty());

    // Covers entity-tag lists, a weak "W/" tag and "*", a date that is current, old or unreadable,
    // and both headers at once, where the entity tag decides.
    const struct
    {
        httplib::Headers headers;
        int status;
    } cases[] = {
        {{{"If-None-Match", etag}}, 304},
        {{{"If-None-Match", "\"other\", " + etag}}, 304},
        {{{"If-None-Match", "W/" + etag}}, 304},
        {{{"If-None-Match", "*"}}, 304},
        {{{"If-None-Match", "\"other\""}}, 200},
        {{{"If-Modified-Since", lastModified}}, 304},
        {{{"If-Modified-Since", "Mon, 01 Jan 2001 00:00:00 GMT"}}, 200},
        {{{"If-Modified-Since", "not a date"}}, 200},
        // The entity tag decides when both are sent.
        {{{"If-None-Match", "\"other\""}, {"If-Modified-Since", lastModified}}, 200},
    };
    for (const auto &c : cases) {
        // The trace shows only the first header of a case.
        SCOPED_TRACE(c.headers.begin()->first + ": " + c.headers.begin()->second);
        auto reply = client().Get(path, c.headers);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        // The ETag is sent with both 200 and 304, and the body is empty exactly when the status is
        // 304.
        EXPECT_EQ(reply->get_header_value("ETag"), etag);
        EXPECT_EQ(reply->body.empty(), c.status == 304);
    }
}

TEST_F(MediaHandlers, AnswersMissingOrOutsideNamesWith404)
{
    // A missing file, an escaped "../" path, a dot-file and an empty name must all give 404.
    for (const char *path : {"/media/no-such.png", "/media/..%2F..%2FCMakeCache.txt",
                             "/media/.hidden.png", "/media/"}) {
        auto reply = client().Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 404) << path;
    }
}
