/*
 * Drives the basket screen against the demo shop the way a customer would. Most tests fill the
 * stored basket, open VCBasket through the fixture, wait for its product load, and then read rows,
 * totals, labels and toasts, or tap and type on the rows. The stored basket, read back with
 * lines(), is what the screen must match after every change. Each change starts a fresh
 * velmora_related load, so a test must call settle() before it reads anything. The tests cover
 * pairing lines with products, products or variations the shop no longer sells, stale replies,
 * quantity editing, the checkout gates and amount overflow.
 */
#include "CheckoutFixture.h"

#include <checkout/CellBasket.h>
#include <checkout/VCBasket.h>
#include <core/BasketStore.h>
#include <core/ModulesManager.h>
#include <core/PrefSetting.h>
#include <core/SettingShopTime.h>

#include <platform/FitLabel.h>
#include <platform/FloatingTextField.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <limits>

using checkouttest::CheckoutTest;
using testsupport::waitUntil;

namespace {

// Adds to CheckoutTest the waits that belong to VCBasket: its loading flag and a short event pump
// afterwards.
class VCBasketTest : public CheckoutTest
{
protected:
    // Opens the basket and waits for its lines and their products.
    VCBasket *openBasket()
    {
        auto *basket = open<VCBasket>("VCBasket");
        // Opening the screen starts a product load; without this wait, rows() and total() would be
        // read before the reply is paired with the lines.
        EXPECT_TRUE(waitUntil([&] { return !basket->isLoading(); }));
        // A few more event-loop turns after the flag drops, so the table's cells exist before
        // basketCell() is used.
        testsupport::pump(20);
        return basket;
    }

    // Reads the basket from storage rather than from the screen, so a test can tell what was saved
    // apart from what is shown; the order is the stored order.
    static QList<BasketStore::BasketLine> lines()
    {
        QList<BasketStore::BasketLine> out;
        for (const QJsonValue &text : AppSetting().getBasket())
            out.append(BasketStore::readBasketLine(text));
        return out;
    }

    // Waits until the basket screen has shown the basket's present lines.
    static void settle(VCBasket *basket)
    {
        // Used after each tap or edit, because every change to the basket reloads its products
        // before the rows are rebuilt.
        EXPECT_TRUE(waitUntil([&] { return !basket->isLoading(); }));
        testsupport::pump(20);
    }
};

} // namespace

TEST_F(VCBasketTest, AnEmptyBasketShowsOnlyItsTextAndAsksNothing)
{
    VCBasket *basket = open<VCBasket>("VCBasket");
    testsupport::pump(50);
    EXPECT_TRUE(basket->lbl_empbasket()->isVisible());
    EXPECT_EQ(basket->lbl_empbasket()->text(), QStringLiteral("سبد خرید شما خالی است"));
    EXPECT_FALSE(basket->btn_submit()->isVisible());
    EXPECT_FALSE(basket->tableV()->isVisible());
    EXPECT_FALSE(basket->vTotal()->isVisible());
    EXPECT_FALSE(loadState(basket, "basketState")->isVisible());
    // With nothing stored, no product request is sent at all.
    EXPECT_EQ(shop().requestCount("velmora_related"), 0);
}

TEST_F(VCBasketTest, TwoVariationsOfOneProductArePricedEachByItsOwn)
{
    // Product 101 appears twice with different variations; each line must take the price of its
    // own variation.
    fillBasket({{101, 1011, 1}, {114, 0, 3}, {101, 1012, 2}});
    VCBasket *basket = openBasket();
    // Ids go in basket order with the duplicate kept; the brackets are URL-encoded.
    EXPECT_EQ(targets("velmora_related").back(), "/?velmora_related&ids=%5B101,114,101%5D");
    ASSERT_EQ(basket->rows().size(), 3);
    EXPECT_EQ(basket->rows()[0].unitPrice(), 24500000);
    EXPECT_EQ(basket->rows()[2].unitPrice(), 27900000);
    // 24,500,000 + 1,170,000 + 55,800,000 = 81,470,000, which is the label text checked next.
    EXPECT_EQ(basket->total(), 24500000 + 3 * 390000 + 2 * 27900000);
    EXPECT_EQ(basket->lbl_total()->text(), "81,470,000 تومان");

    CellBasket *third = basket->basketCell(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->lbl_unit_price()->text(), "27,900,000 تومان");
    // The row total is the unit price times the quantity: 2 × 27,900,000 = 55,800,000.
    EXPECT_EQ(third->lbl_total_price()->text(), "55,800,000 تومان");
    EXPECT_EQ(third->txt_count()->text(), "2");
    // The variation's attributes as the product names them: "name:option|" each.
    EXPECT_EQ(third->lblProperty()->text(), "رنگ:مشکی|حافظه داخلی:۲۵۶ گیگابایت|");
    // Product 114 is stored with variation 0 and so has no attributes to list.
    EXPECT_TRUE(basket->basketCell(1)->lblProperty()->text().isEmpty());
}

