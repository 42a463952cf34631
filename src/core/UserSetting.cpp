/*
 * Keeps the login state and customer details in the preference store and the password in the
 * secret store, reading both afresh on each call. setLogin writes "has_login" and queues one
 * notification on the event loop, so listeners see values stored later in the same turn. The
 * password moves over lazily: each read through storedPassword first copies an old plain
 * preference into the secret store and then deletes it. When no avatar is stored, one is built
 * from the hash of the e-mail and a configurable service.
 */
#include "UserSetting.h"

#include "Helper.h"
#include "Json.h"
#include "ParseData.h"
#include "PrefSetting.h"
#include "Toasts.h"

#include <platform/BuildSettings.h>
#include <platform/NotificationCenter.h>
#include <platform/SecretStore.h>
#include <platform/SignInKit.h>
#include <platform/UserDefaults.h>

#include <QCoreApplication>

namespace {

const QString kHasLogin = QStringLiteral("has_login");
const QString kLoginMode = QStringLiteral("login_mode");
const QString kAvatar = QStringLiteral("user_avatar");
const QString kCustomer = QStringLiteral("customer_data");
const QString kMeta = QStringLiteral("usermeta");
const QString kUserName = QStringLiteral("uname");
const QString kDefaultAvatarService = QStringLiteral("https://www.gravatar.com");

QString avatarService()
{
    QString service =
        platform::BuildSettings::current().string(QStringLiteral("AVATAR_SERVICE_URL")).trimmed();
    if (service.isEmpty())
        return kDefaultAvatarService;
    if (!service.contains(QStringLiteral("://")))
        service.prepend(QStringLiteral("https://"));
    while (service.endsWith(u'/'))
        service.chop(1);
    return service;
}

void storeObjectOrRemove(const QString &key, const QJsonValue &value)
{
    // A non-object value, such as null or a missing member, removes the key so that an earlier
    // record does not linger.
    if (value.isObject())
        PrefSetting().WriteDicKey(key, value.toObject());
    else
        PrefSetting().RemoveKey(key);
}

} // namespace

bool UserSetting::hasLogin() const
{
    // Only the exact text "YES" counts; a missing key or any other text reads as logged out.
    return PrefSetting().ReadText(kHasLogin) == QLatin1String("YES");
}

void UserSetting::setLogin(bool loggedIn)
{
    PrefSetting().WriteKey(kHasLogin, loggedIn ? QStringLiteral("YES") : QStringLiteral("NO"));
    // Whoever shows the login (the side menus) hears of it once the whole change is stored:
    // the customer record and the name follow this call.
    static bool pending = false;
    // pending merges several setLogin calls in one event-loop turn into a single post; without an
    // application object there is no loop, so nothing is posted.
    if (pending || !QCoreApplication::instance())
        return;
    pending = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            // Cleared before posting so that a setLogin made by a listener schedules a new post.
            pending = false;
            platform::NotificationCenter::defaultCenter().post(LoginChangedNotification);
        },
        Qt::QueuedConnection);
}

void UserSetting::setLoginMode(int mode)
{
    PrefSetting().WriteIntKey(kLoginMode, mode);
}

int UserSetting::getLoginMode() const
{
    return int(PrefSetting().ReadIntKey(kLoginMode));
}

void UserSetting::setAvatar(const QString &address)
{
    PrefSetting().WriteKey(kAvatar, address);
}

QString UserSetting::getAvatar() const
{
    const QJsonValue stored = PrefSetting().ReadKey(kAvatar);
    const QString avatar = stored.isString() ? stored.toString() : QString();
    // A stored value equal to kNotAvailable counts as no avatar, just as empty does.
    if (!avatar.isEmpty() && avatar != kNotAvailable)
        return avatar;
    return avatarAddress(getEmail());
}

std::optional<QJsonObject> UserSetting::getCustomer() const
{
    return PrefSetting().ReadDicKey(kCustomer);
}

QString UserSetting::getEmail() const
{
    const auto record = getCustomer();
    return record ? json::text(*record, QStringLiteral("email")) : QString();
}

