// The order form that the shop defines, as a customer fills it: what it shows, what it
// refuses, and the order request it hands to the submission steps.
#include "CheckoutFixture.h"

#include <views/forms/FeParag.h>
#include <views/forms/FeSingleSelect.h>
#include <views/forms/FeText.h>
#include <checkout/VCProfOrder.h>
#include <checkout/VCSubmitOrder.h>
#include <checkout/VCSubmitOrders2.h>

#include <platform/DownPicker.h>
#include <core/PrefSetting.h>

#include <platform/FloatingTextField.h>
#include <platform/Toast.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using checkouttest::CheckoutTest;
using platform::FloatingTextField;

namespace {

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

class VCProfOrderTest : public CheckoutTest
{
protected:
    void SetUp() override
    {
        CheckoutTest::SetUp();
        fillBasket({{114, 0, 2}, {101, 1012, 1}});
    }
    static void storeForm(const QJsonArray &elements)
    {
        PrefSetting().WriteKey(
            "order_form", QString::fromUtf8(QJsonDocument(QJsonObject{{"order_form", elements}})
                                                .toJson(QJsonDocument::Compact)));
    }
    VCProfOrder *openForm() { return open<VCProfOrder>("VCProfOrder"); }

    static void typeInto(VCProfOrder *form, const char *name, const QString &text)
    {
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
    fixed->statesPicker()->setSelectedIndex(
        fixed->statesPicker()->dataArray().indexOf(QStringLiteral("تهران")));
    tap(fixed->statesPicker()->doneButton());
    tap(fixed->btn_submit());
    const QJsonObject fixedRequest = requestOfNextStep();
    nav->popToRootViewController();

    // The shop's form with the same answers, and two of its own.
    storeForm({field("text", "first_name"), field("text", "last_name"),
               field("text", "phone", {{"validate", "phone"}}), field("list", "state"),
               field("text", "city"), field("paragraph", "address_1"),
               field("paragraph", "customer_note"),
               field("radio_button", "delivery_time", {{"values", QJsonArray{"صبح", "عصر"}}}),
               field("text", "channel", {{"display", "0"}, {"default", "app"}}),
               field("checkbox", "gift")});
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

    EXPECT_EQ(request.value("meta"),
              QJsonArray({QJsonObject{{"key", "delivery_time"}, {"val", "عصر"}},
                          QJsonObject{{"key", "channel"}, {"val", "app"}}}));
    request.remove("meta");
    EXPECT_EQ(request, fixedRequest);
    EXPECT_EQ(request.value("shipping").toObject().value("state"), QJsonValue(8));
}

TEST_F(VCProfOrderTest, TheFirstRefusalStopsTheSubmitWithItsMessage)
{
    storeForm({field("text", "first_name", {{"required", "1"}}),
               field("text", "phone", {{"validate", "phone"}, {"required", "1"}}),
               field("text", "hidden", {{"display", "0"}, {"required", "1"}})});
    VCProfOrder *form = openForm();
    platform::ToastRecorder toasts;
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
    PrefSetting().WriteDicKey(
        "usermeta", QJsonObject{{"billing_city", "کاشان"}, {"first_name", QJsonValue::Null}});
    storeForm({field("text", "first_name", {{"relation", "first_name"}, {"default", "مهمان"}}),
               field("text", "city", {{"relation", "billing_city"}}),
               field("text", "country", {{"default", ""}})});
    VCProfOrder *form = openForm();
    EXPECT_EQ(form->form().viewNamed("first_name")->getValue(), "مهمان");
    EXPECT_EQ(form->form().viewNamed("city")->getValue(), "کاشان");
    tap(form->btnSubmit());
    const QJsonObject request = requestOfNextStep();
    EXPECT_EQ(request.value("customer_id").toInt(), 41);
    EXPECT_FALSE(request.contains("username"));
    EXPECT_FALSE(request.contains("password"));
    const QJsonObject address = request.value("billing").toObject();
    EXPECT_EQ(address.value("postcode"), "0");
    EXPECT_EQ(address.value("email"), OrderRequest::GuestEmail);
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
    QTest::keyClick(input("phone"), Qt::Key_Return);
    const QJsonObject request = requestOfNextStep();
    EXPECT_EQ(request["shipping"]["city"].toString(), "تهران");
    EXPECT_EQ(request["shipping"]["phone"].toString(), "09121234567");
}
