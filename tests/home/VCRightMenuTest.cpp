/*
 * Tests the right-hand side menu of the main page: which rows a document's right menu keeps
 * depending on login state and the build's modules, what tapping each row does, and how the login
 * row and long texts look. The fixture replaces the document's first menu entry with a given item
 * list, starts the page and returns its right view as a VCRightMenu. Taps go through real input
 * after the menu is opened from its bar button, and codesShown reads back the action codes of the
 * items the menu kept. The parameterised tests take their expected codes, screens and handed
 * properties from tables.
 */
#include "MainPageFixture.h"
#include "e2e/JourneyFixture.h"
#include "support/RealInput.h"

#include <core/Json.h>
#include <core/PrefSetting.h>
#include <core/UserSetting.h>
#include <home/CellRightMenu.h>
#include <home/VCRightMenu.h>

#include <platform/AlertView.h>
#include <platform/BuildSettings.h>
#include <platform/Log.h>
#include <platform/SystemOpener.h>
#include <platform/TableView.h>

#include <QLabel>
#include <QPushButton>

using mainpagetest::demoDocument;
using mainpagetest::menu;
using mainpagetest::menuItem;
using testsupport::waitUntil;

namespace {

// Fixture over the main-page fixture; each helper assumes start has been called, either by
// startWithRightMenu or by the test itself.
class VCRightMenuTest : public mainpagetest::MainPageTest
{
protected:
    // Starts with a right menu of these items (and the demo shop's left menu).
    VCRightMenu *startWithRightMenu(const QJsonArray &items)
    {
        QJsonObject doc = demoDocument();
        QJsonArray menus = doc.value("menu").toArray();
        // Replacing entry 0 is what makes the items the right menu; the other menu entries,
        // including the left menu, stay as in the demo document.
        menus.replace(0, menu("1", items));
        doc.insert("menu", menus);
        start(doc);
        // Returns null if the right view is not a VCRightMenu, so every caller asserts on the
        // result.
        return qobject_cast<VCRightMenu *>(page()->rightView());
    }

    // The customer opens the menu by its bar button (unless it is open) and taps a row of it.
    void tapRow(int row)
    {
        // An open menu is reused; otherwise it is opened through its bar button like a customer
        // would.
        VCRightMenu *menu = page()->isRightViewVisible()
                                ? qobject_cast<VCRightMenu *>(page()->rightView())
                                : journeytest::openSideMenu(page());
        ASSERT_NE(menu, nullptr);
        QWidget *cell = nullptr;
        // The cell may not exist until the table has laid out its rows, so the lookup is polled
        // and the found cell kept through the lambda's assignment.
        ASSERT_TRUE(waitUntil([&] { return (cell = menu->table_v()->cellForRow(row)); }));
        realinput::tap(cell);
    }
    // And its login button.
    void tapLogin()
    {
        // Opens the side menu through its bar button each time before tapping the login button.
        VCRightMenu *menu = journeytest::openSideMenu(page());
        ASSERT_NE(menu, nullptr);
        realinput::tap(menu->btn_login());
    }

    [[nodiscard]] static QList<int> codesShown(const VCRightMenu *menu)
    {
        QList<int> codes;
        // The action is read as an integer, so an item given with the string "12" and one given
        // with the number 12 both show as 12.
        for (const QJsonValue &item : menu->arr_items())
            codes.append(json::integer(item, "action"));
        return codes;
    }
};

} // namespace

struct LoginState
{
    bool loggedIn;
    QList<int> shown;
};
void PrintTo(const LoginState &state, std::ostream *os)
{
    *os << (state.loggedIn ? "logged in" : "logged out");
}
class MenuItems : public VCRightMenuTest, public ::testing::WithParamInterface<LoginState>
{
};

TEST_P(MenuItems, CodeEightNeverShowsAndLoginOnlyWhileLoggedOut)
{
    UserSetting().setLogin(GetParam().loggedIn);
    // The codes 8 and 12 are given both as strings and as numbers: logged out keeps 12, 2, 12, 13,
    // dropping both 8s; logged in also drops both 12s.
    VCRightMenu *right = startWithRightMenu(
        {menuItem("12"), menuItem("8"), menuItem(2), menuItem(8), menuItem(12), menuItem("13")});
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(codesShown(right), GetParam().shown);
    EXPECT_EQ(right->table_v()->numberOfRows(), GetParam().shown.size());
}

