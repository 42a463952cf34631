/*
 * Checks the order detail screen: the summary HTML and its escaping, and the rows shown for post
 * codes, shipping and wallet payments. It also covers when the pay button shows and where it sends
 * the customer, how items are matched to their products and opened, and how a failed or empty
 * fetch of the order or its products is reported and retried. Most cases place a real order at the
 * test shop, then pass its record to summaryContent directly or open the screen with it through
 * openDetail. A second fixture places orders paid partly from the wallet and reads the amount the
 * shop's payment page asks for.
 */
#include "CheckoutFixture.h"
#include "account/WalletFixture.h"
#include "support/RealInput.h"

#include <checkout/CellOrderDetailItem.h>
#include <checkout/VCOrderDetail.h>
#include <core/Helper.h>

#include <platform/AlertView.h>
#include <platform/Application.h>
#include <platform/HtmlView.h>
#include <platform/SystemOpener.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QUrlQuery>
#include <QWindow>

using checkouttest::CheckoutTest;
using testsupport::waitUntil;

namespace {

class VCOrderDetailTest : public CheckoutTest
{
protected:
    // The callback that open takes sets both properties on the new screen, and the helper then
    // waits for loading to end. An empty order with a key makes the screen fetch by that key, as
    // the not-found and retry tests rely on.
    VCOrderDetail *openDetail(const QJsonObject &order, const QString &key = {})
    {
        auto *detail = open<VCOrderDetail>("VCOrderDetail", [&](VCOrderDetail *screen) {
            screen->setProperty("dic_orders", order);
            screen->setProperty("order_key", key);
        });
        settle(detail);
        return detail;
    }

    static void settle(VCOrderDetail *detail)
    {
        // The 20 ms pump after loading ends lets pending events run before the caller inspects the
        // widgets.
        EXPECT_TRUE(waitUntil([&] { return !detail->isLoading(); }));
        testsupport::pump(20);
    }

    QJsonObject placed(std::initializer_list<checkouttest::Line> lines, const QString &method,
                       qint64 customer = -1)
    {
        // The shop's record of the placed order sits under "orders" in the reply; every order in
        // these tests ships by the same flat rate.
        return placeOrder(lines, method, "flat_rate:1", customer)["orders"].toObject();
    }

    // The item's row, once the customer has scrolled the page down to it.
    static CellOrderDetailItem *item(VCOrderDetail *detail, int row)
    {
        // Up to 40 wheel notches of -120 (one step down each) go to the web view until the table
        // has built a cell for the row. If it never does, the cast yields null.
        for (int i = 0; i < 40 && !detail->tbl_items()->cellForRow(row); ++i)
            realinput::wheel(detail->webview(), detail->webview()->rect().center(), {0, -120});
        return qobject_cast<CellOrderDetailItem *>(detail->tbl_items()->cellForRow(row));
    }
};

} // namespace

