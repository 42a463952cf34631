// A logged-in customer places several orders (a simple product in several units, a variation
// on sale with a product on sale, a percent and a fixed coupon, the courier and the pickup,
// online, cash and card payment, part of an order from the wallet) and every amount on the way
// is the same: the product page, the basket's lines and total, the order steps' summary, the
// placed order's invoice and item rows, the order history, the shop's own record of the order
// and what its payment page asks. The wallet's balance follows the top-up and the order.
#include "PayingCustomerFixture.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <account/CellWalletTrans.h>
#include <account/VCWallet.h>
#include <account/VCWalletCharge.h>
#include <catalog/CVShowPContent.h>
#include <catalog/VCShowProduct.h>
#include <checkout/CellBasket.h>
#include <checkout/CellCustomerOrders.h>
#include <checkout/CellOrderDetailItem.h>
#include <checkout/SavedOrders.h>
#include <checkout/VCBasket.h>
#include <checkout/VCCustomerOrders.h>
#include <checkout/VCOrderDetail.h>
#include <checkout/VCSubmitOrders2.h>
#include <core/ModulesManager.h>

#include <platform/Application.h>
#include <platform/HtmlView.h>
#include <platform/SystemOpener.h>

#include <QCheckBox>
#include <QWindow>

using testsupport::plain;
using testsupport::waitUntil;

namespace {

// One basket line and what the product page and the basket show for it.
struct MoneyLine
{
    int productId;
    int variationId;
    int quantity;
    qint64 unitPrice;
    QString pagePrice;   // the product page's price ("" when it shows a sale)
    QString pageSale;    // its sale price, when on sale
    QString pageRegular; // its crossed-out regular price, when on sale
};

// One order through the whole road, with the amounts the shop is to work out for it (Tehran:
// 9% tax on the subtotal less the discount, rounded to the nearest unit).
struct MoneyOrder
{
    const char *what;
    QList<MoneyLine> lines;
    QString coupon;
    int rateRow;   // 0 courier 45,000; 1 pickup at no cost
    int methodRow; // 0 online, 1 card to card, 3 cash on delivery
    bool fromWallet;
    qint64 subtotal, discount, tax, shipping, total, walletPart;
};

QString toman(qint64 amount)
{
    return AppSetting().priceSeperatorInt(amount) + QStringLiteral(" تومان");
}

class MoneyJourney : public journeytest::PayingCustomerJourney
{
protected:
    std::string shopBalance(qint64 id)
    {
        auto balance = shopClient().Get(
            "/wp-json/wp/v2/current_balance/" + std::to_string(id),
            {{"Authorization",
              "Basic " + QByteArray("nima@shop.example:pass1234").toBase64().toStdString()}});
        return balance ? balance->body : std::string();
    }
    // What the shop's payment page asks for the order.
    QString pageAmount(const QUrl &page)
    {
        auto reply = shopClient().Get("/?" + page.query(QUrl::FullyEncoded).toStdString());
        const QString html = QString::fromStdString(reply ? reply->body : "");
        const qsizetype at = html.indexOf(QStringLiteral("مبلغ سفارش: <strong>"));
        if (at < 0)
            return html;
        const qsizetype from = html.indexOf(u'>', at) + 1;
        return html.mid(from, html.indexOf(u'<', from) - from);
    }
    QString walletText(VCWallet *wallet) { return plain(wallet->lbl_mojodi()->text()); }

    void openWallet()
    {
        journeytest::tapMenuRow(journeytest::openSideMenu(page()), QStringLiteral("کیف پول"));
    }

    // The summary of the order steps, caption and amount by row.
    static QStringList summaryOf(VCSubmitOrders2 *steps)
    {
        const auto captions = steps->lbl_result()->findChildren<QLabel *>("lbl_result_caption");
        const auto amounts = steps->lbl_result()->findChildren<QLabel *>("lbl_result_amount");
        QStringList rows;
        for (qsizetype i = 0; i < captions.size() && i < amounts.size(); ++i)
            rows.append(captions.at(i)->text() + QStringLiteral(" ") +
                        plain(amounts.at(i)->text()));
        return rows;
    }

