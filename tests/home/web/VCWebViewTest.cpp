/*
 * Tests the web page screen. Each test opens it through AppSetting.goWebView on the fixture's
 * navigation and checks its load-state notice, its title, the bar button that hands the address to
 * the system opener, the addresses it refuses, and scrolling by real wheel turns and drags. The
 * demo shop's faults either drop the page's connection or serve a given body instead of the page.
 * A parameterised table checks the static Telegram address test on its own. The test without the
 * web kit runs itself again in a fresh process whose plug-in directory does not exist.
 */
#include "WebScreensFixture.h"

#include "platform/web/FreshProcess.h"
#include "support/RealInput.h"

#include <core/AppSetting.h>
#include <home/web/VCWebView.h>

#include <platform/BarButtonItem.h>
#include <platform/Log.h>
#include <platform/SystemOpener.h>
#include <platform/WebView.h>

#include <QPushButton>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>

using mainpagetest::loadStateOf;
using mainpagetest::loadStateText;

namespace {

class VCWebViewTest : public webscreentest::WebScreensTest
{
protected:
    // EXPECT_NE records the failure but still returns the pointer, possibly null, so every caller
    // asserts on it as well.
    VCWebView *open(const QString &address)
    {
        AppSetting().goWebView(address, navigation());
        auto *web = qobject_cast<VCWebView *>(openedScreen());
        EXPECT_NE(web, nullptr);
        return web;
    }
    static bool loaded(VCWebView *web)
    {
        // This is true once loading has stopped, whether the page loaded or failed, so it also
        // serves the failing page test.
        return testsupport::waitUntil([web] { return !web->webview()->isLoading(); }, 30000);
    }
};

// An address and whether it should be taken as a Telegram one.
struct TelegramCase
{
    const char *address;
    bool telegram;
};
class TelegramAddresses : public ::testing::TestWithParam<TelegramCase>
{
};

} // namespace

TEST_P(TelegramAddresses, AreKnownByTheirHost)
{
    EXPECT_EQ(VCWebView::isTelegramAddress(QString::fromUtf8(GetParam().address)),
              GetParam().telegram)
        << GetParam().address;
}

// Only the host counts, in any case. An http address counts for one host but not for the other.
// The short host inside a query, or as the start of a longer host, does not count.
INSTANTIATE_TEST_SUITE_P(Table, TelegramAddresses,
                         ::testing::Values(TelegramCase{"https://t.me/setareh_no", true},
                                           TelegramCase{"http://telegram.me/setareh_no", true},
                                           TelegramCase{"https://T.ME/setareh_no", true},
                                           TelegramCase{"https://example.org/?go=https://t.me/x",
                                                        false},
                                           TelegramCase{"https://t.me.example.org/x", false},
                                           TelegramCase{"http://t.me/x", false}));

TEST_F(VCWebViewTest, AShopPageLoadsInsideTheAppAndTheBarButtonOpensItInTheBrowser)
{
    const QString address = shop().baseUrl() + "/?page_id=2";
    VCWebView *web = open(address);
    ASSERT_NE(web, nullptr);
    // Loading shows as soon as the screen opens, before the page arrives.
    EXPECT_EQ(loadStateOf(web)->state(), LoadStateView::State::Loading);
    ASSERT_TRUE(loaded(web));
    EXPECT_FALSE(loadStateOf(web)->isVisible());
    EXPECT_EQ(web->title(), QStringLiteral("درباره ما"));

    platform::OpenedAddressRecorder opened;
    ASSERT_EQ(web->rightBarButtonItems().size(), 1);
    // Found among the bar's visible tool buttons by the item's text.
    QToolButton *browser = barButton(web->btnBrowser());
    ASSERT_NE(browser, nullptr);
    realinput::click(browser, browser->rect().center());
    ASSERT_EQ(opened.entries().size(), 1u);
    EXPECT_EQ(opened.entries()[0].url, QUrl(address));
}

TEST_F(VCWebViewTest, ATelegramAddressAlsoOpensInTheSystemAtOnce)
{
    platform::OpenedAddressRecorder opened;
    VCWebView *web = open(QStringLiteral("https://t.me/setareh_no"));
    ASSERT_NE(web, nullptr);
    // Handed to the opener once, at opening and without any tap.
    ASSERT_EQ(opened.entries().size(), 1u);
    EXPECT_EQ(opened.entries()[0].url, QUrl("https://t.me/setareh_no"));
    EXPECT_EQ(web->webview()->url(), QUrl("https://t.me/setareh_no")); // loaded here as well
}

