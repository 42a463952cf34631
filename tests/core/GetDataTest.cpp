/*
 * Drives GetData requests against the demo shop server and against a port with no listener, and
 * checks what reaches a GetDataDelegate, the snackbar and the log. Each test makes a request with
 * GetData::create and hands it a delegate. Where a test needs an odd reply, it first sets a fault
 * on the server's GET_setting endpoint. It then issues get or getByPost and waits until the
 * delegate has heard the expected number of results, because replies arrive asynchronously.
 * Snackbar and log recorders are created before the request so they catch what its completion
 * produces. The last two tests cover a delegate held only by the request and one destroyed before
 * its reply.
 */
#include <core/GetData.h>

#include "support/DemoShop.h"
#include "support/TestSupport.h"

#include <platform/Log.h>
#include <platform/Snackbar.h>

#include <QTcpServer>

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

// Collects every result it hears, so a test can wait on the count and then compare the contents.
// One Receiver can serve several requests at once.
struct Receiver : GetDataDelegate
{
    std::vector<QString> texts; // "<none>" for a reply that is not UTF-8
    std::vector<QByteArray> bytes;
    std::vector<int> errors;
    // Holds the value tag had when each reply arrived, not when its request was issued.
    std::vector<QString> order; // tags in the order results arrived
    QString tag;

    void onCompleteData(const QByteArray &data, const std::optional<QString> &str) override
    {
        bytes.push_back(data);
        texts.push_back(str ? *str : QStringLiteral("<none>"));
        order.push_back(tag);
    }
    void onError(int code) override { errors.push_back(code); }
    // Data replies and errors together. The tests wait on this count rather than on either vector,
    // since a request may end in either.
    [[nodiscard]] size_t results() const { return texts.size() + errors.size(); }
};

// An address on which nothing listens.
QString deadAddress()
{
    // Port 0 lets the system pick a free port. Closing the server right after reading that port
    // leaves it with no listener, so a connection to it is refused rather than answered.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/?GET_setting").arg(port);
}

class GetDataTest : public testsupport::ShopTest
{
};

} // namespace

TEST_F(GetDataTest, AGetAnsweredWithAnErrorStatusAndABodyIsAReply)
{
    Receiver receiver;
    platform::SnackbarRecorder snackbars;
    auto request = GetData::create();
    request->setGdata_delegate(&receiver);
    // Status 404 with a body: for a GET the body still reaches onCompleteData and no snackbar
    // appears, unlike the GET on 503 in the POST test below.
    shop().server().setFault("GET_setting", demoshop::Fault{0, 404, false, std::string("gone")});
    const QString url = shop().baseUrl() + "/?GET_setting";
    request->get(url);
    EXPECT_EQ(request->URL(), url); // set when the request is issued
    ASSERT_TRUE(waitUntil([&] { return receiver.results() == 1; }));
    EXPECT_EQ(receiver.texts, std::vector<QString>{"gone"});
    EXPECT_TRUE(snackbars.entries().empty());
}

TEST_F(GetDataTest, AnEmptyBodyIsAReplyAndBytesThatAreNotUtf8ArriveWithoutText)
{
    Receiver receiver;
    auto request = GetData::create();
    request->setGdata_delegate(&receiver);
    // An empty body must still count as a reply, giving an empty text rather than an error.
    shop().server().setFault("GET_setting", demoshop::Fault{0, 0, false, std::string("")});
    request->get(shop().baseUrl() + "/?GET_setting");
    ASSERT_TRUE(waitUntil([&] { return receiver.results() == 1; }));
    shop().server().setFault("GET_setting",
                             demoshop::Fault{0, 0, false, std::string("\xff\xfe{")});
    request->get(shop().baseUrl() + "/?GET_setting");
    ASSERT_TRUE(waitUntil([&] { return receiver.results() == 2; }));
    EXPECT_EQ(receiver.texts, (std::vector<QString>{"", "<none>"}));
    EXPECT_EQ(receiver.bytes[1], QByteArray("\xff\xfe{"));
}

