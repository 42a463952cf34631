// Settings reads while the main page builds, and storing a newly fetched document.
#include <core/AppSetting.h>
#include <core/PrefSetting.h>

#include <platform/UserDefaults.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A settings document of about 200 KB: a few hundred settings, provinces and a long main page.
QString bigDocument(int variant)
{
    QJsonArray settings;
    for (int i = 0; i < 600; ++i)
        settings.append(QJsonObject{{"key", QStringLiteral("COLOR_KEY_%1").arg(i)},
                                    {"value", QStringLiteral("%1").arg(i * 2654435761u % 0xFFFFFF, 6, 16,
                                                                       QLatin1Char('0'))}});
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
        states.append(QJsonObject{{"id", QString::number(i)}, {"name", QStringLiteral("استان %1").arg(i)}});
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

void BM_GetValue(benchmark::State &state)
{
    Store store;
    AppSetting apps;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(apps.getValue(QStringLiteral("COLOR_KEY_%1").arg(i++ % 600)));
}
BENCHMARK(BM_GetValue);

void BM_GetColor(benchmark::State &state)
{
    Store store;
    AppSetting apps;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(apps.getColor(QStringLiteral("COLOR_KEY_%1").arg(i++ % 600)));
}
BENCHMARK(BM_GetColor);

// The first read after a new document pays for one parse.
void BM_FirstReadAfterNewDocument(benchmark::State &state)
{
    Store store;
    const QString doc = bigDocument(1);
    for (auto _ : state) {
        PrefSetting().WriteKey("setting_data", doc);
        benchmark::DoNotOptimize(AppSetting().getValue("NAVIGATION_BUTTON"));
    }
}
BENCHMARK(BM_FirstReadAfterNewDocument)->Unit(benchmark::kMillisecond);

void BM_UpdateSetting(benchmark::State &state)
{
    Store store;
    const QString docs[2] = {bigDocument(1), bigDocument(2)};
    int i = 0;
    for (auto _ : state)
        AppSetting().UpdateSetting(docs[i++ % 2]);
}
BENCHMARK(BM_UpdateSetting)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
