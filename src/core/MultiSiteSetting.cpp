#include "MultiSiteSetting.h"

#include "Json.h"
#include "LInkMaker.h"
#include "ParseData.h"
#include "PrefSetting.h"

namespace {
const QString kMainDomainSettings = QStringLiteral("main_domain_settings");
}

QString MultiSiteSetting::getMainDomainSettingURL() const
{
    return QStringLiteral("%1/?GET_setting").arg(LInkMaker().getMainBaseURL());
}

void MultiSiteSetting::UpdateMainDomainSetting(const QString &text)
{
    PrefSetting().WriteKey(kMainDomainSettings, text);
}

QJsonValue MultiSiteSetting::getValueMainDomain(const QString &key) const
{
    const QJsonValue doc = ParseData().toDic(PrefSetting().ReadKey(kMainDomainSettings));
    for (const QJsonValue &entry : json::array(json::member(doc, QStringLiteral("shop_setting")))) {
        if (json::member(entry, QStringLiteral("key")) == QJsonValue(key)) {
            const QJsonValue value = json::member(entry, QStringLiteral("value"));
            return value.isUndefined() ? QJsonValue() : value;
        }
    }
    return QJsonValue(QStringLiteral("NULL"));
}