TEST_F(GetDataTest, AGetWithoutAReplyShowsTheConnectionSnackbarAndReportsMinusOne)
{
    // A refused connection and a server that drops the connection without answering must take the
    // same path: error -1, one connection snackbar with a red action, and "Response is Nil" as the
    // last log line.
    for (const bool dropped : {false, true}) {
        Receiver receiver;
        platform::SnackbarRecorder snackbars;
        platform::LogRecorder log;
        auto request = GetData::create();
        request->setGdata_delegate(&receiver);
        QString url = deadAddress();
        if (dropped) {
            // This fault makes the shop drop the connection, so the address has to be the live
            // shop's rather than the dead one.
            shop().server().setFault("GET_setting", demoshop::Fault{0, 0, true, std::nullopt});
            url = shop().baseUrl() + "/?GET_setting";
        }
        request->get(url);
        ASSERT_TRUE(waitUntil([&] { return receiver.results() == 1; })) << dropped;
        EXPECT_EQ(receiver.errors, std::vector<int>{-1});
        ASSERT_EQ(snackbars.entries().size(), 1u);
        EXPECT_EQ(snackbars.entries()[0].text, "خطای اتصال");
        EXPECT_EQ(snackbars.entries()[0].actionTitle, "اتصال به اینترنت را چک کنید");
        EXPECT_EQ(snackbars.entries()[0].actionColor, QColor(Qt::red));
        EXPECT_EQ(log.entries().back().text, "Response is Nil");
    }
}

TEST_F(GetDataTest, AnAddressThatCannotBeReachedFailsLikeAMissingConnection)
{
    // A base address of "N/A" (no sub-site or preview shop chosen yet) and malformed shop
    // addresses.
    for (const QString &url :
         {QStringLiteral("N/A/?GET_setting"), QStringLiteral("shop.example/?GET_setting"),
          QStringLiteral("http://shop example/?GET_setting"),
          QStringLiteral("http://127.0.0.1:99999/?GET_setting"),
          QStringLiteral("htp:/x/?GET_setting"), QString()}) {
        // None of these addresses reaches a server (99999 is beyond the port range, and the others
        // lack a usable scheme or host). Yet the error still comes through the delegate, so the
        // test waits just as it does for a network failure.
        SCOPED_TRACE(url.toStdString());
        Receiver receiver;
        platform::SnackbarRecorder snackbars;
        auto request = GetData::create();
        request->setGdata_delegate(&receiver);
        request->get(url);
        ASSERT_TRUE(waitUntil([&] { return receiver.results() == 1; }));
        EXPECT_EQ(receiver.errors, std::vector<int>{-1});
        ASSERT_EQ(snackbars.entries().size(), 1u);
        EXPECT_EQ(snackbars.entries()[0].text, "خطای اتصال");
    }
}

TEST_F(GetDataTest, APostFailsUnlessTheReplyHasStatus200AndAGetOnAServerError)
{
    // One row per request kind and outcome. post chooses getByPost, noServer swaps in the dead
    // address, and the last two fields are the expected snackbar text and action title.
    struct Case
    {
        bool post;
        int status;
        bool noServer;
        QString snackbar;
        QString action;
    };
    // A POST fails even on 201, and a GET fails on 503, although a GET on 404 counts as a reply in
    // the first test. The status number ends the snackbar text, so 500 gives the text ending in
    // ":500".
    for (const Case &c : {Case{true, 500, false, "کد:500", "خطا در اتصال به سرور"},
                          Case{true, 201, false, "کد:201", "خطا در اتصال به سرور"},
                          Case{true, 0, true, "خطای اتصال", "اتصال به اینترنت را چک کنید"},
                          Case{false, 503, false, "کد:503", "خطا در اتصال به سرور"}}) {
        Receiver receiver;
        platform::SnackbarRecorder snackbars;
        auto request = GetData::create();
        request->setGdata_delegate(&receiver);
        shop().server().setFault("GET_setting",
                                 demoshop::Fault{0, c.status, false, std::string("{\"x\":1}")});
        const QString url = c.noServer ? deadAddress() : shop().baseUrl() + "/?GET_setting";
        if (c.post)
            request->getByPost(url, "a=1");
        else
            request->get(url);
        ASSERT_TRUE(waitUntil([&] { return receiver.results() == 1; })) << c.status;
        EXPECT_EQ(receiver.errors, std::vector<int>{-1});
        ASSERT_EQ(snackbars.entries().size(), 1u);
        EXPECT_EQ(snackbars.entries()[0].text, c.snackbar);
        EXPECT_EQ(snackbars.entries()[0].actionTitle, c.action);
    }
}

TEST_F(GetDataTest, APostSendsItsBodyAsFormDataAndLogsOnlyItsLength)
{
    Receiver receiver;
    platform::LogRecorder log;
    auto request = GetData::create();
    request->setGdata_delegate(&receiver);
    // The body mixes a newline, spaces, an @ and Persian text. Finding it unchanged on the server
    // shows it was sent byte for byte and not re-encoded.
    const QString body =
        "in={\n  \"password\" : \"p@ss word\",\n  \"address_1\" : \"خیابان آزادی\"\n}";
    request->getByPost(shop().baseUrl() + "/?GET_setting", body);
    ASSERT_TRUE(waitUntil([&] { return receiver.results() == 1; }));
    ASSERT_EQ(receiver.texts.size(), 1u);
    const auto sent = shop().server().requestsTo("GET_setting");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(QString::fromStdString(sent[0].body), body);
    EXPECT_EQ(sent[0].header("Content-Type"), "application/x-www-form-urlencoded");
    QStringList lines;
    for (const auto &line : log.entries())
        lines.append(line.text);
    // The length is QString::size of the body as passed in, counted in UTF-16 units.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Request-POST-Parms = (%1 characters, not logged)").arg(body.size())));
    // Neither the address nor the password may appear in any log line.
    EXPECT_FALSE(lines.join(u'\n').contains("آزادی"));
    EXPECT_FALSE(lines.join(u'\n').contains("p@ss word"));
}