TEST_F(VCBasketTest, LinesArePairedWithTheirProductsByIdWhateverTheReplyOrder)
{
    // Product 999999 is one the shop does not have.
    fillBasket({{114, 0, 1}, {116, 0, 2}, {999999, 0, 1}});
    // The shop answers the two known products the other way round and leaves out the third.
    answerProductsWith("[116,114]");
    VCBasket *basket = openBasket();
    ASSERT_EQ(basket->rows().size(), 3);
    // The rows keep the basket's order even though the reply lists 116 first, so pairing has to go
    // by id.
    EXPECT_EQ(basket->rows()[0].product->id, 114);
    EXPECT_EQ(basket->rows()[1].product->id, 116);
    EXPECT_FALSE(basket->rows()[2].product.has_value());
    // The unpaired line adds nothing: 390,000 + 1,560,000 = 1,950,000.
    EXPECT_EQ(basket->total(), 390000 + 2 * 780000);
    EXPECT_EQ(basket->basketCell(2)->lbl_title()->text(),
              QStringLiteral("این محصول دیگر در فروشگاه نیست"));

    // A line the shop no longer knows stops the checkout until it is removed.
    platform::ToastRecorder toasts;
    tap(basket->btn_submit());
    EXPECT_EQ(toastTexts(toasts),
              QStringList{QStringLiteral("محصولی که دیگر در فروشگاه نیست را از سبد حذف کنید")});
    // Deleting the row rewrites the stored basket and reloads, so the test settles before
    // counting.
    tap(basket->basketCell(2)->btn_del());
    settle(basket);
    EXPECT_EQ(lines().size(), 2);
}

TEST_F(VCBasketTest, AVariationTheShopNoLongerSellsIsShownAsGoneAndBlocksTheCheckout)
{
    // Product 101 still sells its variations 1011 and 1012, but no longer 1019.
    fillBasket({{101, 1019, 2}, {114, 0, 1}, {101, 1012, 1}});
    VCBasket *basket = openBasket();
    ASSERT_EQ(basket->rows().size(), 3);
    EXPECT_FALSE(basket->rows()[0].product.has_value()) << "not priced as its product";
    // Only the two priced lines count: 390,000 + 27,900,000 = 28,290,000.
    EXPECT_EQ(basket->total(), 390000 + 27900000);
    EXPECT_EQ(basket->lbl_total()->text(), "28,290,000 تومان");
    CellBasket *gone = basket->basketCell(0);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->lbl_title()->text(), QStringLiteral("این محصول دیگر در فروشگاه نیست"));
    EXPECT_FALSE(gone->lbl_total_price()->isVisible());

    platform::ToastRecorder toasts;
    tap(basket->btn_submit());
    EXPECT_EQ(toastTexts(toasts),
              QStringList{QStringLiteral("محصولی که دیگر در فروشگاه نیست را از سبد حذف کنید")});
    // The refused checkout leaves the basket on top of the stack.
    EXPECT_EQ(top(), basket);
    tap(gone->btn_del());
    settle(basket);
    ASSERT_EQ(lines().size(), 2);
    // The remaining lines keep their stored order: 114 with no variation, then 101 with 1012.
    EXPECT_EQ(lines()[0].variation_id, 0);
    EXPECT_EQ(lines()[1].variation_id, 1012);
    EXPECT_EQ(basket->basketCell(1)->lbl_total_price()->text(), "27,900,000 تومان");
}

