#include "MainPageFixture.h"
#include "e2e/JourneyFixture.h"
#include "support/RealInput.h"

#include <core/AppDelegate.h>
#include <core/AppSetting.h>
#include <core/ObjProduct.h>
#include <core/PrefSetting.h>
#include <core/UserSetting.h>
#include <home/CV1Banner.h>
#include <home/CV2Banner.h>
#include <home/CV3Banner.h>
#include <home/CV4Banner.h>
#include <home/CVSlider.h>
#include <home/VCRightMenu.h>
#include <home/blocks/CVAmazing.h>
#include <home/blocks/CVHList.h>
#include <home/blocks/CVOtherProduct.h>

#include <platform/AlertView.h>
#include <platform/BarButtonItem.h>
#include <platform/BuildSettings.h>
#include <platform/CollectionView.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/PushClient.h>
#include <platform/Toast.h>

#include <QScrollArea>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <functional>

using mainpagetest::demoDocument;
using mainpagetest::menu;
using mainpagetest::menuItem;
using mainpagetest::setSetting;
using testsupport::waitUntil;

namespace {

class VCMainPageTest : public mainpagetest::MainPageTest
{
protected:
    // The class names of the page's items, top to bottom.
    [[nodiscard]] QStringList itemClasses() const
    {
        QStringList names;
        for (QWidget *view : page()->linearLayoutView()->views())
            names.append(QString::fromLatin1(view->metaObject()->className()));
        return names;
    }
    template <typename T> [[nodiscard]] QList<T *> items() const
    {
        QList<T *> found;
        for (QWidget *view : page()->linearLayoutView()->views()) {
            if (auto *item = qobject_cast<T *>(view))
                found.append(item);
        }
        return found;
    }
};

QStringList linesOf(const platform::LogRecorder &log,
                    const std::function<bool(const QString &)> &keep)
{
    QStringList lines;
    for (const platform::LogLine &line : log.entries()) {
        if (keep(line.text))
            lines.append(line.text);
    }
    return lines;
}

bool blockLine(const QString &line)
{
    return line.startsWith(QLatin1String("type ")) || line.startsWith(QLatin1String("post ")) ||
           line.startsWith(QLatin1String("Main Page")) || line.contains(QLatin1String("skipped"));
}

QJsonObject demoBlock(int index)
{
    return demoDocument().value("main_page").toArray().at(index).toObject();
}

QJsonObject wideBanner(const QString &title = QStringLiteral("حراج"))
{
    return QJsonObject{
        {"type", "1"}, {"pic", ""}, {"title", title}, {"action", "2"}, {"value", "laptop"}};
}

QJsonValue bannerValue(const QString &key, int entries)
{
    QJsonArray list;
    for (int i = 0; i < entries; ++i)
        list.append(QJsonObject{{"pic", ""}, {"title", ""}, {"type", "1"}, {"value", "101"}});
    return QString::fromUtf8(QJsonDocument(QJsonObject{{key, list}}).toJson());
}

} // namespace

// ---- Content ----

