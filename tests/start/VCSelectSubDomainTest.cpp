/*
 * Checks the sub-site chooser a sub-sites build shows after the splash: which shops it lists and
 * in what colours, what a pick writes to preferences and settings, what changing shop between
 * starts clears, how a shop that does not answer is reported, and what an empty list shows.
 * start() makes a fresh window with the storyboard's splash, posts the became-active event and
 * waits for the splash to present a screen, which it returns as the chooser; the tests then read
 * or tap the chooser's table and its loadState child through real input. Picks are kept in
 * PrefSetting and AppSetting, so each later start within one test sees what an earlier one wrote.
 */
#include <core/AppSetting.h>
#include <core/LInkMaker.h>
#include <core/PrefSetting.h>
#include <core/UserSetting.h>

#include <start/CellSubDomain.h>
#include <start/VCSelectSubDomain.h>
#include <start/VCSplash.h>

#include <views/LoadStateView.h>

#include "support/SubSitesFixture.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <platform/Application.h>
#include <platform/BuildSettings.h>
#include <platform/CollectionView.h>
#include <platform/ImageView.h>
#include <platform/NavigationBar.h>
#include <platform/Storyboard.h>
#include <platform/TableView.h>
#include <platform/Window.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

// A build with the sub-sites module on, against the demo's main domain and its two sub-sites.
class VCSelectSubDomainTest : public testsupport::SubSitesTest
{
protected:
    // A start of the app: the splash fetches the main domain's document and shows the chooser.
    VCSelectSubDomain *start()
    {
        newWindow();
        splash =
            static_cast<VCSplash *>(platform::Storyboard::named("Main").instantiate("VCSplash"));
        // The splash is set as root before show(), and show() comes before the became-active event
        // the splash waits for to fetch the main domain's document.
        window->setRootViewController(splash);
        window->show();
        platform::Application::postBecameActive();
        // Null means the splash presented nothing within waitUntil's default wait; every caller
        // asserts on it.
        if (!waitUntil([&] { return splash->presentedViewController() != nullptr; }))
            return nullptr;
        // qobject_cast gives null when the presented screen is something else, so a wrong screen
        // also fails the callers' assertion.
        auto *chooser = qobject_cast<VCSelectSubDomain *>(splash->presentedViewController());
        // Cells are waited for only when the list has entries; an empty list never gets visible
        // cells and would only use up the wait.
        if (chooser && !chooser->arr().isEmpty())
            waitUntil([&] { return !chooser->tableV()->visibleCells().isEmpty(); });
        return chooser;
    }

    // The customer taps the row of that sub-site.
    static void tapRow(VCSelectSubDomain *chooser, int row)
    {
        platform::TableView *table = chooser->tableV();
        // rectForRow is in table coordinates, so its centre can be clicked on the table directly
        // through real input.
        const QRect rect = table->rectForRow(row);
        realinput::click(table, rect.center());
    }

    [[nodiscard]] static QString shownShop(VCSelectSubDomain *chooser)
    {
        auto *main = chooser->presentedViewController();
        // Empty while nothing is presented, which the tests read as still being on the chooser.
        return main ? main->storyboardIdentifier() : QString();
    }

    [[nodiscard]] static LoadStateView *loadState(VCSelectSubDomain *chooser)
    {
        // Found by object name; null if the chooser has no such child.
        return chooser->findChild<LoadStateView *>(QStringLiteral("loadState"));
    }

    VCSplash *splash = nullptr;
};

QStringList rowTitles(VCSelectSubDomain *chooser)
{
    QStringList titles;
    // Titles follow the table's visible order, so the comparison checks list order as well as
    // names.
    for (platform::CollectionViewCell *cell : chooser->tableV()->visibleCells())
        titles.append(static_cast<CellSubDomain *>(cell)->lblTitle()->text());
    return titles;
}

} // namespace

