/*
 * Serves reads of the shop settings document from one parsed copy shared by the whole process.
 * parsed() compares the store's revision for PreferenceKey, and the store object itself, with what
 * was recorded at the last fill; when either differs it reads and parses the stored text again.
 * adopt() fills the copy straight from a root the caller has already parsed, so the next read does
 * no parsing. fill() indexes the "shop_setting" list by key, which makes getValue a hash lookup,
 * while the other readers walk members of the root.
 */
#include "ShopSettings.h"

#include "HexColor.h"
#include "Json.h"
#include "ParseData.h"
#include "PrefSetting.h"

#include <platform/UserDefaults.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// The parsed document, kept until "setting_data" is written again. The main page reads
// hundreds of settings while it builds; this way the text is parsed once per new document.
struct ParsedDocument
{
    // The store's revision of PreferenceKey when the copy was filled; a later write changes the
    // store's revision, so the next read refills.
    quint64 revision = 0;
    // The store the copy came from; a different standard() store forces a refill even at an equal
    // revision.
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
    // Start from an empty copy so that keys of an earlier document do not survive into the new
    // one.
    doc = ParsedDocument();
    doc.store = &store;
    // Read after the caller's write, so adopt() must follow the write; adopting first would record
    // the old revision, and the next read would parse the text again.
    doc.revision = store.revision(ShopSettings::PreferenceKey);
    doc.root = root;
    for (const QJsonValue &entry :
         json::array(json::member(doc.root, QStringLiteral("shop_setting")))) {
        const QJsonValue key = json::member(entry, QStringLiteral("key"));
        // Entries with a non-string key are skipped, and a repeated key keeps its first value:
        // [{"key":"a","value":1},{"key":"a","value":2}] makes getValue("a") return 1.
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
    // A refill happens on first use (store null), after any write of PreferenceKey, or when
    // standard() returns another store.
    if (doc.store != &store || doc.revision != store.revision(ShopSettings::PreferenceKey))
        fill(doc, store, ParseData().toDic(PrefSetting().ReadKey(ShopSettings::PreferenceKey)));
    return doc;
}

} // namespace

bool ShopSettings::isSettingsDocument(const QJsonValue &document)
{
    return document.isObject() && json::member(document, QStringLiteral("shop_setting")).isArray();
}

void ShopSettings::adopt(const QJsonValue &root)
{
    fill(cache(), platform::UserDefaults::standard(), root);
}

bool ShopSettings::hasDocument()
{
    return isSettingsDocument(parsed().root);
}

QJsonValue ShopSettings::document()
{
    return parsed().root;
}

QJsonValue ShopSettings::getValue(const QString &key)
{
    const auto &doc = parsed();
    const auto it = doc.values.constFind(key);
    // A missing key returns the text "NULL", so a setting stored as the string "NULL" cannot be
    // told apart from a missing one.
    return it == doc.values.constEnd() ? QJsonValue(kSettingMissing) : *it;
}

QString ShopSettings::getValueText(const QString &key)
{
    return json::toText(getValue(key));
}

QColor ShopSettings::getColor(ColorKey key)
{
    // A stored "ff0000" becomes "#ff0000" before parsing.
    return colorFromHexString(QStringLiteral("#") + getValueText(colorKeyText(key)));
}

QJsonValue ShopSettings::getStates()
{
    return json::member(parsed().root, QStringLiteral("states"));
}

QStringList ShopSettings::getStatesNames()
{
    QStringList names;
    for (const QJsonValue &state : json::array(getStates()))
        names.append(json::text(state, QStringLiteral("name")));
    return names;
}

QString ShopSettings::convertStateID2stateName(const QString &stateId)
{
    QString name = stateId;
    for (const QJsonValue &state : json::array(getStates())) {
        const QJsonValue id = json::member(state, QStringLiteral("id"));
        // Ids stored as numbers are compared by their text form; the name stays stateId when no
        // state matches.
        if ((id.isString() || id.isDouble()) && json::toText(id) == stateId)
            name = json::text(state, QStringLiteral("name")); // the last match wins
    }
    return name;
}

QJsonValue ShopSettings::getSlider()
{
    return json::member(parsed().root, QStringLiteral("slider"));
}

QJsonValue ShopSettings::getMainPageElements()
{
    return json::member(parsed().root, QStringLiteral("main_page"));
}

QJsonValue ShopSettings::getMenu(const QString &position)
{
    for (const QJsonValue &menu :
         json::array(json::member(parsed().root, QStringLiteral("menu")))) {
        // Only the first menu at this position counts; later ones with the same position are never
        // read.
        if (json::text(menu, QStringLiteral("position")) == position)
            return json::member(menu, QStringLiteral("items"));
    }
    // Undefined when no menu has this position or there is no "menu" list.
    return QJsonValue(QJsonValue::Undefined);
}
