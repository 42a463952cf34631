// The demo shop's connection loop under abuse, through real sockets: heads too large, bodies
// framed two ways, heads that arrive slowly, and what the request log keeps.
#include "DemoShopFixture.h"

#include <demoshop/HttpCore.h>
#include <demoshop/RawConnection.h>

#include <memory>
#include <string>
#include <vector>

using demoshop::HttpCore;
using demoshop::RawConnection;

namespace {

using DemoShopUnderAbuse = DemoShopFixture;

// Every request needs a Host line; the cases place it before or after the extra fields.
const std::string Host = "Host: 127.0.0.1\r\n";

// Builds count header lines "X-Field-<i>: " followed by valueSize "v"s; fields(30, 2000) makes 30
// lines of a little over 2000 bytes each, about 60 KB.
std::string fields(int count, std::size_t valueSize = 8)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "X-Field-" + std::to_string(i) + ": " + std::string(valueSize, 'v') + "\r\n";
    return text;
}

} // namespace

// Each case uses a connection of its own and must get its status with "Connection: close", no
// keep-alive offer, and the server ending the socket.
TEST_F(DemoShopUnderAbuse, RefusesHostileHeadsAndBodiesAndClosesTheirConnection)
{
    // A request hidden behind a body framed two ways must never be answered.
    const std::string hidden = "GET /?hidden_request HTTP/1.1\r\n" + Host + "\r\n";
    const struct
    {
        const char *name;
        std::string request;
        int status;
    } cases[] = {
        {"101 header fields", "GET /?woocats HTTP/1.1\r\n" + Host + fields(100) + "\r\n", 431},
        {"10,000 header fields", "GET /?woocats HTTP/1.1\r\n" + Host + fields(10000) + "\r\n",
         431},
        {"a head over 64 KB",
         "GET /?woocats HTTP/1.1\r\n" + Host + "X-Big: " + std::string(70 * 1024, 'b') +
             "\r\n\r\n",
         431},
        {"Content-Length and chunked",
         "POST /?woocats HTTP/1.1\r\n" + Host +
             "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + hidden,
         400},
        {"chunked and Content-Length",
         "POST /?woocats HTTP/1.1\r\n" + Host +
             "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n" + hidden,
         400},
        {"two different lengths",
         "POST /?woocats HTTP/1.1\r\n" + Host + "Content-Length: 0\r\nContent-Length: " +
             std::to_string(hidden.size()) + "\r\n\r\n" + hidden,
         400},
        {"two transfer codings",
         "POST /?woocats HTTP/1.1\r\n" + Host +
             "Transfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n\r\n0\r\n\r\n" + hidden,
         400},
        {"a length that is no number",
         "POST /?woocats HTTP/1.1\r\n" + Host + "Content-Length: 5, 5\r\n\r\nin=ab" + hidden, 400},
        {"a body over the limit",
         "POST /?woocats HTTP/1.1\r\n" + Host + "Content-Length: 209715200\r\n\r\nin=abc", 413},
    };
    // The 101-field and 70 KB cases here are paired with the 100-field and 60 KB cases in the next
    // test, so together they bracket both head limits.
    for (const auto &c : cases) {
        RawConnection connection(port);
        ASSERT_TRUE(connection.send(c.request)) << c.name;
        const RawConnection::Reply reply = connection.receive();
        EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.head;
        EXPECT_NE(reply.head.find("\r\nConnection: close"), std::string::npos) << c.name;
        EXPECT_EQ(reply.head.find("Keep-Alive"), std::string::npos)
            << c.name << ": a closing reply offers no keep-alive";
        EXPECT_TRUE(connection.endedByServer()) << c.name;
    }
    // Neither the smuggled request nor any refused one may reach the request log.
    EXPECT_TRUE(shop.requestsTo("hidden_request").empty());
    EXPECT_TRUE(shop.requests().empty()) << "no handler saw a refused request";
    // What a client may send is still taken.
    EXPECT_EQ(RawConnection(port).get("/?woocats"), 200);
}