TEST_F(VCSelectSubDomainTest, TheChooserListsTheMainDomainsShopsInItsColours)
{
    VCSelectSubDomain *chooser = start();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(rowTitles(chooser), (QStringList{"ستاره نو موبایل", "ستاره نو گیم"}));
    EXPECT_EQ(chooser->arr().size(), 2);
    // The bar keeps the build's name, not a sub-site's, while the chooser is shown.
    EXPECT_EQ(chooser->navigationBar()->title(), "فروشگاه نمونه"); // the build's own name
    EXPECT_EQ(chooser->navigationBar()->backgroundColor(), QColor("#1E3A8A"));
    EXPECT_EQ(chooser->navigationBar()->titleColor(), QColor("#FFFFFF"));
    EXPECT_EQ(loadState(chooser)->state(), LoadStateView::State::Content);
    auto *first = static_cast<CellSubDomain *>(chooser->tableV()->visibleCells().at(0));
    // The icon loads after the row appears, so its placeholder is waited out rather than checked
    // at once.
    EXPECT_TRUE(waitUntil([&] { return !first->imgIcon()->isShowingPlaceholder(); }));
}

TEST_F(VCSelectSubDomainTest, APickMakesThatShopTheBaseOfEveryRequestAndShowsItsMainPage)
{
    VCSelectSubDomain *chooser = start();
    ASSERT_NE(chooser, nullptr);
    tapRow(chooser, 1);
    // The pick is written to preferences and becomes LInkMaker's base URL during the tap, before
    // the main page is shown.
    EXPECT_EQ(PrefSetting().ReadText("multi_site_selected_domain"), subSites->siteUrl(1));
    EXPECT_EQ(PrefSetting().ReadText("multi_site_selected_title"), "ستاره نو گیم");
    EXPECT_EQ(LInkMaker().getBaseUrl(), subSites->siteUrl(1));
    ASSERT_TRUE(waitUntil([&] { return !shownShop(chooser).isEmpty(); }));
    EXPECT_EQ(shownShop(chooser), "ui_nav_main");
    // The settings link is the picked site plus "/?GET_setting"; site 1 got exactly one settings
    // request and site 0 none, and the picked shop's name and bar colour replace the build's.
    EXPECT_EQ(chooser->str_update_setting_link(), subSites->siteUrl(1) + "/?GET_setting");
    EXPECT_EQ(AppSetting().getValueText("CFBundleName"), "ستاره نو گیم");
    EXPECT_EQ(AppSetting().getColor(ColorKey::GeneralActionBarBg), QColor("#5B21B6"));
    EXPECT_EQ(subSites->site(1).requestsTo("GET_setting").size(), 1u);
    EXPECT_TRUE(subSites->site(0).requestsTo("GET_setting").empty());
    // The main domain's settings address stays the build's own.
    EXPECT_EQ(LInkMaker().getMainBaseURL(), shop().baseUrl());
}

TEST_F(VCSelectSubDomainTest, ASecondStartChoosingAnotherShopClearsTheBasketAndTheLogin)
{
    VCSelectSubDomain *chooser = start();
    ASSERT_NE(chooser, nullptr);
    tapRow(chooser, 0);
    ASSERT_TRUE(waitUntil([&] { return !shownShop(chooser).isEmpty(); }));
    // Basket and login are set while shop 0 is chosen; window.reset() then ends this start.
    AppSetting().ChangeBasket(1, 101, 0);
    PrefSetting prefs;
    prefs.WriteKey("has_login", QStringLiteral("YES"));
    prefs.WriteDicKey("customer_data", QJsonObject{{"id", 7}, {"email", "ali@example.com"}});
    window.reset();

    // Next start: the same shop keeps everything.
    chooser = start();
    ASSERT_NE(chooser, nullptr);
    // Picking shop 0 again keeps the basket's one item and the login.
    tapRow(chooser, 0);
    ASSERT_TRUE(waitUntil([&] { return !shownShop(chooser).isEmpty(); }));
    EXPECT_EQ(AppSetting().getBasket().size(), 1);
    EXPECT_TRUE(UserSetting().hasLogin());
    window.reset();

    // The start after: another shop; the first shop's basket and login go with it.
    chooser = start();
    ASSERT_NE(chooser, nullptr);
    tapRow(chooser, 1);
    // Checked right after the tap, before waiting for the main page: switching shop clears basket,
    // login and customer data at once.
    EXPECT_TRUE(AppSetting().getBasket().isEmpty());
    EXPECT_FALSE(UserSetting().hasLogin());
    EXPECT_FALSE(prefs.ReadDicKey("customer_data").has_value());
    ASSERT_TRUE(waitUntil([&] { return !shownShop(chooser).isEmpty(); }));
    EXPECT_EQ(AppSetting().getValueText("CFBundleName"), "ستاره نو گیم");
}

