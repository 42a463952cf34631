// The main page's bar buttons, basket badge, account dialog and navigation operations.

#include "MainPageFixture.h"
#include "e2e/JourneyFixture.h"

#include <core/AppSetting.h>
#include <core/ObjProduct.h>
#include <core/PrefSetting.h>
#include <core/UserSetting.h>
#include <home/VCRightMenu.h>

#include <platform/AlertView.h>
#include <platform/BarButtonItem.h>
#include <platform/BuildSettings.h>
#include <platform/Toast.h>

#include <QPushButton>

#include <algorithm>
#include <functional>

using mainpagetest::demoDocument;
using mainpagetest::menu;
using mainpagetest::setSetting;
using mainpagetest::VCMainPageTest;
using testsupport::waitUntil;

// ---- Bar buttons ----

TEST_F(VCMainPageTest, TheFirstBuildPutsTheMenuButtonsAroundTheBasketAndSearch)
{
    // The first build puts the menu button "L" first on the left, followed by the basket, basket
    // count and search items, and only "R" on the right.
    start(demoDocument());
    const QList<platform::BarButtonItem *> left = page()->leftBarButtonItems();
    ASSERT_EQ(left.size(), 4);
    EXPECT_EQ(left[0]->objectName(), "L");
    EXPECT_EQ(left.mid(1),
              QList<platform::BarButtonItem *>(
                  {page()->btn_basket(), page()->btn_basket_count(), page()->btn_search()}));
    ASSERT_EQ(page()->rightBarButtonItems().size(), 1);
    EXPECT_EQ(page()->rightBarButtonItems()[0]->objectName(), "R");
    EXPECT_EQ(page()->title(), "فروشگاه نمونه");

    // A rebuild finds four left items and a right item: it adds neither button again, and
    // keeps the title it found.
    page()->setTitle("x");
    // The right item's pointer is kept to show that the rebuild reuses the same object rather than
    // adding another.
    platform::BarButtonItem *r = page()->rightBarButtonItems()[0];
    QJsonObject doc = demoDocument();
    setSetting(doc, "shop_name", "دیگر");
    // The rebuild is triggered by serving the document with a different shop name; the title "x"
    // set just before survives it, so a rebuild does not reset the title.
    serveAgain(doc);
    EXPECT_EQ(page()->leftBarButtonItems(), left);
    EXPECT_EQ(page()->rightBarButtonItems(), QList<platform::BarButtonItem *>{r});
    EXPECT_EQ(page()->title(), "x");
}

// One row of the left-button rule: how many items a scene puts on the left, whether the document
// keeps its left menu, and whether "L" is expected in front of them.
struct LeftRule
{
    int sceneItems;
    bool leftMenu;
    bool menuButtonAdded;
};
void PrintTo(const LeftRule &rule, std::ostream *os)
{
    *os << rule.sceneItems << " items, left menu " << rule.leftMenu;
}
class LeftMenuButton : public VCMainPageTest, public ::testing::WithParamInterface<LeftRule>
{
};

TEST_P(LeftMenuButton, IsAddedUnlessTheLeftItemsNumberOneOrFour)
{
    const LeftRule rule = GetParam();
    QJsonObject doc = demoDocument();
    // Keeping only the first menu entry drops the left menu, and with it gone "L" is not added
    // even for three scene items.
    if (!rule.leftMenu)
        doc.insert("menu", QJsonArray{doc.value("menu").toArray().at(0)});
    start(doc);
    QList<platform::BarButtonItem *> scene;
    for (int i = 0; i < rule.sceneItems; ++i)
        scene.append(new platform::BarButtonItem(QString::number(i)));
    page()->setLeftBarButtonItems(scene);
    // prepareNavigationButtons is called directly after the scene's items replace the left list,
    // so the rule is applied to that list and not to the first build's.
    page()->prepareNavigationButtons();

    QList<platform::BarButtonItem *> left = page()->leftBarButtonItems();
    // Worked example: three scene items with a left menu give four items, "L" then the three; one
    // or four scene items stay one or four.
    ASSERT_EQ(left.size(), rule.sceneItems + (rule.menuButtonAdded ? 1 : 0));
    if (rule.menuButtonAdded) {
        EXPECT_EQ(left.takeFirst()->objectName(), "L");
    }
    // ranges::equal compares the remaining items by pointer, so the scene's own objects must
    // follow in their original order.
    EXPECT_TRUE(std::ranges::equal(left, scene)); // the scene's items follow, in order
}

