// The shop's wallets: balance and transactions on the REST paths, the strict mode that answers
// only the wallet's owner, the top-up order with its limits and its credit once paid, and
// orders paid from the wallet in part or in full.
#include "DemoShopFixture.h"

#include <core/LInkMaker.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QDateTime>
#include <QJsonObject>

#include <string>

namespace {

// Registers two customers before each test; the first is the wallet owner under test.
class WalletHandlersTest : public DemoShopFixture
{
protected:
    void SetUp() override
    {
        DemoShopFixture::SetUp();
        // The password holds '+' and '&', so the form escaping and the Basic credentials must both
        // keep it intact.
        customer = registerCustomer("sara@shop.example", "p+ss&word");
        other = registerCustomer("reza@shop.example", "secret");
        ASSERT_GT(customer, 0);
    }

    // Sends the object as JSON in the form field "in" and parses the reply as an object; on a
    // failed request it returns an empty object.
    QJsonObject post(const std::string &target, const QJsonObject &in)
    {
        const QString json = QString::fromUtf8(QJsonDocument(in).toJson());
        auto reply = client().Post(
            target, "in=" + LInkMaker::escape(json, LInkMaker::Escaping::FormBody).toStdString(),
            "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply);
        return reply ? QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object()
                     : QJsonObject();
    }

    // A wallet read with the credentials given as HTTP Basic authorization (none when empty).
    httplib::Result read(const std::string &path, qint64 id, const std::string &user = {},
                         const std::string &password = {})
    {
        // Requests /wp-json/wp/v2/<path>/<id>.
        return client().Get("/wp-json/wp/v2/" + path + "/" + std::to_string(id),
                            basicAuthorization(user, password));
    }
    // The raw body, which is a JSON string such as "\"0.00\"" with its quotes; empty text when the
    // request fails.
    std::string balance(qint64 id)
    {
        auto reply = read("current_balance", id);
        return reply ? reply->body : std::string();
    }
    // Parses the body as an array. An empty body or one that is not an array gives an empty array.
    QJsonArray transactions(qint64 id)
    {
        auto reply = read("wallet", id);
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply ? reply->body : ""))
            .array();
    }

    // The top-up order as the app's top-up screen sends it.
    QJsonObject topUpRequest(const QJsonValue &price, const QString &method = "zarinpal",
                             const QString &password = "p+ss&word")
    {
        // The price is passed as a JSON value, so a test can send it as a number or as text.
        return QJsonObject{{"items", QJsonArray{QJsonObject{{"product_id", "990"},
                                                            {"quantity", "1"},
                                                            {"variation_id", ""},
                                                            {"price", price},
                                                            {"name", "شارژ کیف پول"}}}},
                           {"username", email},
                           {"password", password},
                           {"discount_module", false},
                           {"customer_id", customer},
                           {"payment_method", method},
                           {"payment_method_title", "پرداخت"},
                           {"set_paid", true}};
    }
    // Tops the wallet up and pays the order on the payment page.
    void topUp(qint64 amount)
    {
        // In these replies, error 1 means the order was placed.
        const QJsonObject placed = post("/?POST_order", topUpRequest(amount));
        ASSERT_EQ(placed["error"].toInt(), 1) << placed["msg"].toString().toStdString();
        pay(placed["orders"].toObject());
    }
    // Opens the order's payment page with demo_pay=1, and expects the success text on it.
    void pay(const QJsonObject &order)
    {
        auto page = client().Get(
            "/?GET_orderpay&order_id=" + std::to_string(order["id"].toInteger()) +
            "&order_key=" + order["order_key"].toString().toStdString() + "&demo_pay=1");
        ASSERT_TRUE(page);
        ASSERT_NE(page->body.find("با موفقیت"), std::string::npos);
    }

    // An order of 116 (780,000) for Yazd (one free rate, no tax) by the customer.
    QJsonObject order(bool fromWallet, const QString &method = "zarinpal")
    {
        // State "31" is the Yazd address that the comment above describes.
        const QJsonObject address{{"state", "31"}, {"first_name", "سارا"}};
        return post("/?POST_order",
                    {{"items", QJsonArray{QJsonObject{{"product_id", 116}, {"quantity", 1}}}},
                     {"shipping", address},
                     {"customer_id", customer},
                     {"username", email},
                     {"password", "p+ss&word"},
                     {"payment_method", method},
                     {"shipping_lines", QJsonArray{QJsonObject{{"method_id", "free_shipping:4"}}}},
                     {"pay_from_wallet", fromWallet}});
    }

    // Used by topUpRequest and order; a test may change it together with customer.
    QString email = "sara@shop.example";
    qint64 customer = 0;
    qint64 other = 0;
};

} // namespace

TEST_F(WalletHandlersTest, ANewWalletIsEmpty)
{
    // A new wallet's balance is a JSON string with two decimals.
    EXPECT_EQ(balance(customer), "\"0.00\"");
    EXPECT_EQ(transactions(customer), QJsonArray());
    // There is no customer 0, so reading that wallet gives 404.
    auto unknown = read("wallet", 0);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

TEST_F(WalletHandlersTest, ATopUpIsOfferedOnlinePaymentOnly)
{
    // The payment methods offered to a top-up list only zarinpal.
    const QJsonObject methods = post("/?GET_pay_methods", topUpRequest(1000));
    const QJsonArray list = methods["payment_methods"].toArray();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0)["id"].toString(), "zarinpal");
}

