// A web page in a program that does not link the web engine, as the application does not: the
// web kit is loaded with the first page, after the application object exists. On a real window
// system (a virtual X server) the engine draws with an OpenGL context shared with the
// application all the same; Qt makes that context at start only when asked before the
// application object exists.
#include "web/FreshProcess.h"

#include <platform/WebView.h>

#include <support/DemoShop.h>
#include <support/TestSupport.h>

#include <QSignalSpy>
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

// Offscreen there is no OpenGL context to share: the engine draws in software.
TEST(WebViewOnDisplay, OffscreenAPageAndATextShowInAProgramThatLoadsTheWebKitLate)
{
    if (!webtest::inFreshProcess()) {
        webtest::runInFreshProcess(
            {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
        return;
    }
    testsupport::DemoShop shop;
    platform::WebView view;
    view.resize(375, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy finished(&view, &platform::WebView::loadFinished);
    view.setHtml(QStringLiteral("<body style='background:white'>"
                                "<div style='background:black;height:300px'></div></body>"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished.size() == 1; }, 30000));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    // Drawn: the black block shows.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return view.grab().toImage().pixelColor(100, 100) == QColor(Qt::black); }, 5000));

    ASSERT_TRUE(view.load(QUrl(shop.baseUrl() + "/?page_id=2")));
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished.size() == 2; }, 30000));
    EXPECT_TRUE(finished.at(1).at(0).toBool());
    EXPECT_EQ(view.title(), QStringLiteral("درباره ما"));
}
