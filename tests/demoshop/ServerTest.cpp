/*
 * Drives the demo shop server over real sockets and checks its HTTP behaviour. It covers the base
 * address the server reports and how it records requests (method, raw target, headers, body). It
 * also covers keep-alive across many connections, body limits with a length, chunks or
 * 100-continue, and injected faults that change the status or body, delay the reply or drop the
 * connection. Finally it checks the masked request log, the fault option parser and a restart
 * after stop. Most tests share the fixture's shop and port. Requests go through httplib clients,
 * through RawConnection for hand-written bytes, or through Qt's network manager where its view of
 * an error matters.
 */
#include "DemoShopFixture.h"

#include "support/TestSupport.h"

#include <demoshop/HttpCore.h>
#include <demoshop/RawConnection.h>

#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QUrl>

#include <future>
#include <memory>
#include <mutex>
#include <thread>

using demoshop::Fault;

using demoshop::RawConnection;
using demoshop::RecordedRequest;

using DemoShopServer = DemoShopFixture;

namespace {

// The lines of a shop's request log. The server writes a line once a request is done, on its
// own thread, possibly after the client has its answer (or, for a dropped connection, its
// error): the lines live as long as the sink does.
struct LoggedLines
{
    // Taken both by the log callback on the server's thread and by the test while it reads, so
    // appending and reading never overlap.
    std::mutex mutex;
    std::vector<std::string> lines;

    // Locks so that a test polling for lines does not race with the server appending one.
    std::size_t count()
    {
        std::lock_guard guard(mutex);
        return lines.size();
    }
};

// Installs a request log callback that appends each line under the mutex. The lambda holds its own
// shared_ptr, so the test's copy and the shop's callback share one LoggedLines.
std::shared_ptr<LoggedLines> keepRequestLog(demoshop::Server &shop)
{
    auto log = std::make_shared<LoggedLines>();
    shop.setRequestLog([log](const std::string &line) {
        std::lock_guard guard(log->mutex);
        log->lines.push_back(line);
    });
    return log;
}

} // namespace

// The reported base address must match the fixture's port, and a plain GET of a known endpoint
// must answer 200.
TEST_F(DemoShopServer, AnswersOnTheBaseAddressItReports)
{
    EXPECT_EQ(shop.baseUrl(), "http://127.0.0.1:" + std::to_string(port));
    EXPECT_TRUE(shop.isRunning());
    auto reply = client().Get("/?GET_setting");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

// The record must keep the target byte for byte, with its percent escapes and '+' untouched. The
// endpoint comes from the first query item, and header lookup must ignore case: "x-trace" finds
// "X-Trace".
TEST_F(DemoShopServer, RecordsMethodRawTargetHeadersAndBody)
{
    const std::string target = "/?POST_order&in=%7B%22a%22%3A1%7D&x=a+b";
    const std::string body = "in={\n  \"payment_method\" : \"cod\"\n}";
    auto reply = client().Post(target.c_str(), {{"X-Trace", "42"}}, body,
                               "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);

    // requestsTo filters the record by endpoint name, so only this POST is returned.
    const std::vector<RecordedRequest> seen = shop.requestsTo("POST_order");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, target);
    EXPECT_EQ(seen[0].body, body);
    EXPECT_EQ(seen[0].endpoint, "POST_order");
    EXPECT_EQ(seen[0].header("x-trace"), "42");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].headers.count("REMOTE_ADDR"), 0u) << "only what the client sent";

    // Emptying the record leaves nothing for requests() to return.
    shop.clearRequests();
    EXPECT_TRUE(shop.requests().empty());
}

// A second '?' inside the query must not make the server refuse the target as malformed (400), and
// the target is recorded unchanged.
TEST_F(DemoShopServer, AcceptsATargetWithMoreThanOneQuestionMarkAsPhpDoes)
{
    const std::string target = "/?velmora_product_search&search_word=why?";
    auto reply = client().Get(target.c_str());
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->status, 400);
    ASSERT_EQ(shop.requestsTo("velmora_product_search").size(), 1u);
    EXPECT_EQ(shop.requestsTo("velmora_product_search")[0].target, target);
}

// One keep-alive client sends all three requests. The record keeps arrival order, so index 1 is
// the second request.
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