    void placeAndCheck(const MoneyOrder &order, qint64 customerId);
    // Tops the wallet up from the wallet screen, pays on the shop's page and comes back.
    void topUp(qint64 amount, const QString &before, const QString &after)
    {
        navigation()->popToRootViewController();
        openWallet();
        VCWallet *wallet = shown<VCWallet>();
        ASSERT_NE(wallet, nullptr);
        EXPECT_TRUE(waitUntil([&] { return walletText(wallet) == before; }))
            << walletText(wallet).toStdString();
        tap(wallet->btn_sharj());
        VCWalletCharge *charge = shown<VCWalletCharge>();
        ASSERT_NE(charge, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !charge->selectedMethodId().isEmpty(); }));
        type(charge->txtAmount(), QString::number(amount));
        platform::OpenedAddressRecorder browser;
        tap(testsupport::child<QPushButton>(charge, "btnPay"));
        ASSERT_TRUE(waitUntil([&] { return !browser.entries().empty(); }));
        const QUrl page = browser.entries().back().url;
        EXPECT_EQ(pageAmount(page), toman(amount));
        payInBrowserAndComeBack(page);
        EXPECT_TRUE(waitUntil([&] { return walletText(wallet) == after; }))
            << walletText(wallet).toStdString();
        platform::Application::stop();
    }
};