TEST_F(GetDataTest, ResultsArriveInTheOrderTransfersFinish)
{
    Receiver receiver;
    auto slow = GetData::create();
    auto fast = GetData::create();
    slow->setGdata_delegate(&receiver);
    fast->setGdata_delegate(&receiver);
    // This fault makes the GET_setting reply the slow one. Waiting until the server has counted
    // the request ensures the fault applied to it before the faults are cleared for the fast
    // request.
    shop().server().setFault("GET_setting", demoshop::Fault{400, 0, false, std::string("slow")});
    receiver.tag = "slow";
    slow->get(shop().baseUrl() + "/?GET_setting");
    ASSERT_TRUE(waitUntil([&] { return shop().requestCount("GET_setting") == 1; }));
    shop().server().clearFaults();
    receiver.tag = "fast";
    // An unknown endpoint with no fault set answers before the slow reply does.
    fast->get(shop().baseUrl() + "/?no_such_endpoint");
    ASSERT_TRUE(waitUntil([&] { return receiver.results() == 1; }));
    receiver.tag = "slow";
    ASSERT_TRUE(waitUntil([&] { return receiver.results() == 2; }));
    // The body set by the fault shows that the second result came from the slow request, although
    // that request was issued first.
    EXPECT_EQ(receiver.texts[1], "slow");
}

TEST_F(GetDataTest, AStoreObjectThatNobodyHoldsStillHearsItsReply)
{
    // Static so the local struct can reach it without a capture. It is reset below because a
    // static keeps its value across runs of the test.
    static int heard = 0;
    struct OneShotStore : GetDataDelegate
    {
        ~OneShotStore() override { heard += 100; }
        void onCompleteData(const QByteArray &, const std::optional<QString> &) override
        {
            ++heard;
        }
    };
    heard = 0;
    {
        auto request = GetData::create();
        // The request gets shared ownership of the store and is its only owner once this block
        // ends.
        request->setGdata_delegate(std::make_shared<OneShotStore>());
        request->get(shop().baseUrl() + "/?GET_setting");
    } // neither the store nor the request object is held by anyone now
    ASSERT_TRUE(waitUntil([] { return heard != 0; }));
    testsupport::pump(50);
    // 1 for the one reply plus 100 for the destructor: the store heard its reply exactly once and
    // was released after it, within the extra pump.
    EXPECT_EQ(heard, 101); // heard once, then released
}

TEST_F(GetDataTest, AScreenThatIsGoneHearsNothing)
{
    // The screen records what it hears in a log that outlives it.
    struct Screen : GetDataDelegate
    {
        explicit Screen(std::vector<QString> &log)
            : heard(log)
        {
        }
        void onCompleteData(const QByteArray &, const std::optional<QString> &) override
        {
            heard.push_back("reply");
        }
        void onError(int) override { heard.push_back("error"); }
        std::vector<QString> &heard;
    };
    std::vector<QString> heard;
    platform::LogRecorder log;
    const QString url = shop().baseUrl() + "/?GET_setting";
    for (const bool fails : {false, true}) {
        // Only a raw pointer goes to the request, so the request cannot keep the screen alive.
        auto screen = std::make_unique<Screen>(heard);
        auto request = GetData::create();
        request->setGdata_delegate(screen.get());
        // The third field makes the request fail: the first pass checks a reply and the second an
        // error, both arriving after the screen is gone.
        shop().server().setFault("GET_setting", demoshop::Fault{200, 0, fails, std::nullopt});
        request->get(url);
        screen.reset(); // the screen goes while its request is on its way
        // The log recorder spans both passes, so the count of dropped-result lines is 1 after the
        // first pass and 2 after the second.
        ASSERT_TRUE(waitUntil([&] {
            return std::count_if(log.entries().begin(), log.entries().end(), [&](const auto &l) {
                       return l.text ==
                              "The result of " + url + " was dropped: its receiver is gone";
                   }) == (fails ? 2 : 1);
        })) << fails;
    }
    // Neither onCompleteData nor onError ran on a destroyed screen.
    EXPECT_TRUE(heard.empty());
}