TEST_F(VCWebViewTest, APageThatFailsIsExplainedAndLoadedAgainOnRequest)
{
    // The connection for "page_id" is dropped, so the load ends in Failed; loaded() still returns
    // true because loading has stopped.
    shop().server().setFault("page_id", demoshop::Fault{.dropConnection = true, .body = {}});
    VCWebView *web = open(shop().baseUrl() + "/?page_id=2");
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(loaded(web));
    ASSERT_EQ(loadStateOf(web)->state(), LoadStateView::State::Failed);
    EXPECT_TRUE(loadStateOf(web)->isVisible());
    EXPECT_EQ(
        loadStateText(web),
        QStringLiteral("صفحه باز نشد. اتصال اینترنت را بررسی کنید یا آن را در مرورگر باز کنید."));

    shop().server().clearFaults();
    auto *retry = loadStateOf(web)->findChild<QPushButton *>(QStringLiteral("btnRetry"));
    // The retry is tapped only after the faults are cleared, so the second load succeeds.
    realinput::tap(retry);
    // The page is loaded again and the notice goes.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return !web->webview()->isLoading() && !loadStateOf(web)->isVisible(); }, 30000));
    EXPECT_EQ(web->title(), QStringLiteral("درباره ما"));
}

TEST_F(VCWebViewTest, AnAddressThatIsNoWebPageIsRefusedWithANotice)
{
    // A file address and a script address are not web pages. For each, the test expects a notice
    // with no retry, nothing loading and no browser button.
    for (const QString &address :
         {QStringLiteral("file:///etc/hostname"), QStringLiteral("javascript:alert(1)")}) {
        VCWebView *web = open(address);
        ASSERT_NE(web, nullptr);
        EXPECT_TRUE(loadStateOf(web)->isVisible()) << address.toStdString();
        EXPECT_EQ(loadStateText(web),
                  QStringLiteral(
                      "این نشانی یک صفحه وب نیست و باز نمی‌شود."));
        EXPECT_FALSE(loadStateOf(web)->findChild<QPushButton *>("btnRetry")->isVisible());
        EXPECT_FALSE(web->webview()->isLoading());
        EXPECT_TRUE(web->rightBarButtonItems().isEmpty()) << "nothing to open in the browser";
        // Popped, so that the next address opens a fresh screen.
        navigation()->popViewController();
    }
}

TEST_F(VCWebViewTest, OnAMachineWithoutTheWebKitThePageSaysSoAndTheAppGoesOn)
{
    // The web kit is loaded once per process: a process of its own, with no plug-ins at hand.
    if (!webtest::inFreshProcess()) {
        // In the fresh process, inFreshProcess() is true and the test runs its body below.
        webtest::runInFreshProcess(
            {{QStringLiteral("STOREFRONT_PLUGIN_DIR"), QStringLiteral("/nonexistent-plugins")}});
        return;
    }
    platform::LogRecorder log;
    VCWebView *web = open(shop().baseUrl() + "/?page_id=2");
    ASSERT_NE(web, nullptr);
    // The screen shows at once, loading; the kit is looked for on a later turn.
    EXPECT_EQ(loadStateOf(web)->state(), LoadStateView::State::Loading);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return loadStateOf(web)->state() != LoadStateView::State::Loading; }));
    EXPECT_FALSE(web->webview()->isAvailable());
    EXPECT_EQ(loadStateOf(web)->state(), LoadStateView::State::Failed);
    // The retry is hidden, because loading again cannot help without the kit.
    EXPECT_FALSE(loadStateOf(web)->findChild<QPushButton *>("btnRetry")->isVisible());
    EXPECT_EQ(
        loadStateText(web),
        QStringLiteral(
            "نمایش صفحه‌های وب در این نسخهٔ برنامه نصب نشده است."));
    // The log must have a line reporting that the kit is missing.
    EXPECT_TRUE(std::any_of(log.entries().begin(), log.entries().end(), [](const auto &line) {
        return line.text.startsWith(QStringLiteral("The web kit is not available"));
    }));
}

TEST_F(VCWebViewTest, ALongPageScrollsUnderTheWheelAndByADragWhereverThePointerIs)
{
    std::string page = "<html><head><title>long</title></head><body>";
    for (int i = 0; i < 150; ++i)
        page += "<p>line " + std::to_string(i) + "</p>";
    page += "</body></html>";
    // A fault with only a body serves this long page in place of the shop's page.
    shop().server().setFault("page_id", demoshop::Fault{.body = page});
    VCWebView *web = open(shop().baseUrl() + "/?page_id=2");
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(loaded(web));
    QWebEnginePage *engine = web->webview()->engineView()->page();
    // Waits until the content is more than twice the screen's height, so that every wheel turn
    // below has room to scroll.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return engine->contentsSize().height() > 2 * web->height(); }));
    QWidget *input = web->webview()->inputWidget();
    const auto scrolled = [&] { return engine->scrollPosition().y(); };

    // Points at the left, middle and lower right of the page, to show that scrolling works
    // wherever the pointer is.
    for (const QPoint at : {QPoint(30, 80), QPoint(190, 300), QPoint(340, 500)}) {
        const qreal before = scrolled();
        realinput::wheel(input, at, QPoint(0, -120));
        EXPECT_TRUE(testsupport::waitUntil([&] { return scrolled() > before; }, 3000))
            << at.x() << ", " << at.y();
    }

    const qreal beforeDrag = scrolled();
    // A 300 px upward drag is expected to scroll the page by more than 200 px.
    realinput::dragAndRest(input, QPoint(190, 450), QPoint(190, 150));
    EXPECT_TRUE(testsupport::waitUntil([&] { return scrolled() > beforeDrag + 200; }, 3000))
        << scrolled() << " after " << beforeDrag;
}