INSTANTIATE_TEST_SUITE_P(Table, MenuItems,
                         ::testing::Values(LoginState{false, {12, 2, 12, 13}},
                                           LoginState{true, {2, 13}}));

// One row of the tap table: its name, the action code (string, number or null), the item's value
// and title, the screen expected on top (empty for none), and the properties handed to it.
struct MenuAction
{
    const char *name;
    QJsonValue code;
    QString value;
    QString title;
    const char *opens; // "" for nothing
    QVariantMap handed;
};
void PrintTo(const MenuAction &action, std::ostream *os)
{
    *os << action.name;
}
class MenuActions : public VCRightMenuTest, public ::testing::WithParamInterface<MenuAction>
{
};

TEST_P(MenuActions, ATappedRowRunsItsCode)
{
    const MenuAction &action = GetParam();
    PrefSetting().WriteArrKey("faved-prd", QJsonArray{9});
    // The favourites {9} are stored first so the Favourites row can expect them as arr_pid.
    VCRightMenu *right = startWithRightMenu({menuItem(action.code, action.title, action.value)});
    ASSERT_NE(right, nullptr);
    journeytest::openSideMenu(page());
    platform::LogRecorder log;
    tapRow(0);

    // The first log line after the tap is expected to report the code as an integer, whether it
    // was given as a string or a number.
    EXPECT_EQ(log.entries().front().text,
              QStringLiteral("ACTION = %1").arg(json::toInt(action.code)));
    // Rows with an empty opens (17, 99 and a missing code) are only checked to open no screen.
    if (QByteArray(action.opens).isEmpty()) {
        EXPECT_EQ(openedScreen(), nullptr);
        return;
    }
    ASSERT_NE(openedScreen(), nullptr);
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), action.opens);
    for (auto it = action.handed.begin(); it != action.handed.end(); ++it) {
        EXPECT_EQ(openedScreen()->property(it.key().toLatin1()), it.value())
            << it.key().toStdString();
    }
}