// Only counts 1 and 4 are left without the button when a left menu exists; 0, 2, 3 and 5 get it.
INSTANTIATE_TEST_SUITE_P(Table, LeftMenuButton,
                         ::testing::Values(LeftRule{0, true, true}, LeftRule{1, true, false},
                                           LeftRule{2, true, true}, LeftRule{3, true, true},
                                           LeftRule{4, true, false}, LeftRule{5, true, true},
                                           LeftRule{3, false, false}));

TEST_F(VCMainPageTest, AnEmptyRightMenuLeavesOnlyTheLeftMenuButton)
{
    QJsonObject doc = demoDocument();
    QJsonArray menus = doc.value("menu").toArray();
    // Replacing the first menu entry with an empty item list empties the right side: no right
    // items and no right view, while "L" and the left view remain.
    menus.replace(0, menu("1", QJsonArray()));
    doc.insert("menu", menus);
    start(doc);
    EXPECT_EQ(page()->leftBarButtonItems().value(0)->objectName(), "L");
    EXPECT_TRUE(page()->rightBarButtonItems().isEmpty());
    EXPECT_EQ(page()->rightView(), nullptr);
    EXPECT_NE(page()->leftView(), nullptr);
}

TEST_F(VCMainPageTest, InTabModeTheLeftItemsAreOnlyTheMenuButtonAtEveryBuild)
{
    QJsonObject doc = demoDocument();
    // NAVIGATION_BUTTON "1" places the page in a tab bar controller, where the left side holds
    // only "L" both at start and after a rebuild.
    setSetting(doc, "NAVIGATION_BUTTON", "1");
    start(doc);
    ASSERT_NE(platform::tabBarController(page()), nullptr);
    ASSERT_EQ(page()->leftBarButtonItems().size(), 1);
    EXPECT_EQ(page()->leftBarButtonItems()[0]->objectName(), "L");

    setSetting(doc, "shop_name", "دیگر");
    serveAgain(doc);
    ASSERT_EQ(page()->leftBarButtonItems().size(), 1);
    EXPECT_EQ(page()->leftBarButtonItems()[0]->objectName(), "L");
}

// ---- Basket badge ----

TEST_F(VCMainPageTest, TheBadgeCountsBasketLinesAndShowsNothingForNone)
{
    start(demoDocument());
    // With no basket lines the count item's text is empty rather than "0".
    EXPECT_EQ(page()->btn_basket_count()->text(), "");
    // Two calls with different second arguments give "2" although the first arguments add up to 4,
    // so the badge counts lines.
    AppSetting().ChangeBasket(1, 101, 0);
    AppSetting().ChangeBasket(3, 102, 0);
    // The badge is refreshed only by an explicit updateBasketCountIcon call.
    page()->updateBasketCountIcon();
    EXPECT_EQ(page()->btn_basket_count()->text(), "2");
    EXPECT_EQ(page()->btn_basket()->badge(), "2") << "a bubble on the basket glyph";
    // The count item stays hidden while holding the count; what shows is the badge on the basket
    // item.
    EXPECT_TRUE(page()->btn_basket_count()->isHidden());
    AppSetting().emptyBasket();
    page()->updateBasketCountIcon();
    EXPECT_EQ(page()->btn_basket_count()->text(), "");
}

// ---- Account dialog ----

struct Login
{
    // One row of the account-dialog table: the login mode set on the user and the alert's buttons
    // in their expected order.
    const char *name;
    int mode;
    QStringList buttons;
};
void PrintTo(const Login &login, std::ostream *os)
{
    *os << login.name;
}
class AccountDialog : public VCMainPageTest, public ::testing::WithParamInterface<Login>
{
};

TEST_P(AccountDialog, OffersPasswordChangeOnlyOutsideAGoogleLogin)
{
    // Login and mode are set before start so the page is built for a logged-in user in that mode.
    UserSetting user;
    user.setLogin(true);
    user.setLoginMode(GetParam().mode);
    start(demoDocument());
    platform::AlertRecorder alerts;
    page()->goUserInfo();
    // goUserInfo is expected to raise exactly one alert, with an empty title.
    ASSERT_EQ(alerts.entries().size(), 1u);
    EXPECT_EQ(alerts.entries()[0].buttons, GetParam().buttons);
    EXPECT_EQ(alerts.entries()[0].title, "");
}

