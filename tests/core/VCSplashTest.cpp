/*
 * Drives the splash screen through application activations against the demo shop. Each activation
 * posts became-active; the splash starts its spinner, requests the settings document and stores
 * the reply. It posts AppSetting's update notification only when the stored document changed, then
 * presents the main page that NAVIGATION_BUTTON selects. The fixture builds the splash from the
 * Main storyboard inside a shown window and counts update notifications, and activate returns once
 * the spinner stops, the point at which a reply counts as handled.
 */
#include <core/AppSetting.h>
#include <core/PrefSetting.h>
#include <core/VCSplash.h>

#include "support/DemoShop.h"
#include "support/TestSupport.h"

#include <platform/Application.h>
#include <platform/BuildSettings.h>
#include <platform/ImageView.h>
#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/NotificationCenter.h>
#include <platform/Spinner.h>
#include <platform/Storyboard.h>
#include <platform/Window.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

// Builds a compact settings document with the bundle name and, unless the button value is
// undefined, a NAVIGATION_BUTTON entry; this lets a table row stand for a missing setting.
QString documentWith(const QJsonValue &navigationButton, const QString &name = "فروشگاه")
{
    QJsonArray settings{QJsonObject{{"key", "CFBundleName"}, {"value", name}}};
    if (!navigationButton.isUndefined())
        settings.append(QJsonObject{{"key", "NAVIGATION_BUTTON"}, {"value", navigationButton}});
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"shop_setting", settings}}).toJson(QJsonDocument::Compact));
}

class VCSplashTest : public testsupport::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        window = std::make_unique<platform::Window>();
        splash = static_cast<VCSplash *>(
            platform::Storyboard::named("Main").instantiate("VCSplash"));
        // The splash must be the shown window's root so it can present the main page.
        window->setRootViewController(splash);
        window->show();
        updates.count = 0;
        platform::NotificationCenter::defaultCenter().addObserver(
            &updates.observer, AppSetting::SettingUpdatedNotification,
            [this](const platform::Notification &) { ++updates.count; });
    }
    void TearDown() override
    {
        // The window goes first, then events are pumped so work it left queued runs before the
        // shop fixture tears down.
        window.reset();
        testsupport::pump(10);
        ShopTest::TearDown();
    }

    // Activates the application and waits for the settings reply to be handled.
    void activate()
    {
        platform::Application::postBecameActive();
        // Checked right after the post returns, so the spinner has to start as part of handling
        // the activation.
        ASSERT_TRUE(splash->loading()->isAnimating()); // the request is on its way
        ASSERT_TRUE(waitUntil([&] { return !splash->loading()->isAnimating(); }));
    }

    [[nodiscard]] QString presentedMain() const
    {
        auto *main = splash->presentedViewController();
        // Empty when nothing is presented, which is what the row for button value 2 expects.
        return main ? main->storyboardIdentifier() : QString();
    }

    std::unique_ptr<platform::Window> window;
    VCSplash *splash = nullptr;
    struct
    {
        QObject observer;
        int count = 0;
    } updates;
};

struct Navigation
{
    const char *setting; // nullptr: the setting is missing
    const char *presented;
};
// Names each parameter by its setting, so a failing row reads as missing, 0, 1 or 2.
void PrintTo(const Navigation &n, std::ostream *os)
{
    *os << (n.setting ? n.setting : "missing");
}
class SplashNavigation : public VCSplashTest, public ::testing::WithParamInterface<Navigation>
{};

} // namespace

TEST_P(SplashNavigation, TheSettingsReplyLeadsWhereNavigationButtonSays)
{
    const Navigation n = GetParam();
    shop().server().setSettingsDocument(
        documentWith(n.setting ? QJsonValue(n.setting) : QJsonValue(QJsonValue::Undefined))
            .toStdString());
    activate();
    testsupport::pump(20);
    EXPECT_EQ(presentedMain(), QString(n.presented));
    EXPECT_FALSE(splash->loading()->isAnimating());
}

// A missing setting and 0 lead to the plain main page, 1 to the tabbed one, and 2 presents
// nothing.
INSTANTIATE_TEST_SUITE_P(Table, SplashNavigation,
                         ::testing::Values(Navigation{nullptr, "ui_nav_main"},
                                           Navigation{"0", "ui_nav_main"},
                                           Navigation{"1", "ui_nav_main_tab"},
                                           Navigation{"2", ""}));

TEST_F(VCSplashTest, AShortReplyKeepsTheStoredDocumentAndTheSegueFollowsIt)
{
    PrefSetting().WriteKey("setting_data", documentWith("1"));
    // The [] reply is not taken: the stored document stays, no update is posted, and its button
    // value 1 picks the tabbed page.
    shop().server().setSettingsDocument("[]");
    activate();
    EXPECT_EQ(PrefSetting().ReadKey("setting_data"), QJsonValue(documentWith("1")));
    EXPECT_EQ(updates.count, 0);
    EXPECT_EQ(presentedMain(), "ui_nav_main_tab");
}

