// The main page against the demo shop on 127.0.0.1: the time from a settings document arriving
// to the main page ready (every product block's first products shown and painted), with the
// demo shop's main page and with 50 and 200 blocks, against the same requests to the shop made
// with a bare QNetworkAccessManager (what the page cannot do quicker than); and the number of
// cell widgets alive while a grid of 1,000 products on a page is scrolled through.
#include "Statistics.h"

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
#include <platform/Http.h>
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
#include <QVBoxLayout>

#include "AppAgainstDemoShop.h"
#include "EventLoop.h"
#include "MainPageDocuments.h"
#include "Harness.h"

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

using bench::runUntil;

namespace {

std::unique_ptr<demoshop::Server> g_shop;

QString settingsDocumentWithBlocks(int blocks)
{
    return bench::demoSettingsDocumentWithBlocks(QString::fromStdString(g_shop->baseUrl()),
                                                 blocks);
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

// A request the main page made: how it was sent, to be made again by the reference.
struct PageRequest
{
    QNetworkAccessManager::Operation operation = QNetworkAccessManager::GetOperation;
    QUrl address;
    QByteArray body; // of a POST, as the shop received it
};

// The requests (pictures aside) made through the process's one network access manager while
// it lives, finished or still on their way: the main page's, when only a page is being built.
class PageRequests final
{
public:
    PageRequests()
    {
        // Replies of earlier pages still alive are not this page's.
        for (QNetworkReply *reply : replies())
            reply->setProperty(NotedProperty, true);
        m_connection =
            QObject::connect(&platform::Http::networkManager(), &QNetworkAccessManager::finished,
                             [this](QNetworkReply *reply) { note(reply); });
    }
    ~PageRequests() { QObject::disconnect(m_connection); }
    PageRequests(const PageRequests &) = delete;
    PageRequests &operator=(const PageRequests &) = delete;

    // The requests made so far; the bodies of POSTs from the shop's log.
    std::vector<PageRequest> made()
    {
        for (QNetworkReply *reply : replies())
            note(reply);
        const std::vector<demoshop::RecordedRequest> received = g_shop->requests();
        for (PageRequest &request : m_made) {
            if (request.operation != QNetworkAccessManager::PostOperation)
                continue;
            const std::string target =
                request.address.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)
                    .toStdString();
            for (const demoshop::RecordedRequest &shopRequest : received) {
                if (shopRequest.method == "POST" && shopRequest.target == target)
                    request.body = QByteArray::fromStdString(shopRequest.body);
            }
        }
        return m_made;
    }

private:
    static constexpr const char *NotedProperty = "benchRequestNoted";

    static QList<QNetworkReply *> replies()
    {
        return platform::Http::networkManager().findChildren<QNetworkReply *>();
    }
    void note(QNetworkReply *reply)
    {
        if (reply->property(NotedProperty).toBool())
            return;
        reply->setProperty(NotedProperty, true);
        const QUrl address = reply->request().url();
        if (!address.path().startsWith(QLatin1String("/media/")))
            m_made.push_back({reply->operation(), address, {}});
    }

    QMetaObject::Connection m_connection;
    std::vector<PageRequest> m_made;
};

// The requests of the last page each benchmark of a block count built, until it was ready.
std::map<int, std::vector<PageRequest>> &requestsByBlocks()
{
    static std::map<int, std::vector<PageRequest>> requests;
    return requests;
}

// Builds a main page from the document (a text other than the last one, so that it really
// builds); false when it did not get ready. The time to ready and the page's own requests
// until then go to the arguments.
bool buildMainPage(const QString &text, double &ms, std::vector<PageRequest> &requests)
{
    ReadyWatch watch;
    // Nothing of an earlier page is still on its way, and the shop's log holds this page's.
    platform::Http::abortAll();
    QCoreApplication::processEvents();
    g_shop->clearRequests();
    platform::Window window;
    auto *main = platform::Storyboard::named("Main").instantiate("ui_nav_main");
    window.setRootViewController(main);
    window.show();
    PageRequests made;
    QElapsedTimer clock;
    clock.start();
    AppSetting().UpdateSetting(text);
    if (!runUntil([&] { return watch.ready; }))
        return false;
    ms = double(clock.nsecsElapsed()) / 1e6;
    requests = made.made();
    return true;
}

// A settings document arrives; the time until the main page is ready (every product block
// shows its first products, painted: the page's own "main_page_ready"). Each iteration's time
// is kept, so that one stall shows in the maximum instead of hiding in the mean; the requests
// the page made until then are kept for the reference.
void BM_SettingsToMainPageReady(benchmark::State &state)
{
    const int blocks = int(state.range(0));
    const QString doc = settingsDocumentWithBlocks(blocks);
    if (bench::mainPageBlocks(doc) == 0) {
        bench::fail(state, "the settings document has no main page");
        return;
    }
    std::vector<double> times;
    int variant = 0;
    for (auto _ : state) {
        double ms = 0;
        if (!buildMainPage(doc + QString(++variant % 2 + 1, u' '), ms,
                           requestsByBlocks()[blocks])) {
            bench::fail(state, "the main page did not get ready");
            break;
        }
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
    }
    state.counters["blocks"] = double(blocks);
    state.counters["requests"] = double(requestsByBlocks()[blocks].size());
    state.counters["median_ms"] = bench::median(times);
    state.counters["max_ms"] = bench::maximum(times);
}
// 0: the demo shop's own main page; then 50 and 200 blocks.
BENCHMARK(BM_SettingsToMainPageReady)
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The reference: the requests the main page made until it was ready (in the measured
// benchmark's last iteration, or in a build of its own when that one did not run), made at
// once with a bare QNetworkAccessManager, until every reply has arrived.
void BM_SameRequestsWithABareNetworkAccessManager(benchmark::State &state)
{
    const int blocks = int(state.range(0));
    std::vector<PageRequest> &requests = requestsByBlocks()[blocks];
    double ms = 0;
    if (requests.empty() &&
        !buildMainPage(settingsDocumentWithBlocks(blocks) + QStringLiteral("   "), ms, requests)) {
        requests.clear();
    }
    if (requests.empty()) {
        bench::fail(state, "the main page did not get ready, or it asked the shop nothing");
        return;
    }
    platform::Http::abortAll();
    QNetworkAccessManager network;
    for (auto _ : state) {
        size_t answered = 0;
        bool failed = false;
        for (const PageRequest &made : requests) {
            QNetworkRequest request(made.address);
            QNetworkReply *reply = nullptr;
            if (made.operation == QNetworkAccessManager::PostOperation) {
                request.setHeader(QNetworkRequest::ContentTypeHeader,
                                  QStringLiteral("application/x-www-form-urlencoded"));
                reply = network.post(request, made.body);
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
    g_shop = bench::startAppAgainstDemoShop("bench_main_page");
    if (!g_shop)
        return 1;

    const int status = bench::run(
        argc, argv,
        {{"BM_SettingsToMainPageReady/0", "BM_SameRequestsWithABareNetworkAccessManager/0"},
         {"BM_SettingsToMainPageReady/50", "BM_SameRequestsWithABareNetworkAccessManager/50"},
         {"BM_SettingsToMainPageReady/200", "BM_SameRequestsWithABareNetworkAccessManager/200"}});
    g_shop->stop();
    return status;
}
