#include "CheckoutFixture.h"

#include <checkout/CellCustomerOrders.h>
#include <checkout/CellUnRegOrder.h>
#include <checkout/SavedOrders.h>
#include <checkout/VCCustomerOrders.h>
#include <checkout/VCOrderDetail.h>
#include <core/PrefSetting.h>

#include <QLabel>

using checkouttest::CheckoutTest;
using testsupport::waitUntil;

namespace {

class VCCustomerOrdersTest : public CheckoutTest
{
protected:
    VCCustomerOrders *openHistory()
    {
        auto *history = open<VCCustomerOrders>("VCCustomerOrders");
        EXPECT_TRUE(waitUntil([&] { return !history->isLoading(); }));
        testsupport::pump(20);
        return history;
    }

    // An entry as the submission steps keep it, for whoever is logged in now.
    static void saveEntry(const QJsonObject &reply)
    {
        SavedOrders().append(reply["order_id"].toInteger(), reply["order_key"].toString().mid(9));
    }
};

} // namespace

TEST_F(VCCustomerOrdersTest, AGuestWithoutEntriesSeesAnEmptyListAndNothingIsAsked)
{
    platform::ToastRecorder toasts;
    VCCustomerOrders *history = openHistory();
    EXPECT_FALSE(history->showsCustomerOrders());
    EXPECT_EQ(history->table_V()->numberOfRows(), 0);
    EXPECT_TRUE(history->lbl_empty()->isVisible());
    EXPECT_TRUE(toasts.entries().empty());
    EXPECT_EQ(shop().requestCount("GET_order"), 0);
}

TEST_F(VCCustomerOrdersTest, AGuestSeesTheGuestEntriesAndOpensThemByTrackingCode)
{
    const QJsonObject first = placeOrder({{116, 0, 1}}, "cod", "flat_rate:1");
    saveEntry(first);
    logIn(41);
    saveEntry(placeOrder({{116, 0, 1}}, "cod", "flat_rate:1", 41));
    UserSetting().logout();
    // An entry whose order the shop no longer knows.
    SavedOrders().append(99, "AAAAAAAAAAAAA");

    VCCustomerOrders *history = openHistory();
    ASSERT_EQ(history->table_V()->numberOfRows(), 2) << "the customer's entry stays out";
    auto *cell = qobject_cast<CellUnRegOrder *>(history->table_V()->cellForRow(0));
    ASSERT_NE(cell, nullptr);
    const QString code = first["order_key"].toString().mid(9);
    EXPECT_EQ(cell->lbl_rah()->text(), "کد رهگیری : " + code);
    EXPECT_EQ(cell->lbl_code()->text(),
              QStringLiteral("شماره سفارش: %1").arg(first["order_id"].toInteger()));

    platform::ToastRecorder toasts;
    tap(history->table_V()->cellForRow(1));
    ASSERT_TRUE(waitUntil([&] { return !toasts.entries().empty(); }));
    EXPECT_EQ(toastTexts(toasts), QStringList{VCCustomerOrders::NotFoundText});
    EXPECT_EQ(top(), history);

    tap(history->table_V()->cellForRow(0));
    ASSERT_TRUE(waitUntil([&] { return top() != history; }));
    auto *detail = qobject_cast<VCOrderDetail *>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->dic_orders()["id"], first["order_id"]);
    EXPECT_EQ(bodies("GET_order").front()["filter"].toObject(),
              (QJsonObject{{"order_id", "AAAAAAAAAAAAA"}}));
}

TEST_F(VCCustomerOrdersTest, ACustomerSeesTheirOwnOrdersAsTheShopReportsThem)
{
    const QJsonObject older = placeOrder({{116, 0, 1}}, "cod", "flat_rate:1", 41);
    const QJsonObject newer = placeOrder({{114, 0, 2}}, "zarinpal", "flat_rate:1", 41);
    placeOrder({{116, 0, 1}}, "cod", "flat_rate:1", 42);
    logIn(41);
    VCCustomerOrders *history = openHistory();
    EXPECT_TRUE(history->showsCustomerOrders());
    EXPECT_EQ(bodies("GET_order").back()["filter"].toObject(),
              (QJsonObject{{"customer_id", "41"}}));
    ASSERT_EQ(history->table_V()->numberOfRows(), 2);
    auto *cell = qobject_cast<CellCustomerOrders *>(history->table_V()->cellForRow(0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->lbl_faktor()->text(),
              QStringLiteral("شماره سفارش:%1").arg(newer["order_id"].toInteger()));
    EXPECT_EQ(cell->lbl_status()->text(), "در انتظار پرداخت");
    EXPECT_EQ(cell->lbl_total()->text(), "895200 تومان") << "the total as it comes";
    EXPECT_FALSE(cell->lbl_date()->text().isEmpty());
    EXPECT_EQ(qobject_cast<CellCustomerOrders *>(history->table_V()->cellForRow(1))
                  ->lbl_status()
                  ->text(),
              "در حال انجام");

    const int queries = shop().requestCount("GET_order");
    tap(history->table_V()->cellForRow(1));
    auto *detail = qobject_cast<VCOrderDetail *>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->dic_orders()["id"], older["order_id"]);
    EXPECT_EQ(shop().requestCount("GET_order"), queries) << "the record is handed over";
}

TEST_F(VCCustomerOrdersTest, ACustomerWithoutOrdersIsToldSo)
{
    logIn(43);
    platform::ToastRecorder toasts;
    VCCustomerOrders *history = openHistory();
    EXPECT_EQ(toastTexts(toasts), QStringList{VCCustomerOrders::EmptyHistoryText});
    EXPECT_EQ(history->table_V()->numberOfRows(), 0);
}
