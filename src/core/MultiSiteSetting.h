#pragma once

#include <QJsonValue>
#include <QString>

// The main-domain settings document of the sub-sites module: the settings of the build's fixed
// shop address, which list the sub-sites and name the splash picture.
class MultiSiteSetting final
{
public:
    // The settings address on the build's fixed shop address.
    [[nodiscard]] QString getMainDomainSettingURL() const;
    // Stores the document when it is a settings document; anything else (an error page, a
    // cut-off reply) leaves the stored one in force.
    void UpdateMainDomainSetting(const QString &text);
    // True when a main-domain settings document is stored.
    [[nodiscard]] bool hasMainDomainDocument() const;
    // The "value" of the first "shop_setting" entry with this key in the main-domain document;
    // the text "NULL" when there is none.
    [[nodiscard]] QJsonValue getValueMainDomain(const QString &key) const;
};
