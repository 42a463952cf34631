// The shop's checkout: payment methods and shipping rates by province, coupons, the order
// submission with everything priced by the shop, the order queries and the payment page.
#include "DemoShopFixture.h"

#include <core/LInkMaker.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <string>

namespace {

// An order request as the app builds it.
QJsonObject orderRequest(const QJsonArray &items, const QJsonValue &state = "8")
{
    // The same address goes into both shipping and billing, and only its state varies. Tests pass
    // the state as a string, a number or an empty string to see how the shop reads the province.
    const QJsonObject address{{"first_name", "سارا"},
                              {"last_name", "احمدی"},
                              {"address_1", "خیابان آزادی"},
                              {"city", "تهران"},
                              {"state", state},
                              {"phone", "09121234567"},
                              {"postcode", "0"},
                              {"email", "guest@example.com"},
                              {"country", "IR"},
                              {"address_2", ""},
                              {"company", ""}};
    // A customer_id of -1 is how a guest order is sent, and the shop stores such orders with
    // customer 0, as the tracking test checks. The request has no payment method or shipping rate
    // yet; withChoices adds them.
    return QJsonObject{{"items", items},    {"shipping", address}, {"billing", address},
                       {"customer_id", -1}, {"customer_note", ""}, {"discount_module", false},
                       {"dokan", false}};
}

// A variation of 0 means no variation is chosen. Product 101 needs one, so item(101, 1) on its own
// is refused with the variation reason.
QJsonObject item(int product, int quantity, int variation = 0)
{
    return QJsonObject{
        {"product_id", product}, {"variation_id", variation}, {"quantity", quantity}};
}

// An empty rate leaves shipping_lines out entirely, which the shop refuses unless the province has
// no rates. The title, the line total "1" and set_paid "false" are sent only so they can be
// ignored: the shop uses its own method title, rate cost and status.
QJsonObject withChoices(QJsonObject request, const QString &method, const QString &rate = {})
{
    request.insert("payment_method", method);
    request.insert("payment_method_title", "whatever the app says");
    request.insert("set_paid", "false");
    if (!rate.isEmpty()) {
        request.insert(
            "shipping_lines",
            QJsonArray{QJsonObject{{"total", "1"}, {"method_id", rate}, {"method_title", "x"}}});
    }
    return request;
}

class OrderHandlersTest : public DemoShopFixture
{
protected:
    // POSTs "in=" and the JSON as the app sends it (only "%", "&" and "+" escaped).
    httplib::Result send(const std::string &endpoint, const QJsonObject &in,
                         const httplib::Headers &headers = {})
    {
        // QJsonDocument::toJson defaults to the indented format, so the body carries newlines and
        // indentation the way a pretty-printed JSON would.
        const QString json = QString::fromUtf8(QJsonDocument(in).toJson());
        const std::string body =
            "in=" + LInkMaker::escape(json, LInkMaker::Escaping::FormBody).toStdString();
        // The endpoint goes in the query string as a bare key, such as "/?POST_order", and the
        // whole payload travels in the single form field "in".
        return client().Post(("/?" + endpoint).c_str(), headers, body,
                             "application/x-www-form-urlencoded");
    }

    // The JSON reply of a request that the shop answers with 200.
    const QJsonObject post(const std::string &endpoint, const QJsonObject &in)
    {
        // This uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in
        // functions returning void. A failed request yields an empty object instead, and lookups
        // on it give undefined values that make the caller's own checks fail.
        auto reply = send(endpoint, in);
        EXPECT_TRUE(reply) << endpoint;
        if (!reply)
            return {};
        EXPECT_EQ(reply->status, 200) << reply->body;
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object();
    }

    const QJsonObject submit(const QJsonObject &request) { return post("POST_order", request); }

    QJsonValue findOrders(const QJsonObject &filter)
    {
        // The shape of the orders depends on the filter: a customer_id filter returns an array,
        // and an order_id filter returns a single object. The value is therefore returned
        // untouched for the caller to read either way.
        return post("GET_order", {{"filter", filter}})["out"]["orders"];
    }

    httplib::Result payPage(const std::string &query)
    {
        // Unlike send, this is a GET with the query passed as given, so the caller escapes any
        // value it appends.
        return client().Get(("/?GET_orderpay&" + query).c_str());
    }

    static std::string payQuery(const QJsonObject &order)
    {
        // toInteger keeps the id as a 64-bit number, so a large id is not cut to 32 bits.
        return "order_id=" + std::to_string(order["id"].toInteger()) +
               "&order_key=" + order["order_key"].toString().toStdString();
    }
};

} // namespace