void MoneyJourney::placeAndCheck(const MoneyOrder &order, qint64 customerId)
{
    SCOPED_TRACE(order.what);
    navigation()->popToRootViewController();
    for (const MoneyLine &line : order.lines)
        AppSetting().ChangeBasketForce(line.quantity, line.productId, line.variationId);

    // The basket: each line's unit price and amount, and the total.
    journeytest::tapBarButton(navigation(), page()->btn_basket());
    auto *basket = shown<VCBasket>();
    ASSERT_NE(basket, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !basket->isLoading() && basket->basketCell(0); }));
    for (int row = 0; row < order.lines.size(); ++row) {
        const MoneyLine &line = order.lines.at(row);
        CellBasket *cell = basket->basketCell(row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(plain(cell->lbl_unit_price()->text()), toman(line.unitPrice)) << row;
        EXPECT_EQ(plain(cell->lbl_total_price()->text()), toman(line.unitPrice * line.quantity))
            << row;

        // The product page of the line shows the same price.
        tap(cell);
        auto *product = shown<VCShowProduct>();
        ASSERT_NE(product, nullptr);
        CVShowPContent *content = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            content = product->findChild<CVShowPContent *>();
            return content && !content->lbl_title()->text().isEmpty();
        }));
        EXPECT_EQ(plain(content->lbl_price()->text()), line.pagePrice) << row;
        EXPECT_EQ(plain(content->lbl_price_onsale()->text()), line.pageSale) << row;
        EXPECT_EQ(plain(content->lbl_price_regular()->text()), line.pageRegular) << row;
        navigation()->popViewController();
        ASSERT_EQ(shown<VCBasket>(), basket);
        ASSERT_TRUE(waitUntil([&] { return !basket->isLoading() && basket->basketCell(row); }));
    }
    EXPECT_EQ(basket->total(), order.subtotal);
    EXPECT_EQ(plain(basket->lbl_total()->text()), toman(order.subtotal));

    // The order steps.
    VCSubmitOrders2 *steps = openOrderSteps(basket);
    ASSERT_NE(steps, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return !steps->isBusy() && steps->viewWallet()->isVisible() &&
               steps->tbl_ersal()->cellForRow(0);
    }));
    if (!order.coupon.isEmpty()) {
        type(steps->txt_copun(), order.coupon);
        tap(steps->btn_copun());
        ASSERT_TRUE(waitUntil([&] { return !steps->isBusy() && steps->okCoupon(); }));
    }
    tap(steps->tbl_ersal()->cellForRow(order.rateRow));
    tap(steps->tbl_pardakht()->cellForRow(order.methodRow));
    if (order.fromWallet)
        tap(testsupport::child<QCheckBox>(steps, "chkWalletPay"));
    QStringList summary{QStringLiteral("قیمت کل: ") + toman(order.subtotal),
                        QStringLiteral("مالیات: ") + toman(order.tax)};
    if (order.discount)
        summary.append(QStringLiteral("تخفیف: ") + toman(order.discount));
    if (order.shipping)
        summary.append(QStringLiteral("حمل و نقل: ") + toman(order.shipping));
    summary.append(QStringLiteral("مجموع: ") + toman(order.total));
    if (order.walletPart) {
        summary.append(QStringLiteral("از کیف پول: ") + toman(order.walletPart));
        summary.append(QStringLiteral("قابل پرداخت: ") + toman(order.total - order.walletPart));
    }
    EXPECT_EQ(summaryOf(steps).join(u'\n').toStdString(), summary.join(u'\n').toStdString());
    platform::OpenedAddressRecorder browser;
    tap(steps->btn_submit());
    auto *detail = shown<VCOrderDetail>();
    ASSERT_NE(detail, nullptr);

    // The shop's record.
    const QString code = SavedOrders().entriesOf(customerId).last()["order_key"].toString();
    const QJsonObject kept = shopOrder(code);
    EXPECT_EQ(kept["subtotal"].toInteger(), order.subtotal);
    EXPECT_EQ(kept["total_discount"].toInteger(), order.discount);
    EXPECT_EQ(kept["total_tax"].toInteger(), order.tax);
    EXPECT_EQ(kept["total_shipping"].toInteger(), order.shipping);
    EXPECT_EQ(kept["total"].toInteger(), order.total);
    EXPECT_EQ(kept["wallet_paid"].toInteger(), order.walletPart);
    const QJsonArray items = kept["items"].toArray();
    ASSERT_EQ(items.size(), order.lines.size());

    // The placed order's invoice, and its item rows.
    ASSERT_TRUE(waitUntil([&] { return detail->hasRecord() && !detail->isLoading(); }));
    const QString invoice = plain(detail->webview()->htmlString());
    const auto row = [](const char *caption, qint64 amount) {
        return QStringLiteral("%1 : %2").arg(QString::fromUtf8(caption),
                                             AppSetting().priceSeperatorInt(amount));
    };
    EXPECT_TRUE(invoice.contains(row("مبلغ سفارش", order.subtotal))) << invoice.toStdString();
    EXPECT_TRUE(invoice.contains(row("مالیات", order.tax)));
    EXPECT_EQ(invoice.contains(row("تخفیف", order.discount)), order.discount != 0);
    EXPECT_EQ(invoice.contains(row("حمل و نقل", order.shipping)), order.shipping != 0);
    EXPECT_TRUE(invoice.contains(row("جمع کل", order.total)));
    if (order.walletPart) {
        EXPECT_TRUE(invoice.contains(row("پرداخت از کیف پول", order.walletPart)));
        EXPECT_TRUE(invoice.contains(row("مبلغ قابل پرداخت", order.total - order.walletPart)));
    }
    qint64 itemsSum = 0;
    for (int i = 0; i < order.lines.size(); ++i) {
        for (int s = 0; s < 40 && !detail->tbl_items()->cellForRow(i); ++s)
            realinput::wheel(detail->webview(), detail->webview()->rect().center(), {0, -120});
        auto *cell = qobject_cast<CellOrderDetailItem *>(detail->tbl_items()->cellForRow(i));
        ASSERT_NE(cell, nullptr) << i;
        const MoneyLine &line = order.lines.at(i);
        EXPECT_EQ(plain(cell->lbl_q()->text()), QString::number(line.quantity)) << i;
        EXPECT_EQ(plain(cell->lbl_total()->text()),
                  AppSetting().priceSeperatorInt(line.unitPrice * line.quantity))
            << i;
        EXPECT_EQ(items[i]["total"].toInteger(), line.unitPrice * line.quantity) << i;
        itemsSum += line.unitPrice * line.quantity;
    }
    EXPECT_EQ(itemsSum, order.subtotal);
    EXPECT_EQ(order.subtotal - order.discount + order.tax + order.shipping, order.total);

    // What the payment page asks: the total less the wallet's part.
    if (order.methodRow == 0 && order.total > order.walletPart) {
        tap(detail->btn_pay());
        ASSERT_FALSE(browser.entries().empty());
        EXPECT_EQ(pageAmount(browser.entries().back().url), toman(order.total - order.walletPart));
    }

    // The order history.
    navigation()->popToRootViewController();
    journeytest::tapMenuRow(journeytest::openSideMenu(page()),
                            QStringLiteral("سفارش‌های من"));
    auto *history = shown<VCCustomerOrders>();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !history->arr().isEmpty(); }));
    CellCustomerOrders *listed = nullptr;
    for (int r = 0; r < history->arr().size() && !listed; ++r) {
        history->table_V()->scrollToRow(r);
        auto *cell = qobject_cast<CellCustomerOrders *>(history->table_V()->cellForRow(r));
        if (cell && cell->lbl_faktor()->text().endsWith(QString::number(kept["id"].toInteger())))
            listed = cell;
    }
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(plain(listed->lbl_total()->text()), toman(order.total));
}

} // namespace

