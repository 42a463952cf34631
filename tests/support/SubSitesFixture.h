#pragma once

// Builds of the sub-sites module and preview builds against the demo shop: the demo's main
// domain with its two sub-site shops, the demo panel, and a window for the app.
#include "DemoShop.h"
#include "RealInput.h"
#include "TestSupport.h"

#include <start/VCTest.h>

#include <platform/BuildSettings.h>
#include <platform/Storyboard.h>
#include <platform/Window.h>

#include <QJsonObject>
#include <QPushButton>

#include <memory>

namespace testsupport {

// A build with the sub-sites module on, whose fixed shop address is the demo's main domain.
class SubSitesTest : public ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        subSites = std::make_unique<DemoSubSites>(shop().server());
        QJsonObject settings = DemoShop::buildSettings(shop().baseUrl());
        settings.insert("MODULES", QJsonObject{{"velmora_multi_subdomain", true}});
        platform::BuildSettings::setCurrent(settings);
    }
    void TearDown() override
    {
        window.reset();
        pump(10);
        subSites.reset();
        ShopTest::TearDown();
    }

    // A new window for a start of the app.
    platform::Window *newWindow()
    {
        window = std::make_unique<platform::Window>();
        window->resize(375, 667);
        return window.get();
    }

    std::unique_ptr<DemoSubSites> subSites;
    std::unique_ptr<platform::Window> window;
};

// A preview build whose maker's panel is the demo panel (its owners' shops are the demo shop
// and the two sub-site shops), with the preview screen shown; the build's own shop address
// leads nowhere.
class PreviewTest : public SubSitesTest
{
protected:
    void SetUp() override
    {
        SubSitesTest::SetUp();
        shop().server().resetSettingsDocument(); // the demo shop itself, not a main domain
        QJsonObject settings = DemoShop::buildSettings("http://127.0.0.1:1");
        settings.insert("TEST_MODE", true);
        settings.insert("PANEL_URL", shop().baseUrl());
        settings.insert("DEMO_SHOP_URL", subSites->siteUrl(0));
        settings.insert("MAKER_SITE_URL", "https://maker.example/");
        settings.insert("MAKER_HELP_URL", "https://maker.example/help/preview");
        platform::BuildSettings::setCurrent(settings);
        showPreview();
    }

    // The preview screen as the build's first screen, in a new window.
    void showPreview()
    {
        window.reset();
        newWindow();
        preview = static_cast<VCTest *>(platform::Storyboard::named("Main").instantiate("VCTest"));
        window->setRootViewController(preview);
        window->show();
    }

    VCTest *preview = nullptr;
};

// The owner taps a button of the preview screen where it is shown, scrolling to it first.
inline void tapPreviewButton(VCTest *preview, const char *name)
{
    auto *button = child<QPushButton>(preview, QString::fromLatin1(name));
    ASSERT_NE(button, nullptr);
    realinput::tapInView(button);
}

} // namespace testsupport
