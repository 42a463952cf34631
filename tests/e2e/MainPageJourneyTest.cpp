// A customer starts the app against the demo shop, lands on the main page the shop's settings
// describe, puts a product into the basket from a product row, and sees the page follow a new
// settings document at the next activation. A customer who registers from the side menu (the
// fixed form or the shop's own form, then the inviter step) finds both menus showing them, and
// the offer to register back once they log out.
#include "JourneyFixture.h"
#include "home/MainPageFixture.h"
#include "support/RealInput.h"

#include <account/VCGetInvaitorCode.h>
#include <account/VCProfRegister.h>
#include <account/VCRegister.h>
#include <views/forms/FeParag.h>
#include <views/forms/FeSingleSelect.h>
#include <views/forms/FeText.h>
#include <platform/DownPicker.h>
#include <core/SettingProfRegister.h>
#include <core/UserSetting.h>
#include <home/CellRightMenu.h>

#include <platform/AlertView.h>
#include <platform/BuildSettings.h>
#include <platform/TableView.h>

#include <httplib.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>

#include <views/CellPrd12.h>
#include <core/AppSetting.h>
#include <core/Json.h>
#include <home/CV1Banner.h>
#include <home/CV2Banner.h>
#include <home/VCRightMenu.h>
#include <home/blocks/CVHList.h>

#include <platform/BarButtonItem.h>
#include <platform/CollectionView.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>

#include <QHash>
#include <QPushButton>

using journeytest::tap;
using journeytest::type;
using mainpagetest::demoDocument;
using mainpagetest::setSetting;
using testsupport::waitUntil;

namespace {

class MainPageJourney : public mainpagetest::MainPageTest
{
};

// The views the main page builds for a document: slide show, category button, one view per
// block.
QStringList expectedItems(const QJsonObject &document)
{
    static const QHash<int, QString> viewOfType{
        {1, "CV1Banner"},      {2, "CVHList"},     {3, "CVHList"},    {4, "CV4Banner"},
        {5, "CVAmazing"},      {6, "CV3Banner"},   {7, "CV3Banner"},  {8, "CV2Banner"},
        {9, "CVOtherProduct"}, {10, "CVPostList"}, {11, "CVPostList"}};
    QStringList names{"CVSlider", "QPushButton"};
    for (const QJsonValue &block : document.value("main_page").toArray())
        names.append(viewOfType.value(json::integer(block, "type")));
    return names;
}

} // namespace

TEST_F(MainPageJourney, StartShopRebuild)
{
    // The app starts and the main page builds itself from the shop's settings.
    QJsonObject doc = demoDocument();
    setSetting(doc, "DEFAULT_PRODUCT_CELL", "2"); // product cells with a basket button
    VCMainPage *main = start(doc);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(itemClasses(), expectedItems(doc));
    EXPECT_NE(qobject_cast<VCRightMenu *>(main->rightView()), nullptr);
    EXPECT_NE(qobject_cast<VCRightMenu *>(main->leftView()), nullptr);
    EXPECT_EQ(main->btn_basket_count()->text(), "");

    // The customer adds the first product of the phone row.
    CVHList *row = nullptr;
    for (QWidget *view : main->linearLayoutView()->views()) {
        if (auto *list = qobject_cast<CVHList *>(view); list && list->my_slug() == "mobile")
            row = list;
    }
    ASSERT_NE(row, nullptr);
    CellPrd12 *cell = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (platform::CollectionViewCell *visible : row->collectionV()->visibleCells()) {
            auto *candidate = qobject_cast<CellPrd12 *>(visible);
            if (candidate && candidate->prd() && candidate->prd()->in_stock &&
                !candidate->btnNew2Basket()->isHidden()) {
                cell = candidate;
                return true;
            }
        }
        return false;
    }));
    tap(cell->btnNew2Basket());
    EXPECT_EQ(AppSetting().getBasket().size(), 1);
    EXPECT_EQ(main->btn_basket_count()->text(), "1");

    // The shop changes its settings; the next activation brings the new main page.
    platform::LogRecorder log;
    const QJsonObject alternative = demoDocument(QStringLiteral("settings-alt.json"));
    serveAgain(alternative);
    bool rebuilt = false;
    for (const platform::LogLine &line : log.entries())
        rebuilt = rebuilt || line.text == "Successfully received the test notification!";
    EXPECT_TRUE(rebuilt);
    EXPECT_EQ(page(), main);
    EXPECT_EQ(itemClasses(), expectedItems(alternative));
    EXPECT_EQ(main->btn_basket_count()->text(), "1");
}

