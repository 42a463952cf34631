/*
 * Drives the demo shop's blog endpoints over HTTP through the shared fixture's client and checks
 * the JSON they answer. withIn builds a query address whose "in" argument is compact,
 * percent-encoded JSON. replyOf checks that a reply came back with status 200 and parses its body
 * as an object. idsOf pulls the post ids out of a list in their order. The last test starts its
 * own server on a broken blog fixture and checks that a bad blog file gives a 500 while media are
 * still served.
 */
#include "DemoShopFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

using BlogHandlers = DemoShopFixture;

// The address of an endpoint with its "in" argument escaped the way the app escapes it.
std::string withIn(const std::string &endpoint, const QJsonObject &in)
{
    // Compact output leaves no whitespace in the JSON, so the argument becomes one short query
    // value.
    const QByteArray json = QJsonDocument(in).toJson(QJsonDocument::Compact);
    // toPercentEncoding escapes everything but unreserved characters, so the braces, quotes,
    // colons and commas of the JSON cannot break up the query.
    return "/?" + endpoint +
           "&in=" + QUrl::toPercentEncoding(QString::fromUtf8(json)).toStdString();
}

// A missing reply or a wrong status is recorded as a failure without aborting. A missing reply
// yields an empty object, so the caller's lookups read undefined and its own expectations fail
// too.
QJsonObject replyOf(const httplib::Result &result)
{
    EXPECT_TRUE(result);
    if (!result)
        return {};
    // The body is streamed after a failing status so the server's own message shows.
    EXPECT_EQ(result->status, 200) << result->body;
    return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
}

// The order of the posts is kept, so comparing lists also checks the sort. A post without an ID
// reads as 0.
QList<int> idsOf(const QJsonArray &posts)
{
    QList<int> ids;
    for (const QJsonValue &post : posts)
        ids.append(post["ID"].toInt());
    return ids;
}

} // namespace

TEST_F(BlogHandlers, CategoriesCarryTheirOwnPostCounts)
{
    const QJsonArray cats = replyOf(client().Get("/?cats"))["cats"].toArray();
    ASSERT_EQ(cats.size(), 4);
    EXPECT_EQ(cats[0]["name"].toString(), QStringLiteral("اخبار فروشگاه"));
    EXPECT_EQ(cats[0]["term_id"].toInt(), 31);
    EXPECT_EQ(cats[0]["count"].toInt(), 3);
    // Parent links are what the category post lists follow: below, asking for 32 also returns both
    // posts listed for 33.
    EXPECT_EQ(cats[2]["parent"].toInt(), 32);
}

TEST_F(BlogHandlers, PostListsAreNewestFirstAndCutByCountAndLastCount)
{
    // Count 1000 from LastCount 0 asks for more posts than exist, so all eight come back, newest
    // first.
    const QJsonArray all =
        replyOf(client().Get(withIn("gpost", {{"Count", 1000}, {"LastCount", 0}})))["posts"]
            .toArray();
    EXPECT_EQ(idsOf(all), QList<int>({208, 207, 206, 205, 204, 203, 202, 201}));
    // Numbers given as texts read as PHP reads them.
    const QJsonArray page =
        replyOf(client().Get(withIn("gpost", {{"Count", "3"}, {"LastCount", "2"}})))["posts"]
            .toArray();
    // LastCount 2 skips the two newest (208, 207) and Count 3 takes the next three, giving 206,
    // 205, 204.
    EXPECT_EQ(idsOf(page), QList<int>({206, 205, 204}));

    const QJsonObject post = all[0].toObject();
    // QJsonObject keeps its keys sorted, so this checks the exact set of fields in a post, with
    // nothing extra.
    EXPECT_EQ(post.keys(),
              QStringList({"ID", "Post_content", "Post_date", "Post_pic", "Post_title"}));
    // Pictures are answered as full addresses on the running shop's base address, not as bare
    // paths.
    EXPECT_EQ(post["Post_pic"].toString(),
              QString::fromStdString(shop.baseUrl() + "/media/post-6.png"));
    EXPECT_TRUE(all[4]["Post_pic"].isNull()); // 204 has no picture
}

TEST_F(BlogHandlers, CategoryListsHoldThePostsOfTheCategoriesBelowIt)
{
    const auto posts = [this](const QJsonValue &cat) {
        return idsOf(replyOf(client().Get(
            withIn("gpostcat", {{"Count", 10}, {"LastCount", 0}, {"Cat", cat}})))["posts"]
                         .toArray());
    };
    EXPECT_EQ(posts(33), QList<int>({207, 202}));
    // The category may be a text, and 32 gives 33's two posts plus 205.
    EXPECT_EQ(posts("32"), QList<int>({207, 205, 202}));
    // An unknown category gives an empty list rather than an error.
    EXPECT_EQ(posts(99), QList<int>());
}

TEST_F(BlogHandlers, OnePostByIdOrNoneForAnUnknownId)
{
    // post_id is sent as a text, and the reply wraps the one post in a list.
    const QJsonArray found =
        replyOf(client().Get(withIn("apost", {{"post_id", "203"}})))["post"].toArray();
    ASSERT_EQ(found.size(), 1);
    // Post content comes back with its HTML markup intact.
    EXPECT_TRUE(found[0]["Post_content"].toString().contains(QStringLiteral("class=\"gallery\"")));
    EXPECT_TRUE(
        replyOf(client().Get(withIn("apost", {{"post_id", "999"}})))["post"].toArray().isEmpty());
}

TEST_F(BlogHandlers, RequestsWithoutTheirArgumentAreRefused)
{
    // The first request has no in at all, the second has in JSON holding only Count, and the third
    // has in that is not JSON. Each must get 400.
    for (const char *target :
         {"/?gpost", "/?gpostcat&in=%7B%22Count%22:10%7D", "/?apost&in=oops"}) {
        auto reply = client().Get(target);
        ASSERT_TRUE(reply) << target;
        EXPECT_EQ(reply->status, 400) << target;
    }
}

TEST(BlogHandlersData, ABrokenBlogFileIsReportedAndTheShopStillAnswers)
{
    // Its own server, not the fixture's, reads the broken blog fixture but keeps the usual media
    // folder.
    demoshop::Server broken{demoshop::Options{STOREFRONT_SOURCE_DIR
                                              "/tests/demoshop/fixtures/broken-blog",
                                              DEMO_SHOP_MEDIA_DIR, "", ""}};
    // start answers the port it listens on; anything not above 0 is taken as failure.
    const int port = broken.start();
    ASSERT_GT(port, 0);
    httplib::Client c("127.0.0.1", port);
    auto reply = c.Get("/?cats");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 500);
    // The 500 body names the problem, and the media request after it shows the rest of the shop
    // still answers.
    EXPECT_NE(reply->body.find("no blog"), std::string::npos);
    EXPECT_EQ(c.Get("/media/post-1.png")->status, 200);
}
