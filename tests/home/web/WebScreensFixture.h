#pragma once

// The main page against the demo shop with the real web screens (web page and post page).

#include "home/MainPageFixture.h"
#include "platform/web/WebEngineForTests.h"

#include <app/WebScreenRegistry.h>

namespace webscreentest {

class WebScreensTest : public mainpagetest::MainPageTest
{
protected:
    void SetUp() override
    {
        webtest::allowWebEngineInTests();
        app::registerWebScreens(); // before the stand-ins, which leave real screens alone
        mainpagetest::MainPageTest::SetUp();
        start(mainpagetest::demoDocument());
    }
};

} // namespace webscreentest