// Each request must get 200, and a second GET on the same socket proves the connection was not
// closed.
TEST_F(DemoShopUnderAbuse, TakesWhatIsWithinTheLimits)
{
    const struct
    {
        const char *name;
        std::string request;
    } cases[] = {
        {"100 header fields", "GET /?woocats HTTP/1.1\r\n" + fields(99) + Host + "\r\n"},
        {"a head of 60 KB", "GET /?woocats HTTP/1.1\r\n" + Host + fields(30, 2000) + "\r\n"},
        {"the same length twice", "POST /?woocats HTTP/1.1\r\n" + Host +
                                      "Content-Length: 5\r\nContent-Length: 5\r\n\r\n" + "in=ab"},
        {"lines ending in a bare line feed", "GET /?woocats HTTP/1.1\nHost: 127.0.0.1\n\n"},
        {"an empty line before the request line",
         "\r\nGET /?woocats HTTP/1.1\r\n" + Host + "\r\n"},
    };
    // "The same length twice" is taken while two different lengths are refused, and bare line
    // feeds or a leading empty line are tolerated.
    for (const auto &c : cases) {
        RawConnection connection(port);
        ASSERT_TRUE(connection.send(c.request)) << c.name;
        EXPECT_EQ(connection.receiveStatus(), 200) << c.name;
        EXPECT_EQ(connection.get("/?woocats"), 200) << c.name << ": the connection stays open";
    }
}

// The "\r\n" after the 5-byte body is skipped like an empty line before a request line, so the GET
// behind it is answered too and both are logged.
TEST_F(DemoShopUnderAbuse, AnswersARequestThatFollowsABodyAfterABlankLine)
{
    // Both requests in one send: the second one's head starts after the first one's body.
    RawConnection connection(port);
    ASSERT_TRUE(connection.send("POST /?woocats HTTP/1.1\r\n" + Host +
                                "Content-Length: 5\r\n\r\nin=ab\r\nGET /?woocats HTTP/1.1\r\n" +
                                Host + "\r\n"));
    EXPECT_EQ(connection.receiveStatus(), 200);
    EXPECT_EQ(connection.receiveStatus(), 200);
    EXPECT_EQ(shop.requestsTo("woocats").size(), 2u);
}

TEST_F(DemoShopUnderAbuse, ReadsAChunkedBodySentInPiecesAndRefusesEndlessTrailers)
{
    // Many small chunks with extensions, sent in pieces that split their lines.
    std::string chunks;
    std::string expected;
    // 2000 one-byte chunks, each with a 40-character extension; expected is the bytes "a" to "z"
    // repeated, which the logged body must match exactly.
    for (int i = 0; i < 2000; ++i) {
        const char byte = static_cast<char>('a' + i % 26);
        chunks += "1;ext=" + std::string(40, 'e') + "\r\n" + byte + "\r\n";
        expected += byte;
    }
    const std::string head =
        "POST /?woocats HTTP/1.1\r\n" + Host + "Transfer-Encoding: chunked\r\n\r\n";
    RawConnection pieces(port);
    ASSERT_TRUE(pieces.send(head));
    // 997-byte pieces cut chunk-size lines and data apart, so the parser must carry partial lines
    // across reads.
    for (std::size_t at = 0; at < chunks.size(); at += 997)
        ASSERT_TRUE(pieces.send(chunks.substr(at, 997)));
    ASSERT_TRUE(pieces.send("0\r\nX-Trailer: 1\r\n\r\n"));
    EXPECT_EQ(pieces.receiveStatus(), 200);
    const auto answered = shop.requestsTo("woocats");
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].body, expected);

    // A trailer may hold no more fields than a head.
    RawConnection endless(port);
    // One chunk, then a trailer with MaxHeaderFields + 1 fields: refused with 400 and closed, and
    // the log still holds only the first request.
    ASSERT_TRUE(
        endless.send(head + "1\r\na\r\n0\r\n" + fields(HttpCore::MaxHeaderFields + 1) + "\r\n"));
    const RawConnection::Reply reply = endless.receive();
    EXPECT_EQ(reply.status, 400) << reply.head;
    EXPECT_TRUE(endless.endedByServer());
    EXPECT_EQ(shop.requestsTo("woocats").size(), 1u);
}

