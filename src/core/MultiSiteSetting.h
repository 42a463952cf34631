#pragma once

#include "ColorKey.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

// The sub-sites module: the main-domain settings document (the settings of the build's fixed
// shop address, which list the sub-sites and give the splash picture and the chooser's bar
// colours) and the customer's choice of sub-site. Stateless; create one per use.
class MultiSiteSetting final
{
public:
    // The settings address on the build's fixed shop address, whatever the choice.
    [[nodiscard]] QString getMainDomainSettingURL() const;
    // Stores the document when it is a settings document; anything else (an error page, a
    // cut-off reply) leaves the stored one in force. parsed, when defined, is the text already
    // parsed (a settings reply): it is not parsed again.
    void UpdateMainDomainSetting(const QString &text,
                                 const QJsonValue &parsed = QJsonValue(QJsonValue::Undefined));
    // True when a main-domain settings document is stored.
    [[nodiscard]] bool hasMainDomainDocument() const;
    // The "value" of the first "shop_setting" entry with this key in the main-domain document;
    // the text "NULL" when there is none.
    [[nodiscard]] QJsonValue getValueMainDomain(const QString &key) const;
    // "#" + getValueMainDomain(key) through the hex-colour parser ("#NULL": opaque black).
    [[nodiscard]] QColor getColor(ColorKey key) const;

    // The sub-sites in display order: the entries of "subdomains" that are objects with a
    // "subdomain" address of http or https (its trailing "/" taken off); the others are left
    // out with a log line. Empty without a document or a list.
    [[nodiscard]] QJsonArray getSubDomains() const;

    // The chosen sub-site's address ("multi_site_selected_domain"; "N/A" before any choice).
    [[nodiscard]] QString getCurrentURL() const;
    [[nodiscard]] QString getCurrentTitle() const;
    // Stores a choice. Another address than the stored one (a first choice included) moves the
    // app to that shop: the previous shop's basket, settings document and login go in the same
    // write as the new choice. The same address keeps everything.
    void setSubDomain(const QString &address, const QString &title);
    // Empties the basket, drops the settings document and ends the login.
    void resetAppSetting();
};