TEST_F(DemoShopServer, AnswersEveryOneOfManyKeptAliveConnectionsWhileTheOthersStayOpen)
{
    // More connections than a browser or Qt keep to one host, all asking at once; then all of
    // them sit idle, and a new one still gets its answer, as does each of them again.
    std::vector<std::unique_ptr<RawConnection>> connections;
    // All 64 connections are open before any of them sends, and all send before any reply is read,
    // so the server must hold every one at the same time.
    for (int i = 0; i < 64; ++i)
        connections.push_back(std::make_unique<RawConnection>(port));
    for (auto &connection : connections)
        ASSERT_TRUE(connection->sendGet("/?GET_setting"));
    for (auto &connection : connections)
        ASSERT_EQ(connection->receiveStatus(), 200);

    // Opened while all 64 connections are idle but still open.
    RawConnection late(port);
    EXPECT_EQ(late.get("/?woocats"), 200);
    for (auto &connection : connections)
        EXPECT_EQ(connection->get("/?woocats"), 200) << "answered on the same connection";
    // 64 first requests, plus 64 second ones, plus 1 late one makes 129.
    EXPECT_EQ(shop.requests().size(), 64u * 2 + 1);
}

// A bare HttpCore whose handler answers "ok" to any request, so only connection handling is under
// test.
TEST(DemoShopHttpCore, IdleConnectionsHoldNoWorkerSoNewOnesAreServedAndTheyStayOpen)
{
    // Two workers, and two connections idling in a long keep-alive.
    demoshop::HttpCore core([](const httplib::Request &, const std::string &,
                               httplib::Response &res) { res.set_content("ok", "text/plain"); },
                            2);
    // A long keep-alive, so no idle connection is closed by its timeout while the test runs.
    core.set_keep_alive_timeout(120);
    // Port 0 lets the system choose; bindTo returns the port it got.
    const int port = core.bindTo("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    // listen_after_bind blocks, so it runs on its own thread, and the test waits for is_running
    // before connecting.
    std::thread loop([&core] { core.listen_after_bind(); });
    ASSERT_TRUE(testsupport::waitUntil([&core] { return core.is_running(); }));

    RawConnection first(port);
    RawConnection second(port);
    EXPECT_EQ(first.get("/a"), 200);
    EXPECT_EQ(second.get("/b"), 200);
    // A third connection while both others sit idle: with only two workers it is answered only if
    // idle connections give their worker back.
    RawConnection third(port);
    EXPECT_EQ(third.get("/c"), 200) << "served without waiting for a keep-alive to run out";
    EXPECT_EQ(first.get("/a"), 200) << "an idle connection waits without a worker";
    EXPECT_EQ(second.get("/b"), 200) << "an idle connection waits without a worker";

    // stop makes listen_after_bind return, so the join can finish.
    core.stop();
    loop.join();
}

TEST_F(DemoShopServer, TakesBodiesUpToTheLimitWithALengthOrInChunks)
{
    // A body of exactly MaxBodySize sits at the limit and must be accepted.
    const std::string largest(demoshop::HttpCore::MaxBodySize, 'y');
    auto reply = client().Post("/?GET_setting", largest, "text/plain");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);

    RawConnection connection(port);
    // Chunk sizes 4 and 3 carry "in=a" and "b+c", giving the body "in=ab+c". The ";x=1" chunk
    // extension is ignored, and the zero chunk ends the body.
    ASSERT_TRUE(connection.send("POST /?GET_setting HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Transfer-Encoding: chunked\r\n\r\n"
                                "4;x=1\r\nin=a\r\n3\r\nb+c\r\n0\r\n\r\n"));
    EXPECT_EQ(connection.receiveStatus(), 200);
    // The connection must stay usable after the chunked body ends.
    EXPECT_EQ(connection.get("/?woocats"), 200) << "the next request on the same connection";

    const std::vector<RecordedRequest> seen = shop.requestsTo("GET_setting");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].body.size(), largest.size());
    EXPECT_EQ(seen[1].body, "in=ab+c");
}

TEST_F(DemoShopServer, TakesAFormBodyOfOneMegabyteAsPhpDoes)
{
    // An order of many lines or a long order note: far above the HTTP library's own 8 KB limit
    // for form bodies.
    const std::string body = "in=" + std::string(1024 * 1024, 'a');
    // Sent with the form content type, the body must still reach the record whole.
    auto reply = client().Post("/?GET_setting", body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    const std::vector<RecordedRequest> seen = shop.requestsTo("GET_setting");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body.size(), body.size());
}

