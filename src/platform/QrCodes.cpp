#include "QrCodes.h"

#include "Kits.h"

namespace platform {

const QrCodes *QrCodes::instance()
{
    // Kept to the end of the program, as the plug-in's library is.
    static const QrCodes *const codes = [] {
        const auto factory = Kits::factory<Factory>(QStringLiteral("qr"), FactoryName);
        return factory ? factory() : nullptr;
    }();
    return codes;
}

} // namespace platform
