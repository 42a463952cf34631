#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace platform {

// The white-label build settings (the shop address, the module list, kit keys and the
// application's own keys such as "TEST_MODE" and "CFBundleName"), embedded at build time from
// config/<build>.json. Tests install their own.
class BuildSettings final
{
public:
    static const BuildSettings &current();
    static void setCurrent(const QJsonObject &settings);

    explicit BuildSettings(QJsonObject settings)
        : m_settings(std::move(settings))
    {
    }

    [[nodiscard]] QJsonValue value(const QString &key) const { return m_settings.value(key); }
    [[nodiscard]] QString string(const QString &key) const;
    [[nodiscard]] const QJsonObject &all() const { return m_settings; }

private:
    QJsonObject m_settings;
};

} // namespace platform