TEST_F(DemoShopServer, RefusesABodyOverTheLimitBeforeReadingIt)
{
    // Each head announces 200 MB, of which only a few bytes are ever sent: the refusal can come
    // back only from a server that does not wait for the body.
    const std::string head = "POST /?POST_order HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\n";
    // "length" announces a length and sends a few bytes. "continue" sends no body and waits for a
    // 100-continue. "chunked" opens one oversized chunk.
    const struct
    {
        const char *name;
        std::string request;
    } cases[] = {
        {"length", head + "Content-Length: 209715200\r\n\r\nin=abc"},
        {"continue", head + "Content-Length: 209715200\r\nExpect: 100-continue\r\n\r\n"},
        {"chunked", head + "Transfer-Encoding: chunked\r\n\r\nC800000\r\nin=abc"},
    };
    // Each case gets a fresh connection, since the server ends each one after refusing.
    for (const auto &c : cases) {
        RawConnection connection(port);
        ASSERT_TRUE(connection.send(c.request)) << c.name;
        const RawConnection::Reply reply = connection.receive();
        EXPECT_EQ(reply.status, 413) << c.name << ": " << reply.head;
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(reply.body))["error"],
                  "request body over 8388608 bytes")
            << c.name;
        // The server closes the connection rather than reading the announced body.
        EXPECT_TRUE(connection.endedByServer()) << c.name << ": the rest is never read";
    }
    // The refusal comes before any handler runs, so nothing is recorded.
    EXPECT_TRUE(shop.requestsTo("POST_order").empty()) << "no handler saw a part of a body";
    // The server still answers new connections afterwards.
    EXPECT_EQ(RawConnection(port).get("/?woocats"), 200);
}

TEST_F(DemoShopServer, AnswersAnUnknownEndpointWith404AndJson)
{
    auto reply = client().Get("/?no_such_endpoint&x=1");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    // Unknown endpoints still answer JSON, and the body names the endpoint asked for.
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_NE(reply->body.find("no_such_endpoint"), std::string::npos);
}

TEST_F(DemoShopServer, StatusFaultReplacesTheStatusAndKeepsTheBody)
{
    // The normal body is taken before the fault is set, to compare with the faulted reply.
    const std::string normal = client().Get("/?GET_setting")->body;
    // Fault's fields are, in order, delay in ms, status, drop connection and body, as the parser
    // cases pair them; here only the status is set.
    shop.setFault("GET_setting", Fault{0, 503, false, std::nullopt});
    auto reply = client().Get("/?GET_setting");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 503);
    EXPECT_EQ(reply->body, normal);
}

TEST_F(DemoShopServer, BodyFaultReplacesTheBodyEvenOfAnUnknownEndpoint)
{
    // A fault key may be a path, and it applies even when no handler serves that path.
    shop.setFault("/dravik/no_such_module", Fault{0, 200, false, std::string("broken{")});
    auto reply = client().Get("/dravik/no_such_module");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "broken{");

    // With the fault cleared, the unknown path falls back to 404.
    shop.clearFaults();
    EXPECT_EQ(client().Get("/dravik/no_such_module")->status, 404);
}

TEST_F(DemoShopServer, PathFaultCoversThePathsBelowIt)
{
    // A path fault covers "/wallet/12" but not "/wallet_other": the match stops at a path segment,
    // not at any shared prefix.
    shop.setFault("/wp-json/wp/v2/wallet", Fault{0, 418, false, std::nullopt});
    EXPECT_EQ(client().Get("/wp-json/wp/v2/wallet/12")->status, 418);
    EXPECT_EQ(client().Get("/wp-json/wp/v2/wallet_other")->status, 404);
    // requestsTo with a path matches the same way, so only the "/12" request counts.
    EXPECT_EQ(shop.requestsTo("/wp-json/wp/v2/wallet").size(), 1u);

    // Once the fault is cleared, the wallet handler answers with its own empty list.
    shop.clearFault("/wp-json/wp/v2/wallet");
    auto own = client().Get("/wp-json/wp/v2/wallet/12");
    EXPECT_EQ(own->status, 200) << "the wallet's own answer again";
    EXPECT_EQ(own->body, "[]");
}