TEST_F(VCSelectSubDomainTest, AShopThatDoesNotAnswerSaysSoAndAsksAgainWhileTheListStaysUsable)
{
    VCSelectSubDomain *chooser = start();
    ASSERT_NE(chooser, nullptr);
    // The same fault VCSplashTest calls dropped(): no delay, no status, the third field set, no
    // body, so the shop gives no answer.
    subSites->site(0).setFault("GET_setting", demoshop::Fault{0, 0, true, std::nullopt});
    tapRow(chooser, 0);
    LoadStateView *state = loadState(chooser);
    ASSERT_TRUE(waitUntil([&] { return state->state() == LoadStateView::State::Failed; }));
    // The failed pick presents nothing.
    EXPECT_EQ(shownShop(chooser), "");
    auto *reason = state->findChild<QLabel *>(QStringLiteral("loadStateText"));
    auto *retry = state->findChild<QPushButton *>(QStringLiteral("btnRetry"));
    EXPECT_EQ(reason->text(), "ارتباط با فروشگاه برقرار نشد");
    ASSERT_TRUE(retry->isVisible());
    EXPECT_EQ(retry->text(), "تلاش دوباره");
    // The connection notice leaves «تلاش دوباره» to tap.
    auto *notice = window->findChild<QWidget *>(QStringLiteral("snackbar"));
    ASSERT_NE(notice, nullptr);
    // The retry button's area in window coordinates; the notice may cover it at first, so the
    // check waits until it no longer does.
    const QRect retryArea(retry->mapTo(window.get(), QPoint(0, 0)), retry->size());
    EXPECT_TRUE(waitUntil([&] { return !notice->geometry().intersects(retryArea); }));
    // The band at the list's foot leaves its rows to tap.
    platform::TableView *table = chooser->tableV();
    for (int row : {0, 1}) {
        // Each row rectangle is mapped into chooser coordinates and compared with the load-state
        // view's geometry, so neither row lies under the band.
        const QRect rect = table->rectForRow(row);
        EXPECT_FALSE(state->geometry().intersects(
            QRect(table->mapTo(chooser, rect.topLeft()), rect.size())));
    }

    // The shop answers again: «تلاش دوباره» opens it.
    subSites->site(0).clearFaults();
    // After the fault is cleared, retry opens shop 0's main page and shop 0's name becomes the
    // bundle name.
    realinput::click(retry, retry->rect().center());
    ASSERT_TRUE(waitUntil([&] { return !shownShop(chooser).isEmpty(); }));
    EXPECT_EQ(AppSetting().getValueText("CFBundleName"), "ستاره نو موبایل");
}

TEST_F(VCSelectSubDomainTest, AMainDomainWithoutShopsSaysSo)
{
    // One sub-domain entry has a name but no address and the other only a script address; neither
    // makes a row, so the list is empty and the load state shows Empty.
    shop().server().setSettingsDocument(
        R"json({"shop_setting": [{"key": "NAVIGATION_BUTTON", "value": "0"}],
            "subdomains": [{"name": "بی‌نشانی"}, {"subdomain": "javascript:alert(1)"}]})json");
    VCSelectSubDomain *chooser = start();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->arr().isEmpty());
    LoadStateView *state = loadState(chooser);
    EXPECT_EQ(state->state(), LoadStateView::State::Empty);
    EXPECT_TRUE(state->isVisible());
    EXPECT_EQ(state->findChild<QLabel *>(QStringLiteral("loadStateText"))->text(),
              "فروشگاهی برای انتخاب وجود ندارد");
}
