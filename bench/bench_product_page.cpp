// The product page and the product list against the demo shop on 127.0.0.1: the time from a
// product's reply to its page laid out with the first picture of the slider, the prices and
// the HTML description (about 20 KB naming 10 pictures), and the cell widgets alive while the
// product list holds 1,000 products.
#include <app/ScreenRegistry.h>
#include <catalog/CVShowPContent.h>
#include <catalog/CVShowPSlider.h>
#include <catalog/VCProductsByCat.h>
#include <catalog/VCShowProduct.h>
#include <core/AppSetting.h>

#include <demoshop/Server.h>

#include <platform/Application.h>
#include <platform/BuildSettings.h>
#include <platform/CollectionView.h>
#include <platform/Fonts.h>
#include <platform/HtmlView.h>
#include <platform/ImageLoader.h>
#include <platform/ImageView.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>
#include <platform/UserDefaults.h>
#include <platform/Window.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "EventLoop.h"

#include <benchmark/benchmark.h>

using bench::runUntil;

namespace {

std::unique_ptr<demoshop::Server> g_shop;
std::unique_ptr<QTemporaryDir> g_dir;

QString base()
{
    return QString::fromStdString(g_shop->baseUrl());
}

// The reply of one product whose description is about 20 KB of text naming 10 pictures.
QByteArray productReply()
{
    QString description;
    const QString paragraph =
        QStringLiteral("<p>این محصول با بهترین مواد ساخته شده و برای استفاده روزانه مناسب است. "
                       "<a href=\"https://example.com/guide\">راهنما</a> را ببینید.</p>");
    for (int n = 0; description.size() < 20000; ++n) {
        description += paragraph;
        if (n % 4 == 0 && n / 4 < 10)
            description += QStringLiteral("<p><img src=\"%1/media/product-%2.png\"></p>")
                               .arg(base())
                               .arg(101 + n / 4);
    }
    QJsonArray images;
    for (int n = 1; n <= 5; ++n)
        images.append(QJsonObject{
            {"src", QStringLiteral("%1/media/product-161%2.png")
                        .arg(base(), n == 1 ? QString() : QStringLiteral("-%1").arg(n))}});
    const QJsonObject record{{"title", "محصول نمونه"},
                             {"id", 161},
                             {"type", "simple"},
                             {"price", "450000"},
                             {"regular_price", "450000"},
                             {"sale_price", ""},
                             {"on_sale", false},
                             {"in_stock", true},
                             {"managing_stock", false},
                             {"purchaseable", true},
                             {"description", description},
                             {"short_description", ""},
                             {"images", images},
                             {"featured_src", images.at(0).toObject().value("src")},
                             {"related_ids", QJsonArray{114, 115}}};
    return QJsonDocument(QJsonObject{{"products", QJsonArray{record}}}).toJson();
}

void BM_ProductReplyToLaidOutPage(benchmark::State &state)
{
    // The shop answers the page's request for its product with the reply above.
    g_shop->setFault("velmora_related", demoshop::Fault{0, 0, false, productReply().toStdString()});
    for (auto _ : state) {
        state.PauseTiming();
        platform::ImageLoader::instance().clearMemoryCache();
        platform::Window window;
        auto *nav = new platform::NavigationController(new platform::ViewController);
        window.setRootViewController(nav);
        window.show();
        auto *page = qobject_cast<VCShowProduct *>(
            platform::Storyboard::named("Main").instantiate("VCShowProduct"));
        page->setProperty("pid", QStringLiteral("999999"));
        state.ResumeTiming();

        nav->pushViewController(page);
        const bool ready = runUntil([&] {
            if (!page->slider() || !page->content() || !page->related())
                return false;
            bool picture = false;
            for (auto *view : page->slider()->findChildren<platform::ImageView *>())
                picture = picture || (view->isVisible() && !view->isShowingPlaceholder());
            return picture && !page->content()->lbl_price()->text().isEmpty() &&
                   page->webview()->pendingPictureCount() == 0 &&
                   page->webview()->height() == page->webview()->contentHeight();
        });
        if (!ready) {
            state.SkipWithError("the product page was not laid out");
            break;
        }
    }
    g_shop->clearFaults();
}
BENCHMARK(BM_ProductReplyToLaidOutPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AliveCellsWhileTheListHoldsThousandProducts(benchmark::State &state)
{
    // The favourites list answers one record per id asked, repeats included.
    QJsonArray ids;
    for (int n = 0; n < 1000; ++n)
        ids.append(101 + n % 60);
    platform::Window window;
    auto *nav = new platform::NavigationController(new platform::ViewController);
    window.setRootViewController(nav);
    window.show();
    auto *list = qobject_cast<VCProductsByCat *>(
        platform::Storyboard::named("Main").instantiate("VCProductsByCat"));
    list->setProperty("slug", VCProductsByCat::ByIdsSlug);
    list->setProperty("arr_pid", ids);
    nav->pushViewController(list);
    if (!runUntil([&] { return list->arr().size() == 1000; })) {
        state.SkipWithError("the list did not load");
        return;
    }
    platform::CollectionView *grid = list->collectionView();
    int maxAlive = 0;
    int maxVisible = 0;
    for (auto _ : state) {
        for (int step = 0; step < 400; ++step) {
            const QPointF at = grid->rect().center();
            QWheelEvent wheel(at, grid->mapToGlobal(at), QPoint(),
                              QPoint(0, step < 200 ? -720 : 720), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid, &wheel);
            QCoreApplication::processEvents();
            maxAlive = std::max(maxAlive, grid->aliveCellCount());
            maxVisible = std::max(maxVisible, int(grid->visibleCells().size()));
        }
    }
    const int perRow = std::max(1, grid->width() / std::max(1, grid->itemSize().width()));
    state.counters["products"] = double(list->arr().size());
    state.counters["max_visible_cells"] = maxVisible;
    state.counters["max_alive_cells"] = maxAlive;
    state.counters["goal_cells"] = maxVisible + 2 * perRow; // the visible rows plus two
}
BENCHMARK(BM_AliveCellsWhileTheListHoldsThousandProducts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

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
    platform::ImageLoader::instance().setDiskCacheDirectory(g_dir->filePath("images"));
    g_shop = std::make_unique<demoshop::Server>(
        demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""});
    g_shop->start(0);
    QJsonObject settings = platform::BuildSettings::current().all();
    settings.insert("SHOP_URL", QString::fromStdString(g_shop->baseUrl()));
    platform::BuildSettings::setCurrent(settings);
    QFile document(QStringLiteral(DEMO_SHOP_DATA_DIR "/settings.json"));
    document.open(QIODevice::ReadOnly);
    AppSetting().UpdateSetting(
        QString::fromUtf8(document.readAll()).replace(QStringLiteral("{{BASE}}"), base()));
    app::registerScreens();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_shop->stop();
    return 0;
}