// Only the Category row gives its code as a number; its screen gets an empty sort, while
// AllProducts uses a fixed slug and hands the item's value as its sort.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuActions,
    ::testing::Values(MenuAction{"Product", "1", "108", "", "VCShowProduct", {{"pid", "108"}}},
                      MenuAction{"Category",
                                 2,
                                 "mobile",
                                 "گوشی",
                                 "VCProductsByCat",
                                 {{"slug", "mobile"}, {"str_title", "گوشی"}, {"sort", ""}}},
                      MenuAction{"WebPage",
                                 "3",
                                 "https://example.test/p",
                                 "",
                                 "VCWebView",
                                 {{"str_url", "https://example.test/p"}}},
                      MenuAction{"Orders", "4", "", "سفارش‌ها", "VCCustomerOrders", {}},
                      MenuAction{"AllProducts",
                                 "5",
                                 "orderby=price&order=ASC",
                                 "همه",
                                 "VCProductsByCat",
                                 {{"slug", "HAME_MAHSOLAT"},
                                  {"str_title", "همه"},
                                  {"sort", "orderby=price&order=ASC"}}},
                      MenuAction{"Basket", "6", "", "", "VCBasket", {}},
                      MenuAction{"Search", "7", "", "", "VCSearch", {}},
                      MenuAction{"Favourites",
                                 "9",
                                 "",
                                 "",
                                 "VCProductsByCat",
                                 {{"slug", "PRD_BY_IDS"}, {"arr_pid", QJsonArray{9}}}},
                      MenuAction{"Categories", "10", "", "", "VCCats", {{"parent", 0}}},
                      MenuAction{"Blog", "11", "", "وبلاگ", "VCBlog", {{"str_title", "وبلاگ"}}},
                      MenuAction{"Login", "12", "", "", "VCLogin", {}},
                      MenuAction{"Register", "13", "", "", "VCRegister", {}},
                      MenuAction{"OrderLookup", "15", "", "", "VCOrderByID", {}},
                      MenuAction{"Seventeen", "17", "", "", "", {}},
                      MenuAction{"Unknown", "99", "", "", "", {}},
                      MenuAction{"NoCode", QJsonValue(), "", "", "", {}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(VCRightMenuTest, TheDiallerGetsTheNumberWithItsSpacesEscapedAndTheMenuStaysOpen)
{
    VCRightMenu *right = startWithRightMenu({menuItem("16", "تماس", "021 8877 6655")});
    ASSERT_NE(right, nullptr);
    platform::OpenedAddressRecorder opened;
    tapRow(0);
    ASSERT_EQ(opened.entries().size(), 1u);
    // The number "021 8877 6655" is expected as a tel: address with each space percent-encoded as
    // %20; unlike the other rows, this one leaves the menu open.
    EXPECT_EQ(opened.entries()[0].url.toString(QUrl::FullyEncoded), "tel:021%208877%206655");
    EXPECT_TRUE(page()->isRightViewVisible());
}

// One row of the module table: the build's MODULES object and the action codes the menu is
// expected to keep.
struct ModuleRows
{
    const char *name;
    QJsonObject modules; // the build's module list
    QList<int> shown;
};
void PrintTo(const ModuleRows &rows, std::ostream *os)
{
    *os << rows.name;
}
class MenuModuleRows : public VCRightMenuTest, public ::testing::WithParamInterface<ModuleRows>
{
};

TEST_P(MenuModuleRows, RowsOfModulesThatAreOffAreLeftOut)
{
    UserSetting().setLogin(true);
    QJsonObject settings = platform::BuildSettings::current().all();
    // MODULES is replaced before start, so the menu is built under this row's modules; codes 18,
    // 19 and 20 each stay only while their own module key is set.
    settings.insert("MODULES", GetParam().modules);
    platform::BuildSettings::setCurrent(settings);
    VCRightMenu *right = startWithRightMenu({menuItem("7", "جستجو"), menuItem("18", "کیف پول"),
                                             menuItem("19", "دعوت از دوستان"),
                                             menuItem("20", "اسکن"), menuItem("6", "سبد")});
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(codesShown(right), GetParam().shown);
    EXPECT_EQ(right->table_v()->numberOfRows(), GetParam().shown.size());
}

// In the AllOn row the third module is switched on by the string "1" rather than true, and still
// keeps its row.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuModuleRows,
    ::testing::Values(
        ModuleRows{"AllOff", {}, {7, 6}},
        ModuleRows{"WalletOn", {{"velmora_wallet", true}}, {7, 18, 6}},
        ModuleRows{"InviteOn", {{"velmora_user_invite", true}}, {7, 19, 6}},
        ModuleRows{"QrOn", {{"velmora_qr", true}}, {7, 20, 6}},
        ModuleRows{"AllOn",
                   {{"velmora_wallet", true}, {"velmora_user_invite", true}, {"velmora_qr", "1"}},
                   {7, 18, 19, 20, 6}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// Without MODULES being set here, the scan row (20) is dropped and its neighbours keep their
// order.
TEST_F(VCRightMenuTest, WithTheQrModuleOffTheScanRowIsNotOffered)
{
    // A row that could do nothing is left out; the rows around it stay.
    VCRightMenu *right =
        startWithRightMenu({menuItem("7", "جستجو"), menuItem("20", "اسکن"), menuItem("6", "سبد")});
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(right->table_v()->numberOfRows(), 2);
    EXPECT_EQ(json::text(json::object(right->arr_items().at(0)), QStringLiteral("title")),
              "جستجو");
    EXPECT_EQ(json::text(json::object(right->arr_items().at(1)), QStringLiteral("title")), "سبد");
}

// Logged out, the login row shows its logged-out text and opens VCLogin; after logging in, the
// same menu shows the customer's first and last name, and tapping raises one alert.
TEST_F(VCRightMenuTest, TheLoginRowOpensTheLoginScreenOrTheAccountDialog)
{
    VCRightMenu *right = startWithRightMenu({menuItem("7")});
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->lbl_login()->text(), "ورود / ثبت نام");
    tapLogin();
    ASSERT_NE(openedScreen(), nullptr);
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), "VCLogin");

    navigation()->popViewController();
    // The same menu follows the login.
    UserSetting user;
    user.setLogin(true);
    user.setCustomer(QJsonObject{
        {"first_name", "سارا"}, {"last_name", "احمدی"}, {"email", "sara@example.test"}});
    ASSERT_TRUE(waitUntil([&] { return right->lbl_login()->text() == "سارا احمدی"; }));
    EXPECT_EQ(page()->rightView(), right);
    platform::AlertRecorder alerts;
    tapLogin();
    EXPECT_EQ(alerts.entries().size(), 1u);
}

TEST_F(VCRightMenuTest, TheLoginRowReadsInTheBarsTextColourOnTheBarsColour)
{
    VCRightMenu *right = startWithRightMenu({menuItem("7")});
    ASSERT_NE(right, nullptr);
    ASSERT_NE(journeytest::openSideMenu(page()), nullptr);
    // The expected text colour is pure white, compared exactly against each pixel.
    const QColor barText(0xFF, 0xFF, 0xFF); // the demo shop's COLOR_GENERAL_ACTIONBAR_TXT
    // What the customer sees of the row: its text drawn over the button's colour.
    const QImage row = right->btn_login()->grab().toImage();
    for (QLabel *label : {right->lbl_login(), right->lbl_ic_login()}) {
        const QRect area = label->geometry();
        int inTextColour = 0;
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = row.pixelColor(x, y);
                // Counts pixels exactly in the text colour and near-black ones (lightness below
                // 20); each label needs more than 20 of the former and none of the latter.
                inTextColour += pixel == barText;
                dark += pixel.lightness() < 20;
            }
        }
        EXPECT_GT(inTextColour, 20) << label->objectName().toStdString();
        EXPECT_EQ(dark, 0) << label->objectName().toStdString();
    }
}

