#pragma once

#include <QString>

namespace platform {

// The heavy kits (web pages, the camera, QR codes, the device's position, the account sign-in) are
// plug-ins: shared libraries of their own, loaded the first time a screen needs one, so that
// starting the application never pays for them.
//
// A kit's plug-in is "libsf_kit_<name>.so", looked for in the folder STOREFRONT_PLUGIN_DIR names
// (only there when it is set), else next to the program, else in the build tree it was built in.
// It offers its factory as a C function; entry() loads the plug-in once and hands that function
// over, or null when the plug-in is missing or broken (the log says why, once per kit).
class Kits final
{
public:
    // Texts of the screens on a machine without the kit's plug-in.
    static inline const QString WebMissingText =
        QStringLiteral("نمایش صفحه‌های وب در این نسخهٔ "
                       "برنامه نصب نشده است.");
    static inline const QString CameraMissingText = QStringLiteral(
        "دوربین در این نسخهٔ برنامه پشتیبانی نمی‌شود. می‌توانید تصویر "
        "کد "
        "QR "
        "را "
        "از یک فایل باز کنید.");

    static inline const QString QrMissingText =
        QStringLiteral("خواندن کد QR در این نسخهٔ برنامه نصب نشده است.");

    // The function the kit's plug-in exports under that name, or null.
    [[nodiscard]] static void *entry(const QString &kit, const char *function);
    // Where the kit's plug-in was looked for (for the log and the tests).
    [[nodiscard]] static QString fileName(const QString &kit);

    // The kit's factory as its type: Kits::factory<WebEngine::Factory>("web", "...").
    template <typename Factory>
    [[nodiscard]] static Factory factory(const QString &kit, const char *function)
    {
        return reinterpret_cast<Factory>(entry(kit, function));
    }
};

} // namespace platform