TEST_F(VCBasketTest, AReplyOfAnEarlierLoadIsDropped)
{
    fillBasket({{114, 0, 1}});
    // The first load is held back 1.5 s so that it is still on its way when the line changes.
    shop().server().setFault("velmora_related", delayed(1500));
    auto *basket = open<VCBasket>("VCBasket");
    // The fault is cleared only after the first request has reached the server, so only that one
    // is delayed.
    ASSERT_TRUE(waitUntil([&] { return shop().requestCount("velmora_related") == 1; }));
    shop().server().clearFaults();

    // The line changes while the first load is on its way (as a row's button does).
    platform::LogRecorder log;
    // The quantity is changed in storage and a second load is started by hand, racing the first.
    AppSetting().ChangeBasketForce(2, 114, 0);
    basket->prepareBasketItems();
    // The late first reply is discarded, so the rows are built from the second one, which carries
    // quantity 2.
    ASSERT_TRUE(waitUntil([&] { return logged(log, "dropped: a newer request replaced it"); }));
    settle(basket);
    ASSERT_EQ(basket->rows().size(), 1);
    EXPECT_EQ(basket->rows()[0].line.quantity, 2);
    EXPECT_EQ(basket->total(), 2 * 390000);
}

TEST_F(VCBasketTest, TheButtonsAndTheTypedQuantityChangeTheLine)
{
    fillBasket({{114, 0, 2}, {126, 0, 1}});
    VCBasket *basket = openBasket();

    // btn_ezaf raises the line by one (2 → 3) and btn_kam lowers it back (3 → 2).
    tap(basket->basketCell(0)->btn_ezaf());
    settle(basket);
    EXPECT_EQ(lines()[0].quantity, 3);
    EXPECT_EQ(basket->basketCell(0)->txt_count()->text(), "3");
    tap(basket->basketCell(0)->btn_kam());
    settle(basket);
    EXPECT_EQ(lines()[0].quantity, 2);

    // Typed: taken once, when the field's editing ends.
    const int before = shop().requestCount("velmora_related");
    retype(basket->basketCell(0)->txt_count(), "12");
    settle(basket);
    EXPECT_EQ(lines()[0].quantity, 12);
    // A typed number brings exactly one reload, not one per keystroke.
    EXPECT_EQ(shop().requestCount("velmora_related"), before + 1);
    // 12 × 390,000 = 4,680,000, plus 3,200,000 for the single unit of product 126.
    EXPECT_EQ(basket->total(), 12 * 390000 + 3200000);

    // More than the shop has: refused with the rule's notice, and the field shows the line.
    platform::ToastRecorder toasts;
    // The shop holds fewer than five units of 126, so the stored quantity stays at 1 and the field
    // is reset to it.
    retype(basket->basketCell(1)->txt_count(), "5");
    settle(basket);
    EXPECT_EQ(lines()[1].quantity, 1);
    EXPECT_EQ(toastTexts(toasts), QStringList{QStringLiteral("محصول موجود نیست")});
    EXPECT_EQ(basket->basketCell(1)->txt_count()->text(), "1");
}

TEST_F(VCBasketTest, ADoubleClickOnAStepperCountsAsTwoClicks)
{
    fillBasket({{114, 0, 2}});
    VCBasket *basket = openBasket();

    // Each click of the double click counts, so btn_ezaf takes the line from 2 to 4 and btn_kam
    // takes it back to 2.
    realinput::doubleClick(basket->basketCell(0)->btn_ezaf());
    settle(basket);
    EXPECT_EQ(lines()[0].quantity, 4);
    realinput::doubleClick(basket->basketCell(0)->btn_kam());
    settle(basket);
    EXPECT_EQ(lines()[0].quantity, 2);
}

TEST_F(VCBasketTest, AClearedOrZeroQuantityRemovesTheLine)
{
    // An empty field and "0" must both remove the line; each pass refills the basket and pops the
    // screen so the next open starts afresh.
    for (const QString &typed : {QString(), QStringLiteral("0")}) {
        fillBasket({{114, 0, 2}, {116, 0, 1}});
        VCBasket *basket = openBasket();
        retype(basket->basketCell(0)->txt_count(), typed);
        settle(basket);
        ASSERT_EQ(lines().size(), 1) << typed.toStdString();
        EXPECT_EQ(lines()[0].product_id, 116);
        EXPECT_EQ(basket->rows().size(), 1);
        nav->popViewController();
        testsupport::pump(20);
    }

    fillBasket({{116, 0, 1}});
    VCBasket *basket = openBasket();
    // Removing the last line brings back the empty state and hides the submit button.
    tap(basket->basketCell(0)->btn_del());
    settle(basket);
    EXPECT_TRUE(AppSetting().getBasket().isEmpty());
    EXPECT_TRUE(basket->lbl_empbasket()->isVisible());
    EXPECT_FALSE(basket->btn_submit()->isVisible());
}

