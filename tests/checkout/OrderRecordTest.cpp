/*
 * Checks OrderRecord's static helpers on plain values: the tracking code, the status texts of the
 * detail and history views, the payment methods counted as offline, the reading of an order's
 * date, and what counts as a found order.
 */
#include <checkout/OrderRecord.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(OrderRecord, TheTrackingCodeIsTheKeyWithoutItsPrefix)
{
    EXPECT_EQ(OrderRecord::trackingCode("wc_order_AbC123dEf456g"), "AbC123dEf456g");
    EXPECT_EQ(OrderRecord::trackingCode("wc_order_wc_order_X"), "X") << "every prefix goes";
    // A key without the prefix comes back unchanged.
    EXPECT_EQ(OrderRecord::trackingCode("AbC"), "AbC");
}

// Only "completed" gets different wording in the two views, and an unknown status such as "failed"
// passes through as its own text.
TEST(OrderRecord, TheDetailAndTheHistoryNameACompletedOrderDifferently)
{
    const struct
    {
        const char *status;
        const char *detail;
        const char *history;
    } cases[] = {
        {"pending", "در انتظار پرداخت", "در انتظار پرداخت"},
        {"cancelled", "کنسل شده", "کنسل شده"},
        {"processing", "در حال انجام", "در حال انجام"},
        {"completed", "تکمیل شده", "انجام شده"},
        {"on-hold", "در انتظار بررسی", "در انتظار بررسی"},
        {"refunded", "مسترد شده", "مسترد شده"},
        {"failed", "failed", "failed"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(OrderRecord::detailStatusText(c.status), QString::fromUtf8(c.detail));
        EXPECT_EQ(OrderRecord::historyStatusText(c.status), QString::fromUtf8(c.history));
    }
}

TEST(OrderRecord, PaymentMethodsPaidOutsideThePaymentPage)
{
    for (const char *id : {"bacs", "cheque", "cod"})
        EXPECT_TRUE(OrderRecord::isOfflineMethod(id)) << id;
    // The match is exact and case-sensitive, so "COD" and the empty id are not offline.
    for (const char *id : {"zarinpal", "", "COD"})
        EXPECT_FALSE(OrderRecord::isOfflineMethod(id)) << id;
}

// The date's wording isn't pinned down here. The test only checks that a number and the same
// number as text give the same date, and that a missing field gives an empty string.
TEST(OrderRecord, TheDateIsReadAsSecondsWhetherNumberOrText)
{
    const qint64 seconds = 1700000000;
    const QString date = OrderRecord::persianDate(QJsonObject{{"date_created", seconds}});
    EXPECT_FALSE(date.isEmpty());
    EXPECT_EQ(OrderRecord::persianDate(QJsonObject{{"date_created", "1700000000"}}), date);
    EXPECT_EQ(OrderRecord::persianDate(QJsonObject{}), "");
}

TEST(OrderRecord, ALookupFindsAnOrderOnlyWhenTheResultHoldsOne)
{
    const QJsonObject order{{"id", 5}};
    EXPECT_EQ(OrderRecord::foundOrder(order), order);
    EXPECT_EQ(OrderRecord::foundOrder(QJsonArray{order}), order);
    // Anything other than a non-empty object, or an array holding one, gives an empty object.
    for (const QJsonValue &nothing : {QJsonValue(), QJsonValue(QJsonObject()),
                                      QJsonValue(QJsonArray()), QJsonValue("x"), QJsonValue(3)})
        EXPECT_TRUE(OrderRecord::foundOrder(nothing).isEmpty());
}
