/*
 * Drives the order form widget with taps, typing and key presses, as a customer would, and checks
 * the errors it shows, how the focus moves, the province wheel and the order request it hands to
 * the next screen. Before each test the fixture fills a two-line basket. openForm pushes the form,
 * and chooseProvince, fill and errors wrap the common gestures and reads. A submit that passes the
 * checks leaves VCSubmitOrders2 on top, and its dic_order property holds the request JSON checked
 * here. Tests that log in or replace the shop settings do so before calling openForm.
 */
#include "CheckoutFixture.h"

#include <checkout/CellBasket.h>
#include <checkout/VCBasket.h>
#include <checkout/VCSubmitOrder.h>
#include <checkout/VCSubmitOrders2.h>
#include <platform/DownPicker.h>

#include <platform/FloatingTextField.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

using checkouttest::CheckoutTest;
using platform::FloatingTextField;
using testsupport::waitUntil;

namespace {

class VCSubmitOrderTest : public CheckoutTest
{
protected:
    void SetUp() override
    {
        CheckoutTest::SetUp();
        // Two basket lines, which is why the guest test expects exactly two entries in the
        // request's items array.
        fillBasket({{114, 0, 2}, {101, 1012, 1}});
    }

    VCSubmitOrder *openForm() { return open<VCSubmitOrder>("VCSubmitOrder"); }

    // Taps the province field, taps the province on the wheel and the Done button.
    static void chooseProvince(VCSubmitOrder *form, const QString &name)
    {
        // Tapping the province field opens its DownPicker. The asserts below check that the picker
        // exists and is open before it is used.
        tap(form->txt_ostan());
        DownPicker *picker = form->statesPicker();
        // ASSERT_* in a void helper returns from the helper only, so the calling test carries on
        // after a failure here.
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(picker->isOpen());
        QListWidget *wheel = picker->pickerView();
        // value(0) gives null when no item matches exactly, so the next assert reports a province
        // the wheel does not list, with its name.
        const QListWidgetItem *item = wheel->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << name.toStdString();
        // The tap goes to the item's visual rect, so the item is scrolled into the viewport first.
        wheel->scrollToItem(item);
        tap(wheel->viewport(), wheel->visualItemRect(item).center());
        tap(picker->doneButton());
    }

    // Types into each field, as the customer does: a tap, then the keys.
    static void fill(const std::vector<std::pair<FloatingTextField *, QString>> &texts)
    {
        for (const auto &[field, text] : texts) {
            tap(field);
            type(field, text, false);
        }
        // front() is read, so texts must hold at least one pair. Editing is ended once, for the
        // whole window, after the last field.
        FloatingTextField::endEditing(texts.front().first->window());
    }

    // Collects the error texts of the eight checked fields in form order; txt_desc is not
    // included. An empty string means that field shows no error, which is how the expected lists
    // in the tests read.
    static QStringList errors(VCSubmitOrder *form)
    {
        QStringList out;
        for (FloatingTextField *field :
             {form->txt_name(), form->txt_family(), form->txt_email(), form->txt_tell(),
              form->txt_ostan(), form->txt_shahr(), form->txt_address(), form->txt_codp()})
            out.append(field->errorText());
        return out;
    }
};

} // namespace

// A guest sees the login button and the email field.
TEST_F(VCSubmitOrderTest, AnEmptyFormShowsEveryMissingFieldAtOnce)
{
    VCSubmitOrder *form = openForm();
    EXPECT_TRUE(form->btnLogin()->isVisible());
    EXPECT_TRUE(form->txt_email()->isVisible());
    tap(form->btn_submit());
    // Email and post code are the two empty entries, so leaving them blank is not an error.
    EXPECT_EQ(errors(form), (QStringList{"نام را وارد کنید", "نام خانوادگی را وارد کنید", "",
                                         "تلفن را وارد کنید", "استان را وارد کنید",
                                         "شهر را وارد کنید", "آدرس را وارد کنید", ""}));
    // A failed submit pushes nothing, so the form stays on top.
    EXPECT_EQ(top(), form);
}

