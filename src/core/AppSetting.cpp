#include "AppSetting.h"

#include "HexColor.h"
#include "Json.h"
#include "ParseData.h"
#include "PrefSetting.h"
#include "ShopRequest.h"
#include "StoredDocument.h"

#include <platform/Log.h>
#include <platform/NotificationCenter.h>
#include <platform/UserDefaults.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString kSettingData = QStringLiteral("setting_data");

// The parsed document, kept until "setting_data" is written again. The main page reads
// hundreds of settings while it builds; this way the text is parsed once per new document.
struct ParsedDocument
{
    quint64 revision = 0;
    const platform::UserDefaults *store = nullptr;
    QJsonValue root = QJsonValue(QJsonValue::Undefined);
    QHash<QString, QJsonValue> values; // first "shop_setting" entry of each key
};

ParsedDocument &cache()
{
    static ParsedDocument doc;
    return doc;
}

// Fills the cache from a parsed document (the root of the text stored at that revision).
void fill(ParsedDocument &doc, const platform::UserDefaults &store, const QJsonValue &root)
{
    doc = ParsedDocument();
    doc.store = &store;
    doc.revision = store.revision(kSettingData);
    doc.root = root;
    for (const QJsonValue &entry :
         json::array(json::member(doc.root, QStringLiteral("shop_setting")))) {
        const QJsonValue key = json::member(entry, QStringLiteral("key"));
        if (!key.isString() || doc.values.contains(key.toString()))
            continue;
        const QJsonValue value = json::member(entry, QStringLiteral("value"));
        // An entry without a "value" reads as null, as a missing member of a dictionary does.
        doc.values.insert(key.toString(), value.isUndefined() ? QJsonValue() : value);
    }
}

const ParsedDocument &parsed()
{
    ParsedDocument &doc = cache();
    const auto &store = platform::UserDefaults::standard();
    if (doc.store != &store || doc.revision != store.revision(kSettingData))
        fill(doc, store, ParseData().toDic(PrefSetting().ReadKey(kSettingData)));
    return doc;
}

} // namespace

bool AppSetting::isSettingsDocument(const QJsonValue &document)
{
    return document.isObject() && json::member(document, QStringLiteral("shop_setting")).isArray();
}

ReplyKind AppSetting::settingsReplyKind()
{
    return ReplyKind::object({QStringLiteral("shop_setting")});
}

StoredDocument::Result AppSetting::UpdateSetting(const QString &text)
{
    QJsonValue root;
    const auto result =
        StoredDocument(kSettingData, QStringLiteral("settings"), isSettingsDocument)
            .update(text, &root);
    switch (result) {
    case StoredDocument::Result::Rejected:
        break;
    case StoredDocument::Result::Unchanged:
        platform::Log::write(QStringLiteral("Feach Settings No Update !!"));
        break;
    case StoredDocument::Result::Stored:
        // The readers take the document just parsed rather than parsing the text again.
        fill(cache(), platform::UserDefaults::standard(), root);
        platform::Log::write(QStringLiteral("Feach Settings Updated !!"));
        platform::NotificationCenter::defaultCenter().post(SettingUpdatedNotification, this);
        break;
    }
    return result;
}

bool AppSetting::hasDocument() const
{
    return isSettingsDocument(parsed().root);
}

QJsonValue AppSetting::document() const
{
    return parsed().root;
}

QJsonValue AppSetting::getValue(const QString &key) const
{
    const auto &doc = parsed();
    const auto it = doc.values.constFind(key);
    return it == doc.values.constEnd() ? QJsonValue(kSettingMissing) : *it;
}

QString AppSetting::getValueText(const QString &key) const
{
    return json::toText(getValue(key));
}

QJsonValue AppSetting::getStates() const
{
    return json::member(parsed().root, QStringLiteral("states"));
}

QStringList AppSetting::getStatesNames() const
{
    QStringList names;
    for (const QJsonValue &state : json::array(getStates()))
        names.append(json::text(state, QStringLiteral("name")));
    return names;
}

QString AppSetting::convertStateID2stateName(const QString &stateId) const
{
    QString name = stateId;
    for (const QJsonValue &state : json::array(getStates())) {
        const QJsonValue id = json::member(state, QStringLiteral("id"));
        if ((id.isString() || id.isDouble()) && json::toText(id) == stateId)
            name = json::text(state, QStringLiteral("name")); // the last match wins
    }
    return name;
}

QJsonValue AppSetting::getSlider() const
{
    return json::member(parsed().root, QStringLiteral("slider"));
}

QJsonValue AppSetting::getMainPageElements() const
{
    return json::member(parsed().root, QStringLiteral("main_page"));
}

QJsonValue AppSetting::getMenu(const QString &position) const
{
    for (const QJsonValue &menu :
         json::array(json::member(parsed().root, QStringLiteral("menu")))) {
        if (json::text(menu, QStringLiteral("position")) == position)
            return json::member(menu, QStringLiteral("items"));
    }
    return QJsonValue(QJsonValue::Undefined);
}

QColor AppSetting::getColor(ColorKey key) const
{
    return colorFromHexString(QStringLiteral("#") + getValueText(colorKeyText(key)));
}
