/*
 * Tests ShopRequest against the demo shop from testsupport::ShopTest. A request is built with get
 * or post for a receiver and optionally narrowed with expect, newestOnly or asCustomer. send then
 * calls exactly one of its two callbacks, unless the request is dropped. ShopRequest::check
 * decides synchronously whether a body matches a ReplyKind. Faults set on the demo server produce
 * each failure reason. The log and snackbar recorders show what a user and the log see, including
 * that credentials never reach the log.
 */
#include <core/ShopRequest.h>

#include "support/DemoShop.h"
#include "support/TestSupport.h"

#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/UserSetting.h>

#include <platform/Log.h>
#include <platform/Snackbar.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

// What a request heard.
struct Heard
{
    // Every successful reply delivered to the first callback.
    std::vector<ShopReply> replies;
    // Every failure delivered to the second callback.
    std::vector<ShopFailure> failures;
    // Total callbacks so far. Tests wait on this because the reply arrives asynchronously.
    [[nodiscard]] size_t results() const { return replies.size() + failures.size(); }
};

void sendAndRecord(ShopRequest request, Heard &heard)
{
    // The callbacks keep a reference to heard, so heard must outlive any reply still in flight.
    request.send([&heard](const ShopReply &reply) { heard.replies.push_back(reply); },
                 [&heard](const ShopFailure &failure) { heard.failures.push_back(failure); });
}

class ShopRequestTest : public testsupport::ShopTest
{
protected:
    // Owner of most requests. It lives as long as each test, so replies are not dropped for lack
    // of a receiver.
    QObject receiver;
};

} // namespace

TEST_F(ShopRequestTest, EveryEndpointFamilyTakesItsOwnKindAndFailsOnAnythingElse)
{
    using Reason = ShopFailure::Reason;
    struct Family
    {
        std::string endpoint;
        QString target;
        // An empty body makes the family a GET.
        QString body; // a POST when not empty
        ReplyKind kind;
    };
    const std::vector<Family> families{
        {"GET_setting", "/?GET_setting", {}, ReplyKind::object({"shop_setting"})},
        {"velmora_product_all",
         "/?velmora_product_all&count=2&page=1",
         {},
         ReplyKind::object({"products"})},
        {"cats", "/?cats", {}, ReplyKind::object({"cats"})},
        {"GET_order", "/?GET_order", "in={\"filter\":{\"order_id\":\"1\"}}",
         ReplyKind::object({"out"})},
        {"/wp-json/wp/v2/current_balance/1",
         "/wp-json/wp/v2/current_balance/1",
         {},
         ReplyKind::number()},
        {"/wp-json/wp/v2/wallet/1", "/wp-json/wp/v2/wallet/1", {}, ReplyKind::list()},
        {"/dravik/get_order_form",
         "/dravik/get_order_form",
         {},
         ReplyKind::object({"order_form"})},
    };
    struct Fault
    {
        const char *name;
        demoshop::Fault fault;
        Reason reason;
    };
    // Each fault is paired with the reason it must produce. A status 500 is a server error, a
    // dropped connection is no connection, and every malformed or mismatched 200 body is the wrong
    // kind.
    const std::vector<Fault> faults{
        {"status 500", {0, 500, false, std::nullopt}, Reason::ServerError},
        {"an HTML page",
         {0, 200, false, std::string("<html><body>خطا</body></html>")},
         Reason::WrongKind},
        {"garbage", {0, 0, false, std::string("\x01\x02garbage\xff")}, Reason::WrongKind},
        {"cut-off JSON",
         {0, 0, false, std::string("{\"products\": [{\"id\": 1, \"na")},
         Reason::WrongKind},
        {"another shape", {0, 0, false, std::string("{\"other\": [1, 2]}")}, Reason::WrongKind},
        {"an empty body", {0, 0, false, std::string()}, Reason::WrongKind},
        {"a dropped connection", {0, 0, true, std::nullopt}, Reason::NoConnection},
    };
    // For each family, one clean request comes first, so a failure below can only come from the
    // fault.
    for (const Family &family : families) {
        SCOPED_TRACE(family.endpoint);
        const QString url = shop().baseUrl() + family.target;
        // Builds a fresh request each time, because each send uses up the request it is given.
        auto request = [&] {
            return family.body.isEmpty() ? ShopRequest::get(&receiver, url)
                                         : ShopRequest::post(&receiver, url, family.body);
        };
        {
            Heard heard;
            sendAndRecord(std::move(request().expect(family.kind)), heard);
            ASSERT_TRUE(waitUntil([&] { return heard.results() == 1; }));
            ASSERT_EQ(heard.replies.size(), 1u) << "the shop's own reply is of its kind";
        }
        for (const Fault &fault : faults) {
            SCOPED_TRACE(fault.name);
            Heard heard;
            platform::SnackbarRecorder snackbars;
            platform::LogRecorder log;
            // A fault applies only to the named endpoint. It is cleared at the end of the
            // iteration so the next fault starts from a clean server.
            shop().server().setFault(family.endpoint, fault.fault);
            sendAndRecord(std::move(request().expect(family.kind)), heard);
            ASSERT_TRUE(waitUntil([&] { return heard.results() == 1; }));
            ASSERT_EQ(heard.failures.size(), 1u);
            EXPECT_EQ(heard.failures[0].reason, fault.reason);
            // Exactly one snackbar per failure, and its text must differ from this exact string.
            EXPECT_EQ(snackbars.entries().size(), 1u);
            EXPECT_NE(snackbars.entries().at(0).text, "کد:0");
            EXPECT_FALSE(heard.failures[0].message().isEmpty());
            // The reason is in the log.
            const bool logged = std::any_of(
                log.entries().begin(), log.entries().end(), [](const platform::LogLine &l) {
                    // Either the detailed reply line or the message for a missing response counts
                    // as the reason being logged.
                    return l.text.startsWith("The reply of") || l.text == "Response is Nil";
                });
            EXPECT_TRUE(logged);
            shop().server().clearFaults();
        }
    }
}