TEST_F(VCBasketTest, TheMinimumPurchaseIsAFloorThatItsOwnAmountPasses)
{
    fillBasket({{114, 0, 2}}); // 780,000
    // The floor is one more than the basket's 2 × 390,000 = 780,000, so the submit is refused.
    storeShopSettings("minimum_purchase_amount", "780001");
    VCBasket *basket = openBasket();
    platform::ToastRecorder toasts;
    tap(basket->btn_submit());
    ASSERT_EQ(toasts.entries().size(), 1u);
    const platform::ToastEntry &notice = toasts.entries().front();
    EXPECT_EQ(notice.text, "مبلغ خرید شما کمتر از حداقل است\nحداقل خرید 780001 است");
    EXPECT_EQ(notice.durationMs, 3500);
    EXPECT_EQ(notice.backgroundColor, QColor::fromRgbF(0, 0.2f, 0.5f, 0.8f));
    EXPECT_EQ(top(), basket);

    // A floor equal to the amount lets the basket through, so the amount is compared as "not
    // below".
    storeShopSettings("minimum_purchase_amount", "780000");
    tap(basket->btn_submit());
    EXPECT_EQ(top()->storyboardIdentifier(), "VCSubmitOrder");

    // Both an absent setting and a non-numeric text are treated as having no minimum.
    for (const QJsonValue &missing : {QJsonValue(), QJsonValue("چند")}) {
        nav->popViewController();
        settle(basket); // the basket loads again when it shows
        storeShopSettings("minimum_purchase_amount", missing);
        tap(basket->btn_submit());
        EXPECT_EQ(top()->storyboardIdentifier(), "VCSubmitOrder") << "no minimum";
    }
}

