// Opening a blog post and a web page from the main page, against the demo shop on 127.0.0.1, in
// a program that loads the web kit when a page first needs it, as the application does. For
// each open: the time from the tap to the screen shown (its first paint, in its loading state),
// from the tap to the text shown (the body laid out on the page and drawn), and the longest time
// the UI thread did not come back to its event loop in between (a freeze the customer feels).
// The first open of the run starts the web engine; the opens after it find it running. The
// reference is a bare page of the same web kit given the same text, with no screen around it.
// The QR screen's first and later opens are measured the same way (tap to shown, longest
// stall).
#include "Statistics.h"

#include <app/WebScreenRegistry.h>
#include <core/AppSetting.h>
#include <home/MainPageReadiness.h>
#include <home/QRScanner.h>
#include <home/web/VCPostShow.h>
#include <home/web/VCWebView.h>

#include <demoshop/Server.h>

#include <platform/Kits.h>
#include <platform/LinearLayout.h>
#include <platform/NavigationController.h>
#include <platform/NotificationCenter.h>
#include <platform/Storyboard.h>
#include <platform/WebEngine.h>
#include <platform/WebView.h>
#include <platform/Window.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include "AppAgainstDemoShop.h"
#include "EventLoop.h"
#include "Harness.h"
#include "StallMeter.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

using bench::runUntil;

namespace {

std::unique_ptr<demoshop::Server> g_shop;
std::unique_ptr<platform::Window> g_window;

QString base()
{
    return QString::fromStdString(g_shop->baseUrl());
}

QString dataFile(const QString &name)
{
    QFile file(QStringLiteral(DEMO_SHOP_DATA_DIR "/") + name);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("{{BASE}}"), base());
}

// The demo shop's post 202 (a picture and a few paragraphs with links), as a post block hands it
// over.
QJsonObject demoPost()
{
    const QJsonArray posts =
        QJsonDocument::fromJson(dataFile(QStringLiteral("posts.json")).toUtf8())
            .object()
            .value(QStringLiteral("posts"))
            .toArray();
    for (const QJsonValue &post : posts) {
        if (post.toObject().value(QStringLiteral("ID")).toInt() == 202)
            return post.toObject();
    }
    return {};
}

// The main navigation of the window, once the main page is ready; null when it does not get
// ready.
platform::NavigationController *mainNavigation()
{
    static QPointer<platform::NavigationController> navigation;
    if (navigation)
        return navigation;
    bool ready = false;
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, MainPageReadiness::ReadyNotification,
        [&](const platform::Notification &) { ready = true; });
    g_window = std::make_unique<platform::Window>();
    auto *main = platform::Storyboard::named("Main").instantiate("ui_nav_main");
    g_window->setRootViewController(main);
    g_window->show();
    AppSetting().UpdateSetting(dataFile(QStringLiteral("settings.json")));
    if (!runUntil([&] { return ready; }))
        return nullptr;
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
    navigation = qobject_cast<platform::NavigationController *>(main);
    return navigation;
}

// Notes the moment a widget is first painted after the watch is made: the widget given, or
// the first widget the test accepts (watched from before it exists).
// A screen whose children cover it is not painted itself: what shows of it is its children.
class PaintWatch final : public QObject
{
public:
    PaintWatch(const QElapsedTimer &clock, QWidget *widget)
        : m_clock(clock)
        , m_accepts([widget](QObject *object) { return object == widget; })
    {
        if (widget)
            widget->installEventFilter(this);
    }
    PaintWatch(const QElapsedTimer &clock, std::function<bool(QObject *)> accepts)
        : m_clock(clock)
        , m_accepts(std::move(accepts))
    {
        qApp->installEventFilter(this);
    }
    [[nodiscard]] bool painted() const { return m_ms >= 0; }
    [[nodiscard]] double ms() const { return m_ms; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_ms < 0 && m_accepts(watched))
            m_ms = double(m_clock.nsecsElapsed()) / 1e6;
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    std::function<bool(QObject *)> m_accepts;
    double m_ms = -1;
};

// Whether the object is the screen on top of the navigation, pushed over the one before, or
// a widget in it.
bool inNewScreen(platform::NavigationController *nav,
                 const QPointer<platform::ViewController> &before, QObject *object)
{
    QWidget *top = nav->topViewController();
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && top && top != before && (widget == top || top->isAncestorOf(widget));
}

// The figures of one open.
struct Open
{
    double shownMs = 0;
    double textMs = 0;
    double stallMs = 0;
};

