// Product model and basket: reading a page of products, the price of a variable product, and
// one basket change on a large basket (read, change, durable write) against one durable SQLite
// commit of a small row, as the preference store makes them (WAL, full sync).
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

#include "Harness.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The shop settings that every Preferences writes under "setting_data", so each benchmark using
// one starts with these three settings in its temporary store.
const char *kSettings = R"({"shop_setting": [
    {"key": "DEFAULT_UNIT_APP", "value": "تومان"},
    {"key": "calltoprice_price", "value": "0"},
    {"key": "default_product_images", "value": "http://shop.example/default.png"}
]})";

// Builds one product record whose fields vary with id. With variationCount 0 the type is "simple"
// and there are no variations; with more it is "variable".
QJsonObject productRecord(int id, int variationCount)
{
    QJsonArray variations;
    // Variation ids are id * 100 + v, so product 7 with 30 variations gets ids 700 to 729. Prices
    // cycle through (v * 7) % 30: v = 1 gives 57000 and v = 5 gives 55000 (35 % 30 = 5). Only the
    // last variation is on sale.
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
            {"attributes", QJsonArray{QJsonObject{{"name", "رنگ"},
                                                  {"slug", "pa_color"},
                                                  {"option", QStringLiteral("c%1").arg(v)}}}}});
    }
    // Even ids manage stock with a quantity of 10, while odd ids get a null quantity. Ids
    // divisible by 3 are on sale. The description pads the record with 400 repeated letters inside
    // a paragraph.
    return QJsonObject{{"title", QStringLiteral("محصول شماره %1").arg(id)},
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
    // The storage path must be set before the write, so that the settings land in prefs.sqlite
    // inside this object's temporary folder.
    Preferences()
    {
        platform::UserDefaults::setStoragePath(QDir(m_dir.path()).filePath("prefs.sqlite"));
        PrefSetting().WriteKey("setting_data", QString(kSettings));
    }
    // The destructor body runs before m_dir is destroyed, so the standard store is restored before
    // its temporary folder is removed.
    ~Preferences() { platform::UserDefaults::resetStandard(); }

private:
    QTemporaryDir m_dir;
};

// A page of 100 products in which every tenth (10, 20, …, 100) is variable with 4 variations and
// the rest are simple. It is serialised once as compact JSON, so only the parsing is timed.
void BM_ToProductOfAPageOf100(benchmark::State &state)
{
    QJsonArray products;
    for (int i = 1; i <= 100; ++i)
        products.append(productRecord(i, i % 10 == 0 ? 4 : 0));
    const QString reply = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"products", products}}).toJson(QJsonDocument::Compact));
    // Parsing is checked once before timing, so a page that reads as the wrong count fails the
    // benchmark instead of being measured.
    if (ParseData().toProduct(reply).size() != 100) {
        bench::fail(state, "the page did not read as 100 products");
        return;
    }
    for (auto _ : state) {
        const QList<ObjProduct> list = ParseData().toProduct(reply);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_ToProductOfAPageOf100);

void BM_GetPriceOfAVariableProductWith30Variations(benchmark::State &state)
{
    // The store holding kSettings is in place before the product is built and priced, and it lasts
    // until the function returns.
    const Preferences prefs;
    const ObjProduct product = ObjProduct::initWithDic(productRecord(7, 30));
    if (product.getPrice().isEmpty()) {
        bench::fail(state, "the product has no price");
        return;
    }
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
    // Ids 1000 to 1099 are each added twice, once with 0 and once with 1 as the third argument.
    // For example, i = 0 gives (1, 1000, 0) and i = 1 gives (1, 1000, 1). The check below requires
    // these to make 200 distinct lines.
    for (int i = 0; i < 200; ++i)
        apps.ChangeBasket(1, 1000 + i / 2, i % 2);
    if (apps.getBasket().size() != 200) {
        bench::fail(state, "the basket does not hold 200 lines");
        return;
    }
    // The step alternates between +1 and -1, so the same line goes up and back down, and the
    // basket stays the same from one pair of iterations to the next.
    int step = 1;
    for (auto _ : state) {
        apps.ChangeBasket(step, 1050, 1); // the middle line: up one, then down one
        step = -step;
    }
    // Reports the line count after timing, which shows whether the alternating changes left the
    // basket at 200 lines.
    state.counters["lines"] = double(apps.getBasket().size());
}
BENCHMARK(BM_BasketChangeOnA200LineBasket);

// The reference: one row of a few bytes replaced in a table of its own and committed, with the
// preference store's durability (WAL, full sync).
void BM_OneSqliteCommitOfASmallRow(benchmark::State &state)
{
    QTemporaryDir dir;
    sqlite3 *db = nullptr;
    const QByteArray path = QDir(dir.path()).filePath("commit.sqlite").toUtf8();
    // Opens the file, switches it to WAL with full sync (matching the preference store's
    // durability) and creates the table in one exec. Any failure closes the handle and fails the
    // benchmark.
    if (sqlite3_open(path.constData(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE t (key TEXT PRIMARY KEY, value BLOB NOT NULL);",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        bench::fail(state, "the SQLite file could not be made");
        return;
    }
    sqlite3_stmt *write = nullptr;
    // The statement is prepared once outside the loop, so each iteration times only the bind, step
    // and commit.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t (key, value) VALUES ('basket', ?1)", -1,
                       &write, nullptr);
    int value = 0;
    for (auto _ : state) {
        // The bound value alternates, with ++value % 2 giving 1, 0, 1, …, so each commit replaces
        // the row with a different value.
        sqlite3_bind_int(write, 1, ++value % 2);
        // BEGIN IMMEDIATE takes the write lock at the start. Because of &&, a failed begin or step
        // skips the COMMIT.
        const bool written =
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_step(write) == SQLITE_DONE &&
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        // Resetting after every step, whether it succeeded or not, lets the statement be bound and
        // stepped again in the next iteration.
        sqlite3_reset(write);
        if (!written) {
            bench::fail(state, "the row could not be written");
            break;
        }
    }
    sqlite3_finalize(write);
    sqlite3_close(db);
}
BENCHMARK(BM_OneSqliteCommitOfASmallRow);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Passes the basket benchmark together with its SQLite reference as a pair to the harness.
    return bench::run(argc, argv,
                      {{"BM_BasketChangeOnA200LineBasket", "BM_OneSqliteCommitOfASmallRow"}});
}