TEST_F(VCMainPageTest, BlocksAreBuiltInListOrderByTypeAndUnknownTypesAreSkippedSilently)
{
    QJsonObject doc = demoDocument();
    const QJsonObject amazing = demoBlock(2); // "action" 0, "pic" 86400
    QJsonObject expired = amazing;
    expired.insert("action", "90000");
    doc.insert(
        "main_page",
        QJsonArray{wideBanner(), QJsonObject{{"type", "2"}, {"value", "mobile"}, {"title", "a"}},
                   QJsonObject{{"type", 3}, {"value", "accessories"}, {"title", "b"}},
                   QJsonObject{{"type", "4"}, {"value", bannerValue("banner4", 4)}}, amazing,
                   expired, QJsonObject{{"type", "6"}, {"value", bannerValue("banner4", 3)}},
                   QJsonObject{{"type", "7"}, {"value", bannerValue("banner4", 3)}},
                   QJsonObject{{"type", "8"}, {"value", bannerValue("banner2", 2)}}, demoBlock(8),
                   QJsonObject{{"type", "10"}, {"value", "3"}},
                   QJsonObject{{"type", "11"}, {"value", 3}}, QJsonObject{{"type", 0}},
                   QJsonObject{{"type", "12"}}, QJsonObject{{"value", "x"}}});
    platform::LogRecorder log;
    start(doc);

    const QStringList lines = linesOf(log, [](const QString &line) {
        return line.startsWith(QLatin1String("type ")) || line.startsWith(QLatin1String("post "));
    });
    EXPECT_EQ(lines,
              QStringList({"type 1 Banner*1", "type 2 Horizantal List", "type 3 Vertical List",
                           "type 4 Banner*4", "type 5 Amazynig orders", "type 5 Amazynig orders",
                           "type 6 Banner*3 right", "type 6 Banner*3 left", "type 6 Banner*2",
                           "type 9 other product", "post horizantal", "post vertical"}));
    EXPECT_EQ(itemClasses(),
              QStringList({"CVSlider", "QPushButton", "CV1Banner", "CVHList", "CVHList",
                           "CV4Banner", "CVAmazing", "CV3Banner", "CV3Banner", "CV2Banner",
                           "CVOtherProduct", "CVPostList", "CVPostList"}));
    const QList<CVHList *> lists = items<CVHList>();
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0]->layout(), CVHList::RowLayout);
    EXPECT_EQ(lists[1]->layout(), CVHList::GridLayout);
    const QList<CV3Banner *> threes = items<CV3Banner>();
    ASSERT_EQ(threes.size(), 2);
    EXPECT_TRUE(threes[0]->isRightB());
    EXPECT_FALSE(threes[1]->isRightB());
    // The product collections are kept for reloading, in page order.
    const QList<platform::CollectionView *> kept{lists[0]->collectionV(), lists[1]->collectionV(),
                                                 items<CVAmazing>().first()->collectionV(),
                                                 items<CVOtherProduct>().last()->collectionV()};
    EXPECT_EQ(page()->arrColV(), kept);
    const int W = platform::Screen::width();
    EXPECT_EQ(items<CVSlider>().first()->size(), QSize(W, W / 2));
    EXPECT_EQ(items<CV1Banner>().first()->size(), QSize(W, W / 3));
    EXPECT_EQ(items<CV2Banner>().first()->size(), QSize(W, W / 2));
    EXPECT_EQ(items<CV4Banner>().first()->size(), QSize(W, W));
}

struct MainPageShape
{
    const char *name;
    QJsonValue mainPage; // undefined: the document has no "main_page"
    bool allProducts;
    QStringList lines;
};
void PrintTo(const MainPageShape &shape, std::ostream *os)
{
    *os << shape.name;
}
class MainPageShapes : public VCMainPageTest, public ::testing::WithParamInterface<MainPageShape>
{
};

