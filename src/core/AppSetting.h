#pragma once

#include <QColor>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// Reader of the shop settings document kept under preference "setting_data". Stateless; create
// one at will. Every read sees the newest stored document: a parsed copy is kept for the whole
// process and dropped whenever "setting_data" is written.
class AppSetting final
{
public:
    static inline const QString SettingUpdatedNotification = QStringLiteral("setting_updated");

    // Stores a newly fetched document (texts of 2 characters or fewer are ignored) and posts
    // "setting_updated" when it differs from the stored one.
    void UpdateSetting(const QString &text);

    // The "value" of the first "shop_setting" entry with this key, as stored; the text "NULL"
    // when there is none or no usable document.
    [[nodiscard]] QJsonValue getValue(const QString &key) const;
    // getValue as a text ("NULL" when missing).
    [[nodiscard]] QString getValueText(const QString &key) const;

    [[nodiscard]] QJsonValue getStates() const; // undefined without a document
    [[nodiscard]] QStringList getStatesNames() const;
    [[nodiscard]] QString convertStateID2stateName(const QString &stateId) const;
    [[nodiscard]] QJsonValue getSlider() const;
    [[nodiscard]] QJsonValue getMainPageElements() const;
    // The "items" of the first "menu" entry at this position ("1" right, "2" left).
    [[nodiscard]] QJsonValue getMenu(const QString &position) const;

    // "#" + getValue(key) through the hex-colour parser. A missing setting ("#NULL") gives
    // opaque black, as the parser gives for any text it cannot read.
    [[nodiscard]] QColor getColor(const QString &key) const;

    // The parsed document (undefined when missing or unparsable).
    [[nodiscard]] QJsonValue document() const;

    // ---- Look and shared utilities (AppSettingLook.cpp) ----

    // The shared toast: action-bar colours, the app font at 12, 2 seconds, at the top.
    static void showToast(const QString &text);
    // Grouped price text followed by a blank and the currency unit ("DEFAULT_UNIT_APP").
    [[nodiscard]] static QString priceFormator(const QString &price);
    // Grouped decimal text of an amount, without unit.
    [[nodiscard]] QString priceSeperatorInt(qint64 value) const;
    [[nodiscard]] QJsonValue getDefaultPrdPic() const;
    [[nodiscard]] QJsonValue getCall2Price() const;
    [[nodiscard]] QJsonValue getCall2PriceTell() const;
};

inline const QString kSettingMissing = QStringLiteral("NULL");
