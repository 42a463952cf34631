// The product page and the product list against the demo shop on 127.0.0.1: the time from
// opening a product's page to the page laid out with the first picture of the slider, the
// prices and the HTML description (about 20 KB naming 10 pictures), against the same request,
// HTML and pictures laid out in a bare QTextBrowser (the best a plain Qt program does: every
// picture decoded at the size shown, on a worker thread); and the cell widgets alive while the
// product list holds 1,000 products and is scrolled through.
#include <catalog/CVShowPContent.h>
#include <catalog/CVShowPRelated.h>
#include <catalog/CVShowPSlider.h>
#include <catalog/VCProductsByCat.h>
#include <catalog/VCShowProduct.h>
#include <core/AppSetting.h>
#include <core/LInkMaker.h>

#include <demoshop/RawConnection.h>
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
#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QImageReader>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QThreadPool>
#include <QWheelEvent>

#include "AppAgainstDemoShop.h"
#include "EventLoop.h"
#include "Harness.h"

#include <benchmark/benchmark.h>

using bench::runUntil;

namespace {

std::unique_ptr<demoshop::Server> g_shop;

QString base()
{
    return QString::fromStdString(g_shop->baseUrl());
}

constexpr int ProductId = 999999;

// The pictures of the product: the slider's five, then the ten its description names. Every one
// is a picture the demo shop has.
QStringList sliderPictures()
{
    QStringList addresses{QStringLiteral("%1/media/product-161.jpg").arg(base())};
    for (int n = 2; n <= 5; ++n)
        addresses << QStringLiteral("%1/media/product-161-%2.png").arg(base()).arg(n);
    return addresses;
}

QStringList descriptionPictures()
{
    QStringList addresses;
    for (int n = 101; n <= 110; ++n)
        addresses << QStringLiteral("%1/media/product-%2.jpg").arg(base()).arg(n);
    return addresses;
}

// The description: about 20 KB of text naming the description's pictures.
QString description()
{
    const QStringList pictures = descriptionPictures();
    QString text;
    const QString paragraph =
        QStringLiteral("<p>این محصول با بهترین مواد ساخته شده و برای استفاده روزانه مناسب است. "
                       "<a href=\"https://example.com/guide\">راهنما</a> را ببینید.</p>");
    for (int n = 0; text.size() < 20000; ++n) {
        text += paragraph;
        if (n % 4 == 0 && n / 4 < pictures.size())
            text += QStringLiteral("<p><img src=\"%1\"></p>").arg(pictures.at(n / 4));
    }
    return text;
}

// The reply of the one product.
QByteArray productReply()
{
    QJsonArray images;
    for (const QString &address : sliderPictures())
        images.append(QJsonObject{{"src", address}});
    const QJsonObject record{{"title", "محصول نمونه"},
                             {"id", ProductId},
                             {"type", "simple"},
                             {"price", "450000"},
                             {"regular_price", "450000"},
                             {"sale_price", ""},
                             {"on_sale", false},
                             {"in_stock", true},
                             {"managing_stock", false},
                             {"purchaseable", true},
                             {"description", description()},
                             {"short_description", ""},
                             {"images", images},
                             {"featured_src", images.at(0).toObject().value("src")},
                             {"related_ids", QJsonArray{114, 115}}};
    return QJsonDocument(QJsonObject{{"products", QJsonArray{record}}}).toJson();
}

// The first of the addresses that the demo shop does not answer with a picture; empty when it
// has them all.
QString missingPicture(const QStringList &addresses)
{
    demoshop::RawConnection connection(g_shop->port(), 5000);
    for (const QString &address : addresses) {
        const std::string target = QUrl(address).path().toStdString();
        if (!connection.sendGet(target))
            return address;
        const demoshop::RawConnection::Reply reply = connection.receive();
        if (reply.status != 200 ||
            QImage::fromData(QByteArray::fromStdString(reply.body)).isNull())
            return address;
    }
    return {};
}

// The product page's set-up: the shop answers the page's request for its product with the reply
// above, and has every picture the reply names. Empty when it holds, else what is wrong.
QString setUpProduct()
{
    if (const QString missing = missingPicture(sliderPictures() + descriptionPictures());
        !missing.isEmpty())
        return QStringLiteral("the demo shop has no picture at ") + missing;
    g_shop->setFault("velmora_related",
                     demoshop::Fault{0, 0, false, productReply().toStdString()});
    return {};
}

void BM_OpenProductPageToLaidOut(benchmark::State &state)
{
    if (const QString broken = setUpProduct(); !broken.isEmpty()) {
        bench::fail(state, broken.toStdString());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        platform::ImageLoader::instance().clearMemoryCache();
        platform::Window window;
        auto *nav = new platform::NavigationController(new platform::ViewController);
        window.setRootViewController(nav);
        window.show();
        auto *page = qobject_cast<VCShowProduct *>(
            platform::Storyboard::named("Main").instantiate("VCShowProduct"));
        page->setProperty("pid", QString::number(ProductId));
        state.ResumeTiming();

        nav->pushViewController(page);
        const bool ready = runUntil([&] {
            auto *slider = page->findChild<CVShowPSlider *>();
            auto *content = page->findChild<CVShowPContent *>();
            if (!slider || !content || !page->findChild<CVShowPRelated *>())
                return false;
            bool picture = false;
            for (auto *view : slider->findChildren<platform::ImageView *>())
                picture = picture || (view->isVisible() && !view->isShowingPlaceholder());
            return picture && !content->lbl_price()->text().isEmpty() &&
                   page->webview()->pendingPictureCount() == 0 &&
                   page->webview()->height() == page->webview()->contentHeight();
        });
        if (!ready) {
            bench::fail(state, "the product page was not laid out");
            break;
        }
        if (page->findChild<CVShowPContent *>()->lbl_price()->text().isEmpty() ||
            page->webview()->htmlString().isEmpty()) {
            bench::fail(state, "the product page shows no product");
            break;
        }
    }
    g_shop->clearFaults();
}
BENCHMARK(BM_OpenProductPageToLaidOut)->Unit(benchmark::kMillisecond)->UseRealTime();

// A picture's bytes decoded at most as large as it is shown (a box of the page's width, its
// shape kept), as a plain Qt program does it: QImageReader scaling while it decodes.
QImage decodeAtShownSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize shown(platform::Screen::width(), platform::Screen::width());
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > shown.width() || size.height() > shown.height()))
        reader.setScaledSize(size.scaled(shown, Qt::KeepAspectRatio));
    return reader.read();
}