TEST_F(OrderHandlersTest, ShippingRatesAndPaymentMethodsFollowTheProvince)
{
    // Each case lists the province's expected rate ids and payment method ids in the shop's order,
    // plus the tax it adds. Of these provinces only 8 is taxed: 9% of 390,000 is 35,100. State 8
    // is given here as a number, while orderRequest sends "8" as a string, to show the shop reads
    // either form. The empty state is answered the same way as "4".
    const struct
    {
        QJsonValue state;
        QStringList rates;
        QStringList methods;
        qint64 tax;
    } cases[] = {
        {8, {"flat_rate:1", "local_pickup:2"}, {"zarinpal", "bacs", "cheque", "cod"}, 35100},
        {"19", {"flat_rate:3"}, {"cod"}, 0},
        {"31", {"free_shipping:4"}, {"zarinpal", "bacs"}, 0},
        {"16", {}, {"zarinpal", "bacs", "cheque"}, 0},
        {"4", {"flat_rate:5", "flat_rate:6"}, {"zarinpal", "bacs", "cheque"}, 0},
        {"", {"flat_rate:5", "flat_rate:6"}, {"zarinpal", "bacs", "cheque"}, 0},
    };
    for (const auto &c : cases) {
        // toVariant().toString() gives a readable trace for both the number 8 and the string
        // states; the empty state traces as an empty name.
        SCOPED_TRACE(c.state.toVariant().toString().toStdString());
        const QJsonObject request = orderRequest({item(114, 1)}, c.state); // 390,000
        const QJsonObject shipping = post("GET_shipping_methods", request);
        QStringList rates;
        for (const QJsonValue &rate : shipping["rates"].toArray())
            rates << rate["id"].toString();
        EXPECT_EQ(rates, c.rates);
        // kol is the items' subtotal before any discount or tax, so it is the same in every
        // province.
        EXPECT_EQ(shipping["kol"].toInteger(), 390000);
        EXPECT_EQ(shipping["tax"].toInteger(), c.tax);
        EXPECT_EQ(shipping["discount"].toInteger(), 0);
        // payment is the subtotal minus the discount plus the tax. For province 8 that is 390,000
        // + 35,100 = 425,100, with no rate cost added.
        EXPECT_EQ(shipping["payment"].toInteger(), 390000 + c.tax) << "shipping is not in it";

        QStringList methods;
        for (const QJsonValue &method :
             post("GET_pay_methods", request)["payment_methods"].toArray())
            methods << method["id"].toString();
        EXPECT_EQ(methods, c.methods);
    }
    const QJsonArray tehran =
        post("GET_shipping_methods", orderRequest({item(114, 1)}))["rates"].toArray();
    // The default province's second rate is local_pickup:2, as in the first case. Its cost arrives
    // as the string "0" rather than being left out.
    EXPECT_EQ(tehran[1]["cost"].toString(), "0") << "a rate may cost nothing";
}

