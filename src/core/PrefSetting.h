#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The preference store: every state of the app that outlives a screen lives here under fixed
// keys. Stateless; create one wherever it is needed. Every write is durable before it returns.
class PrefSetting final
{
public:
    // Any value; a missing key reads as the text "N/A".
    void WriteKey(const QString &key, const QJsonValue &data);
    [[nodiscard]] QJsonValue ReadKey(const QString &key) const;
    // ReadKey as a text (numbers as their decimal text); "N/A" when missing.
    [[nodiscard]] QString ReadText(const QString &key) const;

    void WriteBoolKey(const QString &key, bool data);
    [[nodiscard]] bool ReadBoolKey(const QString &key) const; // false when missing

    void WriteIntKey(const QString &key, qint64 data);
    [[nodiscard]] qint64 ReadIntKey(const QString &key) const; // 0 when missing

    void WriteArrKey(const QString &key, const QJsonArray &dic);
    [[nodiscard]] QJsonArray ReadArrKey(const QString &key) const; // empty when missing

    void WriteDicKey(const QString &key, const QJsonObject &dic);
    [[nodiscard]] std::optional<QJsonObject> ReadDicKey(const QString &key) const;

    // Removes a key; it then reads as missing.
    void RemoveKey(const QString &key);

    // Writes several keys as one: after a crash either all of them or none have changed. An
    // undefined value removes its key.
    void WriteKeys(const QList<QPair<QString, QJsonValue>> &changes);
};

inline const QString kNotAvailable = QStringLiteral("N/A");