// Taps what opens a web screen (tap()), then waits for the screen to be painted and for its
// text to be shown (textShown() and a paint of the engine's widget after it). False when the
// screen did not open or its text did not show.
bool openWebScreen(const std::function<void()> &tap,
                   const std::function<bool(platform::ViewController *)> &textShown, Open &open)
{
    platform::NavigationController *nav = mainNavigation();
    if (!nav)
        return false;
    QElapsedTimer clock;
    // The screen pushed (painted maybe before the tap returns).
    const QPointer<platform::ViewController> before = nav->topViewController();
    auto screenPaint = std::make_unique<PaintWatch>(
        clock, [nav, before](QObject *object) { return inNewScreen(nav, before, object); });
    std::unique_ptr<PaintWatch> textPaint;
    QPointer<platform::ViewController> screen;
    bench::StallMeter stalls;
    stalls.start();
    clock.start();
    tap();
    screen = nav->topViewController();
    if (!screen || screen == before)
        return false;
    if (!runUntil([&] { return screenPaint->painted(); }, 30000)) {
        return false;
    }
    bool shown = false;
    const bool ok = runUntil(
        [&] {
            if (!screen)
                return true;
            if (!textPaint && textShown(screen)) {
                auto *web = screen->findChild<platform::WebView *>();
                textPaint =
                    std::make_unique<PaintWatch>(clock, web ? web->inputWidget() : nullptr);
            }
            shown = textPaint && textPaint->painted();
            return shown;
        },
        30000);
    open.shownMs = screenPaint->ms();
    open.textMs = shown ? textPaint->ms() : 0;
    open.stallMs = stalls.longestMs();
    nav->popViewController();
    QCoreApplication::processEvents();
    return ok && shown;
}

bool openPost(Open &open)
{
    const QJsonObject post = demoPost();
    return openWebScreen([&] { AppSetting().goPostByPost(post, mainNavigation()); },
                         [](platform::ViewController *screen) {
                             auto *page = qobject_cast<VCPostShow *>(screen);
                             return page && page->linearLayoutView() &&
                                    page->linearLayoutView()->views().contains(page->webview());
                         },
                         open);
}

bool openWebPage(Open &open)
{
    return openWebScreen(
        [&] { AppSetting().goWebView(base() + QStringLiteral("/?page_id=2"), mainNavigation()); },
        [](platform::ViewController *screen) {
            auto *page = qobject_cast<VCWebView *>(screen);
            return page && page->webview()->inputWidget() && !page->webview()->isLoading() &&
                   !page->title().isEmpty();
        },
        open);
}

void report(benchmark::State &state, const std::vector<Open> &opens)
{
    std::vector<double> shown;
    std::vector<double> text;
    std::vector<double> stall;
    for (const Open &open : opens) {
        shown.push_back(open.shownMs);
        text.push_back(open.textMs);
        stall.push_back(open.stallMs);
    }
    state.counters["shown_ms"] = bench::median(shown);
    state.counters["text_ms"] = bench::median(text);
    state.counters["stall_ms"] = bench::median(stall);
    state.counters["max_stall_ms"] = bench::maximum(stall);
}

// Opens a web screen once per iteration; the iteration's time is the tap to its text shown.
void measureOpens(benchmark::State &state, bool (*openOnce)(Open &), const char *failure)
{
    std::vector<Open> opens;
    for (auto _ : state) {
        Open open;
        if (!openOnce(open)) {
            bench::fail(state, failure);
            return;
        }
        state.SetIterationTime(open.textMs / 1000);
        opens.push_back(open);
    }
    report(state, opens);
}

