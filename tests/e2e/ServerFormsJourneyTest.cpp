// With the shop's own registration and order forms switched on, a customer registers through
// the registration form (the mobile number confirmed by the code sent to it), puts a phone in
// the basket and orders it through the order form, which their registration fills in. The shop
// keeps the customer with the form's own answers and the order with the address given.
#include "JourneyFixture.h"
#include "support/RealInput.h"

#include <account/VCProfRegister.h>
#include <views/forms/FeParag.h>
#include <views/forms/FeSingleSelect.h>
#include <views/forms/FeText.h>
#include <views/CellPrd12.h>
#include <checkout/VCBasket.h>
#include <checkout/VCOrderDetail.h>
#include <checkout/VCProfOrder.h>
#include <checkout/VCSubmitOrders2.h>
#include <core/AppSetting.h>
#include <platform/DownPicker.h>
#include <core/LInkMaker.h>
#include <core/PrefSetting.h>
#include <core/SettingProfOrder.h>
#include <core/SettingProfRegister.h>
#include <core/UserSetting.h>
#include <home/blocks/CVHList.h>

#include <platform/AlertView.h>
#include <platform/BarButtonItem.h>
#include <platform/BuildSettings.h>
#include <platform/FloatingTextField.h>
#include <platform/NavigationBar.h>
#include <platform/TableView.h>

#include <httplib.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using journeytest::tap;
using journeytest::type;
using mainpagetest::demoDocument;
using mainpagetest::setSetting;
using testsupport::waitUntil;

namespace {

// Returns the editable child of a text or paragraph element and null for any other element type,
// such as the single selects that choose handles.
QWidget *inputOf(FormElementView *view)
{
    if (auto *line = qobject_cast<FeText *>(view))
        return line->txtText();
    if (auto *paragraph = qobject_cast<FeParag *>(view))
        return paragraph->txtText();
    return nullptr;
}

// Picks an answer in a single-select element the way a user would: a tap on the field opens its
// picker, then a real tap on the matching row and a tap on the picker's Done button. The ASSERTs
// inside this void helper only return from the helper, so the test goes on after a failure here.
void choose(FormElementView *view, const QString &choice)
{
    auto *select = qobject_cast<FeSingleSelect *>(view);
    ASSERT_NE(select, nullptr);
    tap(select->txtText());
    QListWidget *wheel = select->sPicker()->pickerView();
    ASSERT_NE(wheel, nullptr);
    // value(0) gives null when no row's text matches exactly, so the assert below names the
    // missing choice.
    const QListWidgetItem *item = wheel->findItems(choice, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr) << choice.toStdString();
    // Scrolls first, because visualItemRect of a row outside the viewport lies outside it and a
    // tap there would miss.
    wheel->scrollToItem(item);
    realinput::tap(wheel->viewport(), wheel->visualItemRect(item).center());
    tap(select->sPicker()->doneButton());
}

class ServerFormsJourney : public journeytest::JourneyTest
{
protected:
    // Sends a GET to the demo shop on the local port and parses the body as a JSON object.
    // set_url_encode(false) sends the target exactly as written. A missing reply gives an empty
    // object, and so does a body that is not a JSON object.
    QJsonObject shopGet(const std::string &target)
    {
        httplib::Client client("127.0.0.1", shop().server().port());
        client.set_url_encode(false);
        auto reply = client.Get(target);
        return reply ? QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object()
                     : QJsonObject();
    }
};

} // namespace