TEST_F(OrderHandlersTest, CouponsAreWorkedOutByTheShop)
{
    // Every case also sends a coupon_lines entry for nowruz claiming 999,999,999, so a success
    // shows that the shop worked out the amount itself. Codes match after trimming and
    // lower-casing, so "NOWRUZ " is accepted and echoed back as "nowruz". For one unit of 107, 10%
    // of 48,900,000 is 4,890,000, which is capped at 2,000,000.
    const struct
    {
        const char *code;
        QJsonArray items;
        bool success;
        qint64 amount;
        const char *msg;
    } cases[] = {
        {"NOWRUZ ", {item(114, 2)}, true, 78000, ""},    // 10% of 780,000
        {"nowruz", {item(107, 1)}, true, 2000000, ""},   // 10% capped
        {"welcome", {item(114, 2)}, true, 100000, ""},   // fixed
        {"welcome", {item(163, 1)}, false, 0, "500000"}, // below its minimum
        {"yalda", {item(114, 1)}, false, 0, "تمام شده"}, // expired
        {"nothing", {item(114, 1)}, false, 0, "وجود ندارد"},
        {"", {item(114, 1)}, false, 0, "وارد کنید"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        QJsonObject request = orderRequest(c.items, "4");
        request.insert("coupon_code", c.code);
        request.insert("coupon_lines",
                       QJsonArray{QJsonObject{{"code", "nowruz"}, {"amount", 999999999}}});
        const QJsonObject reply = post("velmora_coupon", request);
        // A refusal is checked only by a substring of msg: either the minimum order amount for
        // welcome, or a fragment of the refusal text.
        EXPECT_EQ(reply["success"].toBool(), c.success);
        if (c.success) {
            EXPECT_EQ(reply["data"]["amount"].toInteger(), c.amount);
            EXPECT_EQ(reply["data"]["code"].toString(),
                      QString::fromUtf8(c.code).trimmed().toLower());
            // The reply names the coupon by its own positive id, not by the id the request could
            // carry.
            EXPECT_GT(reply["data"]["id"].toInt(), 0);
        } else {
            EXPECT_TRUE(reply["msg"].toString().contains(QString::fromUtf8(c.msg)))
                << reply["msg"].toString().toStdString();
        }
    }

    // The accepted coupon counts in the rates' totals by its code, not by the amount sent.
    QJsonObject request = orderRequest({item(114, 2)}, 8);
    // The sent amount of 700,000 and id 1 are ignored. The shop takes 10% of 780,000, which is
    // 78,000, and then taxes what remains in province 8.
    request.insert("coupon_lines",
                   QJsonArray{QJsonObject{{"code", "nowruz"}, {"amount", 700000}, {"id", 1}}});
    const QJsonObject totals = post("GET_shipping_methods", request);
    EXPECT_EQ(totals["discount"].toInteger(), 78000);
    EXPECT_EQ(totals["tax"].toInteger(), 63180); // 9% of 702,000
    // 780,000 − 78,000 + 63,180 = 765,180. As in the first test, no shipping is included.
    EXPECT_EQ(totals["payment"].toInteger(), 780000 - 78000 + 63180);
}

TEST_F(OrderHandlersTest, AnOrderIsPricedByTheShopWhateverTheRequestSays)
{
    // This order has two lines, variation 1012 of product 101 and three units of 114. It is paid
    // online and shipped with flat_rate:1, whose cost is 45,000 according to total_shipping below.
    QJsonObject request =
        withChoices(orderRequest({item(101, 1, 1012), item(114, 3)}), "zarinpal", "flat_rate:1");
    // The code is sent in mixed case with an inflated amount and an arbitrary id. The shop matches
    // the code without regard to case and writes its own amount into the stored coupon line.
    request.insert("coupon_lines",
                   QJsonArray{QJsonObject{{"code", "NoWruz"}, {"amount", 999999999}, {"id", 7}}});
    request.insert("set_paid", "true");
    // set_paid "true" and a total of "1000" claim a cheap, already paid order; the shop overrides
    // both.
    request.insert("total", "1000");
    // The note contains "&", "+" and "%", the three characters send escapes. It comes back intact
    // only if the shop decodes the body as a form.
    request.insert("customer_note", "زنگ نزنید & پیامک بدهید + ممنون ۱۰٪");

    // This is taken in seconds since the epoch, the unit that date_created is compared against
    // below.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QJsonObject reply = submit(request);
    // error 1 marks a placed order. The refusals in the other tests answer -2.
    ASSERT_EQ(reply["error"].toInt(), 1) << QJsonDocument(reply).toJson().toStdString();
    const QJsonObject order = reply["orders"].toObject();

    const qint64 subtotal = 27900000 + 3 * 390000;
    const qint64 discount = 2000000; // 10%, capped
    // Tax is 9% of the discounted subtotal, rounded to the nearest unit. Here (29,070,000 −
    // 2,000,000) × 9 = 243,630,000; adding 50 and dividing by 100 gives 2,436,300. The total is
    // then 27,070,000 + 2,436,300 + 45,000 = 29,551,300.
    const qint64 tax = ((subtotal - discount) * 9 + 50) / 100;
    EXPECT_EQ(order["subtotal"].toInteger(), subtotal);
    EXPECT_EQ(order["total_discount"].toInteger(), discount);
    EXPECT_EQ(order["total_tax"].toInteger(), tax);
    EXPECT_EQ(order["total_shipping"].toInteger(), 45000);
    EXPECT_EQ(order["total"].toInteger(), subtotal - discount + tax + 45000);
    EXPECT_EQ(order["status"].toString(), "pending") << "set_paid is not believed";
    EXPECT_FALSE(order["payment_details"]["paid"].toBool());
    EXPECT_EQ(order["payment_details"]["method_title"].toString(),
              "پرداخت آنلاین (درگاه زرین‌پال)");
    EXPECT_EQ(order["customer_note"].toString(), "زنگ نزنید & پیامک بدهید + ممنون ۱۰٪")
        << "the body is decoded as a form";
    EXPECT_EQ(order["coupon_lines"][0]["amount"].toInteger(), discount);

    const QJsonArray items = order["items"].toArray();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]["product_id"].toInt(), 101);
    EXPECT_EQ(items[0]["variation_id"].toInt(), 1012);
    EXPECT_EQ(items[0]["total"].toInteger(), 27900000);
    // The line's name is the product's name followed by " - " and then the chosen variation's
    // detail.
    EXPECT_TRUE(items[0]["name"].toString().startsWith("گوشی هوشمند مدل X9 پرو - "));
    EXPECT_EQ(items[1]["quantity"].toInt(), 3);
    EXPECT_EQ(items[1]["total"].toInteger(), 1170000);

    // order_key is "wc_order_" followed by thirteen letters or digits. The tracking codes in later
    // tests are this key with its nine-character prefix removed.
    EXPECT_TRUE(QRegularExpression("^wc_order_[A-Za-z0-9]{13}$")
                    .match(order["order_key"].toString())
                    .hasMatch());
    // The reply repeats the key and the id at its top level, next to the orders object.
    EXPECT_EQ(reply["order_key"], order["order_key"]);
    EXPECT_EQ(reply["order_id"], order["id"]);
    EXPECT_GE(order["date_created"].toInteger(), before);
    EXPECT_LE(order["date_created"].toInteger(), QDateTime::currentSecsSinceEpoch());
}

