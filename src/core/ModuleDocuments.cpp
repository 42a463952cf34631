#include "ModuleDocuments.h"

#include "ModulesManager.h"
#include "SettingProfOrder.h"
#include "SettingProfRegister.h"
#include "SettingShopTime.h"

void ModuleDocuments::update()
{
    // The shop's order form and registration form, then the shop times, each while its module
    // is on.
    if (ModulesManager::proOrderEnabled())
        SettingProfOrder::updateFrom();
    if (ModulesManager::proRegisterEnabled())
        SettingProfRegister::updateFrom();
    if (ModulesManager::proShopTimeEnabled())
        SettingShopTime::update();
}
