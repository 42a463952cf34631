// A customer puts a phone from the main page into the basket, checks out as a guest (address
// form, shipping rate, payment method, coupon), lands on the new order's detail, pays on the
// shop's payment page in the system browser and, back in the app, sees the order paid. The
// shop keeps the order with the lines and totals it worked out itself.
#include "JourneyFixture.h"
#include "support/RealInput.h"

#include <views/CellPrd12.h>
#include <checkout/CellBasket.h>
#include <checkout/SavedOrders.h>
#include <checkout/VCBasket.h>
#include <checkout/VCOrderDetail.h>
#include <checkout/VCSubmitOrder.h>
#include <checkout/VCSubmitOrders2.h>
#include <core/AppSetting.h>
#include <platform/DownPicker.h>
#include <core/LInkMaker.h>
#include <core/PrefSetting.h>
#include <home/blocks/CVHList.h>

#include <platform/Application.h>
#include <platform/BarButtonItem.h>
#include <platform/CollectionView.h>
#include <platform/FloatingTextField.h>
#include <platform/HtmlView.h>
#include <platform/LinearLayout.h>
#include <platform/NavigationBar.h>
#include <platform/SystemOpener.h>

#include <httplib.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using journeytest::tap;
using journeytest::type;
using mainpagetest::demoDocument;
using mainpagetest::setSetting;
using testsupport::waitUntil;

