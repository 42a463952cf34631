/*
 * Drives a WebView against the demo shop's local server to check loading, refused addresses, link
 * handling, HTML text and load time-outs. The fixture puts one view in a 375 by 600 host, waits
 * for the window to be exposed, and spies on loadFinished, so each test counts finished loads
 * through that one spy. Link taps are mouse clicks at fixed points that match the 40-point rows of
 * the pages the tests serve. The last test reruns itself in a fresh process with the sandbox
 * variable handed over empty, so the engine starts from nothing, whether the process runs as root
 * or not.
 */
#include "FreshProcess.h"

#include <platform/Log.h>
#include <platform/Spinner.h>
#include <platform/Timer.h>
#include <platform/WebView.h>
#include <platform/Window.h>

#include <support/DemoShop.h>
#include <support/TestSupport.h>

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace platform;

namespace {

// Three links, 40 points high each, from the top of the page.
const std::string kLinksPage =
    "<html><head><title>links</title></head><body style='margin:0'>"
    "<a id='file' href='file:///etc/hostname' style='display:block;height:40px'>file</a>"
    "<a id='script' href='javascript:document.title=\"ran\"' "
    "style='display:block;height:40px'>script</a>"
    "<a id='page' href='{{BASE}}/?page_id=3' style='display:block;height:40px'>page</a>"
    "</body></html>";

// A web view in a shown window, against the demo shop.
class WebViewTest : public ::testing::Test
{
protected:
    // The view is made without a parent and handed to the layout, which reparents it to host, so
    // host deletes it.
    void SetUp() override
    {
        view = new WebView;
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        host.resize(375, 600);
        host.show();
        // A fatal failure in SetUp skips the test body, so no test clicks into a window that never
        // appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // Each spy entry is one loadFinished emission; its first argument is the success flag,
        // read by the tests as at(0).at(0).
        finished = std::make_unique<QSignalSpy>(view, &WebView::loadFinished);
    }

    // Title and URL come from the engine's page, not from any state WebView keeps itself.
    [[nodiscard]] QString pageTitle() const { return view->engineView()->page()->title(); }
    [[nodiscard]] QString pageUrl() const { return view->engineView()->page()->url().toString(); }

    // A tap on the link in the given 40-point row of the page.
    void tapRow(int row)
    {
        // Row 0 is clicked at y 20, row 1 at 60 and row 2 at 100, the middle of each 40-point
        // block link; x 100 falls inside the links, which are display:block. Clicks go to
        // inputWidget rather than to the view itself.
        QTest::mouseClick(view->inputWidget(), Qt::LeftButton, {}, QPoint(100, 20 + 40 * row));
    }

    // Members are destroyed in reverse order: the spy first, then host with the view it owns, then
    // the shop, so the server outlives the page.
    testsupport::DemoShop shop;
    QWidget host;
    // Not owned here; host deletes it.
    WebView *view = nullptr;
    std::unique_ptr<QSignalSpy> finished;
};

} // namespace

TEST_F(WebViewTest, AShopPageLoadsAndReportsOnce)
{
    ASSERT_TRUE(view->load(QUrl(shop.baseUrl() + "/?page_id=2")));
    EXPECT_TRUE(view->isLoading());
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished->size() > 0; }, 30000));
    // The 200 ms pump gives a late second emission time to arrive before the count is held to one.
    testsupport::pump(200);
    ASSERT_EQ(finished->size(), 1);
    EXPECT_TRUE(finished->at(0).at(0).toBool());
    EXPECT_FALSE(view->spinner()->isVisible());
    EXPECT_EQ(pageTitle(), QStringLiteral("درباره ما"));
}

TEST_F(WebViewTest, AddressesThatAreNotWebPagesAreRefused)
{
    LogRecorder log;
    for (const char *address :
         {"file:///etc/hostname", "javascript:alert(1)", "ftp://x/y", "nonsense"})
        EXPECT_FALSE(view->load(QUrl(QString::fromLatin1(address)))) << address;
    // Each refused address leaves one log line: four addresses, four entries.
    EXPECT_EQ(log.entries().size(), 4u);
    EXPECT_FALSE(view->isLoading());
    EXPECT_TRUE(finished->isEmpty());
}