TEST_F(DemoShopServer, DelayFaultHoldsTheReplyBack)
{
    // A 3000 ms delay against a read timeout of 200 ms (0 s and 200000 µs), so the client gives up
    // first.
    shop.setFault("GET_setting", Fault{3000, 0, false, std::nullopt});
    httplib::Client impatient = client();
    impatient.set_read_timeout(0, 200000);
    auto late = impatient.Get("/?GET_setting");
    EXPECT_FALSE(late);
    EXPECT_EQ(shop.requestsTo("GET_setting").size(), 1u) << "recorded on arrival";

    shop.clearFaults();
    // The same client, reused once the delay is gone, gets an answer at once.
    auto reply = impatient.Get("/?GET_setting");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

TEST_F(DemoShopServer, StopEndsAPendingDelay)
{
    // A two-minute delay: the test finishes in time only if stop cuts it short.
    shop.setFault("GET_setting", Fault{120000, 0, false, std::nullopt});
    auto pending =
        std::async(std::launch::async, [this] { return client().Get("/?GET_setting"); });
    // Once the request is recorded, its handler is inside the delay.
    ASSERT_TRUE(
        testsupport::waitUntil([this] { return !shop.requestsTo("GET_setting").empty(); }));
    shop.stop();
    // Returns only once the server has let go of the pending request.
    pending.get();
    EXPECT_FALSE(shop.isRunning());
    // A stopped shop reports no base address.
    EXPECT_EQ(shop.baseUrl(), "");
}

TEST_F(DemoShopServer, DroppedConnectionGivesTheClientNoReply)
{
    // A dropped connection leaves the client with an error in place of any status.
    shop.setFault("GET_setting", Fault{0, 0, true, std::nullopt});
    auto reply = client().Get("/?GET_setting");
    EXPECT_FALSE(reply);
    EXPECT_NE(reply.error(), httplib::Error::Success);
    // The request is still recorded before the connection drops.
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
    // Qt must see a network error and no HTTP status at all.
    EXPECT_FALSE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
}

TEST_F(DemoShopServer, LogsEachAnsweredRequestWithSecretsMaskedAndFaultsMarked)
{
    const auto log = keepRequestLog(shop);
    // The third request, to GET_setting, will be dropped, so its log line shows a drop.
    shop.setFault("GET_setting", Fault{0, 0, true, std::nullopt});
    EXPECT_EQ(
        client().Get("/?velmora_product_search&search_word=%DA%AF%D9%88%D8%B4%DB%8C")->status,
        200);
    EXPECT_TRUE(
        client().Get("/?GET_login&pass=a%26b&in=%7B%22password%22%3A%22s3%5C%22cret%22%7D"));
    EXPECT_FALSE(client().Get("/?GET_setting"));
    // Polls up to 500 × 10 ms = 5 s, because the server writes a line only after the request is
    // done.
    for (int i = 0; i < 500 && log->count() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // Holds the lock for all the reads below.
    std::lock_guard guard(log->mutex);
    const std::vector<std::string> &lines = log->lines;
    ASSERT_GE(lines.size(), 3u);
    // rfind(…, 0) == 0 is a prefix test: the line starts with the method, the decoded target and
    // the status.
    EXPECT_EQ(lines[0].rfind("GET /?velmora_product_search&search_word=گوشی 200 ", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[0].find("fault"), std::string::npos);
    // Neither the escaped "a%26b" nor the JSON password value may appear; both are shown masked.
    EXPECT_EQ(lines[1].find("s3"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("pass=***"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("{\"password\":\"***\"}"), std::string::npos) << lines[1];
    // A dropped request logs "dropped" where the status would be, and is marked as a fault.
    EXPECT_EQ(lines[2].rfind("GET /?GET_setting dropped ", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find(" fault"), std::string::npos) << lines[2];
}

TEST_F(DemoShopServer, ShowsNeitherSecretsNorLineBreaksInTheRequestLogWhateverTheTargetHolds)
{
    const auto log = keepRequestLog(shop);
    // Each case pairs a target with the text its log line must still show.
    struct Case
    {
        std::string target;
        std::string kept; // what the line still shows
    };
    // Every secret value is "s3cret"; none of them may reach the log.
    const std::vector<Case> cases = {
        {"/?GET_x&api%5Fkey=s3cret&page=2", "api_key=***&page=2"},
        {"/?GET_x&p%61ssword=s3cret", "password=***"},
        {"/?GET_x&Api_Key=s3cret", "Api_Key=***"},
        {"/?GET_x&new-password2=s3cret", "new-password2=***"},
        {"/?GET_x&user%5Bpassword%5D=s3cret", "user[password]=***"},
        {"/?GET_x&a=1?token=s3cret", "token=***"},
        {"/?GET_x&in=%7B%22password2%22%3A%22s3cret%22%7D", "{\"password2\":\"***\"}"},
        {"/?GET_x&in=%7B%22pin_token%22%3A%20123s3cret%7D", "{\"pin_token\": \"***\"}"},
        {"/?GET_x&q=line%0D%0AGET%20/forged", "q=line%0D%0AGET /forged"},
    };
    // Each target goes on its own connection. Any status passes, because only the log line is
    // checked.
    for (const Case &c : cases) {
        RawConnection connection(port, 5000);
        EXPECT_NE(connection.get(c.target), 0) << c.target;
    }
    // Waits until there is one log line per case.
    ASSERT_TRUE(testsupport::waitUntil([&] { return log->count() >= cases.size(); }));

    std::lock_guard guard(log->mutex);
    // Line i is checked against case i. Key names are matched after decoding, regardless of case,
    // and with prefixes or suffixes. Keys inside brackets or after a stray '?' are matched too.
    // JSON values are masked even when unquoted, CR and LF stay escaped, and "%20" turns back into
    // a space.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string &line = log->lines[i];
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
        EXPECT_NE(line.find(cases[i].kept), std::string::npos) << line;
    }
}

TEST(DemoShopFaultOption, ReadsEndpointAndItemsAsTheCommandLineWritesThem)
{
    QTemporaryDir dir;
    // The body file's name holds a comma, so a "body:" path must be taken whole, not split at that
    // comma.
    const QString bodyPath = dir.filePath(QStringLiteral("maintenance,page.html"));
    QFile body(bodyPath);
    ASSERT_TRUE(body.open(QIODevice::WriteOnly));
    body.write("<html>503</html>");
    body.close();

    struct Case
    {
        std::string text;
        std::string endpoint;
        Fault fault;
    };
    const std::vector<Case> cases = {
        {"GET_setting=status:503", "GET_setting", Fault{0, 503, false, std::nullopt}},
        {"GET_setting=drop", "GET_setting", Fault{0, 0, true, std::nullopt}},
        {"/dravik/time_category=delay:1500,status:500", "/dravik/time_category",
         Fault{1500, 500, false, std::nullopt}},
        {"GET_setting=status:503,body:" + bodyPath.toStdString(), "GET_setting",
         Fault{0, 503, false, std::string("<html>503</html>")}},
    };
    for (const Case &c : cases) {
        std::string error;
        // parseFault returns the endpoint and its Fault, or nothing with a message in error.
        const std::optional<demoshop::FaultRule> rule = demoshop::parseFault(c.text, &error);
        ASSERT_TRUE(rule) << c.text << ": " << error;
        EXPECT_EQ(rule->endpoint, c.endpoint) << c.text;
        EXPECT_EQ(rule->fault.delayMs, c.fault.delayMs) << c.text;
        EXPECT_EQ(rule->fault.status, c.fault.status) << c.text;
        EXPECT_EQ(rule->fault.dropConnection, c.fault.dropConnection) << c.text;
        EXPECT_EQ(rule->fault.body, c.fault.body) << c.text;
    }

    // Each text must be refused with a message. The texts are: no '=', no endpoint, no items, a
    // status out of range or not a number, a negative delay, an unknown item, and a body file that
    // cannot be read.
    for (const std::string text :
         {"GET_setting", "=drop", "GET_setting=", "GET_setting=status:99", "GET_setting=status:5x",
          "GET_setting=delay:-1", "GET_setting=drop,explode", "GET_setting=body:/no/such/file"}) {
        std::string error;
        EXPECT_FALSE(demoshop::parseFault(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(DemoShopServer, StartsAgainAfterStop)
{
    // After stop the old address is refused.
    shop.stop();
    EXPECT_FALSE(client().Get("/?GET_setting"));
    // start returns the port it listens on, and the test stores it in the fixture's port.
    port = shop.start();
    ASSERT_GT(port, 0);
    EXPECT_EQ(client().Get("/?GET_setting")->status, 200);
}