TEST_F(VCRightMenuTest, ALongTitleIsShownWholeAndAShortOneKeepsItsRowHeight)
{
    const QString longTitle = QStringLiteral(
        "راهنمای کامل خرید گوشی، لپ‌تاپ و لوازم جانبی با بهترین قیمت");
    VCRightMenu *right =
        startWithRightMenu({menuItem("7", longTitle), menuItem("6", QStringLiteral("سبد"))});
    ASSERT_NE(right, nullptr);
    ASSERT_NE(journeytest::openSideMenu(page()), nullptr);
    CellRightMenu *rows[2] = {};
    // Both cells are polled for because the table creates them only after the menu opens; the pump
    // then lets layout settle before measuring.
    ASSERT_TRUE(waitUntil([&] {
        rows[0] = qobject_cast<CellRightMenu *>(right->table_v()->cellForRow(0));
        rows[1] = qobject_cast<CellRightMenu *>(right->table_v()->cellForRow(1));
        return rows[0] && rows[1];
    }));
    testsupport::pump(20);
    for (CellRightMenu *row : rows) {
        QLabel *title = row->lbl_title();
        SCOPED_TRACE(title->text().toStdString());
        // Each title must fit its label and its label must lie inside the row, so nothing is cut
        // off.
        EXPECT_TRUE(mainpagetest::textFits(title));
        EXPECT_TRUE(row->rect().contains(title->geometry()));
    }
    // The short row keeps the height of 48, while the long title makes its row taller.
    EXPECT_EQ(rows[1]->height(), 48);
    EXPECT_GT(rows[0]->height(), 48);
}

TEST_F(VCRightMenuTest, ALongCustomerNameIsShownWholeInTheLoginRow)
{
    UserSetting user;
    user.setLogin(true);
    user.setCustomer(QJsonObject{{"first_name", "سیده فاطمه‌زهرا"},
                                 {"last_name", "میرحسینی‌نژاد اصفهانی"},
                                 {"email", "fatemeh@example.test"}});
    VCRightMenu *right = startWithRightMenu({menuItem("7")});
    ASSERT_NE(right, nullptr);
    ASSERT_NE(journeytest::openSideMenu(page()), nullptr);
    // The label joins first and last name with one space and must show the whole of it inside the
    // login button.
    ASSERT_EQ(right->lbl_login()->text(),
              "سیده فاطمه‌زهرا میرحسینی‌نژاد اصفهانی");
    EXPECT_TRUE(mainpagetest::textFits(right->lbl_login()));
    EXPECT_TRUE(right->btn_login()->rect().contains(right->lbl_login()->geometry()));
}