TEST_F(OrderHandlersTest, TheStatusOfANewOrderFollowsItsPaymentMethod)
{
    // Each payment method maps to the status a new order starts in. local_pickup:2 costs nothing,
    // so total_shipping is 0 in every case.
    const struct
    {
        const char *method;
        const char *status;
    } cases[] = {{"zarinpal", "pending"},
                 {"bacs", "on-hold"},
                 {"cheque", "on-hold"},
                 {"cod", "processing"}};
    for (const auto &c : cases) {
        const QJsonObject reply =
            submit(withChoices(orderRequest({item(116, 1)}), c.method, "local_pickup:2"));
        ASSERT_EQ(reply["error"].toInt(), 1) << c.method;
        EXPECT_EQ(reply["orders"]["status"].toString(), c.status) << c.method;
        EXPECT_EQ(reply["orders"]["total_shipping"].toInteger(), 0);
    }
}

TEST_F(OrderHandlersTest, AnOrderTakesItsUnitsFromTheStock)
{
    // The first order takes both units of product 126 that the shop holds, leaving none. The
    // single unit in the second order is therefore refused with -2 and the out-of-stock text.
    ASSERT_EQ(
        submit(withChoices(orderRequest({item(126, 2)}), "cod", "flat_rate:1"))["error"].toInt(),
        1);
    const QJsonObject refused =
        submit(withChoices(orderRequest({item(126, 1)}), "cod", "flat_rate:1"));
    EXPECT_EQ(refused["error"].toInt(), -2);
    EXPECT_TRUE(refused["msg"].toString().contains("موجود نیست"));

    // velmora_related reports the stock as it stands after the placed order.
    auto reply = client().Get("/?velmora_related&ids=[126]");
    ASSERT_TRUE(reply);
    const QJsonObject product =
        QJsonDocument::fromJson(QByteArray::fromStdString(reply->body))["products"][0].toObject();
    EXPECT_EQ(product["stock_quantity"].toInt(), 0);
    EXPECT_FALSE(product["in_stock"].toBool());
}

