// Settings reads while the main page builds, against a plain hash lookup of the same keys (what
// a read cannot be quicker than), and storing a newly fetched document.
#include <core/AppSetting.h>
#include <core/ColorKey.h>
#include <core/PrefSetting.h>

#include <platform/UserDefaults.h>

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "Harness.h"

#include <benchmark/benchmark.h>

namespace {

// A settings document of about 200 KB: a few hundred settings, provinces and a long main page.
QString bigDocument(int variant)
{
    QJsonArray settings;
    for (int i = 0; i < 600; ++i)
        settings.append(QJsonObject{{"key", QStringLiteral("COLOR_KEY_%1").arg(i)},
                                    {"value", QStringLiteral("%1").arg(i * 2654435761u % 0xFFFFFF,
                                                                       6, 16, QLatin1Char('0'))}});
    // The real colour settings too, which getColor reads by their typed keys.
    for (const ColorKey key : AllColorKeys)
        settings.append(QJsonObject{{"key", colorKeyText(key)}, {"value", "1e88e5"}});
    settings.append(QJsonObject{{"key", "NAVIGATION_BUTTON"}, {"value", "0"}});
    QJsonArray blocks;
    for (int i = 0; i < 700; ++i)
        blocks.append(QJsonObject{{"type", QString::number(i % 9 + 1)},
                                  {"title", QStringLiteral("بلوک شماره %1 با عنوانی بلند").arg(i)},
                                  {"value", QStringLiteral("category-%1").arg(i)},
                                  {"pic", QStringLiteral("http://127.0.0.1/media/%1.png").arg(i)},
                                  {"variant", variant}});
    QJsonArray states;
    for (int i = 1; i <= 31; ++i)
        states.append(
            QJsonObject{{"id", QString::number(i)}, {"name", QStringLiteral("استان %1").arg(i)}});
    const QJsonObject doc{{"shop_setting", settings}, {"main_page", blocks}, {"states", states}};
    return QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Compact));
}

struct Store
{
    QTemporaryDir dir;
    Store()
    {
        platform::UserDefaults::setStoragePath(dir.filePath("bench.sqlite"));
        AppSetting().UpdateSetting(bigDocument(0));
    }
};

// The key of the i-th colour setting of the document.
QString colorKey(int i)
{
    return QStringLiteral("COLOR_KEY_%1").arg(i % 600);
}

void BM_GetValue(benchmark::State &state)
{
    Store store;
    AppSetting apps;
    if (apps.getValue(colorKey(7)).toString().isEmpty()) {
        bench::fail(state, "the stored document has no value for its keys");
        return;
    }
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(apps.getValue(colorKey(i++)));
}
BENCHMARK(BM_GetValue);

// The reference: the same keys looked up in a hash of the document's settings.
void BM_HashLookupOfTheSameKeys(benchmark::State &state)
{
    QHash<QString, QString> settings;
    for (int i = 0; i < 600; ++i)
        settings.insert(colorKey(i), QString::number(i));
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.value(colorKey(i++)));
}
BENCHMARK(BM_HashLookupOfTheSameKeys);

void BM_GetColor(benchmark::State &state)
{
    Store store;
    AppSetting apps;
    if (!apps.getColor(AllColorKeys[7]).isValid()) {
        bench::fail(state, "the stored document has no colour for its keys");
        return;
    }
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(apps.getColor(AllColorKeys[i++ % AllColorKeys.size()]));
}
BENCHMARK(BM_GetColor);

// A new document stored as a preference, then the first read, which pays for one parse.
void BM_StoreDocumentThenFirstRead(benchmark::State &state)
{
    Store store;
    const QString doc = bigDocument(1);
    PrefSetting().WriteKey("setting_data", doc);
    if (AppSetting().getValue("NAVIGATION_BUTTON").toString() != QStringLiteral("0")) {
        bench::fail(state, "the stored document does not read back");
        return;
    }
    for (auto _ : state) {
        PrefSetting().WriteKey("setting_data", doc);
        benchmark::DoNotOptimize(AppSetting().getValue("NAVIGATION_BUTTON"));
    }
}
BENCHMARK(BM_StoreDocumentThenFirstRead)->Unit(benchmark::kMillisecond);

void BM_UpdateSettingWithA200KBDocument(benchmark::State &state)
{
    Store store;
    const QString docs[2] = {bigDocument(1), bigDocument(2)};
    int i = 0;
    for (auto _ : state)
        AppSetting().UpdateSetting(docs[i++ % 2]);
}
BENCHMARK(BM_UpdateSettingWithA200KBDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::run(argc, argv,
                      {{"BM_GetValue", "BM_HashLookupOfTheSameKeys"},
                       {"BM_GetColor", "BM_HashLookupOfTheSameKeys"}});
}