TEST_F(WebViewTest, LinksToFilesAndScriptsAreRefusedAndWebLinksFollowed)
{
    // The shop answers page_id with kLinksPage, so the loaded page has the file link in row 0, the
    // script link in row 1 and the web link in row 2.
    shop.server().setFault("page_id", demoshop::Fault{.body = kLinksPage});
    view->load(QUrl(shop.baseUrl() + "/?page_id=2"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished->size() == 1; }, 30000));
    // Kept to show later that the refused taps left the page where it was.
    const QString linksPage = pageUrl();

    LogRecorder log;
    // The web engine takes input in its own process: a click that arrives before the page's
    // first frame reached it is lost, so the customer taps again.
    const auto tapUntilRefused = [&](int row, const QString &address) {
        // Up to three taps, each followed by a wait of up to 5 seconds for a log line naming the
        // address, so at most 15 seconds per link.
        for (int attempt = 0; attempt < 3; ++attempt) {
            tapRow(row);
            if (testsupport::waitUntil(
                    [&] {
                        return std::any_of(
                            log.entries().begin(), log.entries().end(), [&](const LogLine &l) {
                                return l.text.contains(
                                    QStringLiteral("refused to open \"%1").arg(address));
                            });
                    },
                    5000)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(tapUntilRefused(0, QStringLiteral("file:///etc/hostname")));
    // Only the scheme is matched, so the check holds however the rest of the script address is
    // quoted in the log.
    EXPECT_TRUE(tapUntilRefused(1, QStringLiteral("javascript:")));
    // Lets any navigation or script the taps might have started settle before the checks below.
    testsupport::pump(300);
    EXPECT_EQ(pageUrl(), linksPage);
    EXPECT_EQ(pageTitle(), QStringLiteral("links")); // the script did not run
    EXPECT_EQ(finished->size(), 1);                  // a refused link is no load

    // With the fault cleared, page_id=3 gets the shop's own page, so the web link's tap makes the
    // second finished load.
    shop.server().clearFaults();
    tapRow(2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished->size() == 2; }, 30000));
    EXPECT_TRUE(pageUrl().endsWith(QLatin1String("/?page_id=3")));
}

TEST_F(WebViewTest, AnHtmlTextRunsNoScriptAndReportsItsLinks)
{
    // With Report, a link tap emits linkClicked instead of navigating; the unchanged finished
    // count and the data: URL below show that no load followed.
    view->setLinkPolicy(WebView::LinkPolicy::Report);
    QSignalSpy links(view, &WebView::linkClicked);
    view->setHtml(QStringLiteral(
        "<html><head><title>before</title><script>document.title='after'</script></head>"
        "<body style='margin:0'><a href='https://example.org/a' "
        "style='display:block;height:40px'>a</a></body></html>"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished->size() == 1; }, 30000));
    // The inline script would have set the title to "after"; "before" shows it did not run.
    EXPECT_EQ(pageTitle(), QStringLiteral("before"));
    // Waiting for a laid-out height keeps the tap from landing before the link exists.
    EXPECT_TRUE(testsupport::waitUntil([&] { return view->contentHeight() > 0; }));

    tapRow(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return links.size() == 1; }, 10000));
    EXPECT_EQ(links.at(0).at(0).toUrl(), QUrl("https://example.org/a"));
    testsupport::pump(300);
    EXPECT_EQ(finished->size(), 1);
    EXPECT_TRUE(pageUrl().startsWith(QLatin1String("data:")));
}

TEST_F(WebViewTest, APageThatDoesNotArriveInTimeIsStoppedAndReportedFailed)
{
    // The shop holds its reply for 20 seconds, so only the 30000 ms time-out can end the load;
    // that time-out follows the test clock: 29000 ms gives no report and 1000 more reach 30000 and
    // give one failed report.
    TestClock clock;
    shop.server().setFault("page_id", demoshop::Fault{.delayMs = 20000, .body = {}});
    view->load(QUrl(shop.baseUrl() + "/?page_id=2"), 30000);
    testsupport::pump(100);
    clock.advance(29000);
    EXPECT_TRUE(finished->isEmpty());
    clock.advance(1000);
    ASSERT_EQ(finished->size(), 1);
    EXPECT_FALSE(finished->at(0).at(0).toBool());
    EXPECT_FALSE(view->isLoading());
    // The stopped load gives no second report.
    testsupport::pump(300);
    EXPECT_EQ(finished->size(), 1);
}

// The engine runs as root only without its sandbox: a process that runs as root shows web
// pages all the same, turning the sandbox off at its first view with one warning in the log;
// anyone else keeps it.
TEST(WebViewEngine, RunsAsRootWithoutItsSandboxAndSaysSoOnce)
{
    // The first run starts a child with the sandbox variable empty and returns; only the child
    // does the checks.
    if (!webtest::inFreshProcess()) {
        webtest::runInFreshProcess({{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QString()}});
        return;
    }
    // Root is judged by the effective user id, the same test allowWebEngineInTests makes.
    const bool root = ::geteuid() == 0;
    testsupport::DemoShop shop;
    LogRecorder log;
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    // Two views are made, yet for root only one warning may be logged.
    auto *first = new WebView;
    auto *second = new WebView;
    layout->addWidget(first);
    layout->addWidget(second);
    host.resize(375, 600);
    host.show();
    QSignalSpy finished(first, &WebView::loadFinished);
    ASSERT_TRUE(first->load(QUrl(shop.baseUrl() + "/?page_id=2")));
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished.size() > 0; }, 30000));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(first->engineView()->page()->title(), QStringLiteral("درباره ما"));

    // Counts log lines mentioning "sandbox": exactly one for root, none for anyone else.
    int warnings = 0;
    for (const LogLine &line : log.entries())
        warnings += line.text.contains(QLatin1String("sandbox")) ? 1 : 0;
    EXPECT_EQ(warnings, root ? 1 : 0);
    // The variable reads "1" only for root; otherwise it stays empty as the parent set it.
    EXPECT_EQ(qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX"), root ? "1" : "");
}