// The reference: the same request, then the same HTML laid out in a bare QTextBrowser at the
// page's width with the slider's first picture and the description's pictures, fetched from the
// shop as they are named and decoded at the size shown on the global thread pool's workers.
void BM_SameRequestHtmlAndPicturesInABareTextBrowser(benchmark::State &state)
{
    if (const QString broken = setUpProduct(); !broken.isEmpty()) {
        bench::fail(state, broken.toStdString());
        return;
    }
    const QUrl productAddress = QUrl::fromEncoded(
        LInkMaker().getProductsByID(QStringLiteral("[%1]").arg(ProductId)).toUtf8(),
        QUrl::StrictMode);
    static const QRegularExpression picture(QStringLiteral("<img src=\"([^\"]+)\""));
    QNetworkAccessManager network;
    for (auto _ : state) {
        QTextBrowser browser;
        browser.setFixedWidth(platform::Screen::width());
        browser.show();
        int pending = -1;
        QImage firstPicture;
        auto fetch = [&](const QUrl &address, const std::function<void(const QImage &)> &done) {
            QNetworkReply *reply = network.get(QNetworkRequest(address));
            QObject::connect(reply, &QNetworkReply::finished, &browser, [&browser, reply, done] {
                reply->deleteLater();
                QThreadPool::globalInstance()->start(
                    [bytes = reply->readAll(), done, receiver = QPointer<QObject>(&browser)] {
                        const QImage image = decodeAtShownSize(bytes);
                        if (receiver) {
                            QMetaObject::invokeMethod(
                                receiver, [done, image] { done(image); }, Qt::QueuedConnection);
                        }
                    });
            });
        };
        QNetworkReply *product = network.get(QNetworkRequest(productAddress));
        QObject::connect(product, &QNetworkReply::finished, &browser, [&] {
            product->deleteLater();
            const QJsonObject record = QJsonDocument::fromJson(product->readAll())
                                           .object()
                                           .value("products")
                                           .toArray()
                                           .at(0)
                                           .toObject();
            const QString html = record.value("description").toString();
            browser.setHtml(html);
            QStringList addresses{
                record.value("images").toArray().at(0).toObject().value("src").toString()};
            for (auto match = picture.globalMatch(html); match.hasNext();)
                addresses << match.next().captured(1);
            pending = int(addresses.size());
            for (int i = 0; i < addresses.size(); ++i) {
                fetch(QUrl(addresses.at(i)),
                      [&, i, address = addresses.at(i)](const QImage &image) {
                          if (i == 0)
                              firstPicture = image;
                          else
                              browser.document()->addResource(QTextDocument::ImageResource,
                                                              QUrl(address), image);
                          if (--pending == 0) {
                              browser.document()->markContentsDirty(
                                  0, browser.document()->characterCount());
                              browser.document()->setTextWidth(browser.width());
                              browser.document()->size();
                          }
                      });
            }
        });
        if (!runUntil([&] { return pending == 0; })) {
            bench::fail(state, "the reply or a picture did not arrive");
            break;
        }
        if (firstPicture.isNull() || browser.document()->size().height() <= 0) {
            bench::fail(state, "a picture did not decode or the text was not laid out");
            break;
        }
    }
    QThreadPool::globalInstance()->waitForDone();
    g_shop->clearFaults();
}
BENCHMARK(BM_SameRequestHtmlAndPicturesInABareTextBrowser)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ScrollAListOfThousandProductsDownAndUp(benchmark::State &state)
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
        bench::fail(state, "the list did not load its 1,000 products");
        return;
    }
    platform::CollectionView *grid = list->collectionView();
    int maxAlive = 0;
    int maxVisible = 0;
    for (auto _ : state) {
        const int steps = bench::brief() ? 40 : 400;
        for (int step = 0; step < steps; ++step) {
            const QPointF at = grid->rect().center();
            QWheelEvent wheel(at, grid->mapToGlobal(at), QPoint(),
                              QPoint(0, step < steps / 2 ? -720 : 720), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid, &wheel);
            QCoreApplication::processEvents();
            maxAlive = std::max(maxAlive, grid->aliveCellCount());
            maxVisible = std::max(maxVisible, int(grid->visibleCells().size()));
        }
    }
    if (maxAlive == 0 || maxVisible == 0) {
        bench::fail(state, "the list made no cell");
        return;
    }
    const int perRow = std::max(1, grid->width() / std::max(1, grid->itemSize().width()));
    state.counters["products"] = double(list->arr().size());
    state.counters["max_visible_cells"] = maxVisible;
    state.counters["max_alive_cells"] = maxAlive;
    state.counters["goal_cells"] = maxVisible + 2 * perRow; // the visible rows plus two
}
BENCHMARK(BM_ScrollAListOfThousandProductsDownAndUp)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_shop = bench::startAppAgainstDemoShop("bench_product_page");
    if (!g_shop)
        return 1;
    QFile document(QStringLiteral(DEMO_SHOP_DATA_DIR "/settings.json"));
    document.open(QIODevice::ReadOnly);
    AppSetting().UpdateSetting(
        QString::fromUtf8(document.readAll()).replace(QStringLiteral("{{BASE}}"), base()));

    const int status = bench::run(
        argc, argv,
        {{"BM_OpenProductPageToLaidOut", "BM_SameRequestHtmlAndPicturesInABareTextBrowser"}});
    g_shop->stop();
    return status;
}
