/*
 * Checks how ModulesManager answers its module switches. A normal build reads them from the
 * MODULES entry of the build settings, given as an object or as JSON text. A preview build
 * (TEST_MODE true) reads only the boolean preferences the owner saved. allSwitches pairs each
 * module key and preference name with the function that answers for it. BuildScope installs
 * settings for one test and restores the previous ones when it goes out of scope, so no test leaks
 * settings into another.
 */
#include <core/ModulesManager.h>
#include <core/PrefSetting.h>

#include <platform/BuildSettings.h>

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// One row pairs the module's key in the build list and its preference in preview builds with the
// function that answers for the module.
struct Switch
{
    const char *moduleKey;
    const char *preference;
    std::function<bool()> answer;
};

const std::vector<Switch> &allSwitches()
{
    // The table is built once, so its rows keep fixed addresses; the first test relies on this
    // because it tells rows apart by address.
    static const std::vector<Switch> table{
        {"velmora_prof_register", "m_register", &ModulesManager::proRegisterEnabled},
        {"velmora_prof_order", "m_order", &ModulesManager::proOrderEnabled},
        {"velmora_shoptime", "m_time", &ModulesManager::proShopTimeEnabled},
        {"velmora_custom_cat", "m_cat", &ModulesManager::customeCatEnabled},
        {"velmora_prd_filter", "m_filter", &ModulesManager::proFilterEnabled},
        {"google_login", "m_google_login", &ModulesManager::googleLoginEnabled},
        {"velmora_dokan", "m_dokan", &ModulesManager::dokanEnabled},
        {"velmora_wallet", "m_wallet", &ModulesManager::walletEnabled},
        {"velmora_user_invite", "m_invaitor", &ModulesManager::invateEnabled},
        {"velmora_dis_ruleuser", "m_discount", &ModulesManager::discountEnabled},
        {"velmora_multi_subdomain", "m_multisite", &ModulesManager::multiSiteEnabled},
        {"velmora_qr", "m_qr", &ModulesManager::qrEnabled},
    };
    return table;
}

// Build settings for the length of a test.
class BuildScope final
{
public:
    BuildScope(bool preview, const QJsonValue &modules)
    {
        QJsonObject settings{{"TEST_MODE", preview}};
        // An undefined value leaves MODULES out entirely, which is how the missing-list case is
        // built.
        if (!modules.isUndefined())
            settings.insert("MODULES", modules);
        platform::BuildSettings::setCurrent(settings);
    }
    ~BuildScope() { platform::BuildSettings::setCurrent(m_saved); }
    // Copying is disabled, so the saved settings are restored exactly once.
    BuildScope(const BuildScope &) = delete;
    BuildScope &operator=(const BuildScope &) = delete;

private:
    // This is captured before the constructor body installs the new settings.
    QJsonObject m_saved = platform::BuildSettings::current().all();
};

QJsonObject everyModule(const QJsonValue &value)
{
    QJsonObject modules;
    for (const Switch &s : allSwitches())
        modules.insert(s.moduleKey, value);
    return modules;
}

} // namespace

TEST(ModulesManager, EverySwitchAnswersItsOwnModuleFromTheBuildList)
{
    for (const Switch &on : allSwitches()) {
        // All modules are off except one. Every function must answer true for that one only, which
        // shows no two functions read the same key.
        QJsonObject modules = everyModule(false);
        modules.insert(on.moduleKey, true);
        const BuildScope build(false, modules);
        for (const Switch &s : allSwitches())
            EXPECT_EQ(s.answer(), &s == &on) << on.moduleKey << " on, asked " << s.moduleKey;
    }
}

TEST(ModulesManager, EmptyMissingOrNullModuleListsLeaveEverySwitchOff)
{
    // A missing list, empty text, null, an empty object, all-null members, unparsable text and an
    // array must each leave every switch off.
    const std::vector<QJsonValue> lists{QJsonValue(QJsonValue::Undefined), QJsonValue(""),
                                        QJsonValue(QJsonValue::Null),      QJsonObject(),
                                        everyModule(QJsonValue::Null),     QJsonValue("not json"),
                                        QJsonValue(QJsonArray{true})};
    for (const QJsonValue &list : lists) {
        const BuildScope build(false, list);
        for (const Switch &s : allSwitches())
            EXPECT_FALSE(s.answer()) << s.moduleKey;
    }
}

TEST(ModulesManager, ModuleValuesReadAsBooleansAndTheListMayBeGivenAsText)
{
    // The list is given as JSON text. The values true, "1" and 1 read as on, while null, "false"
    // and 0 read as off.
    const BuildScope build(false, QJsonValue(R"({"velmora_wallet": true, "velmora_qr": null,
        "velmora_dokan": "1", "google_login": 1, "velmora_shoptime": "false",
        "velmora_custom_cat": 0})"));
    EXPECT_TRUE(ModulesManager::walletEnabled());
    EXPECT_FALSE(ModulesManager::qrEnabled());
    EXPECT_TRUE(ModulesManager::dokanEnabled());
    EXPECT_TRUE(ModulesManager::googleLoginEnabled());
    EXPECT_FALSE(ModulesManager::proShopTimeEnabled());
    EXPECT_FALSE(ModulesManager::customeCatEnabled());
    EXPECT_FALSE(ModulesManager::proFilterEnabled()); // not in the list
    // isValid is true for the wallet key, which is listed and on, and false for a name no switch
    // uses.
    EXPECT_TRUE(ModulesManager::isValid("velmora_wallet"));
    EXPECT_FALSE(ModulesManager::isValid("no_such_module"));
}

TEST(ModulesManager, PreviewBuildReadsTheOwnersSwitchesAndNeverTheBuildList)
{
    // Every module is on in the build list, yet in a preview build no switch answers true until
    // its preference is saved.
    const BuildScope build(true, everyModule(true));
    for (const Switch &s : allSwitches())
        EXPECT_FALSE(s.answer()) << s.moduleKey << " before any switch was saved";

    PrefSetting prefs;
    for (const Switch &s : allSwitches())
        prefs.WriteBoolKey(s.preference, true);
    for (const Switch &s : allSwitches())
        EXPECT_TRUE(s.answer()) << s.moduleKey;

    prefs.WriteBoolKey("m_wallet", false);
    EXPECT_FALSE(ModulesManager::walletEnabled()); // read anew on every question
    // An unknown module name also answers false in a preview build.
    EXPECT_FALSE(ModulesManager::isModuleOn("no_such_module"));
}

TEST(ModulesManager, NormalBuildNeverReadsThePreviewSwitches)
{
    // The build list is empty and every preference is saved as true, so any switch answering true
    // would mean a normal build read the preferences.
    const BuildScope build(false, QJsonObject());
    PrefSetting prefs;
    for (const Switch &s : allSwitches())
        prefs.WriteBoolKey(s.preference, true);
    for (const Switch &s : allSwitches())
        EXPECT_FALSE(s.answer()) << s.moduleKey;
}
