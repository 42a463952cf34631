#pragma once

#include <QString>

// Which optional modules of the shop's server plug-in this build uses.
//
// Outside a preview build the answers come from the build setting "MODULES": a JSON object (or
// the text of one) mapping module keys to booleans; an empty list, a missing key or null means
// off. In a preview build they come from the store owner's switches, the boolean preferences
// "m_register" ... "m_dokan" and "m_qr", and the build setting is never read. Nothing is cached:
// a switch saved by the store owner counts from the next question on.
class ModulesManager final
{
public:
    ModulesManager() = delete;

    // Module keys of the shop's plug-in.
    static inline const QString RegisterModule = QStringLiteral("velmora_prof_register");
    static inline const QString OrderModule = QStringLiteral("velmora_prof_order");
    static inline const QString ShopTimeModule = QStringLiteral("velmora_shoptime");
    static inline const QString CustomCatModule = QStringLiteral("velmora_custom_cat");
    static inline const QString FilterModule = QStringLiteral("velmora_prd_filter");
    static inline const QString GoogleLoginModule = QStringLiteral("google_login");
    static inline const QString DokanModule = QStringLiteral("velmora_dokan");
    static inline const QString WalletModule = QStringLiteral("velmora_wallet");
    static inline const QString InviteModule = QStringLiteral("velmora_user_invite");
    static inline const QString DiscountModule = QStringLiteral("velmora_dis_ruleuser");
    static inline const QString MultiSiteModule = QStringLiteral("velmora_multi_subdomain");
    static inline const QString QrModule = QStringLiteral("velmora_qr");

    // The one switch every module question goes through: the preview preference of the module
    // in a preview build, isValid(moduleKey) otherwise. An unknown key is off.
    [[nodiscard]] static bool isModuleOn(const QString &moduleKey);
    // The key's value in the build's module list, read as a boolean (missing or null: false).
    [[nodiscard]] static bool isValid(const QString &moduleKey);
    // The preview preference that switches a module in a preview build ("" for an unknown key).
    [[nodiscard]] static QString previewPreference(const QString &moduleKey);

    [[nodiscard]] static bool proRegisterEnabled();
    [[nodiscard]] static bool proOrderEnabled();
    [[nodiscard]] static bool proShopTimeEnabled();
    [[nodiscard]] static bool customeCatEnabled();
    [[nodiscard]] static bool proFilterEnabled();
    [[nodiscard]] static bool googleLoginEnabled();
    [[nodiscard]] static bool dokanEnabled();
    [[nodiscard]] static bool walletEnabled();
    [[nodiscard]] static bool invateEnabled();
    [[nodiscard]] static bool discountEnabled();
    [[nodiscard]] static bool multiSiteEnabled();
    [[nodiscard]] static bool qrEnabled();

    // Older names of three switches.
    [[nodiscard]] static bool shopTimeEnabled() { return proShopTimeEnabled(); }
    [[nodiscard]] static bool profOrderEnabled() { return proOrderEnabled(); }
    [[nodiscard]] static bool profRegisterEnabled() { return proRegisterEnabled(); }
};
