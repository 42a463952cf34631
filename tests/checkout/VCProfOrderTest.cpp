// The order form that the shop defines, as a customer fills it: what it shows, what it
// refuses, and the order request it hands to the submission steps.
#include "CheckoutFixture.h"
#include "account/WalletFixture.h"

#include <views/forms/FeParag.h>
#include <views/forms/FeSingleSelect.h>
#include <views/forms/FeText.h>
#include <checkout/SavedOrders.h>
#include <checkout/VCProfOrder.h>
#include <checkout/VCSubmitOrder.h>
#include <checkout/VCSubmitOrders2.h>

#include <platform/DownPicker.h>
#include <core/PrefSetting.h>

#include <platform/FloatingTextField.h>
#include <platform/Snackbar.h>
#include <platform/Toast.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using checkouttest::CheckoutTest;
using platform::FloatingTextField;
using testsupport::waitUntil;

namespace {

// Builds one form element whose title is its name, with active set to "1" and display defaulting
// to "1" unless the caller gives one. For example, field("text", "channel", {{"display", "0"}})
// stays hidden. Extra keys such as validate, required, default or values pass through unchanged.
QJsonObject field(const char *type, const char *name, QJsonObject more = {})
{
    more.insert("type", type);
    more.insert("name", name);
    more.insert("title", name);
    more.insert("active", "1");
    if (!more.contains("display"))
        more.insert("display", "1");
    return more;
}

// The order form document as the start-up stores it.
void storeForm(const QJsonArray &elements)
{
    // Writes the elements, wrapped in an "order_form" object, as compact JSON under the preference
    // key of the same name. Every test here stores the form before opening the screen that reads
    // it.
    PrefSetting().WriteKey(
        "order_form",
        QString::fromUtf8(
            QJsonDocument(QJsonObject{{"order_form", elements}}).toJson(QJsonDocument::Compact)));
}

class VCProfOrderTest : public CheckoutTest
{
protected:
    void SetUp() override
    {
        CheckoutTest::SetUp();
        // Every test starts with the same non-empty basket, so the form has something to order.
        fillBasket({{114, 0, 2}, {101, 1012, 1}});
    }
    VCProfOrder *openForm() { return open<VCProfOrder>("VCProfOrder"); }