TEST_F(OrderHandlersTest, OrdersThatCannotBePlacedAreRefusedWithTheReason)
{
    // Each case breaks one rule while everything else is valid. The cases are: an empty item list,
    // an unknown id, zero units, a variable product without a variation, a product without a
    // price, a sold-individually product twice, more units of 110 than the shop holds, a method
    // not offered in province "4", an empty method, no rate, and a rate from another province's
    // zone. Each must answer -2 with a message containing its fragment.
    const struct
    {
        const char *name;
        QJsonObject request;
        const char *reason;
    } cases[] = {
        {"empty", withChoices(orderRequest({}), "cod", "flat_rate:1"), "خالی"},
        {"unknown product", withChoices(orderRequest({item(9999, 1)}), "cod", "flat_rate:1"),
         "پیدا نشد"},
        {"zero units", withChoices(orderRequest({item(114, 0)}), "cod", "flat_rate:1"), "تعداد"},
        {"no variation", withChoices(orderRequest({item(101, 1)}), "cod", "flat_rate:1"), "گزینه"},
        {"call for price", withChoices(orderRequest({item(132, 1)}), "cod", "flat_rate:1"),
         "قیمت"},
        {"sold individually",
         withChoices(orderRequest({item(124, 1), item(124, 1)}), "cod", "flat_rate:1"), "یک عدد"},
        {"more than in stock", withChoices(orderRequest({item(110, 3)}), "cod", "flat_rate:1"),
         "فقط 2 عدد"},
        {"method not offered here",
         withChoices(orderRequest({item(114, 1)}, "4"), "cod", "flat_rate:5"), "روش پرداخت"},
        {"no method", withChoices(orderRequest({item(114, 1)}), "", "flat_rate:1"), "روش پرداخت"},
        {"no rate", withChoices(orderRequest({item(114, 1)}), "cod"), "روش ارسال"},
        {"another zone's rate", withChoices(orderRequest({item(114, 1)}), "cod", "flat_rate:5"),
         "روش ارسال"},
    };
    for (const auto &c : cases) {
        const QJsonObject reply = submit(c.request);
        EXPECT_EQ(reply["error"].toInt(), -2) << c.name;
        EXPECT_TRUE(reply["msg"].toString().contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << reply["msg"].toString().toStdString();
    }
    // A body whose "in" field is not JSON is also answered with error -2 rather than a failed
    // request.
    auto unreadable =
        client().Post("/?POST_order", "in=not json", "application/x-www-form-urlencoded");
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(
        QJsonDocument::fromJson(QByteArray::fromStdString(unreadable->body))["error"].toInt(), -2);
    EXPECT_TRUE(findOrders({{"customer_id", "-1"}}).toArray().isEmpty()) << "nothing was placed";
}

TEST_F(OrderHandlersTest, AProvinceWithoutRatesTakesOrdersWithoutShipping)
{
    // Province "16" has no rates (see the first test), so the order is taken with no shipping line
    // at all. That province is untaxed, so the total is just the subtotal of 390,000.
    const QJsonObject reply = submit(withChoices(orderRequest({item(114, 1)}, "16"), "bacs"));
    ASSERT_EQ(reply["error"].toInt(), 1);
    EXPECT_EQ(reply["orders"]["total"].toInteger(), 390000);
    EXPECT_TRUE(reply["orders"]["shipping_lines"].toArray().isEmpty());
}

TEST_F(OrderHandlersTest, AmountsBeyondThirtyTwoBitsStayWhole)
{
    // Product 128 costs 3,500,000,000, which is above the 32-bit maximum of 2,147,483,647. Two
    // units of 107 add 2 × 48,900,000 = 97,800,000. Province 31 is untaxed and free_shipping:4
    // adds nothing, so the total is 3,597,800,000, read with toInteger so all 64 bits are kept.
    const QJsonObject reply = submit(
        withChoices(orderRequest({item(128, 1), item(107, 2)}, "31"), "bacs", "free_shipping:4"));
    ASSERT_EQ(reply["error"].toInt(), 1);
    EXPECT_EQ(reply["orders"]["total"].toInteger(), 3500000000LL + 2 * 48900000LL);
}

TEST_F(OrderHandlersTest, OrdersAreFoundByTrackingCodeOrByTheirCustomer)
{
    // mine is submitted twice, giving customer 41 two orders. theirs is a copy that differs only
    // in being customer 42's.
    QJsonObject mine = withChoices(orderRequest({item(116, 1)}), "cod", "flat_rate:1");
    mine.insert("customer_id", 41);
    QJsonObject theirs = mine;
    theirs.insert("customer_id", 42);
    const QJsonObject first = submit(mine)["orders"].toObject();
    const QJsonObject second = submit(mine)["orders"].toObject();
    const QJsonObject other = submit(theirs)["orders"].toObject();
    const QJsonObject guest =
        submit(withChoices(orderRequest({item(116, 1)}), "cod", "flat_rate:1"))["orders"]
            .toObject();
    ASSERT_FALSE(guest.isEmpty());
    // The guest's customer_id of -1 is stored as 0.
    EXPECT_EQ(guest["customer_id"].toInt(), 0);

    const QJsonArray list = findOrders({{"customer_id", "41"}}).toArray();
    ASSERT_EQ(list.size(), 2);
    // The orders of one customer are listed newest first.
    EXPECT_EQ(list[0]["id"], second["id"]) << "newest first";
    EXPECT_EQ(list[1]["id"], first["id"]);
    EXPECT_EQ(findOrders({{"customer_id", "42"}}).toArray().size(), 1);

    // mid(9) removes "wc_order_", leaving the thirteen-character tracking code.
    const QString code = other["order_key"].toString().mid(9);
    EXPECT_EQ(findOrders({{"order_id", code}})["id"], other["id"]);
    // Blanks around the code are trimmed, and the full order key is accepted as well as the bare
    // code.
    EXPECT_EQ(findOrders({{"order_id", " " + code + " "}})["id"], other["id"]);
    EXPECT_EQ(findOrders({{"order_id", other["order_key"]}})["id"], other["id"]);

    // An unknown code, an empty filter and an empty customer_id all find nothing. The check
    // accepts either an empty array or an empty object, because toArray and toObject each return
    // an empty result for a value of the other kind or an undefined one.
    for (const QJsonObject &nothing : {QJsonObject{{"order_id", "AAAAAAAAAAAAA"}}, QJsonObject{},
                                       QJsonObject{{"customer_id", ""}}}) {
        const QJsonValue found = findOrders(nothing);
        EXPECT_TRUE(found.toArray().isEmpty() && found.toObject().isEmpty())
            << QJsonDocument(nothing).toJson().toStdString();
    }
}

TEST_F(OrderHandlersTest, StrictModeAnswersOrderReadsOnlyToTheOrdersCustomer)
{
    // The password holds "+" and "&", so it must survive both form escaping and Basic
    // authorization.
    const qint64 sara = registerCustomer("sara@shop.example", "p+ss&word");
    ASSERT_GT(registerCustomer("reza@shop.example", "secret"), 0);
    QJsonObject request = withChoices(orderRequest({item(116, 1)}), "cod", "flat_rate:1");
    const QJsonObject guest = submit(request)["orders"].toObject();
    request.insert("customer_id", sara);
    const QJsonObject saras = submit(request)["orders"].toObject();
    ASSERT_FALSE(guest.isEmpty());
    ASSERT_FALSE(saras.isEmpty());
    // These are the tracking codes of the customer's order and of the guest's order, each with the
    // "wc_order_" prefix removed.
    const QString sarasCode = saras["order_key"].toString().mid(9);
    const QString guestCode = guest["order_key"].toString().mid(9);

    // From here on, order reads and order submissions for a customer need that customer's
    // credentials.
    shop.setStrict(true);
    // A customer filter is answered only to the customer's own credentials, and the email is
    // compared without regard to case (SARA@ is accepted). By tracking code, a customer's order
    // needs its owner's credentials, while a guest's order is answered to anyone, even with a
    // wrong password. An unknown code and customer 0 answer 200 with an empty list, so guests'
    // orders are never listed by customer.
    const struct
    {
        QJsonObject filter;
        std::string user;
        std::string password;
        int status;
        QJsonValue found; // the order id, or its list of ids
    } cases[] = {
        {{{"customer_id", QString::number(sara)}}, "", "", 401, {}},
        {{{"customer_id", QString::number(sara)}}, "sara@shop.example", "wrong", 401, {}},
        {{{"customer_id", QString::number(sara)}}, "reza@shop.example", "secret", 401, {}},
        {{{"customer_id", QString::number(sara)}},
         "SARA@shop.example",
         "p+ss&word",
         200,
         QJsonArray{saras["id"]}},
        {{{"order_id", sarasCode}}, "", "", 401, {}},
        {{{"order_id", sarasCode}}, "reza@shop.example", "secret", 401, {}},
        {{{"order_id", sarasCode}}, "sara@shop.example", "p+ss&word", 200, saras["id"]},
        {{{"order_id", guestCode}}, "", "", 200, guest["id"]},
        {{{"order_id", guestCode}}, "sara@shop.example", "wrong", 200, guest["id"]},
        {{{"order_id", "AAAAAAAAAAAAA"}}, "", "", 200, QJsonArray()},
        {{{"customer_id", "0"}}, "", "", 200, QJsonArray()},
    };
    for (const auto &c : cases) {
        const std::string filter =
            QJsonDocument(c.filter).toJson(QJsonDocument::Compact).toStdString();
        SCOPED_TRACE(filter + " as " + c.user);
        auto reply =
            send("GET_order", {{"filter", c.filter}}, basicAuthorization(c.user, c.password));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        const QJsonObject body =
            QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object();
        // A refusal answers with a body whose code is rest_forbidden and whose data.status is 401,
        // and it carries no "out" part with orders.
        if (c.status == 401) {
            EXPECT_EQ(body["code"].toString(), "rest_forbidden");
            EXPECT_EQ(body["data"]["status"].toInt(), 401);
            EXPECT_FALSE(body.contains("out")) << reply->body;
            continue;
        }
        const QJsonValue orders = body["out"]["orders"];
        // found holds a list of ids for a customer filter and a single id for a code filter,
        // matching the two reply shapes that findOrders returns.
        if (c.found.isArray()) {
            QJsonArray ids;
            for (const QJsonValue &order : orders.toArray())
                ids.append(order["id"]);
            EXPECT_EQ(ids, c.found.toArray());
        } else {
            EXPECT_EQ(orders["id"], c.found);
        }
    }

    // The wallet endpoint, asked without any credentials, is refused with 401 as well.
    auto wallet = client().Get("/wp-json/wp/v2/wallet/" + std::to_string(sara));
    ASSERT_TRUE(wallet);
    EXPECT_EQ(wallet->status, 401) << "the wallet is strict too";

    // Switching strict mode off opens reads again, which the following check confirms.
    shop.setStrict(false);
    EXPECT_EQ(findOrders({{"order_id", sarasCode}})["id"], saras["id"]) << "open again";
}

TEST_F(OrderHandlersTest, StrictModeTakesAnOrderForACustomerOnlyWithTheirCredentials)
{
    const qint64 sara = registerCustomer("sara@shop.example", "p+ss&word");
    ASSERT_GT(registerCustomer("reza@shop.example", "secret"), 0);
    QJsonObject request = withChoices(orderRequest({item(116, 1)}), "cod", "flat_rate:1");
    request.insert("customer_id", sara);
    shop.setStrict(true);
    // Credentials count whether they come in the Basic header or as username and password fields
    // in the request. No credentials, another customer's, or a wrong password gives 401 with error
    // 0. The customer's own credentials, in either place, give 200 with error 1.
    const struct
    {
        const char *name;
        QJsonObject extra; // credentials in the request
        std::string user;  // and as HTTP Basic authorization
        std::string password;
        int status;
    } cases[] = {
        {"no credentials", {}, "", "", 401},
        {"another customer's", {}, "reza@shop.example", "secret", 401},
        {"another customer's in the request",
         {{"username", "reza@shop.example"}, {"password", "secret"}},
         "",
         "",
         401},
        {"a wrong password", {}, "sara@shop.example", "wrong", 401},
        {"the customer's own", {}, "sara@shop.example", "p+ss&word", 200},
        {"the customer's own in the request",
         {{"username", "sara@shop.example"}, {"password", "p+ss&word"}},
         "",
         "",
         200},
    };
    for (const auto &c : cases) {
        // The extra fields are merged into a copy, so every case starts from the same request.
        QJsonObject sent = request;
        for (auto it = c.extra.begin(); it != c.extra.end(); ++it)
            sent.insert(it.key(), it.value());
        auto reply = send("POST_order", sent, basicAuthorization(c.user, c.password));
        ASSERT_TRUE(reply) << c.name;
        EXPECT_EQ(reply->status, c.status) << c.name << ": " << reply->body;
        const QJsonObject body =
            QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object();
        // A refusal for missing credentials reports error 0, unlike the -2 of an order that breaks
        // a shop rule.
        EXPECT_EQ(body["error"].toInt(), c.status == 200 ? 1 : 0) << c.name;
    }
    // Even in strict mode, a guest order goes through without credentials.
    request.insert("customer_id", -1);
    EXPECT_EQ(submit(request)["error"].toInt(), 1) << "a guest's order needs none";
    // Strict mode is switched off again here, after the guest order.
    shop.setStrict(false);
}

TEST_F(OrderHandlersTest, AnOrderWithANoteOfAMegabyteIsTaken)
{
    // A form body far over httplib's own limit for form bodies (8 KB), well within PHP's.
    QJsonObject request = withChoices(orderRequest({item(116, 1)}), "cod", "flat_rate:1");
    // 524,288 characters at two bytes each make 1,048,576 bytes. The JSON around the note and the
    // "in=" prefix push the body past one megabyte, which the last check confirms on the request
    // the shop saw.
    request.insert("customer_note", QString(512 * 1024, u'ن')); // two bytes each in UTF-8
    const QJsonObject reply = submit(request);
    ASSERT_EQ(reply["error"].toInt(), 1);
    EXPECT_TRUE(reply["orders"]["customer_note"].toString().startsWith(u"نننن"));
    // The shop logged exactly one POST_order request, and it carries the whole body.
    ASSERT_EQ(shop.requestsTo("POST_order").size(), 1u);
    EXPECT_GT(shop.requestsTo("POST_order")[0].body.size(), 1024u * 1024);
}

TEST_F(OrderHandlersTest, ThePaymentPagePaysAPendingOrderOnce)
{
    // A zarinpal order starts pending, which makes it payable on this page.
    const QJsonObject order =
        submit(withChoices(orderRequest({item(116, 1)}), "zarinpal", "flat_rate:1"))["orders"]
            .toObject();
    ASSERT_FALSE(order.isEmpty());

    // Base64 of "<b>ali@shop.ir</b>$p+w/d=", its "+", "/" and "=" escaped.
    const QString apiKey = QString::fromLatin1(QByteArray("<b>ali@shop.ir</b>$p+w/d=").toBase64());
    // Base64Value escaping keeps the "+", "/" and "=" of the key from being read as query syntax.
    // The page must show the user part of the key with its HTML escaped, and must never show the
    // password part.
    auto page = payPage(payQuery(order) + "&api_key=" +
                        LInkMaker::escape(apiKey, LInkMaker::Escaping::Base64Value).toStdString());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("&lt;b&gt;ali@shop.ir&lt;/b&gt;"), std::string::npos)
        << "the user of the api_key, escaped";
    EXPECT_EQ(page->body.find("p+w"), std::string::npos) << "the password is never shown";
    // The page links back to itself with demo_pay=1, which is the request that pays the order.
    EXPECT_NE(page->body.find("demo_pay=1"), std::string::npos);

    // Paying moves the order to processing and sets payment_details.paid.
    auto paid = payPage(payQuery(order) + "&demo_pay=1");
    ASSERT_TRUE(paid);
    EXPECT_NE(paid->body.find("با موفقیت"), std::string::npos);
    const QJsonObject after = findOrders({{"order_id", order["order_key"]}}).toObject();
    EXPECT_EQ(after["status"].toString(), "processing");
    EXPECT_TRUE(after["payment_details"]["paid"].toBool());

    // A second attempt to pay answers a message that the order is no longer waiting for payment;
    // the order is not paid twice.
    auto again = payPage(payQuery(order) + "&demo_pay=1");
    ASSERT_TRUE(again);
    EXPECT_NE(again->body.find("در انتظار پرداخت نیست"), std::string::npos);

    // A key that does not belong to the id answers 404, even though the id itself is right.
    auto wrongKey = payPage("order_id=" + std::to_string(order["id"].toInteger()) +
                            "&order_key=wc_order_AAAAAAAAAAAAA&demo_pay=1");
    ASSERT_TRUE(wrongKey);
    EXPECT_EQ(wrongKey->status, 404);

    const QJsonObject cod =
        submit(withChoices(orderRequest({item(116, 1)}), "cod", "flat_rate:1"))["orders"]
            .toObject();
    // A cod order has no online payment. The page says so, and the order keeps the processing
    // status it was given.
    auto offline = payPage(payQuery(cod) + "&demo_pay=1");
    ASSERT_TRUE(offline);
    EXPECT_NE(offline->body.find("پرداخت آنلاین ندارد"), std::string::npos);
    EXPECT_EQ(findOrders({{"order_id", cod["order_key"]}})["status"].toString(), "processing");
}

