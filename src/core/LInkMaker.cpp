#include "LInkMaker.h"

#include "BuildInfo.h"
#include "ModulesManager.h"
#include "PrefSetting.h"

QString LInkMaker::getBaseUrl() const
{
    if (buildinfo::isPreviewBuild())
        return PrefSetting().ReadText(QStringLiteral("base_url"));
    if (ModulesManager::multiSiteEnabled())
        return PrefSetting().ReadText(QStringLiteral("multi_site_selected_domain"));
    return getMainBaseURL();
}

QString LInkMaker::getMainBaseURL() const
{
    return buildinfo::shopAddress();
}

QString LInkMaker::getSetting() const
{
    return QStringLiteral("%1/?GET_setting").arg(getBaseUrl());
}

QString LInkMaker::getProductLink(int productId) const
{
    return QStringLiteral("%1/?p=%2").arg(getBaseUrl()).arg(productId);
}
