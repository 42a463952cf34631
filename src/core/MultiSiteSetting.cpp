#include "MultiSiteSetting.h"

#include "AppSetting.h"
#include "Json.h"
#include "LInkMaker.h"
#include "ParseData.h"
#include "PrefSetting.h"
#include "StoredDocument.h"

namespace {
const QString kMainDomainSettings = QStringLiteral("main_domain_settings");
}

QString MultiSiteSetting::getMainDomainSettingURL() const
{
    return QStringLiteral("%1/?GET_setting").arg(LInkMaker().getMainBaseURL());
}

void MultiSiteSetting::UpdateMainDomainSetting(const QString &text)
{
    StoredDocument(kMainDomainSettings, QStringLiteral("main-domain settings"),
                   AppSetting::isSettingsDocument)
        .update(text);
}

bool MultiSiteSetting::hasMainDomainDocument() const
{
    return AppSetting::isSettingsDocument(
        ParseData().toDic(PrefSetting().ReadKey(kMainDomainSettings)));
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