TEST_F(MoneyJourney, EveryOrderShowsTheSameAmountsFromProductPageToHistoryAsTheShopKeepsAndAsks)
{
    const qint64 id = walletCustomer("nima@shop.example", "pass1234");
    ASSERT_GT(id, 0);

    const QList<MoneyOrder> orders{
        {"a simple product three times, 10% off, by courier, paid online",
         {{116, 0, 3, 780000, toman(780000), {}, {}}},
         "nowruz",
         0,
         0,
         false,
         2340000,
         234000,
         189540,
         45000,
         2340540,
         0},
        {"a variation on sale and a product on sale, 100,000 off, picked up, cash",
         {{101, 1013, 1, 23200000, {}, toman(23200000), toman(24500000)},
          {115, 0, 2, 1190000, {}, toman(1190000), toman(1450000)}},
         "welcome",
         1,
         3,
         false,
         25580000,
         100000,
         2293200,
         0,
         27773200,
         0},
        {"two variations of one product, 100,000 off, picked up, cash",
         {{142, 1421, 1, 250000, {}, toman(220000), toman(280000)},
          {142, 1423, 2, 220000, {}, toman(220000), toman(280000)}},
         "welcome",
         1,
         3,
         false,
         690000,
         100000,
         53100,
         0,
         643100,
         0},
        {"a product dearer than a 32-bit number, 10% off up to 2,000,000, by courier, card",
         {{128, 0, 1, 3500000000, toman(3500000000), {}, {}}},
         "nowruz",
         0,
         1,
         false,
         3500000000,
         2000000,
         314820000,
         45000,
         3812865000,
         0},
    };
    for (const MoneyOrder &order : orders) {
        placeAndCheck(order, id);
        if (HasFatalFailure())
            return;
    }

    // The wallet: empty, then topped up with 500,000.
    topUp(500000, "موجودی : 0 تومان", "موجودی : 500,000 تومان");
    EXPECT_EQ(shopBalance(id), "\"500000.00\"");

    // Part of an order from the wallet, the rest online.
    placeAndCheck({"a variation on sale four times, by courier, 500,000 from the wallet",
                   {{142, 1423, 4, 220000, {}, toman(220000), toman(280000)}},
                   {},
                   0,
                   0,
                   true,
                   880000,
                   0,
                   79200,
                   45000,
                   1004200,
                   500000},
                  id);
    EXPECT_EQ(shopBalance(id), "\"0.00\"");

    // A second top-up pays a whole order; the rest stays in the wallet.
    topUp(500000, "موجودی : 0 تومان", "موجودی : 500,000 تومان");
    placeAndCheck({"a simple product twice, picked up, all from the wallet",
                   {{117, 0, 2, 150000, toman(150000), {}, {}}},
                   {},
                   1,
                   0,
                   true,
                   300000,
                   0,
                   27000,
                   0,
                   327000,
                   327000},
                  id);
    EXPECT_EQ(shopBalance(id), "\"173000.00\"");
    navigation()->popToRootViewController();
    openWallet();
    VCWallet *wallet = shown<VCWallet>();
    ASSERT_NE(wallet, nullptr);
    EXPECT_TRUE(waitUntil([&] { return walletText(wallet) == "موجودی : 173,000 تومان"; }))
        << walletText(wallet).toStdString();

    // Its transactions, newest first: each amount and the balance after it.
    const QList<std::tuple<QString, qint64, qint64>> moves{{"برداشت", 327000, 173000},
                                                           {"واریز", 500000, 500000},
                                                           {"برداشت", 500000, 0},
                                                           {"واریز", 500000, 500000}};
    ASSERT_TRUE(waitUntil([&] { return wallet->tbl_trans()->numberOfRows() == 4; }));
    for (int r = 0; r < int(moves.size()); ++r) {
        wallet->tbl_trans()->scrollToRow(r);
        CellWalletTrans *cell = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            return (cell = qobject_cast<CellWalletTrans *>(wallet->tbl_trans()->cellForRow(r)));
        }));
        const auto &[kind, amount, balance] = moves.at(r);
        EXPECT_EQ(cell->lbl_type()->text(), QStringLiteral("نوع تراکنش : ") + kind) << r;
        EXPECT_EQ(plain(cell->lbl_amount_amount()->text()), toman(amount)) << r;
        EXPECT_EQ(plain(cell->lbl_mojodi_amount()->text()), toman(balance)) << r;
    }
}
