/*
 * Reads and writes the app's preferences through the platform's standard user-defaults store. Each
 * typed read converts whatever is stored with the JSON helpers, so a value of another kind is
 * converted or falls back rather than failing.
 */
#include "PrefSetting.h"

#include "Json.h"

#include <platform/UserDefaults.h>

namespace {
platform::UserDefaults &store()
{
    return platform::UserDefaults::standard();
}
} // namespace

void PrefSetting::WriteKey(const QString &key, const QJsonValue &data)
{
    store().setValue(key, data);
}

QJsonValue PrefSetting::ReadKey(const QString &key) const
{
    const QJsonValue v = store().value(key);
    // A missing key reads as kNotAvailable rather than undefined.
    return v.isUndefined() ? QJsonValue(kNotAvailable) : v;
}

QString PrefSetting::ReadText(const QString &key) const
{
    const QJsonValue v = store().value(key);
    // A missing key reads as kNotAvailable; a stored value is converted to text.
    return v.isUndefined() ? kNotAvailable : json::toText(v);
}

void PrefSetting::WriteBoolKey(const QString &key, bool data)
{
    store().setValue(key, data);
}

bool PrefSetting::ReadBoolKey(const QString &key) const
{
    return json::toBool(store().value(key));
}

void PrefSetting::WriteIntKey(const QString &key, qint64 data)
{
    store().setValue(key, data);
}

qint64 PrefSetting::ReadIntKey(const QString &key) const
{
    return json::toInt64(store().value(key));
}

void PrefSetting::WriteArrKey(const QString &key, const QJsonArray &dic)
{
    store().setValue(key, dic);
}

QJsonArray PrefSetting::ReadArrKey(const QString &key) const
{
    return json::array(store().value(key));
}

void PrefSetting::WriteDicKey(const QString &key, const QJsonObject &dic)
{
    store().setValue(key, dic);
}

std::optional<QJsonObject> PrefSetting::ReadDicKey(const QString &key) const
{
    const QJsonValue v = store().value(key);
    // Anything but a stored object, a missing key included, gives none.
    if (!v.isObject())
        return std::nullopt;
    return v.toObject();
}

void PrefSetting::RemoveKey(const QString &key)
{
    store().remove(key);
}

void PrefSetting::WriteKeys(const QList<QPair<QString, QJsonValue>> &changes)
{
    // All changes go to the store in one call, in the order given.
    store().setValues(changes);
}