TEST_F(VCOrderDetailTest, TheSummaryShowsTheOrderWithEveryShopValueEscaped)
{
    // Two of product 114 give the 780,000 subtotal; with 70,200 tax and 45,000 shipping, the total
    // is 780,000 + 70,200 + 45,000 = 895,200.
    QJsonObject order = placed({{114, 0, 2}}, "cod");
    // Markup in the note and in a shipping name must come out as entities, so shop-supplied text
    // cannot add tags to the page.
    order.insert("customer_note", "<b>زود</b> & \"سریع\"");
    QJsonObject shipping = order["shipping"].toObject();
    shipping.insert("first_name", "<script>alert(1)</script>");
    order.insert("shipping", shipping);

    const QString content = VCOrderDetail::summaryContent(order);
    EXPECT_TRUE(content.contains(
        "<p style=\"padding-right: 5px;color: #636363;\">توضیحات : &lt;b&gt;زود&lt;/b&gt; &amp; "
        "&quot;سریع&quot;</p>"));
    EXPECT_TRUE(content.contains("گیرنده : &lt;script&gt;alert(1)&lt;/script&gt; احمدی"));
    EXPECT_FALSE(content.contains("<script>"));
    EXPECT_TRUE(content.startsWith(
        "\n<H3 style=\"padding-right: 5px;color: #373737;\">جزییات سفارش</H3>\n<p style=\""));
    EXPECT_TRUE(content.contains(
        QStringLiteral("کد رهگیری : %1").arg(order["order_key"].toString().mid(9))));
    EXPECT_TRUE(content.contains("وضعیت سفارش : در حال انجام"));
    EXPECT_TRUE(content.contains("استان : تهران"));
    EXPECT_TRUE(content.contains("مبلغ سفارش : 780,000"));
    EXPECT_TRUE(content.contains("مالیات : 70,200"));
    EXPECT_TRUE(content.contains("حمل و نقل : 45,000"));
    EXPECT_TRUE(content.contains("جمع کل : 895,200"));
    EXPECT_FALSE(content.contains("تخفیف")) << "a zero discount leaves its row out";
    EXPECT_TRUE(content.contains("<HR style=\"border: 0.2px solid #f0f0f0;\">"));

    // Blanking the note and zeroing shipping removes both rows. This plain content is also what
    // the opened screen must render, wrapped by addBody with the app font.
    order.insert("customer_note", "");
    order.insert("total_shipping", "0");
    const QString plain = VCOrderDetail::summaryContent(order);
    EXPECT_FALSE(plain.contains("توضیحات"));
    EXPECT_FALSE(plain.contains("حمل و نقل"));

    VCOrderDetail *detail = openDetail(order);
    EXPECT_EQ(detail->webview()->htmlString(),
              VCOrderDetail::addBody(AppSetting().getFontName(), plain));
    EXPECT_TRUE(detail->webview()->htmlString().startsWith(
        "<html> \n<head> \n<style type=\"text/css\"> \nbody { \nfont-family: \""));
    EXPECT_TRUE(detail->webview()->htmlString().contains("font-size: 11; \n"));
    EXPECT_TRUE(detail->webview()->htmlString().endsWith("<BR><BR></body> \n</html> \n"));
}

TEST_F(VCOrderDetailTest, APostCodeLeftEmptyOnTheFormShowsNoPostCodeRow)
{
    // The order form sends "0" for a post code the customer did not give.
    const QJsonObject order = placed({{114, 0, 1}}, "cod");
    ASSERT_EQ(order["shipping"]["postcode"].toString(), "0");
    const struct
    {
        QJsonValue postcode;
        const char *row; // nullptr: no row
    } cases[] = {
        {"0", nullptr},
        {"", nullptr},
        {" ", nullptr},
        {"1234567890", "کد پستی : 1234567890"},
        {"0123456789", "کد پستی : 0123456789"},
    };
    // Each case swaps only the post code. "0", an empty string and a single space hide the row,
    // while real codes show verbatim, a leading zero included.
    for (const auto &c : cases) {
        QJsonObject changed = order;
        QJsonObject shipping = changed["shipping"].toObject();
        shipping.insert("postcode", c.postcode);
        changed.insert("shipping", shipping);
        const QString content = VCOrderDetail::summaryContent(changed);
        if (c.row)
            EXPECT_TRUE(content.contains(QString::fromUtf8(c.row))) << c.row;
        else
            EXPECT_FALSE(content.contains("کد پستی")) << c.postcode.toString().toStdString();
    }

    // The placed order itself carries "0", so the opened screen must hide the row while still
    // showing the address.
    VCOrderDetail *detail = openDetail(order);
    EXPECT_FALSE(detail->webview()->document()->toPlainText().contains("کد پستی"));
    EXPECT_TRUE(detail->webview()->document()->toPlainText().contains("آدرس : خیابان آزادی"));
}