TEST_F(VCSubmitOrderTest, LeavingARequiredFieldEmptySaysSoAndFillingItClearsIt)
{
    VCSubmitOrder *form = openForm();
    tap(form->txt_name());
    tap(form->txt_family()); // the name is left empty
    // The error appears once focus leaves the empty name field; family was only focused, so it has
    // none.
    EXPECT_EQ(form->txt_name()->errorText(), "نام را وارد کنید");
    EXPECT_EQ(form->txt_family()->errorText(), "");
    tap(form->txt_name());
    type(form->txt_name(), "سارا"); // and Enter: on to the next field
    EXPECT_EQ(form->txt_name()->errorText(), "");
    // Enter after typing clears the error and moves focus to the next field.
    EXPECT_TRUE(form->txt_family()->hasFocus());
}

TEST_F(VCSubmitOrderTest, ABadPostCodeStopsTheSubmitWithTheOtherFaults)
{
    VCSubmitOrder *form = openForm();
    fill({{form->txt_name(), "سارا"},
          {form->txt_tell(), "0912"},
          {form->txt_email(), "sara@"},
          {form->txt_codp(), "12a4"}});
    tap(form->btn_submit());
    // The typed letter in "12a4" does not reach the post code field, so it shows no error here,
    // while the short phone number and the incomplete email each get a format error.
    EXPECT_EQ(errors(form), (QStringList{"", "نام خانوادگی را وارد کنید", "فرمت ایمیل صحیح نیست",
                                         "فرمت تلفن صحیح نیست", "استان را وارد کنید",
                                         "شهر را وارد کنید", "آدرس را وارد کنید", ""}))
        << "the number field takes digits only";
    // setText skips the keyboard filter, so the letter does reach the field and the post code
    // check fires.
    form->txt_codp()->setText("12a4"); // pasted
    tap(form->btn_submit());
    EXPECT_EQ(form->txt_codp()->errorText(), "فرمت کد پستی صحیح نیست");
    EXPECT_EQ(top(), form);
}

TEST_F(VCSubmitOrderTest, AGuestsFormBuildsTheOrderRequestForTheNextStep)
{
    VCSubmitOrder *form = openForm();
    fill({{form->txt_name(), "سارا"},
          {form->txt_family(), "احمدی"},
          {form->txt_tell(), "09121234567"},
          {form->txt_shahr(), "تهران"},
          {form->txt_address(), "خیابان آزادی & کوچه ۵"},
          {form->txt_desc(), "زنگ بزنید"}});
    chooseProvince(form, "تهران");
    EXPECT_EQ(form->txt_ostan()->text(), "تهران");
    // A province chosen on the wheel is stored as a number, here 8.
    EXPECT_EQ(form->str_selected_state(), QJsonValue(8));
    tap(form->btn_submit());

    auto *steps = qobject_cast<VCSubmitOrders2 *>(top());
    ASSERT_NE(steps, nullptr);
    const QJsonObject request = steps->property("dic_order").toJsonObject();
    // A guest is sent as customer -1, with no username or password.
    EXPECT_EQ(request["customer_id"].toInt(), -1);
    EXPECT_FALSE(request.contains("username"));
    EXPECT_FALSE(request.contains("password"));
    EXPECT_EQ(request["items"].toArray().size(), 2);
    EXPECT_EQ(request["customer_note"].toString(), "زنگ بزنید");
    const QJsonObject address = request["shipping"].toObject();
    EXPECT_EQ(address["first_name"].toString(), "سارا");
    // The "&" in the address passes into the request unchanged.
    EXPECT_EQ(address["address_1"].toString(), "خیابان آزادی & کوچه ۵");
    EXPECT_EQ(address["state"].toInt(), 8);
    EXPECT_EQ(address["phone"].toString(), "09121234567");
    // The post code was left empty and is sent as "0". The email is the fixed
    // OrderRequest::GuestEmail.
    EXPECT_EQ(address["postcode"].toString(), "0");
    EXPECT_EQ(address["email"].toString(), OrderRequest::GuestEmail);
    // Billing is the same object as shipping.
    EXPECT_EQ(request["billing"].toObject(), address);
}

