#include "ModulesManager.h"

bool ModulesManager::isModuleOn(const QString &moduleKey)
{
    // No optional module is available in this build yet.
    Q_UNUSED(moduleKey)
    return false;
}

bool ModulesManager::multiSiteEnabled()
{
    return isModuleOn(QStringLiteral("velmora_multi_subdomain"));
}

bool ModulesManager::shopTimeEnabled()
{
    return isModuleOn(QStringLiteral("velmora_shoptime"));
}

bool ModulesManager::profOrderEnabled()
{
    return isModuleOn(QStringLiteral("velmora_prof_order"));
}

bool ModulesManager::profRegisterEnabled()
{
    return isModuleOn(QStringLiteral("velmora_prof_register"));
}