TEST_F(VCOrderDetailTest, ThePayButtonShowsOnlyForAnOrderAwaitingTheOnlinePayment)
{
    const QJsonObject online = placed({{116, 0, 1}}, "zarinpal");
    const QJsonObject cod = placed({{116, 0, 1}}, "cod");
    const QJsonObject bacs = placed({{116, 0, 1}}, "bacs");
    // Status alone does not decide. A cash order set to pending still hides the button, and a paid
    // online order hides it too, so only an online order awaiting payment shows it.
    QJsonObject codPending = cod;
    codPending.insert("status", "pending");
    QJsonObject onlinePaid = online;
    onlinePaid.insert("status", "processing");
    const struct
    {
        const char *name;
        QJsonObject order;
        bool shown;
    } cases[] = {{"online, pending", online, true},
                 {"online, paid", onlinePaid, false},
                 {"cash on delivery", cod, false},
                 {"cash on delivery, pending", codPending, false},
                 {"bank transfer", bacs, false}};
    for (const auto &c : cases) {
        VCOrderDetail *detail = openDetail(c.order);
        EXPECT_EQ(detail->btn_pay()->isVisible(), c.shown) << c.name;
        // Popping each screen before the next keeps every openDetail on the same stack.
        nav->popViewController();
        testsupport::pump(10);
    }

    platform::ToastRecorder toasts;
    // Calling click_pay directly on a paid order, past the hidden button, must refuse with a toast
    // instead of opening anything.
    openDetail(onlinePaid)->click_pay();
    EXPECT_EQ(toastTexts(toasts),
              QStringList{QStringLiteral("امکان پرداخت این سفارش وجود ندارد")});
}

TEST_F(VCOrderDetailTest, AGuestPaysOnTheShopsPageAndTheOrderIsFetchedOnReturn)
{
    // The window must be active and the application's watcher running, so that leaving and
    // returning later produces the activation that triggers the refetch checked below.
    window->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    platform::Application::start();
    const auto stop = qScopeGuard([] { platform::Application::stop(); });
    testsupport::pump(50); // the first activation, at the start

    const QJsonObject order = placed({{116, 0, 1}}, "zarinpal");
    VCOrderDetail *detail = openDetail(order);
    platform::OpenedAddressRecorder opened;
    tap(detail->btn_pay());
    ASSERT_EQ(opened.entries().size(), 1u);
    // The pay address is the shop's base URL with GET_orderpay, the numeric id and the full order
    // key; a guest's address carries nothing more.
    const QString expected = QStringLiteral("%1/?GET_orderpay&order_id=%2&order_key=%3")
                                 .arg(shop().baseUrl())
                                 .arg(order["id"].toInteger())
                                 .arg(order["order_key"].toString());
    EXPECT_EQ(opened.entries().front().url.toString(QUrl::FullyEncoded), expected);
    EXPECT_FALSE(detail->hasRecord()) << "dropped until the customer comes back";

    // The customer pays in the browser (the shop's test hook) and comes back.
    httplib::Client client("127.0.0.1", shop().server().port());
    // Requesting the same payment path, minus the base URL and plus demo_pay=1, makes the shop
    // mark the order paid as the browser would.
    ASSERT_TRUE(client.Get((expected.mid(shop().baseUrl().size()) + "&demo_pay=1").toStdString()));
    // Counting before the trip lets the check below require exactly one new fetch.
    const int fetches = shop().requestCount("GET_order");
    ASSERT_TRUE(realinput::leaveAndComeBack(window.get())) << "to the browser and back";
    ASSERT_TRUE(waitUntil([&] { return detail->hasRecord(); }));
    settle(detail);
    platform::Application::stop();
    EXPECT_EQ(shop().requestCount("GET_order"), fetches + 1);
    // The refetch filters by the tracking code (the key less its first nine characters), not by
    // the numeric id.
    EXPECT_EQ(bodies("GET_order").back()["filter"].toObject(),
              (QJsonObject{{"order_id", order["order_key"].toString().mid(9)}}));
    EXPECT_EQ(detail->dic_orders()["status"].toString(), "processing");
    EXPECT_FALSE(detail->btn_pay()->isVisible());
    EXPECT_TRUE(detail->webview()->htmlString().contains("وضعیت سفارش : در حال انجام"));
}

