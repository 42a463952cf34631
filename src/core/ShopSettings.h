#pragma once

#include "ColorKey.h"

#include <QColor>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// What a missing setting reads as.
inline const QString kSettingMissing = QStringLiteral("NULL");

// Reads of the shop settings document kept under preference "setting_data". Every read sees
// the newest stored document: a parsed copy is kept for the whole process and dropped whenever
// "setting_data" is written.
class ShopSettings final
{
public:
    ShopSettings() = delete;

    static inline const QString PreferenceKey = QStringLiteral("setting_data");

    // A settings document is an object with its "shop_setting" list; anything else (the JSON of
    // an error reply, a list) would make every setting read as missing.
    [[nodiscard]] static bool isSettingsDocument(const QJsonValue &document);
    // The readers take this document, just stored under PreferenceKey, without parsing the
    // stored text again.
    static void adopt(const QJsonValue &root);

    // True when a settings document is stored.
    [[nodiscard]] static bool hasDocument();
    // The parsed document (undefined when missing or unparsable).
    [[nodiscard]] static QJsonValue document();

    // The "value" of the first "shop_setting" entry with this key, as stored; the text "NULL"
    // when there is none or no usable document.
    [[nodiscard]] static QJsonValue getValue(const QString &key);
    // getValue as a text ("NULL" when missing).
    [[nodiscard]] static QString getValueText(const QString &key);
    // "#" + getValue(key) through the hex-colour parser. A missing setting ("#NULL") gives
    // opaque black, as the parser gives for any text it cannot read.
    [[nodiscard]] static QColor getColor(ColorKey key);

    [[nodiscard]] static QJsonValue getStates(); // undefined without a document
    [[nodiscard]] static QStringList getStatesNames();
    [[nodiscard]] static QString convertStateID2stateName(const QString &stateId);
    [[nodiscard]] static QJsonValue getSlider();
    [[nodiscard]] static QJsonValue getMainPageElements();
    // The "items" of the first "menu" entry at this position ("1" right, "2" left).
    [[nodiscard]] static QJsonValue getMenu(const QString &position);
};
