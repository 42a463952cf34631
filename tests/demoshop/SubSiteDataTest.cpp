// The sub-site shops of the demo's main domain (data/sites/<name>): each a shop of its own.
#include <demoshop/Catalogue.h>

#include <core/ColorKey.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Empty object when the file cannot be opened or parsed, so the checks fail rather than crash.
QJsonObject settingsOf(const QString &site)
{
    QFile file(QStringLiteral(DEMO_SHOP_DATA_DIR "/sites/%1/settings.json").arg(site));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// First matching entry's value, or empty text when there is no such key.
QString setting(const QJsonObject &document, const QString &key)
{
    for (const QJsonValue &entry : document["shop_setting"].toArray()) {
        if (entry["key"].toString() == key)
            return entry["value"].toString();
    }
    return {};
}

} // namespace

TEST(SubSiteData, EverySubSiteIsAShopOfItsOwnWhoseSettingsNameOnlyItsOwnCategories)
{
    QSet<QString> names;
    QSet<QString> colours;
    QSet<int> products;
    for (const char *site : {"mobile", "gaming"}) {
        SCOPED_TRACE(site);
        // Each sub-site has its own catalogue in its own folder.
        const auto catalogue =
            demoshop::Catalogue::load(std::string(DEMO_SHOP_DATA_DIR "/sites/") + site);
        EXPECT_FALSE(catalogue.listed().empty());
        for (const auto *product : catalogue.listed()) {
            // The id set spans both sites, so a product listed by both fails.
            EXPECT_FALSE(products.contains(product->id)) << "sold by two sub-sites";
            products.insert(product->id);
        }
        const QJsonObject settings = settingsOf(QString::fromLatin1(site));
        names.insert(setting(settings, "CFBundleName"));
        colours.insert(setting(settings, colorKeyText(ColorKey::GeneralActionBarBg)));
        // Every main page block must name a category slug from this site's catalogue.
        for (const QJsonValue &block : settings["main_page"].toArray())
            EXPECT_NE(catalogue.categoryBySlug(block["value"].toString()), nullptr)
                << block["value"].toString().toStdString();
    }
    // Two distinct names and colours, so the sub-sites cannot share them.
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(colours.size(), 2);
}