    static void typeInto(VCProfOrder *form, const char *name, const QString &text)
    {
        // Only single-line and paragraph elements have a text input. Any other kind leaves input
        // null and fails the assertion, which returns only from this helper.
        FormElementView *view = form->form().viewNamed(name);
        ASSERT_NE(view, nullptr) << name;
        QWidget *input = nullptr;
        if (auto *line = qobject_cast<FeText *>(view))
            input = line->txtText();
        else if (auto *paragraph = qobject_cast<FeParag *>(view))
            input = paragraph->txtText();
        ASSERT_NE(input, nullptr) << name;
        tap(input);
        type(input, text, false);
    }
    static void choose(VCProfOrder *form, const char *name, const QString &choice)
    {
        // Taps the element to open its picker, finds the exact choice, scrolls to it, taps its
        // centre and presses done, as a finger would. A choice not in the list fails the helper.
        auto *view = qobject_cast<FeSingleSelect *>(form->form().viewNamed(name));
        ASSERT_NE(view, nullptr) << name;
        tap(view->txtText());
        DownPicker *picker = view->sPicker();
        ASSERT_TRUE(picker->isOpen());
        QListWidget *wheel = picker->pickerView();
        const QListWidgetItem *item = wheel->findItems(choice, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << choice.toStdString();
        wheel->scrollToItem(item);
        tap(wheel->viewport(), wheel->visualItemRect(item).center());
        tap(picker->doneButton());
    }
    QJsonObject requestOfNextStep()
    {
        // A successful submit pushes the submission steps, whose dic_order property is the request
        // the form handed over. If another screen is on top, the helper returns an empty object.
        auto *steps = qobject_cast<VCSubmitOrders2 *>(top());
        EXPECT_NE(steps, nullptr);
        return steps ? steps->property("dic_order").toJsonObject() : QJsonObject();
    }
};

} // namespace

TEST_F(VCProfOrderTest, TheRequestIsTheFixedFormsWithTheOtherAnswersAsMeta)
{
    // The fixed form, filled by a guest.
    VCSubmitOrder *fixed = open<VCSubmitOrder>("VCSubmitOrder");
    // The fixed form gets the same answers as the shop's form below, so the two requests can be
    // compared whole.
    for (const auto &[input, text] : std::vector<std::pair<FloatingTextField *, QString>>{
             {fixed->txt_name(), "سارا"},
             {fixed->txt_family(), "احمدی"},
             {fixed->txt_tell(), "09121234567"},
             {fixed->txt_shahr(), "تهران"},
             {fixed->txt_address(), "خیابان آزادی & کوچه ۵"},
             {fixed->txt_desc(), "زنگ بزنید"}}) {
        tap(input);
        type(input, text, false);
    }
    tap(fixed->txt_ostan());
    // The state is picked by the index of its name in the picker's data, then confirmed with done.
    fixed->statesPicker()->setSelectedIndex(
        fixed->statesPicker()->dataArray().indexOf(QStringLiteral("تهران")));
    tap(fixed->statesPicker()->doneButton());
    tap(fixed->btn_submit());
    const QJsonObject fixedRequest = requestOfNextStep();
    // Returning to the root before the shop's form opens means top() afterwards is that form's own
    // next step.
    nav->popToRootViewController();

    // The shop's form with the same answers, and two of its own.
    storeForm({field("text", "first_name"), field("text", "last_name"),
               field("text", "phone", {{"validate", "phone"}}), field("list", "state"),
               field("text", "city"), field("paragraph", "address_1"),
               field("paragraph", "customer_note"),
               field("radio_button", "delivery_time", {{"values", QJsonArray{"صبح", "عصر"}}}),
               field("text", "channel", {{"display", "0"}, {"default", "app"}}),
               field("checkbox", "gift")});
    // The hidden channel element with a default and the unticked gift checkbox are what the meta
    // check below exercises.
    VCProfOrder *form = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), "مشخصات سفارش");
    typeInto(form, "first_name", "سارا");
    typeInto(form, "last_name", "احمدی");
    typeInto(form, "phone", "09121234567");
    choose(form, "state", "تهران");
    typeInto(form, "city", "تهران");
    typeInto(form, "address_1", "خیابان آزادی & کوچه ۵");
    typeInto(form, "customer_note", "زنگ بزنید");
    choose(form, "delivery_time", "عصر");
    tap(form->btnSubmit());
    QJsonObject request = requestOfNextStep();

    // Meta lists the chosen delivery time, then the hidden channel's default, in form order; the
    // unticked gift checkbox adds no entry.
    EXPECT_EQ(request.value("meta"),
              QJsonArray({QJsonObject{{"key", "delivery_time"}, {"val", "عصر"}},
                          QJsonObject{{"key", "channel"}, {"val", "app"}}}));
    request.remove("meta");
    // Once meta is removed, the request matches the fixed form's exactly, including the state sent
    // as the number 8.
    EXPECT_EQ(request, fixedRequest);
    EXPECT_EQ(request.value("shipping").toObject().value("state"), QJsonValue(8));
}

TEST_F(VCProfOrderTest, TheFirstRefusalStopsTheSubmitWithItsMessage)
{
    // The hidden element is required, yet it never refuses: the toasts below hold only two
    // messages.
    storeForm({field("text", "first_name", {{"required", "1"}}),
               field("text", "phone", {{"validate", "phone"}, {"required", "1"}}),
               field("text", "hidden", {{"display", "0"}, {"required", "1"}})});
    VCProfOrder *form = openForm();
    platform::ToastRecorder toasts;
    // The first submit, with everything empty, stops at the first element. The second, with a name
    // but a four-digit phone, stops at the phone's format check. Each refusal is one toast, and
    // the form stays on top.
    tap(form->btnSubmit());
    typeInto(form, "first_name", "سارا");
    typeInto(form, "phone", "0912");
    tap(form->btnSubmit());
    QStringList texts;
    for (const auto &entry : toasts.entries())
        texts.append(entry.text);
    EXPECT_EQ(texts,
              QStringList({"first_name را وارد کنید", "فرمت تلفن برای phone باید ۱۱ رقم باشد"}));
    EXPECT_EQ(top(), form);
}