TEST_F(ShopRequestTest, ReadsANumberBareOrQuotedAndTheMembersItWasAskedFor)
{
    struct Case
    {
        std::string body;
        ReplyKind kind;
        bool ok;
        qint64 number;
    };
    // Number kinds take a bare or quoted integer, with surrounding whitespace, and cut "12500.50"
    // to 12500; trailing letters or an open quote fail. The first list of object() names members
    // that must not be null. The second list names paths, where "out/orders" steps into out, that
    // must hold an array. list rejects an object, objectOrList accepts an array, text needs
    // non-blank text, and anything accepts even an empty body.
    const std::vector<Case> cases{
        {"\"12500.50\"", ReplyKind::number(), true, 12500},
        {" 300 ", ReplyKind::number(), true, 300},
        {"-4", ReplyKind::number(), true, -4},
        {"\"12a\"", ReplyKind::number(), false, 0},
        {"\"12", ReplyKind::number(), false, 0},
        {"{\"products\": null}", ReplyKind::object({"products"}), false, 0},
        {"{\"products\": []}", ReplyKind::object({"products"}), true, 0},
        {"[]", ReplyKind::object(), false, 0},
        {"{\"products\": {}}", ReplyKind::object({}, {"products"}), false, 0},
        {"{\"out\": {\"orders\": []}}", ReplyKind::object({}, {"out/orders"}), true, 0},
        {"{\"out\": {\"orders\": \"\"}}", ReplyKind::object({}, {"out/orders"}), false, 0},
        {"{\"out\": []}", ReplyKind::object({}, {"out/orders"}), false, 0},
        {"{}", ReplyKind::list(), false, 0},
        {"[1]", ReplyKind::objectOrList(), true, 0},
        {"plain words", ReplyKind::text(), true, 0},
        {"  \n", ReplyKind::text(), false, 0},
        {"", ReplyKind::anything(), true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        const ShopRequest::Checked checked =
            ShopRequest::check(c.kind, QByteArray::fromStdString(c.body));
        EXPECT_EQ(checked.ok, c.ok);
        // The number is read back from checked.json, so a quoted number must end up as an integer
        // value there.
        if (c.ok && c.kind.shape() == ReplyKind::Shape::Number) {
            EXPECT_EQ(json::toInt64(checked.json), c.number);
        }
        if (c.ok && (c.kind.shape() == ReplyKind::Shape::Text ||
                     c.kind.shape() == ReplyKind::Shape::Anything)) {
            // Text and anything kinds never parse, so their json stays undefined.
            EXPECT_TRUE(checked.json.isUndefined()) << "nothing was parsed";
        }
    }
}

TEST_F(ShopRequestTest, OnlyTheNewestRequestOfALaneIsAnswered)
{
    RequestLane lane;
    Heard first;
    Heard second;
    platform::LogRecorder log;
    // This fault is set only for the first request, so that request is still unanswered when the
    // second one goes out.
    shop().server().setFault("velmora_product_all", {300, 0, false, std::nullopt});
    sendAndRecord(std::move(ShopRequest::get(&receiver, shop().baseUrl() +
                                                            "/?velmora_product_all&count=1&page=1")
                                .newestOnly(lane)),
                  first);
    EXPECT_TRUE(lane.busy());
    // Waits until the server has the first request, so the second really replaces one in flight.
    ASSERT_TRUE(waitUntil([&] { return shop().requestCount("velmora_product_all") == 1; }));
    shop().server().clearFaults();
    sendAndRecord(std::move(ShopRequest::get(&receiver, shop().baseUrl() +
                                                            "/?velmora_product_all&count=1&page=2")
                                .newestOnly(lane)),
                  second);
    // Only the second request is answered, after which the lane is idle.
    ASSERT_TRUE(waitUntil([&] { return second.results() == 1; }));
    EXPECT_FALSE(lane.busy());
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(log.entries().begin(), log.entries().end(), [](const auto &l) {
            return l.text.contains("a newer request replaced it");
        });
    }));
    // The replaced request calls neither callback, even after its reply arrives.
    EXPECT_EQ(first.results(), 0u);

    // A cancelled lane answers nothing of what was in flight.
    Heard third;
    sendAndRecord(
        std::move(
            ShopRequest::get(&receiver, shop().baseUrl() + "/?GET_setting").newestOnly(lane)),
        third);
    // Cancelling right after sending leaves the lane idle at once.
    lane.cancel();
    EXPECT_FALSE(lane.busy());
    testsupport::pump(300);
    // Nothing arrives even after the event loop has run for a while.
    EXPECT_EQ(third.results(), 0u);
}