TEST_F(WalletHandlersTest, ATopUpMustLieWithinTheSettingsLimits)
{
    // The demo settings: from 10,000 to 5,000,000.
    const struct
    {
        QJsonValue price;
        int error;
        const char *message;
    } cases[] = {
        {9999, -2, "حداقل میزان شارژ 10000 است"},
        {"10000", 1, ""},
        {5000000, 1, ""},
        {5000001, -2, "حداکثر میزان شارژ 5000000 است"},
        {"abc", -2, "حداقل میزان شارژ 10000 است"},
        {"99999999999999999999", -2, "حداقل میزان شارژ 10000 است"},
    };
    for (const auto &c : cases) {
        const QJsonObject reply = post("/?POST_order", topUpRequest(c.price));
        EXPECT_EQ(reply["error"].toInt(), c.error) << c.price.toVariant().toString().toStdString();
        EXPECT_EQ(reply["msg"].toString(), QString::fromUtf8(c.message));
    }
}

TEST_F(WalletHandlersTest, ATopUpIsCreditedOnlyWhenPaidAndOnlyOnce)
{
    const QJsonObject placed = post("/?POST_order", topUpRequest(250000));
    ASSERT_EQ(placed["error"].toInt(), 1);
    const QJsonObject record = placed["orders"].toObject();
    // set_paid in the request does not mark the order paid.
    EXPECT_EQ(record["status"].toString(), "pending") << "\"set_paid\" is not the shop's word";
    EXPECT_EQ(record["total"].toInteger(), 250000);
    EXPECT_EQ(record["items"][0]["product_id"].toInteger(), 990);
    EXPECT_EQ(balance(customer), "\"0.00\"") << "nothing before the payment";

    pay(record);
    EXPECT_EQ(balance(customer), "\"250000.00\"");
    // Paying the same order again must not credit the wallet twice.
    auto again =
        client().Get("/?GET_orderpay&order_id=" + std::to_string(record["id"].toInteger()) +
                     "&order_key=" + record["order_key"].toString().toStdString() + "&demo_pay=1");
    ASSERT_TRUE(again);
    EXPECT_EQ(balance(customer), "\"250000.00\"");

    const QJsonArray list = transactions(customer);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0)["type"].toString(), "credit");
    EXPECT_EQ(list.at(0)["amount"].toString(), "250000.00");
    EXPECT_EQ(list.at(0)["balance"].toString(), "250000.00");
    EXPECT_TRUE(
        QDateTime::fromString(list.at(0)["date"].toString(), "yyyy-MM-dd HH:mm:ss").isValid());
}

TEST_F(WalletHandlersTest, ARepeatedTopUpAttemptGetsItsOrderAndIsCreditedOnce)
{
    QJsonObject request = topUpRequest(40000);
    // The same key, sent again by the same customer, must return the first reply.
    request.insert("idempotency_key", "topup-attempt-1");
    const QJsonObject first = post("/?POST_order", request);
    ASSERT_EQ(first["error"].toInt(), 1);
    EXPECT_EQ(first["orders"]["idempotency_key"].toString(), "topup-attempt-1");
    EXPECT_EQ(post("/?POST_order", request), first) << "the same reply, nothing new";

    // The key is its customer's own: another customer's top-up under it is a top-up of theirs.
    QJsonObject others = request;
    // The same key under another customer's credentials places a new order.
    others.insert("username", "reza@shop.example");
    others.insert("password", "secret");
    others.insert("customer_id", other);
    const QJsonObject theirs = post("/?POST_order", others);
    ASSERT_EQ(theirs["error"].toInt(), 1);
    EXPECT_NE(theirs["order_id"], first["order_id"]);

    pay(first["orders"].toObject());
    EXPECT_EQ(balance(customer), "\"40000.00\"");
    EXPECT_EQ(transactions(customer).size(), 1);
    // Without the key it is a new top-up.
    request.remove("idempotency_key");
    EXPECT_NE(post("/?POST_order", request)["order_id"], first["order_id"]);
}

TEST_F(WalletHandlersTest, ATopUpNeedsTheCustomersCredentialsAndAnOnlineMethod)
{
    // A wrong password gives -2, and cash on delivery is refused with its own message.
    EXPECT_EQ(post("/?POST_order", topUpRequest(50000, "zarinpal", "wrong"))["error"].toInt(), -2);
    EXPECT_EQ(post("/?POST_order", topUpRequest(50000, "cod"))["msg"].toString(),
              "کیف پول فقط با پرداخت آنلاین شارژ می‌شود");
}

