#include "ModuleDocuments.h"

#include "ModulesManager.h"
#include "SettingShopTime.h"

void ModuleDocuments::update()
{
    // The order form and registration form documents are fetched here, before the shop
    // times, each while its module is on, once their stores exist.
    if (ModulesManager::proShopTimeEnabled())
        SettingShopTime::update();
}