TEST_F(ShopRequestTest, AReceiverThatIsGoneHearsNothingAndAHeldStoreHearsItsReply)
{
    Heard heard;
    platform::SnackbarRecorder snackbars;
    auto screen = std::make_unique<QObject>();
    // The dropped connection makes this request fail, and then the failure has no one to go to.
    shop().server().setFault("GET_setting", {0, 0, true, std::nullopt});
    sendAndRecord(ShopRequest::get(screen.get(), shop().baseUrl() + "/?GET_setting"), heard);
    // The receiver is destroyed while the request is still in flight.
    screen.reset();
    // Created after sending, because the drop is logged only when the reply comes back.
    platform::LogRecorder log;
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(log.entries().begin(), log.entries().end(), [](const auto &l) {
            return l.text.contains("was dropped: its receiver is gone");
        });
    }));
    EXPECT_EQ(heard.results(), 0u);
    // With the receiver gone, no snackbar is shown for the failure either.
    EXPECT_TRUE(snackbars.entries().empty()) << "nobody is left to explain a failure to";
    shop().server().clearFaults();

    QPointer<QObject> watch;
    {
        // Only the request shares ownership once this block ends, which keeps the store alive
        // until its reply.
        auto store = std::make_shared<QObject>();
        watch = store.get();
        sendAndRecord(ShopRequest::get(store, shop().baseUrl() + "/?GET_setting")
                          .expect(ReplyKind::object({"shop_setting"})),
                      heard);
    }
    ASSERT_TRUE(waitUntil([&] { return heard.results() == 1; }));
    EXPECT_EQ(heard.replies.size(), 1u);
    testsupport::pump(20);
    // After the reply the request lets go of its share, and the QPointer sees the object
    // destroyed.
    EXPECT_TRUE(watch.isNull()) << "the store is let go once it has heard its reply";
}