namespace {

// The rows a side menu shows, by title.
QStringList rowTitles(const VCRightMenu *menu)
{
    QStringList titles;
    for (const QJsonValue &item : menu->arr_items())
        titles.append(item.toObject().value("title").toString());
    return titles;
}

class MenusFollowTheLogin : public journeytest::JourneyTest,
                            public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        // With the inviter step after the registration; the shop's own registration form when
        // the test asks for it.
        QJsonObject settings = platform::BuildSettings::current().all();
        settings.insert("MODULES", QJsonObject{{"velmora_user_invite", true},
                                               {"velmora_prof_register", shopsForm()}});
        platform::BuildSettings::setCurrent(settings);
        ASSERT_NE(start(demoDocument()), nullptr);
        if (shopsForm()) { // the start-up screen fetches the shop's registration form
            ASSERT_TRUE(waitUntil([] { return SettingProfRegister().smsEnabled(); }));
        }
    }
    [[nodiscard]] bool shopsForm() const { return GetParam(); }

    [[nodiscard]] VCRightMenu *menu(bool right) const
    {
        return qobject_cast<VCRightMenu *>(right ? page()->rightView() : page()->leftView());
    }
    // Opens the right side menu and taps the row with this title.
    void tapRightMenuRow(const QString &title)
    {
        journeytest::tapMenuRow(journeytest::openSideMenu(page()), title);
    }
    void registerWithTheFixedForm()
    {
        auto *form = opened<VCRegister>();
        ASSERT_NE(form, nullptr);
        type(form->txt_email(), "nasrin@shop.example");
        type(form->txt_pass(), "a secret");
        type(form->txt_pass2(), "a secret");
        type(form->txt_name(), "نسرین");
        type(form->txt_family(), "کاظمی");
        tap(form->txt_ostan());
        QListWidget *wheel = form->statesPicker()->pickerView();
        ASSERT_NE(wheel, nullptr);
        realinput::tap(wheel->viewport(), wheel->visualItemRect(wheel->item(3)).center());
        tap(form->statesPicker()->doneButton());
        type(form->txt_city(), "یزد");
        type(form->txt_tell(), "09131234567");
        type(form->txt_address(), "خیابان کاشانی");
        tap(form->btn_register());
    }
    void registerWithTheShopsForm()
    {
        auto *registration = opened<VCProfRegister>();
        ASSERT_NE(registration, nullptr);
        const ServerForm &form = registration->form();
        const auto field = [&](const char *name) -> QWidget * {
            FormElementView *view = form.viewNamed(name);
            if (auto *line = qobject_cast<FeText *>(view))
                return line->txtText();
            if (auto *paragraph = qobject_cast<FeParag *>(view))
                return paragraph->txtText();
            return nullptr;
        };
        type(field("user_login"), "nasrin");
        type(field("user_pass"), "a secret");
        type(field("first_name"), "نسرین");
        type(field("last_name"), "کاظمی");
        type(field("billing_phone"), "09131234567");
        auto *state = qobject_cast<FeSingleSelect *>(form.viewNamed("billing_state"));
        ASSERT_NE(state, nullptr);
        tap(state->txtText());
        QListWidget *wheel = state->sPicker()->pickerView();
        ASSERT_NE(wheel, nullptr);
        realinput::tap(wheel->viewport(), wheel->visualItemRect(wheel->item(3)).center());
        tap(state->sPicker()->doneButton());
        type(field("billing_city"), "یزد");
        type(field("national_id"), "0012345678");
        type(field("billing_address_1"), "خیابان کاشانی");
        tap(registration->btnSubmit());

        // The code sent to the number, typed into the dialog.
        ASSERT_TRUE(waitUntil([] { return platform::AlertView::current() != nullptr; }));
        platform::AlertView *dialog = platform::AlertView::current();
        httplib::Client client("127.0.0.1", shop().server().port());
        auto outbox = client.Get("/demo/sms_outbox");
        ASSERT_TRUE(outbox);
        const int code = QJsonDocument::fromJson(QByteArray::fromStdString(outbox->body))
                             .object()
                             .value("09131234567")
                             .toInt();
        ASSERT_GT(code, 0);
        type(dialog->findChild<QLineEdit *>(), QString::number(code));
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == "تایید") {
                tap(button);
                return;
            }
        }
        FAIL() << "no confirm button";
    }
};

} // namespace

TEST_P(MenusFollowTheLogin, AfterARegistrationWithTheInviterStepAndAfterTheLogout)
{
    VCMainPage *main = page();
    for (bool right : {true, false}) {
        ASSERT_NE(menu(right), nullptr);
        EXPECT_EQ(menu(right)->lbl_login()->text(), "ورود / ثبت نام");
    }
    EXPECT_TRUE(rowTitles(menu(true)).contains("ثبت نام"));

    // Registration from the menu's own row, then the inviter step, which the customer leaves
    // for later.
    tapRightMenuRow("ثبت نام");
    if (shopsForm())
        registerWithTheShopsForm();
    else
        registerWithTheFixedForm();
    auto *inviter = opened<VCGetInvaitorCode>();
    ASSERT_NE(inviter, nullptr);
    EXPECT_TRUE(UserSetting().hasLogin());
    tap(inviter->btnCancel());
    ASSERT_TRUE(waitUntil([this] { return openedScreen() == nullptr; }));
    EXPECT_EQ(page(), main);

    // Both menus show the customer and no longer offer logging in; the shop's own register
    // row stays, as every row but the login row does.
    for (bool right : {true, false})
        EXPECT_EQ(menu(right)->lbl_login()->text(), "نسرین کاظمی") << right;
    const QStringList rows = rowTitles(menu(true));
    EXPECT_TRUE(rows.contains("ثبت نام"));
    EXPECT_FALSE(rows.contains("ورود / ثبت نام"));
    EXPECT_TRUE(rows.contains("حساب کاربری"));
    EXPECT_EQ(menu(true)->table_v()->numberOfRows(), rows.size());

    // Logged out through the account dialog: the offer comes back.
    tapRightMenuRow("حساب کاربری");
    platform::AlertView *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = platform::AlertView::current()); }));
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == "خروج از حساب") {
            tap(button);
            break;
        }
    }
    ASSERT_TRUE(
        waitUntil([this] { return menu(false)->lbl_login()->text() == "ورود / ثبت نام"; }));
    EXPECT_EQ(menu(true)->lbl_login()->text(), "ورود / ثبت نام");
    EXPECT_TRUE(rowTitles(menu(true)).contains("ثبت نام"));
    EXPECT_TRUE(rowTitles(menu(true)).contains("ورود / ثبت نام"));
}

INSTANTIATE_TEST_SUITE_P(Forms, MenusFollowTheLogin, ::testing::Values(false, true),
                         [](const auto &testInfo) {
                             return std::string(testInfo.param ? "ShopsForm" : "FixedForm");
                         });