// Mode 2 lacks the second button that mode 0 shows; the other three buttons are the same in both
// rows.
INSTANTIATE_TEST_SUITE_P(
    Table, AccountDialog,
    ::testing::Values(
        Login{"Google", 2, {"ویرایش اطلاعات", "خروج از حساب", "بازگشت"}},
        Login{"Password", 0, {"ویرایش اطلاعات", "تغییر رمز عبور", "خروج از حساب", "بازگشت"}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(VCMainPageTest, LoggingOutFromTheAccountDialogBringsBackTheLoginRow)
{
    UserSetting().setLogin(true);
    start(demoDocument());
    // The right view must be a VCRightMenu; the same object is expected back after logging out.
    auto *menu = qobject_cast<VCRightMenu *>(page()->rightView());
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->lbl_login()->text(), "ورود / ثبت نام");
    // The row count is taken while logged in; logging out adds exactly one row, the login item.
    const qsizetype rows = menu->arr_items().size();

    page()->goUserInfo();
    platform::AlertView *alert = platform::AlertView::current();
    ASSERT_NE(alert, nullptr);
    // The button is found by its title, not a fixed index, since its position differs between the
    // two login modes.
    alert->tapButton(int(alert->buttonTitles().indexOf("خروج از حساب")));

    EXPECT_FALSE(UserSetting().hasLogin());
    // Polled, because the menu's login label changes only after the logout is handled.
    ASSERT_TRUE(waitUntil([&] { return menu->lbl_login()->text() == "ورود / ثبت نام"; }));
    EXPECT_EQ(page()->rightView(), menu);
    EXPECT_EQ(menu->arr_items().size(), rows + 1); // the login item
}

TEST_F(VCMainPageTest, TheAccountDialogAndTheWalletAskForALoginFirst)
{
    // The build settings are changed before start with the wallet module on but no user logged in,
    // so goUserInfo and goWallet each give the same toast and no alert.
    QJsonObject settings = platform::BuildSettings::current().all();
    settings.insert("MODULES", QJsonObject{{"velmora_wallet", true}});
    platform::BuildSettings::setCurrent(settings);
    start(demoDocument());
    platform::ToastRecorder toasts;
    platform::AlertRecorder alerts;
    page()->goUserInfo();
    page()->goWallet();
    ASSERT_EQ(toasts.entries().size(), 2u);
    EXPECT_EQ(toasts.entries()[0].text, "لطفا وارد شوید");
    EXPECT_EQ(toasts.entries()[1].text, "لطفا وارد شوید");
    EXPECT_TRUE(alerts.entries().empty());
}

TEST_F(VCMainPageTest, TheWalletWithItsModuleOffOnlyClosesTheMenus)
{
    // With the wallet module off and a logged-in user, goWallet only hides the side menu and its
    // close button, opening no screen and showing no toast.
    QJsonObject settings = platform::BuildSettings::current().all();
    settings.insert("MODULES", QJsonObject{{"velmora_wallet", false}});
    platform::BuildSettings::setCurrent(settings);
    UserSetting().setLogin(true);
    start(demoDocument());
    journeytest::openSideMenu(page());
    ASSERT_TRUE(page()->isRightViewVisible());
    platform::ToastRecorder toasts;

    page()->goWallet();
    EXPECT_FALSE(page()->isRightViewVisible());
    EXPECT_FALSE(page()->btnCloseMenu()->isVisible());
    EXPECT_EQ(openedScreen(), nullptr);
    EXPECT_TRUE(toasts.entries().empty());
}

// ---- Navigation operations ----

struct Operation
{
    // One navigation call: its name, the call made on the page, the storyboard expected on top,
    // the properties handed to that screen, and whether the side menu should close (true unless a
    // row says otherwise).
    const char *name;
    std::function<void(VCMainPage *)> run;
    const char *opens;
    QVariantMap handed;
    bool closesMenus = true;
};
void PrintTo(const Operation &op, std::ostream *os)
{
    *os << op.name;
}
class NavigationOperations : public VCMainPageTest, public ::testing::WithParamInterface<Operation>
{
};

TEST_P(NavigationOperations, OpenTheirScreenWithItsValuesAndCloseTheMenus)
{
    const Operation &op = GetParam();
    // The favourites {5, 7} are stored before start; the Favourites row expects them handed as
    // arr_pid.
    PrefSetting().WriteArrKey("faved-prd", QJsonArray{5, 7});
    start(demoDocument());
    // The side menu is opened first so that closing it can be checked after the call.
    journeytest::openSideMenu(page());
    ASSERT_TRUE(page()->isRightViewVisible());
    ASSERT_TRUE(page()->btnCloseMenu()->isVisible());

    op.run(page());
    ASSERT_NE(openedScreen(), nullptr);
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), op.opens);
    // Each handed property is compared in turn, with its key printed on failure.
    for (auto it = op.handed.begin(); it != op.handed.end(); ++it) {
        EXPECT_EQ(openedScreen()->property(it.key().toLatin1()), it.value())
            << it.key().toStdString();
    }
    // Only the SubCategories row passes false, so its call is expected to leave the side menu
    // visible.
    EXPECT_EQ(page()->isRightViewVisible(), !op.closesMenus);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NavigationOperations,
    ::testing::Values(
        Operation{
            "ByCategory",
            [](VCMainPage *p) { p->goByCat("mobile", "گوشی", "orderby=date&order=DESC"); },
            "VCProductsByCat",
            {{"slug", "mobile"}, {"str_title", "گوشی"}, {"sort", "orderby=date&order=DESC"}}},
        Operation{"Favourites",
                  [](VCMainPage *p) { p->goFav(); },
                  "VCProductsByCat",
                  {{"slug", "PRD_BY_IDS"}, {"str_title", ""}, {"arr_pid", QJsonArray{5, 7}}}},
        Operation{"ProductById",
                  [](VCMainPage *p) { p->goByProductID("101"); },
                  "VCShowProduct",
                  {{"pid", "101"}}},
        Operation{"WebPage",
                  [](VCMainPage *p) { p->goByLink("https://example.test/"); },
                  "VCWebView",
                  {{"str_url", "https://example.test/"}}},
        Operation{
            "Blog", [](VCMainPage *p) { p->goBlog("وبلاگ"); }, "VCBlog", {{"str_title", "وبلاگ"}}},
        Operation{"Categories", [](VCMainPage *p) { p->goCats(); }, "VCCats", {{"parent", 0}}},
        Operation{"SubCategories",
                  [](VCMainPage *p) { p->goBySubCatByID(14, "جانبی"); },
                  "VCCats",
                  {{"parent", 14}, {"parent_name", "جانبی"}, {"open_sub_cat", true}},
                  false},
        Operation{"Login", [](VCMainPage *p) { p->goLogin(); }, "VCLogin", {}},
        Operation{"CustomerOrders",
                  [](VCMainPage *p) { p->goCustomerOrders("سفارش‌ها"); },
                  "VCCustomerOrders",
                  {}},
        Operation{"OrderLookup", [](VCMainPage *p) { p->goOrderByID(); }, "VCOrderByID", {}},
        Operation{"Basket", [](VCMainPage *p) { p->goBasket(); }, "VCBasket", {}},
        Operation{"Register", [](VCMainPage *p) { p->goRegister(); }, "VCRegister", {}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(VCMainPageTest, HandsOverTheProductItselfAndItselfToTheLoginScreen)
{
    start(demoDocument());
    // The product is built from a dictionary with id 108; the opened screen's prd must carry that
    // id.
    ObjProduct product = ObjProduct::initWithDic(QJsonObject{{"id", 108}, {"title", "L5"}});
    page()->goByProduct(product);
    ASSERT_NE(openedScreen(), nullptr);
    EXPECT_EQ(openedScreen()->property("prd").value<ObjProduct>().id, 108);

    // Popping the product screen first makes the login screen the one on top, which must receive
    // the page itself as myVC.
    navigation()->popViewController();
    page()->goLogin();
    ASSERT_NE(openedScreen(), nullptr);
    EXPECT_EQ(openedScreen()->property("myVC").value<QObject *>(), page());
}
