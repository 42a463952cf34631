#include "AppSetting.h"

#include "HexColor.h"
#include "Json.h"
#include "ParseData.h"
#include "PrefSetting.h"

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

const ParsedDocument &parsed()
{
    static ParsedDocument doc;
    const auto &store = platform::UserDefaults::standard();
    const quint64 revision = store.revision(kSettingData);
    if (doc.store == &store && doc.revision == revision)
        return doc;
    doc = ParsedDocument();
    doc.store = &store;
    doc.revision = revision;
    doc.root = ParseData().toDic(PrefSetting().ReadKey(kSettingData));
    for (const QJsonValue &entry : json::array(json::member(doc.root, QStringLiteral("shop_setting")))) {
        const QJsonValue key = json::member(entry, QStringLiteral("key"));
        if (!key.isString() || doc.values.contains(key.toString()))
            continue;
        const QJsonValue value = json::member(entry, QStringLiteral("value"));
        // An entry without a "value" reads as null, as a missing member of a dictionary does.
        doc.values.insert(key.toString(), value.isUndefined() ? QJsonValue() : value);
    }
    return doc;
}

} // namespace

void AppSetting::UpdateSetting(const QString &text)
{
    if (text.size() <= 2)
        return;
    PrefSetting pref;
    const QJsonValue old = pref.ReadKey(kSettingData);
    pref.WriteKey(kSettingData, text);
    if (old.isString() && old.toString() == text) {
        platform::Log::write(QStringLiteral("Feach Settings No Update !!"));
        return;
    }
    platform::Log::write(QStringLiteral("Feach Settings Updated !!"));
    platform::NotificationCenter::defaultCenter().post(SettingUpdatedNotification, this);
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
    for (const QJsonValue &menu : json::array(json::member(parsed().root, QStringLiteral("menu")))) {
        if (json::text(menu, QStringLiteral("position")) == position)
            return json::member(menu, QStringLiteral("items"));
    }
    return QJsonValue(QJsonValue::Undefined);
}

QColor AppSetting::getColor(const QString &key) const
{
    return colorFromHexString(QStringLiteral("#") + getValueText(key));
}