TEST_F(VCSplashTest, EveryActivationFetchesAgainAndPostsOnlyOnAChange)
{
    shop().server().setSettingsDocument(documentWith("0", "الف").toStdString());
    activate();
    EXPECT_EQ(updates.count, 1);
    // The same document fetched again is stored without posting; only the changed bundle name
    // posts a second update.
    activate();
    EXPECT_EQ(updates.count, 1);
    shop().server().setSettingsDocument(documentWith("0", "ب").toStdString());
    activate();
    EXPECT_EQ(updates.count, 2);
    // The new name is read back through AppSetting, so the changed document is what was stored.
    EXPECT_EQ(AppSetting().getValueText("CFBundleName"), "ب");
}

TEST_F(VCSplashTest, ARepeatedSegueWhileTheMainPageIsShownDoesNotStackASecondOne)
{
    shop().server().setSettingsDocument(documentWith("0").toStdString());
    activate();
    auto *first = splash->presentedViewController();
    ASSERT_NE(first, nullptr);
    platform::LogRecorder log;
    activate();
    testsupport::pump(20);
    // The second segue neither replaces the shown page nor presents another on top of it.
    EXPECT_EQ(splash->presentedViewController(), first);
    EXPECT_EQ(first->presentedViewController(), nullptr);
}

TEST_F(VCSplashTest, AReplyOfAnEarlierPreparationIsIgnored)
{
    // The first preparation's reply is slow and carries an older document.
    shop().server().setFault("GET_setting",
                             demoshop::Fault{500, 0, false, documentWith("2", "قدیم").toStdString()});
    platform::Application::postBecameActive();
    // Waits only until the first request reaches the server, then lets later requests answer
    // normally with the newer document.
    ASSERT_TRUE(waitUntil([&] { return shop().requestCount("GET_setting") == 1; }));
    shop().server().clearFaults();
    shop().server().setSettingsDocument(documentWith("0", "جدید").toStdString());
    activate();
    // The newer reply has been handled by now; pumping lets the earlier reply arrive, and the
    // checks show it changed neither the stored name nor the presented page.
    testsupport::pump(700); // the slow reply arrives now
    EXPECT_EQ(AppSetting().getValueText("CFBundleName"), "جدید");
    EXPECT_EQ(presentedMain(), "ui_nav_main");
}

TEST_F(VCSplashTest, AFailedRequestOnlyHidesTheSpinnerAndTheNextActivationTriesAgain)
{
    // With the request failing, the spinner stops and no page is presented; once the fault is
    // cleared the next activation fetches again and presents.
    shop().server().setFault("GET_setting", demoshop::Fault{0, 0, true, std::nullopt});
    activate();
    EXPECT_EQ(splash->presentedViewController(), nullptr);
    shop().server().clearFaults();
    activate();
    EXPECT_EQ(presentedMain(), "ui_nav_main");
}

TEST_F(VCSplashTest, TheSplashPictureComesFromTheDocumentOfThePreviousRun)
{
    activate(); // first start: "NULL", the placeholder stays
    EXPECT_TRUE(splash->img_splash()->isShowingPlaceholder());
    // The settings address is the shop's base address followed by /?GET_setting.
    EXPECT_EQ(splash->str_update_setting_link(), shop().baseUrl() + "/?GET_setting");
    activate(); // the demo shop's document names a splash picture
    EXPECT_TRUE(waitUntil([&] { return !splash->img_splash()->isShowingPlaceholder(); }));
    // The spinner takes the action-bar background colour from the stored settings.
    EXPECT_EQ(splash->loading()->color(), AppSetting().getColor("COLOR_GENERAL_ACTIONBAR_BG"));
}

TEST_F(VCSplashTest, WithTheShopTimesModuleOnEveryActivationFetchesTheScheduleToo)
{
    QJsonObject modules{{"velmora_shoptime", true}};
    // The shop-times module is switched on by adding MODULES to the demo shop's build settings.
    QJsonObject settings = testsupport::DemoShop::buildSettings(shop().baseUrl());
    settings.insert("MODULES", modules);
    platform::BuildSettings::setCurrent(settings);
    activate();
    activate();
    // Two activations give two schedule requests, one for each.
    EXPECT_TRUE(waitUntil([&] { return shop().requestCount("/dravik/time_category") == 2; }));
    // The schedule reply is stored under shop_time, which reads N/A until then.
    EXPECT_TRUE(waitUntil([] { return PrefSetting().ReadKey("shop_time") != QJsonValue("N/A"); }));
}

TEST_F(VCSplashTest, WithTheShopTimesModuleOffTheScheduleIsNotFetched)
{
    activate();
    // Pumps after the reply so that a late schedule request would still be counted.
    testsupport::pump(100);
    EXPECT_EQ(shop().requestCount("/dravik/time_category"), 0);
}
