#pragma once

// The main page against the demo shop with the real web screens (web page and post page).

#include "home/MainPageFixture.h"
#include "support/RealInput.h"

#include <app/WebScreenRegistry.h>

#include <platform/BarButtonItem.h>
#include <platform/NavigationBar.h>

#include <QToolButton>

namespace webscreentest {

class WebScreensTest : public mainpagetest::MainPageTest
{
protected:
    void SetUp() override
    {
        app::registerWebScreens(); // before the stand-ins, which leave real screens alone
        mainpagetest::MainPageTest::SetUp();
        start(mainpagetest::demoDocument());
    }

    // The bar's button of the screen's item, as the customer sees it (nullptr when not shown).
    [[nodiscard]] QToolButton *barButton(const platform::BarButtonItem *item) const
    {
        for (QToolButton *button : navigation()->navigationBar()->findChildren<QToolButton *>()) {
            if (item && button->isVisible() && button->text() == item->text())
                return button;
        }
        return nullptr;
    }
};

} // namespace webscreentest