// The run's first web screen: the web kit is loaded and its engine starts.
void BM_FirstPostOpen(benchmark::State &state)
{
    measureOpens(state, openPost, "the post's screen did not open or its text did not show");
}
BENCHMARK(BM_FirstPostOpen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// The engine is running: the same post again.
void BM_PostOpenAgain(benchmark::State &state)
{
    measureOpens(state, openPost, "the post's screen did not open or its text did not show");
}
BENCHMARK(BM_PostOpenAgain)->Unit(benchmark::kMillisecond)->UseManualTime();

// The shop's about page in the in-app web page (the engine running).
void BM_WebPageOpen(benchmark::State &state)
{
    measureOpens(state, openWebPage,
                 "the web page's screen did not open or its page did not show");
}
BENCHMARK(BM_WebPageOpen)->Unit(benchmark::kMillisecond)->UseManualTime();

// The reference: a bare page of the web kit, in a window of the post screen's size, given the
// post screen's HTML, until it has loaded and drawn it.
void BM_BarePageOfTheWebKit(benchmark::State &state)
{
    const auto factory = platform::Kits::factory<platform::WebEngine::Factory>(
        QStringLiteral("web"), platform::WebEngine::FactoryName);
    if (!factory) {
        bench::fail(state, "the web kit is not available");
        return;
    }
    const QJsonObject post = demoPost();
    const QString html = VCPostShow::prepareHTMLContent(
        QStringLiteral("<div><H3>%1</H3>%2<BR><BR><BR><BR><BR><BR></div>")
            .arg(post.value(QStringLiteral("Post_title")).toString(),
                 post.value(QStringLiteral("Post_content")).toString()));
    std::vector<double> times;
    for (auto _ : state) {
        QWidget host;
        host.resize(355, 600);
        bool loaded = false;
        QElapsedTimer clock;
        clock.start();
        platform::WebEngine::Host callbacks{
            [](const QUrl &, bool) { return true; },
            [](const QUrl &) {},
            [&](platform::WebEngine::LoadStatus status, const QUrl &) {
                loaded = loaded || status == platform::WebEngine::LoadStatus::Succeeded;
            },
            [](const QSizeF &) {},
            [](const QString &) {},
            [](const QString &) {},
        };
        std::unique_ptr<platform::WebEngine> page(factory(&host, callbacks));
        page->widget()->resize(host.size());
        host.show();
        page->setJavascriptEnabled(false);
        page->setHtml(html);
        std::unique_ptr<PaintWatch> paint;
        const bool ok = runUntil(
            [&] {
                if (loaded && !paint)
                    paint = std::make_unique<PaintWatch>(clock, page->inputWidget());
                return paint && paint->painted();
            },
            30000);
        if (!ok) {
            bench::fail(state, "the bare page did not show its text");
            return;
        }
        times.push_back(paint->ms());
        state.SetIterationTime(paint->ms() / 1000);
    }
    state.counters["text_ms"] = bench::median(times);
}
BENCHMARK(BM_BarePageOfTheWebKit)->Unit(benchmark::kMillisecond)->UseManualTime();

// The QR screen from the side menu: tap to shown, and the longest stall.
void qrOpens(benchmark::State &state)
{
    platform::NavigationController *nav = mainNavigation();
    if (!nav) {
        bench::fail(state, "the main page did not get ready");
        return;
    }
    std::vector<Open> opens;
    for (auto _ : state) {
        QElapsedTimer clock;
        const QPointer<platform::ViewController> before = nav->topViewController();
        PaintWatch paint(
            clock, [nav, before](QObject *object) { return inNewScreen(nav, before, object); });
        bench::StallMeter stalls;
        stalls.start();
        clock.start();
        auto scanner = QRScanner::create();
        scanner->setNvc(nav);
        scanner->setTitle(QStringLiteral("QR"));
        scanner->startScan();
        platform::ViewController *screen = nav->topViewController();
        if (!screen || screen == nav->viewControllers().value(0)) {
            bench::fail(state, "the QR screen did not open");
            return;
        }
        if (!runUntil([&] { return paint.painted(); })) {
            bench::fail(state, "the QR screen was not drawn");
            return;
        }
        // A few turns of the loop after it shows: what the screen starts then counts too.
        runUntil([&] { return clock.elapsed() > paint.ms() + 100; });
        opens.push_back({paint.ms(), paint.ms(), stalls.longestMs()});
        state.SetIterationTime(paint.ms() / 1000);
        nav->popViewController();
        QCoreApplication::processEvents();
    }
    report(state, opens);
}

void BM_FirstQrScreenOpen(benchmark::State &state)
{
    qrOpens(state);
}
BENCHMARK(BM_FirstQrScreenOpen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_QrScreenOpenAgain(benchmark::State &state)
{
    qrOpens(state);
}
BENCHMARK(BM_QrScreenOpenAgain)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_shop = bench::startAppAgainstDemoShop("bench_web_page");
    if (!g_shop)
        return 1;
    app::registerWebScreens();

    const int status = bench::run(argc, argv,
                                  {{"BM_FirstPostOpen", "BM_BarePageOfTheWebKit"},
                                   {"BM_PostOpenAgain", "BM_BarePageOfTheWebKit"},
                                   {"BM_WebPageOpen", "BM_BarePageOfTheWebKit"}});
    g_window.reset();
    g_shop->stop();
    return status;
}
