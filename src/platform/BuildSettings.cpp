/*
 * Keeps one process-wide settings object, loaded lazily from the embedded JSON resource on the
 * first call to current(). setCurrent replaces that object. A missing resource, or one that is not
 * a JSON object, gives empty settings; the second case is also logged.
 */
#include "BuildSettings.h"

#include "Log.h"

#include <QFile>
#include <QJsonDocument>

#include <optional>

namespace platform {

namespace {

// A function-local static, so it is created on first use.
std::optional<BuildSettings> &installed()
{
    static std::optional<BuildSettings> settings;
    return settings;
}

QJsonObject loadEmbedded()
{
    QFile file(QStringLiteral(":/config/build.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isObject()) {
        Log::write(
            QStringLiteral("Build settings are not a JSON object: %1").arg(error.errorString()));
        return {};
    }
    return doc.object();
}

} // namespace

const BuildSettings &BuildSettings::current()
{
    auto &s = installed();
    // The load is tried once; after a failure the empty settings stay.
    if (!s)
        s.emplace(loadEmbedded());
    return *s;
}

void BuildSettings::setCurrent(const QJsonObject &settings)
{
    installed().emplace(settings);
}

QString BuildSettings::string(const QString &key) const
{
    const QJsonValue v = m_settings.value(key);
    // A missing key or a non-string value (a number, for example) gives an empty string.
    return v.isString() ? v.toString() : QString();
}

} // namespace platform
