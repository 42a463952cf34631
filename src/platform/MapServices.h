#pragma once

#include <QString>

namespace platform {

// The map kit's registration: the service key given once at launch.
class MapServices final
{
public:
    static void provideAPIKey(const QString &key);
    [[nodiscard]] static QString apiKey();
};

} // namespace platform