TEST_F(OrderHandlersTest, ARepeatedAttemptGetsTheOrderItPlacedAndPlacesNoOther)
{
    // Both units of 126 that the shop has, for customer 41, under one key.
    QJsonObject request = withChoices(orderRequest({item(126, 2)}), "cod", "flat_rate:1");
    // The order is for customer 41 and carries an idempotency key, which the stored order echoes
    // back.
    request.insert("customer_id", 41);
    request.insert("idempotency_key", "5f0c2a9e-attempt-1");
    const QJsonObject first = submit(request);
    ASSERT_EQ(first["error"].toInt(), 1);
    EXPECT_EQ(first["orders"]["idempotency_key"].toString(), "5f0c2a9e-attempt-1");

    // The repeat finds the stock gone, yet it is the same order: the same reply, nothing new.
    EXPECT_EQ(submit(request), first);
    EXPECT_EQ(findOrders({{"customer_id", "41"}}).toArray().size(), 1);
    EXPECT_EQ(findOrders({{"order_id", first["order_key"]}})["id"], first["order_id"]);

    // Without the key it is a new order, refused as any other.
    request.remove("idempotency_key");
    // Without the key, the order fails on stock like any new one, and the customer still has a
    // single order.
    const QJsonObject again = submit(request);
    EXPECT_EQ(again["error"].toInt(), -2);
    EXPECT_TRUE(again["msg"].toString().contains("موجود نیست"));
    EXPECT_EQ(findOrders({{"customer_id", "41"}}).toArray().size(), 1);
}

