#include "DemoShopFixture.h"

#include "support/TestSupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <future>
#include <memory>
#include <thread>

using demoshop::Fault;
using demoshop::RecordedRequest;

using DemoShopServer = DemoShopFixture;

TEST_F(DemoShopServer, AnswersOnTheBaseAddressItReports)
{
    EXPECT_EQ(shop.baseUrl(), "http://127.0.0.1:" + std::to_string(port));
    EXPECT_TRUE(shop.isRunning());
    auto reply = client().Get("/?GET_setting");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

TEST_F(DemoShopServer, RecordsMethodRawTargetHeadersAndBody)
{
    const std::string target = "/?POST_order&in=%7B%22a%22%3A1%7D&x=a+b";
    const std::string body = "in={\n  \"payment_method\" : \"cod\"\n}";
    auto reply = client().Post(target.c_str(), {{"X-Trace", "42"}}, body,
                               "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);

    const std::vector<RecordedRequest> seen = shop.requestsTo("POST_order");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, target);
    EXPECT_EQ(seen[0].body, body);
    EXPECT_EQ(seen[0].endpoint, "POST_order");
    EXPECT_EQ(seen[0].header("x-trace"), "42");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].headers.count("REMOTE_ADDR"), 0u) << "only what the client sent";

    shop.clearRequests();
    EXPECT_TRUE(shop.requests().empty());
}

TEST_F(DemoShopServer, AcceptsATargetWithMoreThanOneQuestionMarkAsPhpDoes)
{
    const std::string target = "/?velmora_product_search&search_word=why?";
    auto reply = client().Get(target.c_str());
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->status, 400);
    ASSERT_EQ(shop.requestsTo("velmora_product_search").size(), 1u);
    EXPECT_EQ(shop.requestsTo("velmora_product_search")[0].target, target);
}

TEST_F(DemoShopServer, ServesSeveralRequestsOnOneKeptAliveConnection)
{
    httplib::Client c = client();
    c.set_keep_alive(true);
    for (const char *target : {"/?GET_setting", "/?GET_setting&again=1", "/media/splash.png"}) {
        auto reply = c.Get(target);
        ASSERT_TRUE(reply) << target;
        EXPECT_EQ(reply->status, 200) << target;
    }
    const auto seen = shop.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].target, "/?GET_setting&again=1");
}

TEST_F(DemoShopServer, AnswersAnUnknownEndpointWith404AndJson)
{
    auto reply = client().Get("/?no_such_endpoint&x=1");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_NE(reply->body.find("no_such_endpoint"), std::string::npos);
}

TEST_F(DemoShopServer, StatusFaultReplacesTheStatusAndKeepsTheBody)
{
    const std::string normal = client().Get("/?GET_setting")->body;
    shop.setFault("GET_setting", Fault{0, 503, false, std::nullopt});
    auto reply = client().Get("/?GET_setting");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 503);
    EXPECT_EQ(reply->body, normal);
}

TEST_F(DemoShopServer, BodyFaultReplacesTheBodyEvenOfAnUnknownEndpoint)
{
    shop.setFault("/dravik/no_such_module", Fault{0, 200, false, std::string("broken{")});
    auto reply = client().Get("/dravik/no_such_module");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "broken{");

    shop.clearFaults();
    EXPECT_EQ(client().Get("/dravik/no_such_module")->status, 404);
}

TEST_F(DemoShopServer, PathFaultCoversThePathsBelowIt)
{
    shop.setFault("/wp-json/wp/v2/wallet", Fault{0, 418, false, std::nullopt});
    EXPECT_EQ(client().Get("/wp-json/wp/v2/wallet/12")->status, 418);
    EXPECT_EQ(client().Get("/wp-json/wp/v2/wallet_other")->status, 404);
    EXPECT_EQ(shop.requestsTo("/wp-json/wp/v2/wallet").size(), 1u);

    shop.clearFault("/wp-json/wp/v2/wallet");
    EXPECT_EQ(client().Get("/wp-json/wp/v2/wallet/12")->status, 404);
}

TEST_F(DemoShopServer, DelayFaultHoldsTheReplyBack)
{
    shop.setFault("GET_setting", Fault{3000, 0, false, std::nullopt});
    httplib::Client impatient = client();
    impatient.set_read_timeout(0, 200000);
    auto late = impatient.Get("/?GET_setting");
    EXPECT_FALSE(late);
    EXPECT_EQ(shop.requestsTo("GET_setting").size(), 1u) << "recorded on arrival";

    shop.clearFaults();
    auto reply = impatient.Get("/?GET_setting");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

TEST_F(DemoShopServer, StopEndsAPendingDelay)
{
    shop.setFault("GET_setting", Fault{120000, 0, false, std::nullopt});
    auto pending =
        std::async(std::launch::async, [this] { return client().Get("/?GET_setting"); });
    ASSERT_TRUE(
        testsupport::waitUntil([this] { return !shop.requestsTo("GET_setting").empty(); }));
    shop.stop();
    pending.get();
    EXPECT_FALSE(shop.isRunning());
    EXPECT_EQ(shop.baseUrl(), "");
}

TEST_F(DemoShopServer, DroppedConnectionGivesTheClientNoReply)
{
    shop.setFault("GET_setting", Fault{0, 0, true, std::nullopt});
    auto reply = client().Get("/?GET_setting");
    EXPECT_FALSE(reply);
    EXPECT_NE(reply.error(), httplib::Error::Success);
    EXPECT_EQ(shop.requestsTo("GET_setting").size(), 1u);

    shop.clearFaults();
    EXPECT_EQ(client().Get("/?GET_setting")->status, 200);
}

TEST_F(DemoShopServer, DroppedConnectionIsANetworkErrorForQtToo)
{
    shop.setFault("POST_order", Fault{0, 0, true, std::nullopt});
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QString::fromStdString(shop.baseUrl() + "/?POST_order")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    std::unique_ptr<QNetworkReply> reply(manager.post(request, QByteArray("in={}")));
    ASSERT_TRUE(testsupport::waitUntil([&] { return reply->isFinished(); }));
    EXPECT_NE(reply->error(), QNetworkReply::NoError);
    EXPECT_FALSE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
}

TEST_F(DemoShopServer, StartsAgainAfterStop)
{
    shop.stop();
    EXPECT_FALSE(client().Get("/?GET_setting"));
    port = shop.start();
    ASSERT_GT(port, 0);
    EXPECT_EQ(client().Get("/?GET_setting")->status, 200);
}
