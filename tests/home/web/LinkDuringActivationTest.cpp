// A notification's link followed while the application becomes active, on a real window system
// (a virtual X server): the web page opens in the app's window, and nothing crashes. The window
// is not made for web pages at start (that would cost an OpenGL context before any page): Qt
// makes its native window anew for the first page, after its own activation handling, since the
// became-active notification and the link follow it. Only a real window system activates a window
// and makes native windows, so the test runs itself again under xvfb-run.
#include "WebScreensFixture.h"
#include "platform/web/FreshProcess.h"
#include "support/RealInput.h"

#include <core/AppDelegate.h>
#include <home/web/VCWebView.h>

#include <platform/Application.h>
#include <platform/PushClient.h>
#include <platform/WebView.h>

#include <QTest>

namespace {

class LinkDuringActivation : public webscreentest::WebScreensTest
{
protected:
    // The app against the demo shop only in the run on the virtual X server.
    void SetUp() override
    {
        if (webtest::inFreshProcess())
            WebScreensTest::SetUp();
    }
    void TearDown() override
    {
        if (webtest::inFreshProcess())
            WebScreensTest::TearDown();
    }
};

} // namespace

TEST_F(LinkDuringActivation, OpensTheWebPageInTheAppsWindowWithoutACrash)
{
    if (!webtest::inFreshProcess()) {
        webtest::runOnVirtualDisplay();
        return;
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    platform::Application::start();
    const auto stop = qScopeGuard([] { platform::Application::stop(); });
    window->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // A notification with a link to a shop page was opened; the customer comes back to the app.
    platform::PushNotification note;
    note.additionalData = QJsonObject{{"action", 1}, {"value", shop().baseUrl() + "/?page_id=2"}};
    AppDelegate::handleOpenedNotification(note);
    // The customer goes to another window and comes back. A page that opens meanwhile starts its
    // engine on a later turn, which makes the window's native window anew: the customer comes
    // back once that is done (an activation asked for while Qt remakes the native window is
    // lost on a window system without a window manager).
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        auto *opened = qobject_cast<VCWebView *>(openedScreen());
        return !opened || opened->webview()->engineView();
    }));
    testsupport::pump(100);
    window->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    VCWebView *web = nullptr;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return (web = qobject_cast<VCWebView *>(openedScreen())) != nullptr; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !web->webview()->isLoading(); }, 30000));
    EXPECT_EQ(web->title(), QStringLiteral("درباره ما"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(web->window(), window.get());
    EXPECT_TRUE(window->isActiveWindow());
    platform::Application::stop();
}