TEST_F(VCBasketTest, APriceBeyondTheLargestAmountHoldsAtItAndNeverTurnsNegative)
{
    fillBasket({{114, 0, 3}, {116, 0, 2}});
    // The shop prices product 114 above what any amount can hold.
    httplib::Client client("127.0.0.1", shop().server().port());
    auto reply = client.Get("/?velmora_related&ids=%5B114,116%5D");
    ASSERT_TRUE(reply);
    QJsonObject document =
        QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object();
    QJsonArray products = document.value("products").toArray();
    ASSERT_EQ(products.size(), 2);
    QJsonObject huge = products.at(0).toObject();
    // This price is larger than a qint64 can hold.
    huge.insert("price", "99999999999999999999");
    products.replace(0, huge);
    document.insert("products", products);
    // Every later velmora_related request gets this edited document instead of the shop's own
    // reply.
    shop().server().setFault("velmora_related",
                             answering(QJsonDocument(document).toJson().toStdString()));

    VCBasket *basket = openBasket();
    ASSERT_EQ(basket->rows().size(), 2);
    const QString largest = QStringLiteral("9,223,372,036,854,775,807 تومان");
    // The sum stays at the qint64 maximum; adding 116's 1,560,000 does not wrap the total below
    // zero.
    EXPECT_EQ(basket->total(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(basket->lbl_total()->text(), largest);
    EXPECT_EQ(basket->basketCell(0)->lbl_unit_price()->text(), largest);
    // The row total, 3 × that price, is held at the maximum too.
    EXPECT_EQ(basket->basketCell(0)->lbl_total_price()->text(), largest);
    // The other row is unaffected: 2 × 780,000 = 1,560,000.
    EXPECT_EQ(basket->basketCell(1)->lbl_total_price()->text(), "1,560,000 تومان");
}

TEST_F(VCBasketTest, BuyingWithLoginSendsAGuestToTheLoginScreen)
{
    fillBasket({{114, 0, 1}});
    // With BUY_WITH_LOGIN set to "1", a guest's submit goes to VCLogin instead of the order form.
    storeShopSettings("BUY_WITH_LOGIN", "1");
    VCBasket *basket = openBasket();
    platform::ToastRecorder toasts;
    tap(basket->btn_submit());
    EXPECT_EQ(toastTexts(toasts), QStringList{QStringLiteral("جهت ثبت سفارش لطفا وارد شوید")});
    EXPECT_EQ(top()->storyboardIdentifier(), "VCLogin");
    // Nothing to return to is handed over: once logged in, the app starts at the main page.
    EXPECT_EQ(top()->property("myVC").value<QObject *>(), nullptr);

    nav->popViewController();
    settle(basket);
    // Once logged in, the same button opens the order form.
    logIn(7);
    tap(basket->btn_submit());
    EXPECT_EQ(top()->storyboardIdentifier(), "VCSubmitOrder");

    nav->popViewController();
    settle(basket);
    UserSetting().logout();
    // Logged out with the setting removed, a guest goes straight to the order form.
    storeShopSettings("BUY_WITH_LOGIN", QJsonValue());
    tap(basket->btn_submit());
    EXPECT_EQ(top()->storyboardIdentifier(), "VCSubmitOrder") << "a guest may buy";
}

TEST_F(VCBasketTest, OneProductOutOfItsSellingTimeBlocksTheWholeBasket)
{
    // The selling-time rules come from the module flag and the categories stored under the
    // preference key.
    setModules({{ModulesManager::ShopTimeModule, true}});
    PrefSetting().WriteKey(SettingShopTime::PreferenceKey,
                           R"({"product_categories":[{"name":"کارت هدیه","is_schedule":0}]})");
    fillBasket({{114, 0, 1}, {159, 0, 1}});
    VCBasket *basket = openBasket();
    platform::ToastRecorder toasts;
    tap(basket->btn_submit());
    // Only one product of the two is out of its selling time, yet the whole submit is refused.
    EXPECT_EQ(toastTexts(toasts),
              QStringList{QStringLiteral("خرید این محصولات در این زمان امکان پذیر نیست")});
    EXPECT_EQ(top(), basket);
}

TEST_F(VCBasketTest, TheDetailedOrderFormOpensWhenItsModuleIsOn)
{
    // With OrderModule on, the submit opens VCProfOrder instead of VCSubmitOrder.
    setModules({{ModulesManager::OrderModule, true}});
    fillBasket({{114, 0, 1}});
    VCBasket *basket = openBasket();
    tap(basket->btn_submit());
    EXPECT_EQ(top()->storyboardIdentifier(), "VCProfOrder");
}

TEST_F(VCBasketTest, SubmitWaitsForTheLoadAndAFailedLoadShowsTheFailureWithARetry)
{
    fillBasket({{114, 0, 1}});
    shop().server().setFault("velmora_related", delayed(600));
    auto *basket = open<VCBasket>("VCBasket");
    LoadStateView *state = loadState(basket, "basketState");
    // A tap during the 600 ms delay does nothing, and the load state still shows Loading.
    tap(basket->btn_submit());
    EXPECT_EQ(top(), basket) << "nothing while the basket loads";
    EXPECT_EQ(state->state(), LoadStateView::State::Loading);
    settle(basket);
    EXPECT_FALSE(state->isVisible());

    // A reply without "products" fails at once; no total is shown for it.
    shop().server().setFault("velmora_related", answering(R"({"count":1})"));
    basket->prepareBasketItems();
    ASSERT_TRUE(waitUntil([&] { return state->state() == LoadStateView::State::Failed; }));
    EXPECT_TRUE(state->isVisible());
    EXPECT_EQ(stateText(state), "پاسخ فروشگاه خوانا نبود");
    // After a failed load the total is hidden, so no stale amount is shown.
    EXPECT_FALSE(basket->vTotal()->isVisible());

    // The submit button asks again too.
    platform::ToastRecorder toasts;
    const int before = shop().requestCount("velmora_related");
    // In the failed state the submit shows this toast and starts exactly one new load, which fails
    // again because the fault is still set.
    tap(basket->btn_submit());
    EXPECT_EQ(toastTexts(toasts), QStringList{QStringLiteral("اطلاعات سبد خرید دریافت نشد؛ دوباره "
                                                             "تلاش می‌کنیم")});
    EXPECT_EQ(top(), basket);
    ASSERT_TRUE(waitUntil([&] { return state->state() == LoadStateView::State::Failed; }));
    EXPECT_EQ(shop().requestCount("velmora_related"), before + 1);

    shop().server().clearFaults();
    // The retry button reloads and, now that the fault is cleared, the single 114 line totals
    // 390,000.
    tapRetry(state);
    settle(basket);
    EXPECT_FALSE(state->isVisible());
    EXPECT_TRUE(basket->vTotal()->isVisible());
    EXPECT_EQ(basket->lbl_total()->text(), "390,000 تومان");
    tap(basket->btn_submit());
    EXPECT_EQ(top()->storyboardIdentifier(), "VCSubmitOrder");
}

TEST_F(VCBasketTest, ATapOnTheRowsEmptyAreaOpensItsProductPage)
{
    fillBasket({{126, 0, 1}, {114, 0, 2}});
    VCBasket *basket = openBasket();
    // Beside the texts, and in the room the quantity field keeps above and below its number.
    const struct
    {
        const char *where;
        // Gives, in the cell's coordinates, the point to click; the name is printed when an
        // expectation fails.
        QPoint (*at)(CellBasket *cell);
    } places[] = {
        {"beside the title",
         [](CellBasket *cell) { return cell->lbl_title()->mapTo(cell, QPoint(4, 4)); }},
        {"above the quantity",
         [](CellBasket *cell) {
             QWidget *field = cell->txt_count();
             // Two pixels inside the field's top edge, horizontally centred.
             return field->mapTo(cell, QPoint(field->width() / 2, 2));
         }},
        {"below the quantity",
         [](CellBasket *cell) {
             QWidget *field = cell->txt_count();
             // Three pixels above the field's bottom edge.
             return field->mapTo(cell, QPoint(field->width() / 2, field->height() - 3));
         }},
    };
    for (const auto &place : places) {
        // The cell is fetched again on each pass because popping the product page reloads the
        // basket.
        CellBasket *cell = basket->basketCell(1);
        ASSERT_NE(cell, nullptr);
        realinput::click(cell, place.at(cell));
        testsupport::pump(10);
        // These clicks must open the product instead of giving the quantity field the focus.
        EXPECT_FALSE(cell->txt_count()->hasFocus()) << place.where;
        ASSERT_EQ(top()->storyboardIdentifier(), "VCShowProduct") << place.where;
        EXPECT_EQ(top()->property("pid").toString(), "114");
        nav->popViewController();
        settle(basket);
    }
}

TEST_F(VCBasketTest, TheSteppersChangeTheLineAfterTheQuantityWasTyped)
{
    fillBasket({{114, 0, 2}, {116, 0, 1}});
    VCBasket *basket = openBasket();
    // The row height is recorded so each step can check that editing does not resize the row.
    const int height = basket->basketCell(0)->height();
    platform::FloatingTextField *field = basket->basketCell(0)->txt_count();
    realinput::click(field, field->rect().center());
    ASSERT_TRUE(field->hasFocus());
    // Ctrl+A selects the field's text, so the typed 5 replaces the 2.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    realinput::type(field, QStringLiteral("5"));

    // The typed 5 is taken before the first button, and never again after a button.
    const struct
    {
        // A pointer to the CellBasket getter that returns the button to click in this step.
        QPushButton *(CellBasket::*button)() const;
        int quantity;
    } steps[] = {{&CellBasket::btn_kam, 4},
                 {&CellBasket::btn_ezaf, 5},
                 {&CellBasket::btn_ezaf, 6},
                 {&CellBasket::btn_kam, 5}};
    for (const auto &step : steps) {
        QPushButton *button = (basket->basketCell(0)->*step.button)();
        realinput::click(button, button->rect().center());
        settle(basket);
        ASSERT_EQ(lines()[0].quantity, step.quantity);
        EXPECT_EQ(basket->basketCell(0)->txt_count()->text(), QString::number(step.quantity));
        EXPECT_EQ(basket->basketCell(0)->height(), height) << "the row keeps its height";
        EXPECT_EQ(top(), basket);
    }
    EXPECT_EQ(lines()[1].quantity, 1);

    // The other row goes while the field still has the focus: the rows are laid out anew and
    // the field's text is not taken again; the buttons still work.
    QPushButton *remove = basket->basketCell(1)->btn_del();
    realinput::click(remove, remove->rect().center());
    settle(basket);
    ASSERT_EQ(lines().size(), 1);
    // The line stays at 5 after the removal, then btn_ezaf takes it to 6.
    EXPECT_EQ(lines()[0].quantity, 5);
    QPushButton *more = basket->basketCell(0)->btn_ezaf();
    realinput::click(more, more->rect().center());
    settle(basket);
    EXPECT_EQ(lines()[0].quantity, 6);
    EXPECT_EQ(basket->basketCell(0)->txt_count()->text(), "6");

    // Typed again and left with Enter: taken once.
    field = basket->basketCell(0)->txt_count();
    realinput::click(field, field->rect().center());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // A Persian digit is read as 3.
    realinput::type(field, QStringLiteral("۳"));
    QTest::keyClick(field, Qt::Key_Return);
    settle(basket);
    EXPECT_EQ(lines()[0].quantity, 3);
    EXPECT_EQ(basket->basketCell(0)->txt_count()->text(), "3");
}

TEST_F(VCBasketTest, AQuantityTypedAndLeftByTheSubmitButtonIsCheckedBeforeTheOrderForm)
{
    // Three units pass the minimum; the customer types one and goes straight for the submit.
    fillBasket({{114, 0, 3}}); // 1,170,000
    storeShopSettings("minimum_purchase_amount", "780000");
    VCBasket *basket = openBasket();
    platform::FloatingTextField *field = basket->basketCell(0)->txt_count();
    realinput::click(field, field->rect().center());
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    realinput::type(field, QStringLiteral("1"));
    platform::ToastRecorder toasts;
    // The click ends the editing: the typed 1 is saved and the basket reloads instead of opening
    // the order form.
    realinput::click(basket->btn_submit(), basket->btn_submit()->rect().center());
    settle(basket);
    EXPECT_EQ(lines()[0].quantity, 1);
    EXPECT_EQ(top(), basket) << "the order form opens only for what the basket holds";
    EXPECT_EQ(basket->lbl_total()->text(), QStringLiteral("390,000 تومان"));

    // The second click checks the new 390,000 against the floor and shows the notice.
    realinput::click(basket->btn_submit(), basket->btn_submit()->rect().center());
    ASSERT_FALSE(toasts.entries().empty());
    EXPECT_EQ(toasts.entries().back().text,
              "مبلغ خرید شما کمتر از حداقل است\nحداقل خرید 780000 است");
    EXPECT_EQ(top(), basket);
}

TEST_F(VCBasketTest, TabGoesFromQuantityToQuantityAndWhatIsTypedThereReplacesIt)
{
    fillBasket({{114, 0, 2}, {116, 0, 1}, {101, 1012, 1}});
    VCBasket *basket = openBasket();
    platform::FloatingTextField *field = basket->basketCell(0)->txt_count();
    realinput::click(field, field->rect().center());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    realinput::type(field, QStringLiteral("4"));
    // Each quantity reached with Tab (or Shift+Tab) is typed over, as in any form.
    const struct
    {
        int row;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString typed;
        QList<int> quantities;
    } steps[] = {{1, Qt::Key_Tab, Qt::NoModifier, "3", {4, 1, 1}},
                 {2, Qt::Key_Tab, Qt::NoModifier, "2", {4, 3, 1}},
                 {1, Qt::Key_Backtab, Qt::ShiftModifier, "5", {4, 3, 2}}};
    for (const auto &step : steps) {
        // The key goes to whichever widget holds the focus, as a real keyboard would send it.
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        settle(basket);
        QList<int> quantities;
        for (const BasketStore::BasketLine &line : lines())
            quantities.append(line.quantity);
        EXPECT_EQ(quantities, step.quantities) << "row " << step.row;
        platform::FloatingTextField *next = basket->basketCell(step.row)->txt_count();
        ASSERT_EQ(QApplication::focusWidget(), next) << "row " << step.row;
        realinput::type(next, step.typed);
        EXPECT_EQ(next->text(), step.typed) << "row " << step.row;
    }
    // Return commits the 5 typed into row 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle(basket);
    EXPECT_EQ(lines()[1].quantity, 5);
    // 4 × 390,000 + 5 × 780,000 + 2 × 27,900,000
    EXPECT_EQ(basket->lbl_total()->text(), QStringLiteral("61,260,000 تومان"));
}