TEST_F(VCOrderDetailTest, ALoggedInCustomersPaymentAddressCarriesTheLogin)
{
    logIn(41);
    const QJsonObject order = placed({{116, 0, 1}}, "zarinpal", 41);
    VCOrderDetail *detail = openDetail(order);
    platform::OpenedAddressRecorder opened;
    platform::LogRecorder log;
    tap(detail->btn_pay());
    ASSERT_EQ(opened.entries().size(), 1u);
    // The expected api_key is the Base64 of the login name and password joined by "$", escaped as
    // a Base64 query value. It must end the opened address and never appear in any log line.
    const QString apiKey =
        LInkMaker::escape(Helper::encodeStringTo64("maryam@example.com$p@ss+w&rd"),
                          LInkMaker::Escaping::Base64Value);
    EXPECT_TRUE(
        opened.entries().front().url.toString(QUrl::FullyEncoded).endsWith("&api_key=" + apiKey));
    for (const platform::LogLine &line : log.entries())
        EXPECT_FALSE(line.text.contains(apiKey)) << "the api_key is masked in the log";
}

TEST_F(VCOrderDetailTest, WithNoBrowserThePaymentAddressToCopyCarriesNoLogin)
{
    logIn(41);
    const QJsonObject order = placed({{116, 0, 1}}, "zarinpal", 41);
    VCOrderDetail *detail = openDetail(order);
    platform::AlertRecorder alerts;
    // Nothing records the address: it goes to the system, which (offscreen) opens nothing.
    tap(detail->btn_pay());
    // With no browser, the screen shows an alert holding the address in a line edit. That copy
    // keeps the order key but must omit api_key.
    ASSERT_TRUE(testsupport::waitUntil([] { return platform::AlertView::current(); }));
    auto *field = platform::AlertView::current()->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    const QString shown = field->text();
    EXPECT_EQ(QUrlQuery(QUrl(shown)).queryItemValue("order_key"), order["order_key"].toString());
    EXPECT_FALSE(shown.contains("api_key")) << shown.toStdString();
    platform::AlertView::current()->tapButton(0); // «کپی نشانی»
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
}

TEST_F(VCOrderDetailTest, ItemsFindTheirProductsByIdAndOpenThem)
{
    const QJsonObject order = placed({{114, 0, 2}, {159, 0, 1}}, "cod"); // processing
    // The shop answers the products the other way round.
    answerProductsWith("[159,114]");
    VCOrderDetail *detail = openDetail(order);
    ASSERT_EQ(detail->tbl_items()->numberOfRows(), 2);
    // Row 0 holds product 114 even though the shop listed it second, so items are matched to
    // products by id, not by reply order.
    CellOrderDetailItem *first = item(detail, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->lbl_q()->text(), "2");
    EXPECT_EQ(first->lbl_total()->text(), "780,000") << "grouped as every price";
    EXPECT_FALSE(first->lbl_download()->isVisible());
    EXPECT_TRUE(item(detail, 1)->lbl_download()->isVisible()) << "the gift card downloads";

    // The downloadable item opens the download screen and the plain one opens the product screen,
    // each carrying the tapped product.
    tap(item(detail, 1));
    ASSERT_EQ(top()->storyboardIdentifier(), "VCDownload");
    EXPECT_EQ(top()->property("prd").value<ObjProduct>().id, 159);
    nav->popViewController();
    testsupport::pump(10);
    tap(item(detail, 0));
    ASSERT_EQ(top()->storyboardIdentifier(), "VCShowProduct");
    EXPECT_EQ(top()->property("prd").value<ObjProduct>().id, 114);
}

TEST_F(VCOrderDetailTest, ATrackingCodeNoOrderHasIsSaidOnceAndNotAskedAgain)
{
    // The 200 ms pump gives any repeated fetch time to show up in the count, which must stay at
    // one.
    VCOrderDetail *detail = openDetail({}, "AAAAAAAAAAAAA");
    testsupport::pump(200);
    EXPECT_EQ(shop().requestCount("GET_order"), 1);
    LoadStateView *state = loadState(detail, "orderState");
    // A not-found answer is reported as Empty, not Failed, with the screen's fixed text, and the
    // pay button stays hidden.
    EXPECT_EQ(state->state(), LoadStateView::State::Empty);
    EXPECT_TRUE(state->isVisible());
    EXPECT_EQ(stateText(state), VCOrderDetail::NotFoundText);
    EXPECT_FALSE(detail->btn_pay()->isVisible());
}

