/*
 * Holds the map service key in a function-local string: provideAPIKey replaces it, apiKey returns
 * it.
 */
#include "MapServices.h"

namespace platform {

namespace {
QString &storedKey()
{
    static QString key;
    return key;
}
} // namespace

void MapServices::provideAPIKey(const QString &key)
{
    storedKey() = key;
}

QString MapServices::apiKey()
{
    return storedKey();
}

} // namespace platform
