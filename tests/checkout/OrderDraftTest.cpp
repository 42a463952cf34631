/*
 * Tests OrderDraft on its own, with no screen or shop. Each test feeds it a rates answer and
 * payment methods as plain JSON, makes choices on it, and checks the totals, the summary lines or
 * the body it builds for a rates request. In the shared answer, payment is 1090000 before
 * shipping. The first rate costs 45000, so choosing it brings the total to 1135000.
 */
#include <checkout/OrderDraft.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include <limits>

#include <gtest/gtest.h>

namespace {

// The shop's answer to a rates request: two rates, and the amounts before shipping.
const QJsonObject Rates{
    {"rates", QJsonArray{QJsonObject{{"id", "flat_rate:5"}, {"label", "پیک"}, {"cost", 45000}},
                         QJsonObject{{"id", "local_pickup:2"}, {"label", "حضوری"}, {"cost", 0}}}},
    {"kol", 1000000},
    {"discount", 0},
    {"tax", 90000},
    {"payment", 1090000}};

// Row 0 is the online method and row 1 the cash one; the tests choose them by row.
const QJsonArray Methods{QJsonObject{{"id", "zarinpal"}, {"title", "پرداخت آنلاین"}},
                         QJsonObject{{"id", "cod"}, {"title", "پرداخت در محل"}}};

// The request a body carries ("in=" and the escaped JSON).
QJsonObject carried(const QString &body)
{
    EXPECT_TRUE(body.startsWith("in="));
    // Drops the three-character prefix, undoes the percent escaping, and parses what is left as a
    // JSON object.
    return QJsonDocument::fromJson(QUrl::fromPercentEncoding(body.mid(3).toUtf8()).toUtf8())
        .object();
}

// Joins each summary caption to its amount, so a whole summary can be compared as one string list.
QStringList captions(const OrderDraft &draft)
{
    QStringList out;
    for (const auto &[caption, amount] : draft.summary())
        out.append(caption + QString::number(amount));
    return out;
}

} // namespace

// Of the request set earlier, only the items survive: the coupon, the old shipping line and the
// idempotency key are left out. The body carries the chosen rate and payment method instead.
// set_paid and the rate total go out as strings.
TEST(OrderDraft, TheRatesBodyCarriesTheCurrentChoicesOnly)
{
    OrderDraft draft;
    draft.setRequest(QJsonObject{{"items", QJsonArray{}},
                                 {"coupon_code", "nowruz"},
                                 {"shipping_lines", QJsonArray{QJsonObject{{"method_id", "old"}}}},
                                 {"idempotency_key", "k"}});
    draft.setPaymentMethods(Methods);
    draft.setRates(Rates);
    ASSERT_TRUE(draft.chooseRate(0));
    // A row past the end gives back a non-object value rather than failing, and it leaves the
    // earlier choice alone.
    EXPECT_FALSE(draft.choosePaymentMethod(5).isObject()) << "no such row";
    ASSERT_TRUE(draft.choosePaymentMethod(1).isObject());

    const QJsonObject sent = carried(draft.ratesBody());
    EXPECT_FALSE(sent.contains("coupon_code"));
    EXPECT_FALSE(sent.contains("coupon_lines"));
    EXPECT_FALSE(sent.contains("idempotency_key"));
    EXPECT_FALSE(sent.contains("pay_from_wallet"));
    EXPECT_EQ(sent["payment_method"].toString(), "cod");
    EXPECT_EQ(sent["payment_method_title"].toString(), "پرداخت در محل");
    EXPECT_EQ(sent["set_paid"].toString(), "false");
    ASSERT_EQ(sent["shipping_lines"].toArray().size(), 1);
    EXPECT_EQ(sent["shipping_lines"][0]["method_id"].toString(), "flat_rate:5");
    EXPECT_EQ(sent["shipping_lines"][0]["total"].toString(), "45000");

    // New rates: none chosen, and no shipping line goes out.
    draft.setRates(Rates);
    // Setting rates again clears the chosen rate even when the rates are the same.
    EXPECT_TRUE(draft.lacksRate());
    EXPECT_FALSE(carried(draft.ratesBody()).contains("shipping_lines"));
}

