// The main page against the demo shop on 127.0.0.1: the time from a settings document arriving
// to the main page ready (every product block's first products shown and painted), with the
// demo shop's main page and with 50 and 200 blocks, against the same requests to the shop made
// with a bare QNetworkAccessManager (what the page cannot do quicker than); and the number of
// cell widgets alive while a grid of 1,000 products on a page is scrolled through.
#include "Statistics.h"

#include <app/ScreenRegistry.h>
#include <views/DSProduct.h>
#include <core/AppSetting.h>
#include <core/ObjProduct.h>
#include <core/ParseData.h>
#include <home/MainPageReadiness.h>

#include <demoshop/Server.h>

#include <platform/Application.h>
#include <platform/BuildSettings.h>
#include <platform/CollectionView.h>
#include <platform/Fonts.h>
#include <platform/LinearLayout.h>
#include <platform/NotificationCenter.h>
#include <platform/Storyboard.h>
#include <platform/UserDefaults.h>
#include <platform/Window.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "EventLoop.h"
#include "Harness.h"

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

using bench::runUntil;

namespace {

std::unique_ptr<demoshop::Server> g_shop;
std::unique_ptr<QTemporaryDir> g_dir;

QString settingsDocument()
{
    QFile file(QStringLiteral(DEMO_SHOP_DATA_DIR "/settings.json"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll())
        .replace(QStringLiteral("{{BASE}}"), QString::fromStdString(g_shop->baseUrl()));
}

// The demo document with its main-page blocks repeated up to the given number (0: as it is).
QString settingsDocumentWithBlocks(int blocks)
{
    const QString text = settingsDocument();
    if (blocks == 0)
        return text;
    QJsonObject document = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonArray demoBlocks = document.value(QStringLiteral("main_page")).toArray();
    QJsonArray repeated;
    while (!demoBlocks.isEmpty() && repeated.size() < blocks)
        repeated.append(demoBlocks.at(repeated.size() % demoBlocks.size()));
    document.insert(QStringLiteral("main_page"), repeated);
    return QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact));
}

