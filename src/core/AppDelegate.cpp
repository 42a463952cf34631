#include "AppDelegate.h"

#include "Json.h"
#include "PrefSetting.h"

#include <platform/BuildSettings.h>
#include <platform/Log.h>
#include <platform/MapServices.h>
#include <platform/NotificationCenter.h>
#include <platform/PushClient.h>

#include <array>

bool AppDelegate::didFinishLaunchingWithOptions(const QJsonObject &launchOptions)
{
    Q_UNUSED(launchOptions)
    // A link stored by an earlier run that never followed it (the run ended first) would open
    // out of the blue at some later moment: only a notification of this run is followed.
    const QString stored = PrefSetting().ReadText(NextViewKey);
    if (!stored.isEmpty() && stored != kNotAvailable)
        clearDeepLink();
    const auto &build = platform::BuildSettings::current();
    platform::MapServices::provideAPIKey(build.string(QStringLiteral("MAP_API_KEY")));
    platform::PushClient::start(build.string(QStringLiteral("PUSH_APP_ID")),
                                &AppDelegate::handleOpenedNotification);
    return true;
}

void AppDelegate::handleOpenedNotification(const platform::PushNotification &notification)
{
    if (!notification.additionalData)
        return;
    const QJsonObject &data = *notification.additionalData;
    struct Target
    {
        const char *nextView;
        const char *logLine;
    };
    static const std::array<Target, 5> targets{{
        {"goURL", "Action 1 is link"},
        {"goProduct", "Action 2 is product"},
        {"goCat", "Action 3 is category"},
        {"goPost", "Action 4 is post"},
        {"goCatPost", "Action 5 is post category"},
    }};
    const int action = json::toInt(data.value(QStringLiteral("action")));
    if (action < 1 || action > int(targets.size()))
        return;
    const Target &target = targets[size_t(action - 1)];
    platform::Log::write(QString::fromLatin1(target.logLine));
    PrefSetting pref;
    pref.WriteKey(NextViewKey, QString::fromLatin1(target.nextView));
    // The value is kept as the notification carried it (a text or a number).
    const QJsonValue value = data.value(QStringLiteral("value"));
    if (value.isUndefined())
        pref.RemoveKey(NextViewValueKey);
    else
        pref.WriteKey(NextViewValueKey, value);
    platform::NotificationCenter::defaultCenter().post(DeepLinkStoredNotification);
}

void AppDelegate::clearDeepLink()
{
    PrefSetting().WriteKeys({{NextViewKey, QString()}, {NextViewValueKey, QString()}});
}