// A successful answer is kept only when its data has both a code and an amount. The amount becomes
// the discount, and the code goes into coupon_lines. A success without an amount is Unusable and
// clears the earlier coupon. A failed answer is Refused.
TEST(OrderDraft, OnlyACouponWithACodeAndAnAmountIsKept)
{
    OrderDraft draft;
    draft.setRates(Rates);
    EXPECT_EQ(draft.takeCouponAnswer(QJsonObject{
                  {"success", true},
                  {"data", QJsonObject{{"code", "nowruz"}, {"amount", 20000}, {"id", 7}}}}),
              OrderDraft::CouponAnswer::Accepted);
    EXPECT_EQ(draft.discount(), 20000);
    EXPECT_EQ(carried(draft.ratesBody())["coupon_lines"][0]["code"].toString(), "nowruz");

    EXPECT_EQ(draft.takeCouponAnswer(
                  QJsonObject{{"success", true}, {"data", QJsonObject{{"code", "nowruz"}}}}),
              OrderDraft::CouponAnswer::Unusable);
    EXPECT_FALSE(draft.coupon().has_value());
    EXPECT_EQ(draft.discount(), 0);

    EXPECT_EQ(draft.takeCouponAnswer(QJsonObject{{"success", false}, {"msg", "expired"}}),
              OrderDraft::CouponAnswer::Refused);
    EXPECT_FALSE(carried(draft.ratesBody()).contains("coupon_lines"));
}

// The wallet part is the balance, capped at the total of 1135000 and floored at 0. For example,
// 500000 leaves 635000 to pay online. A balance of 1135000 or more covers everything, so nothing
// is paid online. pay_from_wallet goes out only when the part is above 0.
TEST(OrderDraft, TheWalletPaysAsMuchAsItHoldsOfTheTotal)
{
    const struct
    {
        qint64 balance;
        qint64 part;
        bool paysOnline;
    } cases[] = {{-5, 0, true},
                 {0, 0, true},
                 {500000, 500000, true},
                 {1135000, 1135000, false},
                 {9000000, 1135000, false}};
    for (const auto &c : cases) {
        OrderDraft draft;
        draft.setPaymentMethods(Methods);
        draft.setRates(Rates);
        draft.chooseRate(0);
        draft.choosePaymentMethod(0);
        draft.setWalletBalance(c.balance);
        // Setting a balance alone uses none of it; the customer has to turn the wallet on.
        EXPECT_EQ(draft.walletPart(), 0) << "until the customer asks";
        draft.setPayFromWallet(true);
        EXPECT_EQ(draft.total(), 1135000);
        EXPECT_EQ(draft.walletPart(), c.part) << c.balance;
        EXPECT_EQ(draft.paysOnline(), c.paysOnline) << c.balance;
        EXPECT_EQ(carried(draft.ratesBody()).contains("pay_from_wallet"), c.part > 0) << c.balance;
    }
}

// Lines whose amount is 0 are left out: there is no discount line, and no shipping line until a
// rate is chosen. With the wallet on, the last two lines are the wallet part of 100000 and 1135000
// − 100000 = 1035000 to pay.
TEST(OrderDraft, TheSummaryShowsTheAmountsThatAreNotZero)
{
    OrderDraft draft;
    draft.setRates(Rates);
    EXPECT_EQ(captions(draft), (QStringList{"قیمت کل:1000000", "مالیات:90000", "مجموع:1090000"}));
    draft.chooseRate(0);
    draft.setWalletBalance(100000);
    draft.setPayFromWallet(true);
    EXPECT_EQ(captions(draft),
              (QStringList{"قیمت کل:1000000", "مالیات:90000", "حمل و نقل:45000", "مجموع:1135000",
                           "از کیف پول:100000", "قابل پرداخت:1035000"}));
}

// Amounts too big for qint64, whether given as text or as a double, are held at its largest or
// smallest value. Adding the rate cost to an amount that is already largest also stays there
// instead of wrapping round to a negative total.
TEST(OrderDraft, AmountsBeyondTheLargestHoldAtItInsteadOfTurningRound)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    constexpr qint64 smallest = std::numeric_limits<qint64>::min();
    const struct
    {
        QJsonValue payment;
        QJsonValue cost;
        qint64 total;
    } cases[] = {{"99999999999999999999", 45000, largest},
                 {1e20, "99999999999999999999", largest},
                 {"9223372036854775807", 1, largest},
                 {"-99999999999999999999", -1, smallest},
                 {-1e20, "-5", smallest}};
    for (const auto &c : cases) {
        OrderDraft draft;
        QJsonObject rates = Rates;
        rates.insert("payment", c.payment);
        rates.insert("rates", QJsonArray{QJsonObject{{"id", "flat_rate:5"}, {"cost", c.cost}}});
        draft.setRates(rates);
        ASSERT_TRUE(draft.chooseRate(0));
        EXPECT_EQ(draft.total(), c.total) << c.payment.toVariant().toString().toStdString();
        draft.setWalletBalance(largest);
        draft.setPayFromWallet(true);
        // With a positive total, the whole wallet covers it and the summary ends with the
        // amount-to-pay line. With the smallest total, the wallet part is 0, so the summary ends
        // at the total line.
        EXPECT_EQ(captions(draft).last().section(u':', 0, 0),
                  c.total > 0 ? QStringLiteral("قابل پرداخت") : QStringLiteral("مجموع"));
    }
}