TEST_F(VCSubmitOrderTest, ALoggedInCustomersRecordFillsTheForm)
{
    // Logs in as customer 41 with a recorded province. The form fills from that record and hides
    // the login button and the email field.
    logIn(41, {{"state", "قم"}});
    VCSubmitOrder *form = openForm();
    EXPECT_FALSE(form->btnLogin()->isVisible());
    EXPECT_FALSE(form->txt_email()->isVisible());
    EXPECT_EQ(form->txt_name()->text(), "مریم");
    EXPECT_EQ(form->txt_address()->text(), "خیابان ولیعصر، پلاک ۱۲");
    EXPECT_EQ(form->txt_codp()->text(), "1234567890");
    EXPECT_EQ(form->txt_ostan()->text(), "قم");
    // Taken from the record, the state value is the string "19", not a number as when it is chosen
    // on the wheel.
    EXPECT_EQ(form->str_selected_state(), QJsonValue("19"));
    tap(form->btn_submit());

    auto *steps = qobject_cast<VCSubmitOrders2 *>(top());
    ASSERT_NE(steps, nullptr);
    const QJsonObject request = steps->property("dic_order").toJsonObject();
    EXPECT_EQ(request["customer_id"].toInt(), 41);
    EXPECT_EQ(request["username"].toString(), "maryam@example.com");
    // The password keeps its "+" and "&" as they are.
    EXPECT_EQ(request["password"].toString(), "p@ss+w&rd");
    EXPECT_EQ(request["shipping"]["email"].toString(), "maryam@example.com");
}

TEST_F(VCSubmitOrderTest, ARecordedProvinceTheShopDoesNotListLeavesTheChoiceOpen)
{
    logIn(41, {{"state", "کیش"}});
    VCSubmitOrder *form = openForm();
    // A recorded province missing from the shop's list leaves the field empty, so submit asks for
    // it until one is chosen on the wheel.
    EXPECT_EQ(form->txt_ostan()->text(), "");
    tap(form->btn_submit());
    EXPECT_EQ(form->txt_ostan()->errorText(), "استان را وارد کنید");
    chooseProvince(form, "یزد");
    tap(form->btn_submit());
    EXPECT_NE(qobject_cast<VCSubmitOrders2 *>(top()), nullptr);
}

TEST_F(VCSubmitOrderTest, WithoutTheShopsProvincesTheProvinceIsTyped)
{
    QString text = testsupport::demoShopData(QStringLiteral("settings.json"));
    // The settings template holds a {{BASE}} placeholder, which is replaced with this test's shop
    // URL before an empty "states" array is put in.
    text.replace(QStringLiteral("{{BASE}}"), shop().baseUrl());
    QJsonObject document = QJsonDocument::fromJson(text.toUtf8()).object();
    document.insert("states", QJsonArray());
    AppSetting().UpdateSetting(QString::fromUtf8(QJsonDocument(document).toJson()));

    VCSubmitOrder *form = openForm();
    // With no provinces there is no picker. The province is typed like any other field and sent as
    // that string.
    EXPECT_EQ(form->statesPicker(), nullptr);
    fill({{form->txt_name(), "سارا"},
          {form->txt_family(), "احمدی"},
          {form->txt_tell(), "09121234567"},
          {form->txt_ostan(), "تهران"},
          {form->txt_shahr(), "تهران"},
          {form->txt_address(), "خیابان آزادی"}});
    tap(form->btn_submit());
    auto *steps = qobject_cast<VCSubmitOrders2 *>(top());
    ASSERT_NE(steps, nullptr);
    const QJsonObject request = steps->property("dic_order").toJsonObject();
    EXPECT_EQ(request["shipping"]["state"].toString(), "تهران");
}

TEST_F(VCSubmitOrderTest, TheLoginButtonOpensTheLoginScreen)
{
    VCSubmitOrder *form = openForm();
    tap(form->btnLogin());
    EXPECT_EQ(top()->storyboardIdentifier(), "VCLogin");
    // The login screen opens with its myVC property left null.
    EXPECT_EQ(top()->property("myVC").value<QObject *>(), nullptr);
}