TEST_F(OrderHandlersTest, AnAttemptKeyIsItsCustomersOwn)
{
    // Customers 41 and 42 and a guest each send the same idempotency key.
    QJsonObject request = withChoices(orderRequest({item(116, 1)}), "cod", "flat_rate:1");
    request.insert("idempotency_key", "same-key");
    // Customer 41, customer 42 and a guest use the same key; each gets an order of their own,
    // and each repeat its own order.
    std::vector<qint64> ids;
    for (const int customer : {41, 42, -1}) {
        request.insert("customer_id", customer);
        const QJsonObject placed = submit(request);
        ASSERT_EQ(placed["error"].toInt(), 1) << customer;
        // Repeating the same request with the same customer returns that customer's own order id.
        EXPECT_EQ(submit(request)["order_id"], placed["order_id"]) << customer;
        ids.push_back(placed["order_id"].toInteger());
    }
    // The three customers got three distinct orders.
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_NE(ids[0], ids[2]);
    EXPECT_EQ(findOrders({{"customer_id", "41"}}).toArray().size(), 1);
    EXPECT_EQ(findOrders({{"customer_id", "42"}}).toArray().size(), 1);
    // Customer 42's only order is the one placed in the loop's second round.
    EXPECT_EQ(findOrders({{"customer_id", "42"}})[0]["id"].toInteger(), ids[1]);
}