TEST_F(DemoShopUnderAbuse, RefusesAHugeHeadBeforeReadingIt)
{
    // 100 MB of 4 KB header lines: the refusal arrives while the client is still sending.
    RawConnection connection(port);
    // Each line is 4106 bytes, so the piece grows to 16 lines, 65696 bytes, the first size of at
    // least 64 KB.
    const std::string line = "X-Line: " + std::string(4096, 'l') + "\r\n";
    std::string piece;
    while (piece.size() < 64 * 1024)
        piece += line;
    ASSERT_TRUE(connection.send("GET /?woocats HTTP/1.1\r\n" + Host));
    std::size_t sent = 0;
    // Sending stops as soon as an answer waits or a send fails, which happens when the server has
    // closed the socket.
    while (sent < 100u * 1024 * 1024 && !connection.answerWaiting() && connection.send(piece))
        sent += piece.size();
    EXPECT_LT(sent, 100u * 1024 * 1024) << "answered before the head was sent whole";
    EXPECT_EQ(connection.receiveStatus(), 431);
    EXPECT_TRUE(shop.requests().empty());
}

TEST_F(DemoShopUnderAbuse, SlowHeadsKeepNobodyElseWaitingAndRunOutOfTime)
{
    // More slow connections than there are workers, each with a head begun and never ended.
    std::vector<std::unique_ptr<RawConnection>> slow;
    // 300 connections, each holding a head that is begun and never ended, stay open while the
    // customer below must still be answered.
    for (int i = 0; i < 300; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(slow.back()->send("GET /?woocats HTTP/1.1\r\nX-Slow: 1\r\n")) << i;
    }
    RawConnection customer(port, 10000);
    EXPECT_EQ(customer.get("/?GET_setting"), 200);

    // Trickling a line now and then does not keep a head alive past its deadline.
    RawConnection trickle(port, 30000);
    ASSERT_TRUE(trickle.send("GET /?woocats HTTP/1.1\r\n"));
    // At most 30 lines, each sent after waiting up to 1000 for an answer; the 408 must come even
    // though lines keep arriving, and the first slow connection gets 408 too.
    for (int i = 0; i < 30 && !trickle.answerWaiting(1000); ++i)
        trickle.send("X-Slow-" + std::to_string(i) + ": 1\r\n");
    const RawConnection::Reply late = trickle.receive();
    EXPECT_EQ(late.status, 408) << late.head;
    EXPECT_TRUE(trickle.endedByServer());
    EXPECT_EQ(slow.front()->receiveStatus(), 408);
    EXPECT_TRUE(shop.requestsTo("woocats").empty());
}

TEST(DemoShopRequestLog, KeepsOnlyTheStartOfEachBodyAndBoundsWhatItHolds)
{
    // Built from plain Options, without the fixture.
    demoshop::Server shop(demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""});
    const int port = shop.start();
    ASSERT_GT(port, 0);

    // "in=" plus MaxBodySize - 3 bytes is exactly MaxBodySize long, so it is the largest body
    // taken; the log keeps only its first LoggedBodyPrefix bytes but records the full length.
    const std::string body = "in=" + std::string(HttpCore::MaxBodySize - 3, 'a');
    RawConnection poster(port);
    ASSERT_TRUE(poster.send("POST /?woocats HTTP/1.1\r\n" + Host +
                            "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body));
    EXPECT_EQ(poster.receiveStatus(), 200);
    std::vector<demoshop::RecordedRequest> seen = shop.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, body.substr(0, demoshop::RecordedRequest::LoggedBodyPrefix));
    EXPECT_EQ(seen[0].bodyLength, body.size());

    // Heads of 60 KB, more than the log holds in all: the oldest go, the newest stays.
    shop.clearRequests();
    const std::string bigHead = fields(30, 2000);
    // More 60 KB heads than MaxLoggedBytes can hold, by 20, so the log must drop the oldest
    // requests.
    const int sent = int(demoshop::Server::MaxLoggedBytes / bigHead.size()) + 20;
    for (int i = 0; i < sent; ++i) {
        RawConnection connection(port);
        ASSERT_TRUE(connection.send("GET /?woocats&n=" + std::to_string(i) + " HTTP/1.1\r\n" +
                                    Host + bigHead + "\r\n"));
        ASSERT_EQ(connection.receiveStatus(), 200) << i;
    }
    seen = shop.requests();
    EXPECT_LT(seen.size(), std::size_t(sent));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().target, "/?woocats&n=" + std::to_string(sent - 1));
    // Counts only header names and values, Host included; their sum over every kept request must
    // stay within MaxLoggedBytes.
    std::size_t held = 0;
    for (const auto &request : seen) {
        for (const auto &[name, value] : request.headers)
            held += name.size() + value.size();
    }
    EXPECT_LE(held, demoshop::Server::MaxLoggedBytes);
}
