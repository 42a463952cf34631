/*
 * Reads the main-domain settings document stored in preferences, and the stored sub-site choice.
 * New choices are written through ShopChange, so a change of site carries the shop-change clearing
 * with it. Every query parses the stored document again, and the object holds no state.
 * UpdateMainDomainSetting has to have stored a document before the values, colours and sub-site
 * list have anything to return.
 */
#include "MultiSiteSetting.h"

#include "AppSetting.h"
#include "HexColor.h"
#include "Json.h"
#include "LInkMaker.h"
#include "ParseData.h"
#include "PrefSetting.h"
#include "ShopChange.h"
#include "StoredDocument.h"

#include <platform/Log.h>

#include <QJsonObject>

namespace {
// Preference keys: the stored document text, and the two halves of the customer's choice, which
// setSubDomain writes together.
const QString kMainDomainSettings = QStringLiteral("main_domain_settings");
const QString kSelectedDomain = QStringLiteral("multi_site_selected_domain");
const QString kSelectedTitle = QStringLiteral("multi_site_selected_title");

QJsonValue mainDomainDocument()
{
    // Parsed from the stored text on every call.
    return ParseData().toDic(PrefSetting().ReadKey(kMainDomainSettings));
}

} // namespace

QString MultiSiteSetting::getMainDomainSettingURL() const
{
    return QStringLiteral("%1/?GET_setting").arg(LInkMaker().getMainBaseURL());
}

void MultiSiteSetting::UpdateMainDomainSetting(const QString &text, const QJsonValue &parsed)
{
    // The same check that hasMainDomainDocument uses decides whether the text replaces the stored
    // document.
    StoredDocument(kMainDomainSettings, QStringLiteral("main-domain settings"),
                   ShopSettings::isSettingsDocument)
        .update(text, nullptr, parsed);
}

bool MultiSiteSetting::hasMainDomainDocument() const
{
    return ShopSettings::isSettingsDocument(mainDomainDocument());
}

QJsonValue MultiSiteSetting::getValueMainDomain(const QString &key) const
{
    for (const QJsonValue &entry :
         json::array(json::member(mainDomainDocument(), QStringLiteral("shop_setting")))) {
        // Keys compare as JSON values, so an entry whose key is a number never matches the text
        // key.
        if (json::member(entry, QStringLiteral("key")) == QJsonValue(key)) {
            const QJsonValue value = json::member(entry, QStringLiteral("value"));
            // A matching entry without "value" gives null, which is distinct from the missing
            // marker returned when no entry matches.
            return value.isUndefined() ? QJsonValue() : value;
        }
    }
    return QJsonValue(kSettingMissing);
}

QColor MultiSiteSetting::getColor(ColorKey key) const
{
    return colorFromHexString(QStringLiteral("#") +
                              json::toText(getValueMainDomain(colorKeyText(key))));
}

QJsonArray MultiSiteSetting::getSubDomains() const
{
    QJsonArray subSites;
    const QJsonArray entries =
        json::array(json::member(mainDomainDocument(), QStringLiteral("subdomains")));
    for (const QJsonValue &entry : entries) {
        const QString address =
            ShopChange::shopAddress(json::text(entry, QStringLiteral("subdomain")));
        // An entry whose address ShopChange::shopAddress rejects comes back empty and is skipped,
        // so the result can be shorter than "subdomains".
        if (address.isEmpty()) {
            platform::Log::write(
                QStringLiteral("A sub-site entry without a usable address is left out"));
            continue;
        }
        QJsonObject subSite = entry.toObject();
        // The rest of the entry is kept as received; only "subdomain" is replaced by the
        // normalised address.
        subSite.insert(QStringLiteral("subdomain"), address);
        subSites.append(subSite);
    }
    return subSites;
}

QString MultiSiteSetting::getCurrentURL() const
{
    return PrefSetting().ReadText(kSelectedDomain);
}

QString MultiSiteSetting::getCurrentTitle() const
{
    return PrefSetting().ReadText(kSelectedTitle);
}

void MultiSiteSetting::setSubDomain(const QString &address, const QString &title)
{
    const QList<QPair<QString, QJsonValue>> choice{{kSelectedDomain, address},
                                                   {kSelectedTitle, title}};
    // Comparing with the stored address decides whether this is a shop change. Choosing the
    // current site again only rewrites the two keys, e.g. a new title.
    if (getCurrentURL() != address)
        ShopChange::moveTo(choice); // the other site's basket and login go with it
    else
        PrefSetting().WriteKeys(choice);
}

void MultiSiteSetting::resetAppSetting()
{
    // With an empty list, moveTo does the shop-change clearing without storing a new choice.
    ShopChange::moveTo({});
}
