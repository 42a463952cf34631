// A web page in a program that does not link the web engine, as the application does not: the
// web kit is loaded with the first page, after the application object exists. On a real window
// system (a virtual X server) the engine draws with an OpenGL context shared with the
// application all the same; Qt makes that context at start only when asked before the
// application object exists.
#include "web/FreshProcess.h"

#include <platform/WebView.h>

#include <support/TestSupport.h>

#include <QTest>

#include <gtest/gtest.h>

TEST(WebViewOnDisplay, APageLoadsInAProgramThatLoadsTheWebKitLate)
{
    if (!webtest::inFreshProcess()) {
        webtest::runOnVirtualDisplay();
        return;
    }
    platform::WebView view;
    view.resize(375, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    bool finished = false;
    bool ok = false;
    QObject::connect(&view, &platform::WebView::loadFinished, [&](bool result) {
        finished = true;
        ok = result;
    });
    view.setHtml(QStringLiteral("<p>سلام</p>"));
    ASSERT_TRUE(view.isAvailable());
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished; }, 30000));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(view.isVisible());
}
