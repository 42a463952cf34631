/*
 * Answers whether each optional module is on. Outside a preview build the answer comes from the
 * build's "MODULES" setting; in a preview build it comes from saved boolean preferences named in a
 * fixed table of module keys. Every question goes through isModuleOn and re-reads its source each
 * time.
 */
#include "ModulesManager.h"

#include "BuildInfo.h"
#include "Json.h"
#include "ParseData.h"
#include "PrefSetting.h"

#include <platform/BuildSettings.h>

#include <array>

namespace {

// One table row: a module key and the boolean preference that switches that module in a preview
// build.
struct Switch
{
    const char *moduleKey;
    const char *preference;
};

const std::array<Switch, 12> &switches()
{
    // Built once, on first use. Its keys must match the module key constants in the header,
    // because previewPreference compares them as text; a key missing here has no preview switch.
    static const std::array<Switch, 12> table{{
        {"velmora_prof_register", "m_register"},
        {"velmora_prof_order", "m_order"},
        {"velmora_shoptime", "m_time"},
        {"velmora_custom_cat", "m_cat"},
        {"velmora_prd_filter", "m_filter"},
        {"google_login", "m_google_login"},
        {"velmora_dokan", "m_dokan"},
        {"velmora_wallet", "m_wallet"},
        {"velmora_user_invite", "m_invaitor"},
        {"velmora_dis_ruleuser", "m_discount"},
        {"velmora_multi_subdomain", "m_multisite"},
        {"velmora_qr", "m_qr"},
    }};
    return table;
}

// The build's module list as an object. The setting may hold the object itself or its JSON
// text; anything else (missing, the empty text, text that is not an object) is an empty list.
QJsonValue moduleList()
{
    const QJsonValue setting = platform::BuildSettings::current().value(QStringLiteral("MODULES"));
    // Each call reads the setting again and, when it is text, parses it again; nothing is kept
    // between questions.
    if (setting.isString()) {
        if (setting.toString().isEmpty())
            return {};
        return ParseData().toDic(setting.toString());
    }
    return setting;
}

} // namespace

QString ModulesManager::previewPreference(const QString &moduleKey)
{
    // A linear search over the twelve rows: the first row whose key matches exactly, case
    // included, wins.
    for (const Switch &s : switches()) {
        if (moduleKey == QLatin1String(s.moduleKey))
            return QString::fromLatin1(s.preference);
    }
    return {};
}

bool ModulesManager::isModuleOn(const QString &moduleKey)
{
    if (buildinfo::isPreviewBuild()) {
        const QString preference = previewPreference(moduleKey);
        // An unknown key gives an empty preference name, and so false without reading any
        // preference. In a preview build the build setting is not consulted.
        return !preference.isEmpty() && PrefSetting().ReadBoolKey(preference);
    }
    return isValid(moduleKey);
}

bool ModulesManager::isValid(const QString &moduleKey)
{
    // json::member gives undefined for anything that is not an object, and null and undefined
    // both read as false.
    return json::toBool(json::member(moduleList(), moduleKey));
}

bool ModulesManager::proRegisterEnabled()
{
    // Each named switch is isModuleOn with its key, so the preview and build rules apply to all of
    // them alike.
    return isModuleOn(RegisterModule);
}

bool ModulesManager::proOrderEnabled()
{
    return isModuleOn(OrderModule);
}

bool ModulesManager::proShopTimeEnabled()
{
    return isModuleOn(ShopTimeModule);
}

bool ModulesManager::customeCatEnabled()
{
    return isModuleOn(CustomCatModule);
}

bool ModulesManager::proFilterEnabled()
{
    return isModuleOn(FilterModule);
}

bool ModulesManager::googleLoginEnabled()
{
    return isModuleOn(GoogleLoginModule);
}

bool ModulesManager::dokanEnabled()
{
    return isModuleOn(DokanModule);
}

bool ModulesManager::walletEnabled()
{
    return isModuleOn(WalletModule);
}

bool ModulesManager::invateEnabled()
{
    return isModuleOn(InviteModule);
}

bool ModulesManager::discountEnabled()
{
    return isModuleOn(DiscountModule);
}

bool ModulesManager::multiSiteEnabled()
{
    return isModuleOn(MultiSiteModule);
}

bool ModulesManager::qrEnabled()
{
    return isModuleOn(QrModule);
}