TEST_F(VCSubmitOrderTest, ReturnGoesFromFieldToFieldThroughTheProvinceWheelAndTheLastOneSubmits)
{
    // Whether or not a province was chosen before, Enter stops on the province: its wheel
    // opens, the arrow keys turn it and Enter chooses and goes on.
    for (const bool chosenBefore : {false, true}) {
        // Each pass starts from a fresh form. The end of the loop pops back to the root and waits
        // until only the root remains.
        VCSubmitOrder *form = openForm();
        if (chosenBefore)
            chooseProvince(form, "اصفهان");
        realinput::tapInView(form->txt_name());
        const std::vector<std::pair<FloatingTextField *, QString>> texts{
            {form->txt_name(), "سارا"},
            {form->txt_family(), "احمدی"},
            {form->txt_email(), ""},
            {form->txt_tell(), "09121234567"},
            {form->txt_ostan(), "تهران"},
            {form->txt_shahr(), "تهران"},
            {form->txt_address(), "خیابان آزادی"},
            {form->txt_codp(), ""},
            {form->txt_desc(), "زنگ بزنید"}};
        for (const auto &[field, text] : texts) {
            ASSERT_TRUE(field->hasFocus()) << field->objectName().toStdString();
            if (field == form->txt_ostan()) {
                DownPicker *picker = form->statesPicker();
                // On the province field, Enter from the field before it has already opened the
                // wheel.
                ASSERT_TRUE(picker->isOpen()) << "Enter opens the wheel";
                // In window coordinates, the bottom of the field must not lie below the top of the
                // wheel.
                EXPECT_LE(field->mapTo(form->window(), QPoint(0, field->height())).y(),
                          picker->inputView()->mapTo(form->window(), QPoint(0, 0)).y())
                    << "the province shows above its wheel";
                // Arrow keys move selectedIndex one step at a time toward the wanted province's
                // index in dataArray.
                const int wanted = int(picker->dataArray().indexOf(text));
                ASSERT_GE(wanted, 0);
                while (picker->selectedIndex() != wanted) {
                    const int at = picker->selectedIndex();
                    QTest::keyClick(field, at < wanted ? Qt::Key_Down : Qt::Key_Up);
                    // This stops the loop if a key press leaves the wheel where it was, instead of
                    // spinning forever.
                    ASSERT_NE(picker->selectedIndex(), at) << "the wheel turns";
                }
            } else {
                // Empty texts, for email and post code, type nothing, so only the Enter below
                // moves on.
                realinput::type(field, text);
            }
            // Enter on the last field, the note, submits the form.
            QTest::keyClick(field, Qt::Key_Return);
        }
        auto *steps = qobject_cast<VCSubmitOrders2 *>(top());
        ASSERT_NE(steps, nullptr) << "Enter in the note submits";
        const QJsonObject request = steps->property("dic_order").toJsonObject();
        EXPECT_EQ(request["shipping"]["address_1"].toString(), "خیابان آزادی");
        EXPECT_EQ(request["shipping"]["state"].toInt(), 8);
        EXPECT_EQ(request["customer_note"].toString(), "زنگ بزنید");
        nav->popToRootViewController();
        ASSERT_TRUE(waitUntil([&] { return nav->viewControllers().size() == 1; }));
    }
}