// Runs first: what the main page benchmarks leave behind (pages still loading pictures) does
// not slow its set-up.
void BM_ScrollAGridOfThousandProductsOnAPage(benchmark::State &state)
{
    // 1,000 products: the demo shop's catalogue, repeated.
    const QList<ObjProduct> catalogue = ParseData().toProduct([] {
        QFile file(QStringLiteral(DEMO_SHOP_DATA_DIR "/products.json"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }());
    QList<ObjProduct> products;
    while (!catalogue.isEmpty() && products.size() < 1000)
        products.append(catalogue.at(products.size() % catalogue.size()));

    platform::Window window;
    auto *layout = new platform::LinearLayout;
    auto *grid = new platform::CollectionView;
    DSProduct source(products);
    DSProduct::registerCells(grid, {1});
    grid->setScrollEnabled(false);
    grid->setItemSize(QSize(platform::Screen::width() / 2 - 15, 260));
    grid->setDataSource(&source);
    grid->setFixedWidth(platform::Screen::width() - 20);
    layout->addView(grid, QMargins(10, 5, 10, 5));
    auto *screen = new platform::ViewController;
    auto *box = new QVBoxLayout(screen);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(layout);
    window.setRootViewController(screen);
    window.show();
    if (products.size() != 1000) {
        bench::fail(state, "the grid does not hold 1,000 products");
        return;
    }
    QScrollBar *bar = layout->scrollArea()->verticalScrollBar();
    // The page is laid out once the window has shown: the grid makes its first cells.
    if (!runUntil([&] { return bar->maximum() > 0 && grid->aliveCellCount() > 0; })) {
        bench::fail(state, "the grid made no cell");
        return;
    }
    int maxAlive = 0;
    for (auto _ : state) {
        for (int y = 0; y <= bar->maximum(); y += 300) {
            bar->setValue(y);
            QCoreApplication::processEvents();
            maxAlive = std::max(maxAlive, grid->aliveCellCount());
        }
        bar->setValue(0);
    }
    state.counters["products"] = double(grid->numberOfItems());
    state.counters["max_alive_cells"] = maxAlive;
}
BENCHMARK(BM_ScrollAGridOfThousandProductsOnAPage)->Unit(benchmark::kMillisecond)->Iterations(1);

// Watches for the main page's "main_page_ready" while it lives.
class ReadyWatch final
{
public:
    ReadyWatch()
    {
        platform::NotificationCenter::defaultCenter().addObserver(
            &m_observer, MainPageReadiness::ReadyNotification,
            [this](const platform::Notification &) { ready = true; });
    }
    bool ready = false;

private:
    QObject m_observer;
};

// A settings document arrives; the time until the main page is ready (every product block
// shows its first products, painted: the page's own "main_page_ready"). Each iteration's time
// is kept, so that one stall shows in the maximum instead of hiding in the mean.
void BM_SettingsToMainPageReady(benchmark::State &state)
{
    const QString doc = settingsDocumentWithBlocks(int(state.range(0)));
    if (QJsonDocument::fromJson(doc.toUtf8()).object().value("main_page").toArray().isEmpty()) {
        bench::fail(state, "the settings document has no main page");
        return;
    }
    ReadyWatch watch;
    std::vector<double> times;
    int variant = 0;
    for (auto _ : state) {
        // A different text each time, so that the page really rebuilds.
        const QString text = doc + QString(++variant % 2 + 1, u' ');
        platform::Window window;
        auto *main = platform::Storyboard::named("Main").instantiate("ui_nav_main");
        window.setRootViewController(main);
        window.show();
        watch.ready = false;
        QElapsedTimer clock;
        clock.start();
        AppSetting().UpdateSetting(text);
        if (!runUntil([&] { return watch.ready; })) {
            bench::fail(state, "the main page did not get ready");
            break;
        }
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    state.counters["blocks"] = double(state.range(0));
    state.counters["median_ms"] = bench::median(times);
    state.counters["max_ms"] = bench::maximum(times);
}
// 0: the demo shop's own main page; then 50 and 200 blocks.
BENCHMARK(BM_SettingsToMainPageReady)
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The requests (pictures aside) that the main page makes for a document until it is ready,
// recorded by the shop while the page is built once.
std::vector<demoshop::RecordedRequest> mainPageRequests(int blocks)
{
    static std::map<int, std::vector<demoshop::RecordedRequest>> recorded;
    if (const auto known = recorded.find(blocks); known != recorded.end())
        return known->second;
    ReadyWatch watch;
    g_shop->clearRequests();
    {
        platform::Window window;
        auto *main = platform::Storyboard::named("Main").instantiate("ui_nav_main");
        window.setRootViewController(main);
        window.show();
        // Another text than the benchmark's, so that the page builds anew.
        AppSetting().UpdateSetting(settingsDocumentWithBlocks(blocks) + QStringLiteral("   "));
        if (!runUntil([&] { return watch.ready; }))
            return {};
    }
    std::vector<demoshop::RecordedRequest> requests;
    for (demoshop::RecordedRequest &request : g_shop->requests()) {
        if (request.target.rfind("/media/", 0) != 0)
            requests.push_back(std::move(request));
    }
    return recorded[blocks] = requests;
}

// The reference: the main page's requests made at once with a bare QNetworkAccessManager, until
// every reply has arrived.
void BM_SameRequestsWithABareNetworkAccessManager(benchmark::State &state)
{
    const std::vector<demoshop::RecordedRequest> requests = mainPageRequests(int(state.range(0)));
    if (requests.empty()) {
        bench::fail(state, "the main page did not get ready, or it asked the shop nothing");
        return;
    }
    const QString base = QString::fromStdString(g_shop->baseUrl());
    QNetworkAccessManager network;
    for (auto _ : state) {
        size_t answered = 0;
        bool failed = false;
        for (const demoshop::RecordedRequest &recorded : requests) {
            QNetworkRequest request(QUrl::fromEncoded(
                (base + QString::fromStdString(recorded.target)).toUtf8(), QUrl::StrictMode));
            QNetworkReply *reply = nullptr;
            if (recorded.method == "POST") {
                request.setHeader(QNetworkRequest::ContentTypeHeader,
                                  QStringLiteral("application/x-www-form-urlencoded"));
                reply = network.post(request, QByteArray::fromStdString(recorded.body));
            } else {
                reply = network.get(request);
            }
            QObject::connect(reply, &QNetworkReply::finished, &network, [&, reply] {
                failed = failed || reply->error() != QNetworkReply::NoError;
                reply->readAll();
                reply->deleteLater();
                ++answered;
            });
        }
        if (!runUntil([&] { return answered == requests.size(); }) || failed) {
            bench::fail(state, "a request of the main page was not answered");
            break;
        }
    }
    state.counters["requests"] = double(requests.size());
}
BENCHMARK(BM_SameRequestsWithABareNetworkAccessManager)
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    platform::Application::initResources();
    platform::Fonts::install();
    g_dir = std::make_unique<QTemporaryDir>();
    platform::UserDefaults::setStoragePath(g_dir->filePath("bench.sqlite"));
    g_shop = std::make_unique<demoshop::Server>(
        demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""});
    if (g_shop->start(0) < 0) {
        std::fprintf(stderr, "bench_main_page: the demo shop cannot listen\n");
        return 1;
    }
    QJsonObject settings = platform::BuildSettings::current().all();
    settings.insert("SHOP_URL", QString::fromStdString(g_shop->baseUrl()));
    platform::BuildSettings::setCurrent(settings);
    app::registerScreens();

    const int status = bench::run(
        argc, argv,
        {{"BM_SettingsToMainPageReady/0", "BM_SameRequestsWithABareNetworkAccessManager/0"},
         {"BM_SettingsToMainPageReady/50", "BM_SameRequestsWithABareNetworkAccessManager/50"},
         {"BM_SettingsToMainPageReady/200", "BM_SameRequestsWithABareNetworkAccessManager/200"}});
    g_shop->stop();
    return status;
}
