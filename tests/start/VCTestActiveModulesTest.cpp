#include <core/ModulesManager.h>
#include <core/PrefSetting.h>

#include <start/VCTest.h>
#include <start/VCTestActiveModules.h>

#include "support/DemoShop.h"
#include "support/SubSitesFixture.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <platform/BuildSettings.h>
#include <platform/Storyboard.h>
#include <platform/Switch.h>
#include <platform/Window.h>

#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

class VCTestActiveModulesTest : public testsupport::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        QJsonObject settings = testsupport::DemoShop::buildSettings(shop().baseUrl());
        settings.insert("TEST_MODE", true);
        settings.insert("PANEL_URL", shop().baseUrl());
        // A module list of its own never counts in a preview build.
        settings.insert("MODULES", QJsonObject{{"velmora_wallet", true}});
        platform::BuildSettings::setCurrent(settings);
    }
    void TearDown() override
    {
        window.reset();
        testsupport::pump(10);
        ShopTest::TearDown();
    }

    // The preview screen, and the switches opened from it.
    VCTestActiveModules *openSwitches()
    {
        window = std::make_unique<platform::Window>();
        window->resize(375, 667);
        preview = static_cast<VCTest *>(platform::Storyboard::named("Main").instantiate("VCTest"));
        window->setRootViewController(preview);
        window->show();
        testsupport::tapPreviewButton(preview, "btnModules");
        return qobject_cast<VCTestActiveModules *>(preview->presentedViewController());
    }

    // The owner taps a switch where it is shown, scrolling to it first.
    static void tap(VCTestActiveModules *screen, const QString &preference)
    {
        platform::Switch *toggle = screen->switchFor(preference);
        screen->scroolV()->ensureWidgetVisible(toggle);
        realinput::tap(toggle);
    }

    // The owner taps «ذخیره» where it is shown, scrolling to it first.
    static void tapSave(VCTestActiveModules *screen)
    {
        auto *save = testsupport::child<QPushButton>(screen, "btnSave");
        ASSERT_NE(save, nullptr);
        screen->scroolV()->ensureWidgetVisible(save);
        realinput::tap(save);
    }

    std::unique_ptr<platform::Window> window;
    VCTest *preview = nullptr;
};

} // namespace

TEST_F(VCTestActiveModulesTest, TheSwitchesShowTheStoredChoices)
{
    PrefSetting prefs;
    prefs.WriteBoolKey("m_wallet", true);
    prefs.WriteBoolKey("m_filter", true);
    VCTestActiveModules *screen = openSwitches();
    ASSERT_NE(screen, nullptr);
    for (const auto &module : VCTestActiveModules::modules()) {
        const QString preference = QString::fromLatin1(module.preference);
        SCOPED_TRACE(preference.toStdString());
        ASSERT_NE(screen->switchFor(preference), nullptr);
        EXPECT_EQ(screen->switchFor(preference)->isChecked(),
                  preference == "m_wallet" || preference == "m_filter");
    }
}

TEST_F(VCTestActiveModulesTest, SavingTurnsTheModulesOnAndOffAndGoesBack)
{
    PrefSetting().WriteBoolKey("m_wallet", true);
    VCTestActiveModules *screen = openSwitches();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(ModulesManager::proFilterEnabled());
    tap(screen, "m_filter");
    tap(screen, "m_multisite");
    tap(screen, "m_wallet");
    EXPECT_FALSE(ModulesManager::proFilterEnabled()); // nothing counts before saving
    tapSave(screen);
    EXPECT_TRUE(ModulesManager::proFilterEnabled());
    EXPECT_TRUE(ModulesManager::multiSiteEnabled());
    EXPECT_FALSE(ModulesManager::walletEnabled());
    EXPECT_FALSE(ModulesManager::qrEnabled()); // no switch of its own
    EXPECT_EQ(PrefSetting().ReadKey("m_qr"), QJsonValue("N/A"));
    ASSERT_TRUE(waitUntil([&] { return preview->presentedViewController() == nullptr; }));
}

TEST_F(VCTestActiveModulesTest, SavingAllOffTurnsEveryModuleOff)
{
    PrefSetting prefs;
    for (const auto &module : VCTestActiveModules::modules())
        prefs.WriteBoolKey(QString::fromLatin1(module.preference), true);
    VCTestActiveModules *screen = openSwitches();
    ASSERT_NE(screen, nullptr);
    for (const auto &module : VCTestActiveModules::modules())
        tap(screen, QString::fromLatin1(module.preference));
    tapSave(screen);
    for (const QString &key : {ModulesManager::RegisterModule, ModulesManager::OrderModule,
                               ModulesManager::ShopTimeModule, ModulesManager::CustomCatModule,
                               ModulesManager::FilterModule, ModulesManager::GoogleLoginModule,
                               ModulesManager::DokanModule, ModulesManager::WalletModule,
                               ModulesManager::InviteModule, ModulesManager::DiscountModule,
                               ModulesManager::MultiSiteModule, ModulesManager::QrModule})
        EXPECT_FALSE(ModulesManager::isModuleOn(key)) << key.toStdString();
}

TEST_F(VCTestActiveModulesTest, EscapeGoesBackWithoutSaving)
{
    VCTestActiveModules *screen = openSwitches();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    tap(screen, "m_filter");
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return preview->presentedViewController() == nullptr; }));
    EXPECT_FALSE(ModulesManager::proFilterEnabled());
}