TEST_F(ShopRequestTest, TheCustomersOwnReadsCarryTheirCredentialsAndNeverLogThem)
{
    UserSetting user;
    user.setUsername("reza@example.com");
    user.setPassword("s3cret pass");
    user.setLogin(true);
    platform::LogRecorder log;
    Heard heard;
    // asCustomer adds the logged-in customer's credentials to the request.
    sendAndRecord(std::move(ShopRequest::post(&receiver, shop().baseUrl() + "/?GET_order",
                                              "in={\"filter\":{}}")
                                .asCustomer()),
                  heard);
    ASSERT_TRUE(waitUntil([&] { return heard.results() == 1; }));
    const auto sent = shop().server().requestsTo("GET_order");
    ASSERT_EQ(sent.size(), 1u);
    // Standard HTTP Basic: base64 of "username:password".
    EXPECT_EQ(sent[0].header("Authorization"),
              "Basic " + QByteArray("reza@example.com:s3cret pass").toBase64().toStdString());
    for (const auto &line : log.entries()) {
        // Neither the raw password nor the encoded header value may appear in any log line.
        EXPECT_FALSE(line.text.contains("s3cret"));
        EXPECT_FALSE(line.text.contains(QByteArray("reza@example.com:s3cret pass").toBase64()));
    }

    // Nobody logged in: nothing to send.
    user.setLogin(false);
    sendAndRecord(std::move(ShopRequest::post(&receiver, shop().baseUrl() + "/?GET_order",
                                              "in={\"filter\":{}}")
                                .asCustomer()),
                  heard);
    ASSERT_TRUE(waitUntil([&] { return heard.results() == 2; }));
    // heard is reused, so the second request is at index 1 and the count waited for is 2.
    EXPECT_EQ(shop().server().requestsTo("GET_order").at(1).header("Authorization"), "");
}

TEST_F(ShopRequestTest, AnAddressThatCarriesAPasswordIsLoggedWithoutIt)
{
    // Passwords a customer may choose: the characters the address escapes, JSON quotes and
    // backslashes, blanks, Persian letters.
    const QStringList passwords{"s3cretA", "se\"cr\\et,}B", "se cr+etC", "se%22cr&etD", "رمزسریE"};
    const LInkMaker links;
    for (const QString &password : passwords) {
        SCOPED_TRACE(password.toStdString());
        // The login, change-password and order-payment links all carry the password.
        const QString addresses[] = {
            links.getLogin("ali@shop.example", password),
            links.getChangePass("ali@shop.example", password, password + "new"),
            links.getOrderPeyement(7, "wc_order_1", "ali@shop.example", password),
        };
        // A failing reply logs the address a second time.
        shop().server().setFault("GET_login", {0, 500, false, std::nullopt});
        platform::LogRecorder log;
        Heard heard;
        for (const QString &address : addresses)
            sendAndRecord(ShopRequest::get(&receiver, address), heard);
        // Waits until every address has had its result, so all their log lines are in.
        ASSERT_TRUE(waitUntil([&] { return heard.results() == std::size(addresses); }));
        const QString apiKey =
            QString::fromLatin1(("ali@shop.example$" + password).toUtf8().toBase64());
        ASSERT_FALSE(log.entries().empty());
        for (const auto &line : log.entries()) {
            for (const QString &secret :
                 {password, QString::fromLatin1(QUrl::toPercentEncoding(password)), apiKey}) {
                EXPECT_FALSE(line.text.contains(secret)) << line.text.toStdString();
            }
        }
        shop().server().clearFaults();
    }
}
