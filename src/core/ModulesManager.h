#pragma once

#include <QString>

// Which optional modules of the shop's server plug-in this build uses.
class ModulesManager final
{
public:
    ModulesManager() = delete;

    // The one switch every module question goes through.
    [[nodiscard]] static bool isModuleOn(const QString &moduleKey);

    [[nodiscard]] static bool multiSiteEnabled();
    [[nodiscard]] static bool shopTimeEnabled();
    [[nodiscard]] static bool profOrderEnabled();
    [[nodiscard]] static bool profRegisterEnabled();
};