TEST_F(VCOrderDetailTest, AFailedFetchOfTheOrderOrOfItsProductsIsAskedAgain)
{
    const QJsonObject order = placed({{114, 0, 2}}, "cod");
    // This is the tracking code the screen fetches with, derived as in the summary by dropping
    // nine characters.
    const QString code = order["order_key"].toString().mid(9);
    shop().server().setFault("GET_order", dropped());
    // The related-products reply carries a string where products are expected, so the product
    // fetch fails while the order fetch can later succeed.
    shop().server().setFault("velmora_related", answering(R"({"products":"none"})"));
    VCOrderDetail *detail = openDetail({}, code);
    LoadStateView *orderState = loadState(detail, "orderState");
    ASSERT_EQ(orderState->state(), LoadStateView::State::Failed);
    EXPECT_EQ(stateText(orderState), "ارتباط با فروشگاه برقرار نشد");

    // Only the order's fault is cleared. The retry therefore brings the order, while its products
    // still fail into a separate items band.
    shop().server().clearFault("GET_order");
    tapRetry(orderState);
    settle(detail);
    ASSERT_TRUE(detail->hasRecord());
    EXPECT_FALSE(orderState->isVisible());
    // The items show; their products failed in a band under them.
    LoadStateView *itemsState = loadState(detail, "itemsState");
    EXPECT_EQ(itemsState->state(), LoadStateView::State::Failed);
    EXPECT_TRUE(detail->arr_items_prd().isEmpty());

    shop().server().clearFaults();
    // Scrolled down to it.
    QPushButton *retry = retryButton(itemsState);
    // The retry button sits below the visible area. Up to 40 wheel notches scroll until its centre
    // is on screen, where a tap can reach it.
    for (int i = 0; i < 40 && !retry->visibleRegion().contains(retry->rect().center()); ++i)
        realinput::wheel(detail->webview(), detail->webview()->rect().center(), {0, -120});
    tapRetry(itemsState);
    settle(detail);
    EXPECT_FALSE(itemsState->isVisible());
    ASSERT_EQ(detail->arr_items_prd().size(), 1);
    EXPECT_EQ(detail->arr_items_prd().front().id, 114);
}

// ---- An order paid partly from the wallet ----