TEST_F(VCProfOrderTest, ALoggedInCustomersValuesFillTheFormAndTheDefaultsStandForMissingElements)
{
    logIn(41);
    // The stored first_name is null, so that element's default fills it. The city comes from
    // billing_city through its relation.
    PrefSetting().WriteDicKey(
        "usermeta", QJsonObject{{"billing_city", "کاشان"}, {"first_name", QJsonValue::Null}});
    storeForm({field("text", "first_name", {{"relation", "first_name"}, {"default", "مهمان"}}),
               field("text", "city", {{"relation", "billing_city"}}),
               field("text", "country", {{"default", ""}})});
    VCProfOrder *form = openForm();
    EXPECT_EQ(form->form().viewNamed("first_name")->getValue(), "مهمان");
    EXPECT_EQ(form->form().viewNamed("city")->getValue(), "کاشان");
    // The country element has an empty default, yet the request carries "IR". The postcode, not on
    // this form, goes as "0", and meta is an empty array.
    tap(form->btnSubmit());
    const QJsonObject request = requestOfNextStep();
    // The login's id is attached to the request as the customer.
    EXPECT_EQ(request.value("customer_id").toInt(), 41);
    // The credentials go with it, as with the fixed form: the shop needs them to take a
    // payment from the wallet.
    EXPECT_EQ(request.value("username"), "maryam@example.com");
    EXPECT_EQ(request.value("password"), "p@ss+w&rd");
    const QJsonObject address = request.value("billing").toObject();
    EXPECT_EQ(address.value("postcode"), "0");
    EXPECT_EQ(address.value("email"), "maryam@example.com") << "the customer's own e-mail";
    EXPECT_EQ(address.value("country"), "IR");
    EXPECT_EQ(address.value("city"), "کاشان");
    EXPECT_EQ(request.value("meta"), QJsonArray());
}

TEST_F(VCProfOrderTest, ReturnGoesThroughTheShownFieldsAndTheLastOneSubmits)
{
    storeForm({field("text", "first_name"), field("paragraph", "address_1"),
               field("text", "channel", {{"display", "0"}, {"default", "app"}}),
               field("text", "city"), field("text", "phone")});
    VCProfOrder *form = openForm();
    const auto input = [&](const char *name) {
        return qobject_cast<FeText *>(form->form().viewNamed(name))->txtText();
    };
    // Real clicks and key presses go through focus handling, which the Return chain depends on.
    realinput::click(input("first_name"), input("first_name")->rect().center());
    realinput::type(input("first_name"), QStringLiteral("سارا"));
    QTest::keyClick(input("first_name"), Qt::Key_Return);
    // The address (many lines) and the hidden element are passed over.
    ASSERT_TRUE(input("city")->hasFocus());
    realinput::type(input("city"), QStringLiteral("تهران"));
    QTest::keyClick(input("city"), Qt::Key_Return);
    ASSERT_TRUE(input("phone")->hasFocus());
    EXPECT_EQ(top(), form);
    realinput::type(input("phone"), QStringLiteral("09121234567"));
    // Return on the last shown element submits instead of moving on, so the next step is now on
    // top.
    QTest::keyClick(input("phone"), Qt::Key_Return);
    const QJsonObject request = requestOfNextStep();
    EXPECT_EQ(request["shipping"]["city"].toString(), "تهران");
    EXPECT_EQ(request["shipping"]["phone"].toString(), "09121234567");
}

