// Each build of the application starts from its own embedded settings (config/<name>.json),
// as main() starts it, against the demo shop: this program is linked once per build.
#include <app/ScreenRegistry.h>
#include <app/ShopAddress.h>
#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/PrefSetting.h>

#include <start/CellSubDomain.h>
#include <start/VCSelectSubDomain.h>
#include <start/VCSplash.h>
#include <start/VCTest.h>

#include "support/DemoShop.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <platform/Application.h>
#include <platform/BuildSettings.h>
#include <platform/CollectionView.h>
#include <platform/Http.h>
#include <platform/Storyboard.h>
#include <platform/TableView.h>
#include <platform/Window.h>

#include <QJsonObject>

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

// The settings this program was built with, read before anything replaces them.
const QJsonObject &embeddedSettings()
{
    static const QJsonObject settings = platform::BuildSettings::current().all();
    return settings;
}

bool isPreviewBuild()
{
    return json::toBool(embeddedSettings().value("TEST_MODE"));
}

bool hasSubSites()
{
    return json::toBool(
        embeddedSettings().value("MODULES").toObject().value("velmora_multi_subdomain"));
}

class BuildStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(embeddedSettings().isEmpty()) << "no build settings embedded";
        shop = std::make_unique<demoshop::Server>(
            demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""});
        ASSERT_GT(shop->start(0), 0);
        subSites = std::make_unique<testsupport::DemoSubSites>(*shop);
        if (!hasSubSites())
            shop->resetSettingsDocument(); // the shop itself, not a main domain
        platform::BuildSettings::setCurrent(embeddedSettings());
        app::useShopAddress(QString::fromStdString(shop->baseUrl()));
        platform::Http::setTimeoutMs(10000);
        static const bool registered = [] {
            app::registerScreens();
            return true;
        }();
        Q_UNUSED(registered)

        window = std::make_unique<platform::Window>();
        window->resize(375, 667);
        first = platform::Storyboard::named("Main").instantiate(app::firstScreen());
        window->setRootViewController(first);
        window->show();
        platform::Application::postBecameActive();
    }
    void TearDown() override
    {
        window.reset();
        testsupport::pump(10);
        subSites.reset();
        shop.reset();
    }

    // The main navigation the screen shows over itself, once it is there.
    static bool showsMainPage(platform::ViewController *screen)
    {
        return waitUntil([&] {
            for (auto *shown = screen->presentedViewController(); shown;
                 shown = shown->presentedViewController()) {
                if (shown->storyboardIdentifier() == "ui_nav_main")
                    return true;
            }
            return false;
        });
    }

    std::unique_ptr<demoshop::Server> shop;
    std::unique_ptr<testsupport::DemoSubSites> subSites;
    std::unique_ptr<platform::Window> window;
    platform::ViewController *first = nullptr;
};

} // namespace

TEST_F(BuildStart, AShopBuildStartsAtTheShopsMainPage)
{
    if (isPreviewBuild() || hasSubSites())
        GTEST_SKIP() << "not a build of one shop";
    ASSERT_NE(qobject_cast<VCSplash *>(first), nullptr);
    EXPECT_TRUE(showsMainPage(first));
    EXPECT_EQ(AppSetting().getValueText("shop_name"), "فروشگاه ستاره نو");
}

TEST_F(BuildStart, APreviewBuildStartsAtThePanelAndOpensADemoShop)
{
    if (!isPreviewBuild())
        GTEST_SKIP() << "not a preview build";
    auto *preview = qobject_cast<VCTest *>(first);
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(waitUntil([&] { return preview->colV()->visibleCells().size() == 3; }));
    platform::CollectionViewCell *cell = preview->colV()->visibleCells().at(2);
    realinput::click(cell, cell->rect().center());
    EXPECT_TRUE(showsMainPage(preview));
    EXPECT_EQ(PrefSetting().ReadText("base_url"), subSites->siteUrl(1));
    EXPECT_EQ(AppSetting().getValueText("shop_name"), "ستاره نو گیم");
}

TEST_F(BuildStart, ASubSitesBuildStartsAtTheChooserAndOpensTheChosenShop)
{
    if (!hasSubSites())
        GTEST_SKIP() << "not a build with sub-sites";
    ASSERT_NE(qobject_cast<VCSplash *>(first), nullptr);
    ASSERT_TRUE(waitUntil([&] { return first->presentedViewController() != nullptr; }));
    auto *chooser = qobject_cast<VCSelectSubDomain *>(first->presentedViewController());
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(waitUntil([&] { return chooser->tableV()->visibleCells().size() == 2; }));
    realinput::click(chooser->tableV(), chooser->tableV()->rectForRow(0).center());
    EXPECT_TRUE(showsMainPage(chooser));
    EXPECT_EQ(AppSetting().getValueText("shop_name"), "ستاره نو موبایل");
}