TEST_P(MainPageShapes, OnlyAnEmptyOrMissingListShowsAllProducts)
{
    const MainPageShape &shape = GetParam();
    QJsonObject doc = demoDocument();
    doc.remove("main_page");
    if (!shape.mainPage.isUndefined())
        doc.insert("main_page", shape.mainPage);
    platform::LogRecorder log;
    start(doc);

    EXPECT_EQ(linesOf(log, blockLine), shape.lines);
    QStringList expected{"CVSlider", "QPushButton"};
    if (shape.allProducts)
        expected.append("CVHList");
    EXPECT_EQ(itemClasses(), expected);
    if (shape.allProducts) {
        EXPECT_EQ(items<CVHList>().first()->layout(), CVHList::AllProductsLayout);
    }
    EXPECT_TRUE(page()->arrColV().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, MainPageShapes,
    ::testing::Values(
        MainPageShape{"null", QJsonValue(QJsonValue::Null), false, {}},
        MainPageShape{"empty", QJsonArray(), true, {"Main Page is empty!!!", "type 3 ALL List"}},
        MainPageShape{"missing",
                      QJsonValue(QJsonValue::Undefined),
                      true,
                      {"Main Page is empty!!!", "type 3 ALL List"}},
        MainPageShape{"object",
                      QJsonObject{{"type", "1"}},
                      false,
                      {"Main page skipped: \"main_page\" is not a list"}},
        MainPageShape{"text",
                      QStringLiteral("[]"),
                      false,
                      {"Main page skipped: \"main_page\" is not a list"}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

struct BadBlock
{
    const char *name;
    QJsonObject block;
    const char *reason;
};
void PrintTo(const BadBlock &bad, std::ostream *os)
{
    *os << bad.name;
}
class BadBlocks : public VCMainPageTest, public ::testing::WithParamInterface<BadBlock>
{
};

TEST_P(BadBlocks, AreSkippedWithAReasonAndTheRestIsBuilt)
{
    QJsonObject doc = demoDocument();
    doc.insert("main_page", QJsonArray{GetParam().block, wideBanner()});
    platform::LogRecorder log;
    start(doc);

    EXPECT_TRUE(linesOf(log, blockLine).contains(QString::fromUtf8(GetParam().reason)));
    EXPECT_EQ(itemClasses(), QStringList({"CVSlider", "QPushButton", "CV1Banner"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadBlocks,
    ::testing::Values(
        BadBlock{"FewerEntriesThanPictures",
                 QJsonObject{{"type", "4"}, {"value", bannerValue("banner4", 3)}},
                 "Banner*4 skipped: \"banner4\" holds 3 entries, 4 needed"},
        BadBlock{"ValueThatIsNoText",
                 QJsonObject{{"type", "8"}, {"value", QJsonObject{{"banner2", QJsonArray()}}}},
                 "Banner*2 skipped: \"value\" is not a JSON text"},
        BadBlock{"EntryThatIsNoObject",
                 QJsonObject{{"type", "6"},
                             {"value", "{\"banner4\": [{\"type\": 1}, 7, {\"type\": 1}]}"}},
                 "Banner*3 right skipped: entry 1 is not an object"},
        BadBlock{"WideBannerValueThatIsAList",
                 QJsonObject{{"type", "1"}, {"action", "1"}, {"value", QJsonArray{101}}},
                 "Banner*1 skipped: \"value\" is neither a text nor a number"},
        BadBlock{"CategoryRowValueThatIsAnObject",
                 QJsonObject{{"type", "2"}, {"value", QJsonObject{{"slug", "mobile"}}}},
                 "Block type 2 skipped: \"value\" is not a category slug"}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(VCMainPageTest, ABadlyShapedDocumentAtALaterStartRebuildsWithoutItsBadParts)
{
    start(demoDocument());
    ASSERT_NE(page()->rightView(), nullptr);
    QWidget *rightMenu = page()->rightView();

    QJsonObject bad = demoDocument();
    bad.insert("main_page", QJsonObject{{"type", "1"}});
    bad.insert("slider", QJsonObject{{"pic", "x"}});
    bad.insert("menu", QJsonArray{menu("1", QJsonValue::Null), menu("2", QJsonObject())});
    platform::LogRecorder log;
    serveAgain(bad);

    const QStringList lines = linesOf(log, blockLine);
    EXPECT_TRUE(lines.contains("Main page skipped: \"main_page\" is not a list"));
    EXPECT_TRUE(lines.contains("Menu 1 skipped: \"items\" is not a list"));
    EXPECT_TRUE(lines.contains("Menu 2 skipped: \"items\" is not a list"));
    EXPECT_TRUE(lines.contains("Slider skipped: \"slider\" is not a list"));
    EXPECT_EQ(itemClasses(), QStringList({"QPushButton"}));
    // A menu without usable items leaves the one installed by the earlier build.
    EXPECT_EQ(page()->rightView(), rightMenu);
}

TEST_F(VCMainPageTest, TheCategoryButtonShowsOnlyForTheTextOne)
{
    QJsonObject doc = demoDocument();
    setSetting(doc, "SHOW_BTN_CATLST", "0");
    start(doc);
    EXPECT_EQ(page()->btn_cat(), nullptr);

    setSetting(doc, "SHOW_BTN_CATLST", "1");
    serveAgain(doc);
    ASSERT_NE(page()->btn_cat(), nullptr);
    EXPECT_EQ(page()->btn_cat()->text(), "مشاهده لیست دسته بندی محصولات");
    page()->linearLayoutView()->scrollArea()->ensureWidgetVisible(page()->btn_cat());
    realinput::tap(page()->btn_cat());
    ASSERT_NE(openedScreen(), nullptr);
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), "VCCats");
}

// ---- Bar buttons ----

TEST_F(VCMainPageTest, TheFirstBuildPutsTheMenuButtonsAroundTheBasketAndSearch)
{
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
    platform::BarButtonItem *r = page()->rightBarButtonItems()[0];
    QJsonObject doc = demoDocument();
    setSetting(doc, "shop_name", "دیگر");
    serveAgain(doc);
    EXPECT_EQ(page()->leftBarButtonItems(), left);
    EXPECT_EQ(page()->rightBarButtonItems(), QList<platform::BarButtonItem *>{r});
    EXPECT_EQ(page()->title(), "x");
}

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
    if (!rule.leftMenu)
        doc.insert("menu", QJsonArray{doc.value("menu").toArray().at(0)});
    start(doc);
    QList<platform::BarButtonItem *> scene;
    for (int i = 0; i < rule.sceneItems; ++i)
        scene.append(new platform::BarButtonItem(QString::number(i)));
    page()->setLeftBarButtonItems(scene);
    page()->prepareNavigationButtons();

    QList<platform::BarButtonItem *> left = page()->leftBarButtonItems();
    ASSERT_EQ(left.size(), rule.sceneItems + (rule.menuButtonAdded ? 1 : 0));
    if (rule.menuButtonAdded) {
        EXPECT_EQ(left.takeFirst()->objectName(), "L");
    }
    EXPECT_TRUE(std::ranges::equal(left, scene)); // the scene's items follow, in order
}

INSTANTIATE_TEST_SUITE_P(Table, LeftMenuButton,
                         ::testing::Values(LeftRule{0, true, true}, LeftRule{1, true, false},
                                           LeftRule{2, true, true}, LeftRule{3, true, true},
                                           LeftRule{4, true, false}, LeftRule{5, true, true},
                                           LeftRule{3, false, false}));

TEST_F(VCMainPageTest, AnEmptyRightMenuLeavesOnlyTheLeftMenuButton)
{
    QJsonObject doc = demoDocument();
    QJsonArray menus = doc.value("menu").toArray();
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
    EXPECT_EQ(page()->btn_basket_count()->text(), "");
    AppSetting().ChangeBasket(1, 101, 0);
    AppSetting().ChangeBasket(3, 102, 0);
    page()->updateBasketCountIcon();
    EXPECT_EQ(page()->btn_basket_count()->text(), "2");
    EXPECT_EQ(page()->btn_basket()->badge(), "2") << "a bubble on the basket glyph";
    EXPECT_TRUE(page()->btn_basket_count()->isHidden());
    AppSetting().emptyBasket();
    page()->updateBasketCountIcon();
    EXPECT_EQ(page()->btn_basket_count()->text(), "");
}

// ---- Deep link ----

struct DeepLink
{
    const char *target;
    QJsonValue value;
    const char *opens; // "" for nothing
    const char *property;
    QVariant handed;
};
void PrintTo(const DeepLink &link, std::ostream *os)
{
    *os << link.target;
}
class DeepLinks : public VCMainPageTest, public ::testing::WithParamInterface<DeepLink>
{
};

TEST_P(DeepLinks, OpenTheirTargetOnActivationAndAreThenCleared)
{
    const DeepLink link = GetParam();
    start(demoDocument());
    PrefSetting().WriteKey("next_view", QString::fromLatin1(link.target));
    PrefSetting().WriteKey("next_view_value", link.value);
    platform::Application::postBecameActive();
    // Followed once the activation has been handled.
    ASSERT_TRUE(waitUntil([] { return PrefSetting().ReadKey("next_view") == QJsonValue(""); }));

    if (QByteArray(link.opens).isEmpty()) {
        EXPECT_EQ(openedScreen(), nullptr);
    } else {
        ASSERT_NE(openedScreen(), nullptr);
        EXPECT_EQ(openedScreen()->storyboardIdentifier(), link.opens);
        EXPECT_EQ(openedScreen()->property(link.property), link.handed);
    }
    EXPECT_EQ(PrefSetting().ReadKey("next_view"), QJsonValue(""));
    EXPECT_EQ(PrefSetting().ReadKey("next_view_value"), QJsonValue(""));
    EXPECT_TRUE(waitUntil([&] { return !splash->loading()->isAnimating(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeepLinks,
    ::testing::Values(
        DeepLink{"goProduct", 345, "VCShowProduct", "pid", QVariant(QStringLiteral("345"))},
        DeepLink{"goURL", QStringLiteral("https://example.test/a b"), "VCWebView", "str_url",
                 QVariant(QStringLiteral("https://example.test/a b"))},
        DeepLink{"goCat", QStringLiteral("mobile"), "VCProductsByCat", "str_title",
                 QVariant(QStringLiteral("mobile"))},
        DeepLink{"goPost", QStringLiteral("12"), "VCPostShow", "post_id", QVariant(12)},
        DeepLink{"goCatPost", 3, "VCBlogPostList", "cat_id", QVariant(3)},
        DeepLink{"goElsewhere", QStringLiteral("x"), "", "", QVariant()}),
    [](const auto &testInfo) { return std::string(testInfo.param.target); });

TEST_F(VCMainPageTest, ACategoryDeepLinkUsesTheSlugAsTitleWithAnEmptySort)
{
    start(demoDocument());
    PrefSetting().WriteKey("next_view", "goCat");
    PrefSetting().WriteKey("next_view_value", "laptop");
    platform::Application::postBecameActive();
    ASSERT_TRUE(waitUntil([&] { return openedScreen() != nullptr; }));
    EXPECT_EQ(openedScreen()->property("slug").toString(), "laptop");
    EXPECT_EQ(openedScreen()->property("sort").toString(), "");
    EXPECT_TRUE(waitUntil([&] { return !splash->loading()->isAnimating(); }));
}

TEST_F(VCMainPageTest, ACoveredPageIsNoLongerRebuiltButStillFollowsALink)
{
    start(demoDocument());
    QJsonObject changed = demoDocument();
    setSetting(changed, "shop_name", "دیگر");
    {
        platform::LogRecorder log;
        serveAgain(changed);
        EXPECT_EQ(linesOf(log, [](const QString &l) { return l.startsWith("Successfully"); }),
                  QStringList{"Successfully received the test notification!"});
    }

    page()->goSearch(); // another screen covers the page
    platform::ViewController *search = openedScreen();
    ASSERT_NE(search, nullptr);
    platform::LogRecorder log;
    setSetting(changed, "shop_name", "سوم");
    PrefSetting().WriteKey("next_view", "goCat");
    PrefSetting().WriteKey("next_view_value", "laptop");
    serveAgain(changed);
    EXPECT_TRUE(
        linesOf(log, [](const QString &l) { return l.startsWith("Successfully"); }).isEmpty());
    // The link opens over the screen that covers the page.
    ASSERT_TRUE(waitUntil([&] { return openedScreen() != search; }));
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), "VCProductsByCat");
    EXPECT_EQ(navigation()->viewControllers().size(), 3);
    EXPECT_EQ(navigation()->viewControllers().at(1), search);
    EXPECT_EQ(PrefSetting().ReadKey("next_view"), QJsonValue(""));
}

TEST_F(VCMainPageTest, AnOpenedNotificationsLinkOpensAtOnceWithoutAnActivation)
{
    start(demoDocument());
    platform::PushNotification note;
    note.additionalData = QJsonObject{{"action", 2}, {"value", 345}};
    AppDelegate::handleOpenedNotification(note);
    ASSERT_TRUE(waitUntil([&] { return openedScreen() != nullptr; }));
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), "VCShowProduct");
    EXPECT_EQ(openedScreen()->property("pid"), QVariant(QStringLiteral("345")));
    EXPECT_EQ(PrefSetting().ReadKey("next_view"), QJsonValue(""));
    EXPECT_EQ(PrefSetting().ReadKey("next_view_value"), QJsonValue(""));
}

TEST_F(VCMainPageTest, ALinkStoredBeforeThePageExistsOpensWhenThePageAppears)
{
    // The notification that started the app: the activation came before the main page.
    PrefSetting().WriteKey("next_view", "goPost");
    PrefSetting().WriteKey("next_view_value", 12);
    start(demoDocument());
    ASSERT_TRUE(waitUntil([&] { return openedScreen() != nullptr; }));
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), "VCPostShow");
    EXPECT_EQ(openedScreen()->property("post_id"), QVariant(12));
    EXPECT_EQ(PrefSetting().ReadKey("next_view"), QJsonValue(""));
}

// ---- Account dialog ----

struct Login
{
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
    UserSetting user;
    user.setLogin(true);
    user.setLoginMode(GetParam().mode);
    start(demoDocument());
    platform::AlertRecorder alerts;
    page()->goUserInfo();
    ASSERT_EQ(alerts.entries().size(), 1u);
    EXPECT_EQ(alerts.entries()[0].buttons, GetParam().buttons);
    EXPECT_EQ(alerts.entries()[0].title, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, AccountDialog,
    ::testing::Values(
        Login{"Google", 2, {"ویرایش اطلاعات", "خروج از حساب", "بازگشت"}},
        Login{"Password", 0, {"ویرایش اطلاعات", "تغییر رمز عبور", "خروج از حساب", "بازگشت"}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(VCMainPageTest, LoggingOutFromTheAccountDialogBringsBackLoginAndRegistration)
{
    UserSetting().setLogin(true);
    start(demoDocument());
    auto *menu = qobject_cast<VCRightMenu *>(page()->rightView());
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->lbl_login()->text(), "ورود / ثبت نام");
    const qsizetype rows = menu->arr_items().size();

    page()->goUserInfo();
    platform::AlertView *alert = platform::AlertView::current();
    ASSERT_NE(alert, nullptr);
    alert->tapButton(int(alert->buttonTitles().indexOf("خروج از حساب")));

    EXPECT_FALSE(UserSetting().hasLogin());
    ASSERT_TRUE(waitUntil([&] { return menu->lbl_login()->text() == "ورود / ثبت نام"; }));
    EXPECT_EQ(page()->rightView(), menu);
    EXPECT_EQ(menu->arr_items().size(), rows + 2); // the login and registration items
}

TEST_F(VCMainPageTest, TheAccountDialogAndTheWalletAskForALoginFirst)
{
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

// ---- Navigation operations ----

struct Operation
{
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
    PrefSetting().WriteArrKey("faved-prd", QJsonArray{5, 7});
    start(demoDocument());
    journeytest::openSideMenu(page());
    ASSERT_TRUE(page()->isRightViewVisible());
    ASSERT_TRUE(page()->btnCloseMenu()->isVisible());

    op.run(page());
    ASSERT_NE(openedScreen(), nullptr);
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), op.opens);
    for (auto it = op.handed.begin(); it != op.handed.end(); ++it) {
        EXPECT_EQ(openedScreen()->property(it.key().toLatin1()), it.value())
            << it.key().toStdString();
    }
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
    ObjProduct product = ObjProduct::initWithDic(QJsonObject{{"id", 108}, {"title", "L5"}});
    page()->goByProduct(product);
    ASSERT_NE(openedScreen(), nullptr);
    EXPECT_EQ(openedScreen()->property("prd").value<ObjProduct>().id, 108);

    navigation()->popViewController();
    page()->goLogin();
    ASSERT_NE(openedScreen(), nullptr);
    EXPECT_EQ(openedScreen()->property("myVC").value<QObject *>(), page());
}