TEST_F(VCProfOrderTest, ReturnStopsOnEachPickerOpensItsWheelAndGoesOnAfterTheChoice)
{
    storeForm({field("text", "first_name"), field("list", "state"),
               field("radio_button", "delivery_time", {{"values", QJsonArray{"صبح", "عصر"}}}),
               field("text", "city")});
    VCProfOrder *form = openForm();
    const auto view = [&](const char *name) { return form->form().viewNamed(name); };
    auto *name = qobject_cast<FeText *>(view("first_name"))->txtText();
    auto *city = qobject_cast<FeText *>(view("city"))->txtText();
    realinput::click(name, name->rect().center());
    realinput::type(name, QStringLiteral("سارا"));
    QTest::keyClick(name, Qt::Key_Return);

    // Each picker in turn: Enter has opened its wheel, the arrow keys turn it, Enter chooses
    // and goes on.
    const struct
    {
        const char *name;
        QString choice;
    } pickers[] = {{"state", QStringLiteral("تهران")}, {"delivery_time", QStringLiteral("عصر")}};
    for (const auto &p : pickers) {
        auto *select = qobject_cast<FeSingleSelect *>(view(p.name));
        ASSERT_NE(select, nullptr) << p.name;
        ASSERT_TRUE(select->txtText()->hasFocus()) << p.name;
        DownPicker *picker = select->sPicker();
        ASSERT_TRUE(picker->isOpen()) << p.name << ": Enter opens the wheel";
        // This is the index of the wanted choice in the picker's data. The loop below presses Down
        // or Up until the selection reaches it. It fails if a key press leaves the selection
        // unchanged, so it cannot spin forever.
        const int wanted = int(picker->dataArray().indexOf(p.choice));
        ASSERT_GE(wanted, 0) << p.name;
        while (picker->selectedIndex() != wanted) {
            const int at = picker->selectedIndex();
            QTest::keyClick(select->txtText(), at < wanted ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(picker->selectedIndex(), at) << p.name << ": the wheel turns";
        }
        // Return now closes the wheel, leaves the choice in the field and moves focus to the next
        // element.
        QTest::keyClick(select->txtText(), Qt::Key_Return);
        EXPECT_FALSE(picker->isOpen()) << p.name;
        EXPECT_EQ(select->txtText()->text(), p.choice) << p.name;
    }
    ASSERT_TRUE(city->hasFocus());
    EXPECT_EQ(top(), form);
    realinput::type(city, QStringLiteral("تهران"));
    QTest::keyClick(city, Qt::Key_Return);
    const QJsonObject request = requestOfNextStep();
    // The chosen state is sent as its number, 8.
    EXPECT_EQ(request["shipping"]["state"].toInt(), 8);
    EXPECT_EQ(request["meta"],
              QJsonArray({QJsonObject{{"key", "delivery_time"}, {"val", "عصر"}}}));
}

// ---- Against the shop: the wallet and the customer's e-mail ----

namespace {

using VCProfOrderWalletTest = wallettest::WalletTest;

} // namespace

TEST_F(VCProfOrderWalletTest, ALoggedInCustomerPaysFromTheWalletWithTheirOwnEmailOnTheOrder)
{
    // Given the shop's kind of form, without an e-mail element, and a customer whose wallet
    // holds part of the order (780,000).
    const qint64 id = registerAndLogIn(QStringLiteral("reza@example.com"));
    // The login record carries the e-mail, and the username is set to the same address. This form
    // has no e-mail element, so the order's billing e-mail can only come from these.
    logIn(id, {{"email", "reza@example.com"}}); // the record the login keeps
    UserSetting().setUsername(QStringLiteral("reza@example.com"));
    topUpAtShop(500000);
    fillBasket({{116, 0, 1}});
    // Every element has a default, so one tap on submit goes through with no typing.
    storeForm({field("text", "first_name", {{"default", "رضا"}}),
               field("text", "last_name", {{"default", "کریمی"}}),
               field("text", "phone", {{"validate", "phone"}, {"default", "09121112233"}}),
               field("text", "state", {{"default", "یزد"}}),
               field("text", "city", {{"default", "یزد"}}),
               field("paragraph", "address_1", {{"default", "خیابان امام"}})});
    // A plain screen becomes the only one on the stack, and the form opens above it.
    nav->setViewControllers({new platform::ViewController});
    VCProfOrder *form = open<VCProfOrder>("VCProfOrder");
    ASSERT_NE(form, nullptr);

    // When the customer goes on, picks the online method and pays from the wallet.
    tap(form->btnSubmit());
    auto *steps = qobject_cast<VCSubmitOrders2 *>(top());
    ASSERT_NE(steps, nullptr);
    // The steps load the wallet before showing it. Waiting until they are idle and the wallet view
    // is visible keeps the taps below from landing too early.
    ASSERT_TRUE(waitUntil([&] { return !steps->isBusy() && steps->viewWallet()->isVisible(); }));
    testsupport::pump(20);
    // Row 0 of the payment table is the online method; the wallet checkbox is checked for
    // visibility only after it is picked.
    tap(steps->tbl_pardakht()->cellForRow(0));
    auto *payFromWallet = testsupport::child<QCheckBox>(steps, "chkWalletPay");
    ASSERT_TRUE(payFromWallet->isVisible());
    tap(payFromWallet);
    ASSERT_TRUE(payFromWallet->isChecked());
    platform::SnackbarRecorder snackbars;
    tap(steps->btn_submit());
    ASSERT_TRUE(waitUntil([&] { return top() != steps; }));

    // Then the shop took the wallet's part and keeps the customer's e-mail on the order.
    EXPECT_TRUE(snackbars.entries().empty());
    // The last order post must carry the login name and the wallet flag.
    const QJsonObject sent = bodies("POST_order").back();
    EXPECT_EQ(sent["username"].toString(), "reza@example.com");
    EXPECT_TRUE(sent["pay_from_wallet"].toBool());
    ASSERT_FALSE(SavedOrders().entriesOf(id).isEmpty());
    const QJsonObject order =
        shopOrder(SavedOrders().entriesOf(id).last()["order_key"].toString());
    EXPECT_EQ(order["customer_id"].toInteger(), id);
    // 500,000 of the 780,000 total came from the wallet, emptying it, so the shop reports the
    // balance as the JSON string "0.00".
    EXPECT_EQ(order["wallet_paid"].toInteger(), 500000);
    EXPECT_EQ(order["billing"]["email"].toString(), "reza@example.com");
    // The state, given on the form as text, reaches the shop's record as "31".
    EXPECT_EQ(order["shipping"]["state"].toString(), "31");
    EXPECT_EQ(shopBalance(id), "\"0.00\"");
}

TEST_F(VCProfOrderTest, TabGoesRoundTheShownFieldsWithNoHiddenStop)
{
    storeForm({field("text", "first_name"), field("paragraph", "address_1"),
               field("text", "channel", {{"display", "0"}, {"default", "app"}}),
               field("text", "city")});
    VCProfOrder *form = openForm();
    QWidget *name = qobject_cast<FeText *>(form->form().viewNamed("first_name"))->txtText();
    QWidget *address = qobject_cast<FeParag *>(form->form().viewNamed("address_1"))->txtText();
    QWidget *city = qobject_cast<FeText *>(form->form().viewNamed("city"))->txtText();
    realinput::click(name, name->rect().center());
    // Tab moves forward through the three shown inputs and wraps to the first, passing over the
    // hidden channel. The 5 ms pump lets focus settle before each check.
    for (QWidget *next : {address, city, name}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        testsupport::pump(5);
        ASSERT_EQ(QApplication::focusWidget(), next)
            << next->parentWidget()->objectName().toStdString();
    }
    // Shift with Backtab walks the same ring in the other direction.
    for (QWidget *previous : {city, address, name}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        testsupport::pump(5);
        ASSERT_EQ(QApplication::focusWidget(), previous);
    }
    EXPECT_TRUE(qobject_cast<QPlainTextEdit *>(address)->toPlainText().isEmpty())
        << "Tab is no character in the address";
}
