/*
 * Carries out a shop switch as one WriteKeys call, and turns a typed address into a request base
 * or rejects it.
 */
#include "ShopChange.h"

#include "PrefSetting.h"

#include <QJsonArray>
#include <QUrl>

void ShopChange::moveTo(const QList<QPair<QString, QJsonValue>> &newShopKeys)
{
    QList<QPair<QString, QJsonValue>> changes{
        {QStringLiteral("basket"), QJsonArray()},
        {QStringLiteral("faved-prd"), QJsonArray()},
        {QStringLiteral("setting_data"), kNotAvailable},
        {QStringLiteral("customer_data"), QJsonValue(QJsonValue::Undefined)},
        {QStringLiteral("has_login"), kNotAvailable},
    };
    changes.append(newShopKeys);
    PrefSetting().WriteKeys(changes);
}

QString ShopChange::shopAddress(QString text)
{
    text = text.trimmed();
    // Every trailing slash is removed, so an address typed with one slash or two ends the same
    // way.
    while (text.endsWith(u'/'))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    const bool usable =
        url.isValid() && !url.host().isEmpty() &&
        (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    return usable ? text : QString();
}