TEST_F(ServerFormsJourney, RegisterWithTheShopsFormThenOrderWithItsOrderForm)
{
    // Both server form modules are switched on in the build settings before start, so the start-up
    // screen fetches the register and order form documents.
    QJsonObject modules{{"velmora_prof_register", true}, {"velmora_prof_order", true}};
    QJsonObject settings = platform::BuildSettings::current().all();
    settings.insert("MODULES", modules);
    platform::BuildSettings::setCurrent(settings);
    QJsonObject doc = demoDocument();
    setSetting(doc, "DEFAULT_PRODUCT_CELL", "2");
    VCMainPage *main = start(doc);
    ASSERT_NE(main, nullptr);
    // The start-up screen fetched both form documents.
    ASSERT_TRUE(waitUntil([] {
        // Waits for both documents: SMS confirmation enabled by the registration form, and a
        // non-empty order form.
        return SettingProfRegister().smsEnabled() && !SettingProfOrder().getFrom(false).isEmpty();
    }));

    // Registration through the shop's form.
    journeytest::tapMenuRow(journeytest::openSideMenu(main), QStringLiteral("ثبت نام"));
    auto *registration = opened<VCProfRegister>();
    ASSERT_NE(registration, nullptr);
    const ServerForm &form = registration->form();
    // Each field is looked up by its name in the server form; inputOf gives the widget to type
    // into.
    type(inputOf(form.viewNamed("user_login")), "sara");
    type(inputOf(form.viewNamed("user_pass")), "s3cret&more");
    type(inputOf(form.viewNamed("first_name")), "سارا");
    type(inputOf(form.viewNamed("last_name")), "احمدی");
    type(inputOf(form.viewNamed("billing_phone")), "09121234567");
    choose(form.viewNamed("billing_state"), "تهران");
    type(inputOf(form.viewNamed("billing_city")), "تهران");
    type(inputOf(form.viewNamed("national_id")), "0012345678");
    type(inputOf(form.viewNamed("billing_address_1")), "خیابان آزادی، کوچه ۵");
    tap(registration->btnSubmit());

    // The code sent to the number, typed into the dialog.
    ASSERT_TRUE(waitUntil([] { return platform::AlertView::current() != nullptr; }));
    platform::AlertView *dialog = platform::AlertView::current();
    // The demo shop's SMS outbox is keyed by phone number; toInt gives 0 when the number is
    // absent, which the next assert rejects.
    const int code = shopGet("/demo/sms_outbox").value("09121234567").toInt();
    ASSERT_GT(code, 0);
    auto *codeField = dialog->findChild<QLineEdit *>();
    ASSERT_NE(codeField, nullptr);
    type(codeField, QString::number(code));
    QPushButton *confirm = nullptr;
    // Keeps the last button whose text matches; confirm stays null when none does.
    for (auto *button : dialog->findChildren<QPushButton *>())
        confirm = button->text() == "تایید" ? button : confirm;
    tap(confirm);
    ASSERT_TRUE(waitUntil([] { return UserSetting().hasLogin(); }));
    // A registration that went through closes the registration screen.
    ASSERT_TRUE(waitUntil([this] { return openedScreen() == nullptr; }));
    // national_id is an extra field of the form, so it is read back from the stored usermeta.
    EXPECT_EQ(PrefSetting().ReadDicKey("usermeta")->value("national_id"), "0012345678");

    // A phone into the basket, and on to the order form.
    CVHList *row = categoryRow("mobile");
    ASSERT_NE(row, nullptr);
    // The product must be in stock, not variable and show its add button, so that a single tap
    // puts it in the basket.
    CellPrd12 *cell = productCell(row, [](const CellPrd12 *c) {
        return c->prd()->in_stock && !c->prd()->isVariable() && !c->btnNew2Basket()->isHidden();
    });
    ASSERT_NE(cell, nullptr);
    // Copied before leaving the page, for the product id check at the shop below.
    const ObjProduct phone = *cell->prd();
    tap(cell->btnNew2Basket());
    tapBarButton(main->btn_basket());
    auto *basket = opened<VCBasket>();
    ASSERT_NE(basket, nullptr);
    // Waits for the basket to finish loading and to show its first row before submitting.
    ASSERT_TRUE(waitUntil([&] { return !basket->isLoading() && basket->basketCell(0); }));
    tap(basket->btn_submit());

    // The order form, filled in from the registration.
    auto *order = opened<VCProfOrder>();
    ASSERT_NE(order, nullptr);
    // The order form is filled in from the registration answers.
    EXPECT_EQ(order->form().viewNamed("first_name")->getValue(), "سارا");
    EXPECT_EQ(order->form().viewNamed("phone")->getValue(), "09121234567");
    EXPECT_EQ(order->form().viewNamed("state")->getValue(), "تهران");
    EXPECT_EQ(order->form().viewNamed("address_1")->getValue(), "خیابان آزادی، کوچه ۵");
    choose(order->form().viewNamed("delivery_time"), "عصر");
    type(inputOf(order->form().viewNamed("customer_note")), "زنگ بزنید");
    tap(order->btnSubmit());

    auto *steps = opened<VCSubmitOrders2>();
    ASSERT_NE(steps, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !steps->isBusy(); }));
    // Picks the first shipping row and the first payment row.
    tap(steps->tbl_ersal()->cellForRow(0));
    tap(steps->tbl_pardakht()->cellForRow(0));
    tap(steps->btn_submit());
    auto *detail = opened<VCOrderDetail>();
    ASSERT_NE(detail, nullptr);
    // A submitted order empties the local basket.
    EXPECT_TRUE(AppSetting().getBasket().isEmpty());

    // At the shop: the order with the form's address, and the customer's own answers.
    const QJsonObject orders = [&] {
        httplib::Client client("127.0.0.1", shop().server().port());
        // Asks the demo shop for the order by its key, with parameters built by LInkMaker, and
        // takes out.orders from the reply.
        auto reply =
            client.Post("/?GET_order",
                        LInkMaker().getOrdersParms(QString(), detail->order_key()).toStdString(),
                        "application/x-www-form-urlencoded");
        return reply ? QJsonDocument::fromJson(
                           QByteArray::fromStdString(reply->body))["out"]["orders"]
                           .toObject()
                     : QJsonObject();
    }();
    EXPECT_EQ(orders["items"][0]["product_id"].toInt(), phone.id);
    EXPECT_EQ(orders["shipping"]["first_name"].toString(), "سارا");
    // The shop returns the state chosen as "تهران" in the form as "8".
    EXPECT_EQ(orders["shipping"]["state"].toString(), "8");
    EXPECT_EQ(orders["shipping"]["phone"].toString(), "09121234567");
    // The answer to the form's delivery_time must travel in the last POST_order body, which is
    // compared after percent-decoding.
    const auto sent = shop().server().requestsTo("POST_order");
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(QUrl::fromPercentEncoding(QByteArray::fromStdString(sent.back().body))
                    .contains("delivery_time"));
}