TEST_F(WalletHandlersTest, AnOrderIsPaidFromTheWalletInPartOrInFull)
{
    // Balance below, equal to and above the order's 780,000.
    const struct
    {
        qint64 topUps[2];
        qint64 paid;
        const char *status;
        const char *balanceAfter;
    } cases[] = {
        {{500000, 0}, 500000, "pending", "\"0.00\""},
        {{780000, 0}, 780000, "processing", "\"0.00\""},
        {{780000, 250000}, 780000, "processing", "\"250000.00\""},
    };
    int n = 0;
    for (const auto &c : cases) {
        // A fresh customer for each case, so balances do not carry over; the email changes with
        // them for the request helpers.
        email = QStringLiteral("customer%1@shop.example").arg(++n);
        customer = registerCustomer(email, "p+ss&word");
        for (qint64 amount : c.topUps) {
            if (amount > 0)
                topUp(amount);
        }
        const QJsonObject placed = order(true);
        ASSERT_EQ(placed["error"].toInt(), 1) << placed["msg"].toString().toStdString();
        const QJsonObject record = placed["orders"].toObject();
        EXPECT_EQ(record["total"].toInteger(), 780000);
        EXPECT_EQ(record["wallet_paid"].toInteger(), c.paid);
        EXPECT_EQ(record["status"].toString(), c.status);
        EXPECT_EQ(balance(customer), c.balanceAfter);
        // The newest transaction comes first, so the debit comes before the top-up credits.
        EXPECT_EQ(transactions(customer).at(0)["type"].toString(), "debit");
        EXPECT_EQ(transactions(customer).at(0)["amount"].toString(),
                  QString::number(c.paid) + ".00");
    }
}

TEST_F(WalletHandlersTest, AnOrderOfAnEmptyWalletOrWithoutTheOwnersCredentialsPaysNothingFromIt)
{
    const QJsonObject empty = order(true)["orders"].toObject();
    // An empty wallet pays nothing, so the record has no wallet_paid and stays pending.
    EXPECT_FALSE(empty.contains("wallet_paid"));
    EXPECT_EQ(empty["status"].toString(), "pending");

    topUp(100000);
    // The id is the wallet owner's, but the credentials are another customer's.
    QJsonObject request{{"items", QJsonArray{QJsonObject{{"product_id", 116}, {"quantity", 1}}}},
                        {"shipping", QJsonObject{{"state", "31"}}},
                        {"customer_id", customer},
                        {"username", "reza@shop.example"},
                        {"password", "secret"},
                        {"payment_method", "zarinpal"},
                        {"pay_from_wallet", true}};
    EXPECT_EQ(post("/?POST_order", request)["error"].toInt(), -2) << "another customer's wallet";
    EXPECT_EQ(balance(customer), "\"100000.00\"");
}

TEST_F(WalletHandlersTest, StrictModeAnswersOnlyTheWalletsOwner)
{
    topUp(20000);
    shop.setStrictWallet(true);
    const struct
    {
        std::string user;
        std::string password;
        qint64 id;
        // Refused are: no credentials, a wrong password, another customer's credentials, and the
        // owner reading someone else's wallet. The email is matched regardless of case.
        int status;
    } cases[] = {
        {"", "", customer, 401},
        {"sara@shop.example", "wrong", customer, 401},
        {"reza@shop.example", "secret", customer, 401},
        {"sara@shop.example", "p+ss&word", other, 401},
        {"sara@shop.example", "p+ss&word", customer, 200},
        {"SARA@shop.example", "p+ss&word", customer, 200},
    };
    for (const auto &c : cases) {
        for (const char *path : {"current_balance", "wallet"}) {
            auto reply = read(path, c.id, c.user, c.password);
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, c.status) << path << " as " << c.user;
            if (c.status == 401) {
                // A refused reply must not show the balance.
                EXPECT_EQ(reply->body.find("20000"), std::string::npos);
            }
        }
    }
    // With strict mode off, a read without credentials works again.
    shop.setStrictWallet(false);
    EXPECT_EQ(balance(customer), "\"20000.00\"");
}

TEST_F(WalletHandlersTest, TheBalanceComesAsABareNumberWhenTheShopIsSetSo)
{
    // A separate shop on its own port, with bareBalance on.
    demoshop::Options options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""};
    options.bareBalance = true;
    demoshop::Server bare(options);
    const int barePort = bare.start();
    ASSERT_GT(barePort, 0);
    httplib::Client c("127.0.0.1", barePort);
    const LInkMaker links;
    // The register path is the register URL without the base address.
    auto registered =
        c.Post(links.getRegisterURL().mid(links.getBaseUrl().size()).toStdString(),
               links
                   .getRegisterPostParms("nima@shop.example", "secret", "نیما", "کریمی",
                                         "09121234567", "خیابان آزادی", "", "تهران", "8")
                   .toStdString(),
               "application/x-www-form-urlencoded");
    ASSERT_TRUE(registered);
    const qint64 id = QJsonDocument::fromJson(QByteArray::fromStdString(registered->body))
                          .object()
                          .value("customer")["id"]
                          .toInteger();
    auto reply = c.Get("/wp-json/wp/v2/current_balance/" + std::to_string(id));
    ASSERT_TRUE(reply);
    // A bare number, without the quotes that ANewWalletIsEmpty expects.
    EXPECT_EQ(reply->body, "0.00");
}