namespace {

class CheckoutJourney : public journeytest::JourneyTest
{
protected:
    QJsonObject shopOrder(const QString &trackingCode)
    {
        httplib::Client client("127.0.0.1", shop().server().port());
        auto reply = client.Post("/?GET_order",
                                 LInkMaker().getOrdersParms(QString(), trackingCode).toStdString(),
                                 "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply);
        return reply ? QJsonDocument::fromJson(
                           QByteArray::fromStdString(reply->body))["out"]["orders"]
                           .toObject()
                     : QJsonObject();
    }
};

} // namespace

TEST_F(CheckoutJourney, MainPageToBasketToOrderToPaymentAndBack)
{
    QJsonObject doc = demoDocument();
    setSetting(doc, "DEFAULT_PRODUCT_CELL", "2"); // product cells with a basket button
    VCMainPage *main = start(doc);
    ASSERT_NE(main, nullptr);

    // A phone of the phone row goes into the basket.
    CVHList *row = categoryRow("mobile");
    ASSERT_NE(row, nullptr);
    CellPrd12 *cell = productCell(row, [](const CellPrd12 *c) {
        return c->prd()->in_stock && !c->prd()->isVariable() && !c->btnNew2Basket()->isHidden();
    });
    ASSERT_NE(cell, nullptr);
    const ObjProduct phone = *cell->prd();
    tap(cell->btnNew2Basket());
    ASSERT_EQ(AppSetting().getBasket().size(), 1);

    // The basket: one more of it, then on.
    tapBarButton(main->btn_basket());
    auto *basket = opened<VCBasket>();
    ASSERT_NE(basket, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !basket->isLoading() && basket->basketCell(0); }));
    tap(basket->basketCell(0)->btn_ezaf());
    ASSERT_TRUE(waitUntil([&] { return !basket->isLoading(); }));
    const qint64 price = phone.getVariationPrice(0);
    EXPECT_EQ(basket->total(), 2 * price);
    tap(basket->btn_submit());

    // The address, with the province from the picker.
    auto *form = opened<VCSubmitOrder>();
    ASSERT_NE(form, nullptr);
    type(form->txt_name(), "سارا");
    type(form->txt_family(), "احمدی");
    type(form->txt_tell(), "09121234567");
    type(form->txt_shahr(), "تهران");
    type(form->txt_address(), "خیابان آزادی، کوچه ۵ & ۶");
    tap(form->txt_ostan());
    QListWidget *wheel = form->statesPicker()->pickerView();
    ASSERT_NE(wheel, nullptr);
    const QListWidgetItem *tehran = wheel->findItems("تهران", Qt::MatchExactly).value(0);
    ASSERT_NE(tehran, nullptr);
    wheel->scrollToItem(tehran);
    realinput::tap(wheel->viewport(), wheel->visualItemRect(tehran).center());
    tap(form->statesPicker()->doneButton());
    ASSERT_EQ(form->txt_ostan()->text(), "تهران");
    tap(form->btn_submit());

    // The courier, the online payment and a coupon.
    auto *steps = opened<VCSubmitOrders2>();
    ASSERT_NE(steps, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !steps->isBusy(); }));
    type(steps->txt_copun(), "welcome");
    QTest::keyClick(steps->txt_copun(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !steps->isBusy() && steps->okCoupon(); }));
    tap(steps->tbl_ersal()->cellForRow(0));
    tap(steps->tbl_pardakht()->cellForRow(0));
    EXPECT_EQ(steps->btn_submit()->text(), QStringLiteral("ثبت سفارش و پرداخت"));
    tap(steps->btn_submit());

    // The new order's detail, on the main page.
    auto *detail = opened<VCOrderDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(navigation()->viewControllers().size(), 2);
    EXPECT_TRUE(AppSetting().getBasket().isEmpty());
    const QJsonArray entries = PrefSetting().ReadArrKey(SavedOrders::PreferenceKey);
    ASSERT_EQ(entries.size(), 1);
    const QString code = entries[0]["order_key"].toString();
    EXPECT_EQ(detail->order_key(), code);

    // The shop keeps the order as it worked it out.
    const QJsonObject kept = shopOrder(code);
    ASSERT_EQ(kept["items"].toArray().size(), 1);
    EXPECT_EQ(kept["items"][0]["product_id"].toInt(), phone.id);
    EXPECT_EQ(kept["items"][0]["quantity"].toInt(), 2);
    EXPECT_EQ(kept["subtotal"].toInteger(), 2 * price);
    EXPECT_EQ(kept["total_discount"].toInteger(), 100000);
    const qint64 tax = ((2 * price - 100000) * 9 + 50) / 100;
    EXPECT_EQ(kept["total_tax"].toInteger(), tax);
    EXPECT_EQ(kept["total_shipping"].toInteger(), 45000);
    EXPECT_EQ(kept["total"].toInteger(), 2 * price - 100000 + tax + 45000);
    EXPECT_EQ(kept["status"].toString(), "pending");
    EXPECT_EQ(kept["shipping"]["address_1"].toString(), "خیابان آزادی، کوچه ۵ & ۶");
    EXPECT_EQ(kept["shipping"]["state"].toString(), "8");
    EXPECT_EQ(kept["payment_details"]["method_id"].toString(), "zarinpal");

    // The shop's payment page in the system browser; the customer pays there and comes back.
    ASSERT_TRUE(waitUntil([&] { return !detail->isLoading(); }));
    platform::OpenedAddressRecorder browser;
    tap(detail->btn_pay());
    ASSERT_EQ(browser.entries().size(), 1u);
    const QUrl page = browser.entries().front().url;
    EXPECT_EQ(page.toString(QUrl::FullyEncoded),
              QStringLiteral("%1/?GET_orderpay&order_id=%2&order_key=wc_order_%3")
                  .arg(shop().baseUrl())
                  .arg(kept["id"].toInteger())
                  .arg(code));
    httplib::Client client("127.0.0.1", shop().server().port());
    ASSERT_TRUE(client.Get(("/?" + page.query(QUrl::FullyEncoded) + "&demo_pay=1").toStdString()));

    window->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    platform::Application::start();
    const auto stop = qScopeGuard([] { platform::Application::stop(); });
    testsupport::pump(50);
    ASSERT_TRUE(realinput::leaveAndComeBack(window.get())) << "to the browser and back";
    const bool refreshed = waitUntil(
        [&] { return detail->hasRecord() && detail->dic_orders()["status"] == "processing"; });
    platform::Application::stop();
    ASSERT_TRUE(refreshed);
    ASSERT_TRUE(waitUntil([&] { return !detail->isLoading(); }));
    EXPECT_FALSE(detail->btn_pay()->isVisible());
    EXPECT_TRUE(detail->webview()->htmlString().contains("وضعیت سفارش : در حال انجام"));
    EXPECT_EQ(shopOrder(code)["status"].toString(), "processing");
}