namespace {

// Places orders directly at the shop's HTTP endpoint with pay_from_wallet set, without going
// through the screens. It then reads back the stored record and the amount the payment page asks
// for.
class VCOrderDetailWalletTest : public wallettest::WalletTest
{
protected:
    // An order of the logged-in customer placed at the shop with as much of it as the wallet
    // holds paid from there, as the submission steps send it; the shop's record of it.
    QJsonObject placedFromWallet(std::initializer_list<checkouttest::Line> lines)
    {
        fillBasket(lines);
        // The request is built as the submission steps would build it: the basket's lines, a fixed
        // address, the online method, a free flat-rate shipping line and the wallet flag.
        QJsonObject request =
            OrderRequest::build(OrderRequest::address({"مریم", "رضایی", "خیابان آزادی", "تهران",
                                                       "8", "09121234567", "", ""}),
                                "");
        request.insert("payment_method", "zarinpal");
        request.insert("shipping_lines",
                       QJsonArray{QJsonObject{{"method_id", "flat_rate:1"}, {"total", "0"}}});
        request.insert("pay_from_wallet", true);
        httplib::Client client("127.0.0.1", shop().server().port());
        auto reply = client.Post("/?POST_order", OrderRequest::body(request).toStdString(),
                                 "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply);
        const QJsonObject out =
            QJsonDocument::fromJson(QByteArray::fromStdString(reply ? reply->body : "")).object();
        // The shop reports success as error 1. The reply's order key, less its first nine
        // characters, is the tracking code that shopOrder looks up.
        EXPECT_EQ(out["error"].toInt(), 1) << (reply ? reply->body : "");
        return shopOrder(out["order_key"].toString().mid(9));
    }

    // The amount the shop's payment page asks for the order.
    std::string askedOnPaymentPage(const QJsonObject &order)
    {
        httplib::Client client("127.0.0.1", shop().server().port());
        auto page =
            client.Get("/?GET_orderpay&order_id=" + std::to_string(order["id"].toInteger()) +
                       "&order_key=" + order["order_key"].toString().toStdString());
        const std::string body = page ? page->body : std::string();
        const std::string start = "<strong>";
        // Takes the text between the first "<strong>" and the currency's closing tag. If either
        // marker is absent the result is empty, which then fails the equality in the test.
        const auto from = body.find(start);
        const auto to = body.find(" تومان</strong>");
        return from == std::string::npos || to == std::string::npos
                   ? std::string()
                   : body.substr(from + start.size(), to - from - start.size());
    }
};

} // namespace

TEST_F(VCOrderDetailWalletTest, TheInvoiceShowsTheWalletsPartAndWhatIsLeftToPay)
{
    // Given an order whose total the wallet covers only in part.
    registerAndLogIn();
    // 250,000 in the wallet is less than the order total (checked below), so part of the total
    // remains to pay.
    topUpAtShop(250000);
    const QJsonObject order = placedFromWallet({{116, 0, 1}});
    ASSERT_EQ(order["wallet_paid"].toInteger(), 250000);
    const qint64 total = order["total"].toInteger();
    ASSERT_GT(total, 250000);
    // The amount left is the total minus 250,000, grouped by thousands as the app shows prices.
    const QString left = AppSetting().priceSeperatorInt(total - 250000);

    // When the customer opens it.
    auto *detail = open<VCOrderDetail>(
        "VCOrderDetail", [&](VCOrderDetail *screen) { screen->setProperty("dic_orders", order); });
    ASSERT_TRUE(waitUntil([&] { return !detail->isLoading(); }));

    // Then the invoice ends with the total, the wallet's part and the amount the shop asks.
    const QString page = detail->webview()->document()->toPlainText();
    // Positions are compared, not just presence: the total row, then the wallet row, then the
    // amount to pay must appear in that order.
    const qsizetype totalRow =
        page.indexOf(QStringLiteral("جمع کل : %1").arg(AppSetting().priceSeperatorInt(total)));
    const qsizetype walletRow = page.indexOf("پرداخت از کیف پول : 250,000");
    const qsizetype leftRow = page.indexOf(QStringLiteral("مبلغ قابل پرداخت : %1").arg(left));
    EXPECT_GE(totalRow, 0) << page.toStdString();
    EXPECT_GT(walletRow, totalRow);
    EXPECT_GT(leftRow, walletRow);
    // The shop's payment page must ask for the same remaining amount that the invoice shows.
    EXPECT_EQ(askedOnPaymentPage(order), left.toStdString());
}

TEST_F(VCOrderDetailTest, AnOrderTheWalletPaidWholeHasNothingLeftAndOthersNoWalletRows)
{
    // A bare order without wallet_paid shows no wallet rows. A wallet payment equal to the total
    // then leaves exactly 0 to pay.
    QJsonObject order{{"total", "780000"}, {"subtotal", 780000}};
    EXPECT_FALSE(VCOrderDetail::summaryContent(order).contains("کیف پول"));
    order.insert("wallet_paid", "780000");
    const QString content = VCOrderDetail::summaryContent(order);
    EXPECT_TRUE(content.contains("پرداخت از کیف پول : 780,000"));
    EXPECT_TRUE(content.contains("مبلغ قابل پرداخت : 0"));
}

TEST_F(VCOrderDetailTest, TotalsBeyondTheLargestAmountNeverLeaveANegativeAmountToPay)
{
    const struct
    {
        QJsonValue total;
        QJsonValue walletPaid;
        QString left;
    } cases[] = {{"-99999999999999999999", "780000", "0"},
                 {-1e20, 1e20, "0"},
                 {"99999999999999999999", "-5", ""},
                 {"99999999999999999999", 780000, "9,223,372,036,853,995,807"}};
    for (const auto &c : cases) {
        const QString content = VCOrderDetail::summaryContent(
            QJsonObject{{"total", c.total}, {"wallet_paid", c.walletPaid}});
        if (c.left.isEmpty())
            EXPECT_FALSE(content.contains("مبلغ قابل پرداخت")) << content.toStdString();
        else
            EXPECT_TRUE(content.contains(QStringLiteral("مبلغ قابل پرداخت : ") + c.left))
                << content.toStdString();
    }
}