QString UserSetting::getFullName() const
{
    const QJsonObject record = getCustomer().value_or(QJsonObject());
    // When both names are empty, the joined text is a single space, which the check below replaces
    // with the e-mail.
    const QString name = json::text(record, QStringLiteral("first_name")) + u' ' +
                         json::text(record, QStringLiteral("last_name"));
    const QJsonValue email = record.value(QStringLiteral("email"));
    if (name == QLatin1String(" ") && email.isString())
        return email.toString();
    return name;
}

qint64 UserSetting::getUserID() const
{
    const auto record = getCustomer();
    return record ? json::integer64(*record, QStringLiteral("id")) : 0;
}

QString UserSetting::getUsername() const
{
    if (!hasLogin())
        return {};
    const QJsonValue name = PrefSetting().ReadKey(kUserName);
    return name.isString() && name.toString() != kNotAvailable ? name.toString() : QString();
}

QString UserSetting::getPassword() const
{
    return hasLogin() ? storedPassword() : QString();
}

void UserSetting::setUsername(const QString &userName)
{
    PrefSetting().WriteKey(kUserName, userName);
}

void UserSetting::setPassword(const QString &password)
{
    platform::SecretStore::standard().write(PasswordSecret, password);
    // The plain copy is removed so that migrateStoredPassword cannot later overwrite this new
    // password with an old one.
    platform::UserDefaults::standard().remove(PasswordSecret); // an older plain copy
}

QString UserSetting::storedPassword() const
{
    migrateStoredPassword();
    return platform::SecretStore::standard().read(PasswordSecret).value_or(QString());
}

void UserSetting::setCustomer(const QJsonValue &record)
{
    storeObjectOrRemove(kCustomer, record);
}

void UserSetting::setUserMeta(const QJsonValue &meta)
{
    storeObjectOrRemove(kMeta, meta);
}

bool UserSetting::HandelGoogleLoginResult(const QString &reply, const QString &gmail,
                                          const QString &gId)
{
    const QJsonValue result = ParseData().toDic(reply);
    // Here an "error" of 1 means success; every other value fails.
    const int error = json::integer(result, QStringLiteral("error"));
    const int newRegistered = json::integer(result, QStringLiteral("new_registered"));
    // Returns before any write, so a failed login changes nothing stored.
    if (error != 1) {
        Toasts::show(json::text(result, QStringLiteral("msg")));
        return false;
    }
    // The notification is queued, so the customer record and user name stored below are already in
    // place when listeners hear of it.
    setLogin(true);
    setLoginMode(2);
    setCustomer(json::member(result, QStringLiteral("customer")));
    setUserMeta(json::member(result, QStringLiteral("meta")));
    setUsername(gmail);
    // The account id is stored as the password that later requests send.
    setPassword(gId);
    Toasts::show(newRegistered == 1 ? QStringLiteral("حساب شما ایجاد گردید")
                                    : QStringLiteral("با حساب گوگل وارد شدید"));
    return true;
}

void UserSetting::logout()
{
    setLogin(false);
    setLoginMode(0);
    setAvatar(QString());
    logoutGoogle();
}

void UserSetting::logoutGoogle()
{
    platform::SignInKit::shared().signOut();
}

void UserSetting::migrateStoredPassword()
{
    platform::UserDefaults &store = platform::UserDefaults::standard();
    if (!store.contains(PasswordSecret))
        return;
    const QJsonValue plain = store.value(PasswordSecret);
    // Only a text or a number is carried over; any other stored value is dropped.
    if (plain.isString() || plain.isDouble())
        platform::SecretStore::standard().write(PasswordSecret, json::toText(plain));
    // Removed in every case, so later calls return at the contains check.
    store.remove(PasswordSecret);
}

QString UserSetting::avatarAddress(const QString &email)
{
    // Trimming and lower-casing give case variants of one e-mail the same hash and so the same
    // address.
    const QString key = email.trimmed().toLower();
    if (key.isEmpty())
        return {};
    return QStringLiteral("%1/avatar/%2?d=NO").arg(avatarService(), Helper::md5(key));
}
