/*
 * Tests SettingShopTime, which refuses a product when any of its categories is closed in the
 * shop_time preference. LinkMakerShopTIme gives the schedule address, and update fetches the
 * schedule from there into the preference. With no usable schedule every product is allowed. A
 * failed fetch shows a snackbar and keeps the schedule already stored. TinyServer and
 * ShopAddressScope let update run against a local server.
 */
#include <core/LinkMakerShopTIme.h>
#include <core/ObjProduct.h>
#include <core/PrefSetting.h>
#include <core/SettingShopTime.h>

#include "FixtureText.h"

#include <support/TestSupport.h>

#include <platform/BuildSettings.h>
#include <platform/Snackbar.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

ObjProduct inCategories(const QJsonArray &categories)
{
    // A product with id 1 and only the given categories.
    return ObjProduct::initWithDic(QJsonObject{{"id", 1}, {"categories", categories}});
}

bool allowed(const QJsonArray &categories)
{
    // A new SettingShopTime is built on each check, so the stored schedule is read again each
    // time.
    return SettingShopTime().isValidTime(inCategories(categories));
}

// A one-page HTTP server on 127.0.0.1 that answers every request with the same body and
// remembers the request lines it saw.
class TinyServer final
{
public:
    // Listens on an ephemeral localhost port. Connections are served as they arrive, and listening
    // is checked as a test expectation rather than thrown.
    explicit TinyServer(QByteArray body)
        : m_body(std::move(body))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // Takes every pending connection, since one signal may stand for several.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    }

    [[nodiscard]] QString address() const
    {
        // The port is the one the system chose when the server started listening.
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    [[nodiscard]] const QStringList &requestLines() const { return m_requestLines; }

private:
    void serve(QTcpSocket *socket)
    {
        // Each socket frees itself once the client hangs up.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            m_pending[socket] += socket->readAll();
            const QByteArray &request = m_pending[socket];
            // The request may arrive in pieces, so bytes are gathered per socket until the blank
            // line that ends the headers.
            if (!request.contains("\r\n\r\n"))
                return;
            // Only the first line of the request is recorded, for example "GET /path HTTP/1.1".
            m_requestLines.append(QString::fromUtf8(request.left(request.indexOf("\r\n"))));
            // Removed before writing, so a later readyRead on a closed socket starts with an empty
            // buffer.
            m_pending.remove(socket);
            // Content-Length and Connection: close let the client know where the body ends.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                          "Connection: close\r\nContent-Length: " +
                          QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QByteArray m_body;
    // Request bytes received so far, per socket, until the headers are complete.
    QHash<QTcpSocket *, QByteArray> m_pending;
    QStringList m_requestLines;
};

class ShopAddressScope final
{
public:
    // Replaces all build settings with one that holds only SHOP_URL, for the lifetime of the
    // scope.
    explicit ShopAddressScope(const QString &address)
    {
        platform::BuildSettings::setCurrent({{"SHOP_URL", address}});
    }
    ~ShopAddressScope() { platform::BuildSettings::setCurrent(m_saved); }

private:
    // A default member initializer runs before the constructor body, so the previous settings are
    // saved before they are replaced, and the destructor restores them.
    QJsonObject m_saved = platform::BuildSettings::current().all();
};

} // namespace

TEST(SettingShopTime, ProductOfAClosedCategoryIsRefused)
{
    // Each case's expected verdict depends on how that category appears in this fixture, as the
    // case comments say.
    PrefSetting().WriteKey("shop_time", fixtureText("shop_time.json"));
    struct Case
    {
        QJsonArray categories;
        bool allowed;
    };
    const Case cases[] = {
        {{"Pizza", "Drinks"}, false}, // one closed category is enough
        {{"Drinks"}, true},           // listed with 1
        {{"Breakfast"}, true},        // listed with the text "1"
        {{"Dessert"}, false},         // listed with the text "0"
        {{"Sushi"}, false},           // listed without a verdict
        {{"pizza"}, true},            // names are compared exactly
        {{"Salad"}, true},            // not listed
        {{}, true},
        {{""}, true}, // entries without a name close nothing
        {{QJsonArray{"Pizza"}, QJsonObject{{"name", "Pizza"}}, QJsonValue()}, true},
    };
    for (const Case &c : cases) {
        // The compact category list labels a failing case.
        SCOPED_TRACE(QJsonDocument(c.categories).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(allowed(c.categories), c.allowed);
    }

    // After the schedule is replaced with one that lists only Pizza with is_schedule 1, the same
    // pair of categories is allowed.
    PrefSetting().WriteKey("shop_time", QString(R"({"product_categories": [
        {"name": "Pizza", "is_schedule": 1}]})"));
    EXPECT_TRUE(allowed({"Pizza", "Drinks"}));
}

TEST(SettingShopTime, NoUsableScheduleAllowsEveryProduct)
{
    // Each of these is either missing, not JSON, or has no product_categories array.
    const QJsonValue stored[] = {
        QJsonValue(QJsonValue::Undefined), // never fetched: "N/A"
        QJsonValue("<html>Service Unavailable</html>"),
        QJsonValue("[]"),
        QJsonValue("{}"),
        QJsonValue(R"({"product_categories": null})"),
        QJsonValue(R"({"product_categories": "Pizza"})"),
        QJsonValue(R"({"product_categories": {"name": "Pizza", "is_schedule": 0}})"),
        QJsonValue(12),
    };
    for (const QJsonValue &value : stored) {
        // The undefined case skips the write, so the key is never set and reads "N/A".
        if (!value.isUndefined())
            PrefSetting().WriteKey("shop_time", value);
        EXPECT_TRUE(allowed({"Pizza"})) << value.toVariant().toString().toStdString();
    }
}

TEST(SettingShopTime, ScheduleAddressIsOnTheShopBaseAddress)
{
    ShopAddressScope shop("http://shop.example");
    // The fixed path /dravik/time_category is added to the shop address.
    EXPECT_EQ(LinkMakerShopTIme().getTimeCategoryURL(),
              "http://shop.example/dravik/time_category");
}

TEST(SettingShopTime, UpdateFetchesTheScheduleAndKeepsItWhenTheShopIsGone)
{
    const QString schedule = fixtureText("shop_time.json");
    QString address;
    {
        // The inner scope shuts the server down before the second half.
        TinyServer server(schedule.toUtf8());
        address = server.address();
        ShopAddressScope shop(address);
        // Called with no object kept around, so the fetch must finish on its own.
        SettingShopTime::update(); // nobody keeps the store object
        ASSERT_TRUE(testsupport::waitUntil(
            [] { return PrefSetting().ReadKey("shop_time") != QJsonValue("N/A"); }));
        // The reply body is stored as text, unchanged.
        EXPECT_EQ(PrefSetting().ReadKey("shop_time"), QJsonValue(schedule));
        // Exactly one plain GET to the schedule path was made.
        EXPECT_EQ(server.requestLines(), QStringList{"GET /dravik/time_category HTTP/1.1"});
    }

    // Same address, but nothing listens there now, so the fetch fails.
    ShopAddressScope shop(address); // the server is closed now
    platform::SnackbarRecorder snackbars;
    SettingShopTime::update();
    // The failure shows a snackbar, and the event loop is then pumped a little more to let any
    // late write happen.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !snackbars.entries().empty(); }));
    testsupport::pump(50);
    EXPECT_EQ(PrefSetting().ReadKey("shop_time"), QJsonValue(schedule));
    // The earlier schedule still applies, so the fixture's closed Pizza is refused.
    EXPECT_FALSE(allowed({"Pizza"}));
}
