// Product model and basket: reading a page of products, the price of a variable product, and
// one basket change on a large basket (read, change, durable write).
#include <core/AppSetting.h>
#include <core/ObjProduct.h>
#include <core/ParseData.h>
#include <core/PrefSetting.h>

#include <platform/UserDefaults.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const char *kSettings = R"({"shop_setting": [
    {"key": "DEFAULT_UNIT_APP", "value": "تومان"},
    {"key": "calltoprice_price", "value": "0"},
    {"key": "default_product_images", "value": "http://shop.example/default.png"}
]})";

QJsonObject productRecord(int id, int variationCount)
{
    QJsonArray variations;
    for (int v = 0; v < variationCount; ++v) {
        variations.append(QJsonObject{
            {"id", id * 100 + v},
            {"price", QString::number(50000 + 1000 * ((v * 7) % 30))},
            {"regular_price", QString::number(60000 + 1000 * v)},
            {"sale_price", ""},
            {"on_sale", v == variationCount - 1},
            {"managing_stock", true},
            {"stock_quantity", 5},
            {"in_stock", true},
            {"attributes",
             QJsonArray{QJsonObject{{"name", "رنگ"}, {"slug", "pa_color"},
                                    {"option", QStringLiteral("c%1").arg(v)}}}}});
    }
    return QJsonObject{
        {"title", QStringLiteral("محصول شماره %1").arg(id)},
        {"id", id},
        {"type", variationCount > 0 ? "variable" : "simple"},
        {"status", "publish"},
        {"downloadable", false},
        {"permalink", QStringLiteral("http://shop.example/?p=%1").arg(id)},
        {"sku", QStringLiteral("SKU-%1").arg(id)},
        {"on_sale", id % 3 == 0},
        {"price", QString::number(100000 + id * 1500)},
        {"regular_price", QString::number(120000 + id * 1500)},
        {"sale_price", QString::number(100000 + id * 1500)},
        {"price_html", "<span class=\"amount\">100,000</span>"},
        {"managing_stock", id % 2 == 0},
        {"stock_quantity", id % 2 == 0 ? QJsonValue(10) : QJsonValue()},
        {"in_stock", true},
        {"purchaseable", true},
        {"dimensions", QJsonObject{{"length", ""}, {"width", ""}, {"height", ""}}},
        {"description", QString("<p>%1</p>").arg(QString(400, u'ش'))},
        {"short_description", "<p>توضیح کوتاه</p>"},
        {"reviews_allowed", true},
        {"related_ids", QJsonArray{id + 1, id + 2, id + 3}},
        {"categories", QJsonArray{"نوشیدنی", "Drinks"}},
        {"images", QJsonArray{QJsonObject{{"src", "http://shop.example/a.jpg"}},
                              QJsonObject{{"src", "http://shop.example/b.jpg"}}}},
        {"downloads", QJsonArray()},
        {"featured_src", "http://shop.example/a.jpg"},
        {"attributes", QJsonArray{QJsonObject{{"name", "رنگ"},
                                              {"slug", "pa_color"},
                                              {"options", QJsonArray()},
                                              {"variation", true}}}},
        {"variations", variations},
        {"parent", QJsonArray()},
        {"sold_individually", false},
        {"store", "فروشگاه"}};
}

// Every benchmark works on a preference store of its own, in a folder that goes afterwards.
class Preferences final
{
public:
    Preferences()
    {
        platform::UserDefaults::setStoragePath(QDir(m_dir.path()).filePath("prefs.sqlite"));
        PrefSetting().WriteKey("setting_data", QString(kSettings));
    }
    ~Preferences() { platform::UserDefaults::resetStandard(); }

private:
    QTemporaryDir m_dir;
};

void BM_ToProductOfAPageOf100(benchmark::State &state)
{
    QJsonArray products;
    for (int i = 1; i <= 100; ++i)
        products.append(productRecord(i, i % 10 == 0 ? 4 : 0));
    const QString reply = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"products", products}}).toJson(QJsonDocument::Compact));
    for (auto _ : state) {
        const QList<ObjProduct> list = ParseData().toProduct(reply);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_ToProductOfAPageOf100);

void BM_GetPriceOfAVariableProductWith30Variations(benchmark::State &state)
{
    const Preferences prefs;
    const ObjProduct product = ObjProduct::initWithDic(productRecord(7, 30));
    for (auto _ : state) {
        const QString price = product.getPrice();
        benchmark::DoNotOptimize(price.size());
    }
}
BENCHMARK(BM_GetPriceOfAVariableProductWith30Variations);

void BM_BasketChangeOnA200LineBasket(benchmark::State &state)
{
    const Preferences prefs;
    AppSetting apps;
    for (int i = 0; i < 200; ++i)
        apps.ChangeBasket(1, 1000 + i / 2, i % 2);
    int step = 1;
    for (auto _ : state) {
        apps.ChangeBasket(step, 1050, 1); // the middle line: up one, then down one
        step = -step;
    }
    state.counters["lines"] = double(apps.getBasket().size());
}
BENCHMARK(BM_BasketChangeOnA200LineBasket);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