TEST_F(VCSubmitOrderTest, TheFormOpensAtItsTopBelowTheBar)
{
    // From the basket whose quantity field had the focus, for a guest and for a customer.
    for (const bool loggedIn : {false, true}) {
        // The loop never logs out: the first pass is a guest and the second pass a logged-in
        // customer.
        if (loggedIn)
            logIn(7);
        auto *basket = open<VCBasket>("VCBasket");
        ASSERT_TRUE(waitUntil([&] { return !basket->isLoading(); }));
        testsupport::pump(20);
        FloatingTextField *count = basket->basketCell(0)->txt_count();
        // The basket's quantity field is given focus first, so the form opens while another field
        // had it.
        realinput::click(count, count->rect().center());
        realinput::click(basket->btn_submit(), basket->btn_submit()->rect().center());
        auto *form = qobject_cast<VCSubmitOrder *>(top());
        ASSERT_NE(form, nullptr);
        testsupport::pump(50);
        // The form must open scrolled to its top.
        EXPECT_EQ(form->form()->contentOffset(), QPoint()) << loggedIn;
        // The first row (its caption on top) keeps some room under the bar.
        QWidget *first = loggedIn ? static_cast<QWidget *>(form->txt_name()) : form->btnLogin();
        QWidget *bar = nav->navigationBar();
        // That row's top must sit at least 8 pixels below the bottom of the navigation bar.
        EXPECT_GE(first->mapTo(window.get(), QPoint()).y(),
                  bar->mapTo(window.get(), bar->rect().bottomLeft()).y() + 8)
            << loggedIn;
        nav->popToRootViewController();
        testsupport::pump(20);
    }
}

TEST_F(VCSubmitOrderTest, TabGoesThroughTheFieldsInReadingOrderBothWaysWithNoHiddenStop)
{
    VCSubmitOrder *form = openForm();
    const QList<QWidget *> order{form->txt_name(),    form->txt_family(), form->txt_email(),
                                 form->txt_tell(),    form->txt_ostan(),  form->txt_shahr(),
                                 form->txt_address(), form->txt_codp(),   form->txt_desc()};
    realinput::tapInView(form->txt_name());
    // One entry per direction: Tab steps forward and Shift+Backtab steps back.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step;
    } ways[] = {{Qt::Key_Tab, Qt::NoModifier, 1}, {Qt::Key_Backtab, Qt::ShiftModifier, -1}};
    for (const auto &way : ways) {
        // Round the form once, and on past its end to where it began.
        int at = int(order.indexOf(QApplication::focusWidget()));
        ASSERT_GE(at, 0);
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), way.key, way.modifiers);
            testsupport::pump(5);
            // Adding order.size() keeps the value positive before the modulo. For example, at 0
            // with step -1 over 9 fields gives (0 - 1 + 9) % 9 = 8, the note field.
            at = int((at + way.step + order.size()) % order.size());
            ASSERT_EQ(QApplication::focusWidget(), order.at(at))
                << "key " << way.key << " step " << i;
        }
        // Passing through the province field opened its wheel, and moving on must have closed it.
        EXPECT_FALSE(form->statesPicker()->isOpen()) << "the wheel closes as the focus leaves";
    }
}

TEST_F(VCSubmitOrderTest, AProvinceTurnedToAndLeftWithEscapeIsNotTheOneSent)
{
    VCSubmitOrder *form = openForm();
    fill({{form->txt_name(), "سارا"},
          {form->txt_family(), "احمدی"},
          {form->txt_tell(), "09121234567"},
          {form->txt_shahr(), "یزد"},
          {form->txt_address(), "خیابان آزادی"}});
    chooseProvince(form, "یزد");
    // The value recorded after the wheel choice is what the request must carry at the end.
    const QJsonValue yazd = form->str_selected_state();
    // The customer opens the wheel again, turns it with the arrow keys and thinks better of it.
    tap(form->txt_ostan());
    DownPicker *picker = form->statesPicker();
    ASSERT_TRUE(picker->isOpen());
    QTest::keyClick(form->txt_ostan(), Qt::Key_Up);
    QTest::keyClick(form->txt_ostan(), Qt::Key_Up);
    ASSERT_NE(form->txt_ostan()->text(), "یزد") << "the wheel turned";
    // Escape closes the wheel and puts back the province that was shown before the arrow keys
    // moved it.
    QTest::keyClick(form->txt_ostan(), Qt::Key_Escape);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(form->txt_ostan()->text(), "یزد");
    tap(form->btn_submit());
    auto *steps = qobject_cast<VCSubmitOrders2 *>(top());
    ASSERT_NE(steps, nullptr);
    const QJsonObject request = steps->property("dic_order").toJsonObject();
    EXPECT_EQ(request["shipping"]["state"], yazd) << "the province the form shows";
}
