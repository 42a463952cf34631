#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Who is logged in, kept in the preference store: "has_login" ("YES" while logged in),
// "login_mode" (2 after a Google login), "user_avatar", the customer record "customer_data",
// the customer meta "usermeta" and the user name "uname". The password that later requests send
// again lives in platform::SecretStore under "pass", never in the plain preferences.
// Stateless; create one at will. Every read goes to the store.
class UserSetting final
{
public:
    static inline const QString PasswordSecret = QStringLiteral("pass");
    // Posted (platform::NotificationCenter) once the login has changed: after a login, a
    // registration or a logout, when everything the change stores has been stored (the post
    // comes from the event loop, once per turn).
    static inline const QString LoginChangedNotification = QStringLiteral("login_changed");

    [[nodiscard]] bool hasLogin() const;
    // Stores the login state and posts LoginChangedNotification.
    void setLogin(bool loggedIn);
    void setLoginMode(int mode);
    [[nodiscard]] int getLoginMode() const;

    void setAvatar(const QString &address);
    // "user_avatar", or when it is empty or missing, the public avatar address of the stored
    // e-mail; the empty text when there is no e-mail either.
    [[nodiscard]] QString getAvatar() const;

    // Readings of the stored customer record, whether or not anybody is logged in.
    [[nodiscard]] std::optional<QJsonObject> getCustomer() const;
    [[nodiscard]] QString getEmail() const;    // "" without a record
    [[nodiscard]] QString getFullName() const; // first and last name, or the e-mail
    [[nodiscard]] qint64 getUserID() const;    // 0 without a record

    // The stored user name and password while logged in, otherwise the empty text.
    [[nodiscard]] QString getUsername() const;
    [[nodiscard]] QString getPassword() const;

    // For the login, registration and password screens: what they store after a login.
    void setUsername(const QString &userName);
    void setPassword(const QString &password);
    // The stored password whether or not anybody is logged in ("" when none).
    [[nodiscard]] QString storedPassword() const;
    // The customer record and meta of a reply; a value that is not an object removes them.
    void setCustomer(const QJsonValue &record);
    void setUserMeta(const QJsonValue &meta);

    // Stores a Google login from the shop's reply text; true when "error" is 1. Shows the
    // shared toast either way; a failed login leaves every stored value as it was.
    bool HandelGoogleLoginResult(const QString &reply, const QString &gmail, const QString &gId);

    // Ends the login: "has_login" "NO", "login_mode" 0, "user_avatar" "", and signs out of the
    // sign-in kit. The customer record, the meta, the user name and the password stay stored.
    void logout();
    void logoutGoogle();

    // Moves a password that an older version kept in the plain preference "pass" into the
    // secret store. Runs by itself before every password access; cheap when nothing is left.
    static void migrateStoredPassword();

    // The public avatar address of an e-mail: the service's "/avatar/" + the lower-case hex
    // MD5 of the trimmed, lower-cased e-mail (the service's own rule for its key) + "?d=NO".
    // The service comes from the build setting "AVATAR_SERVICE_URL" (default
    // https://www.gravatar.com); "" for an empty e-mail.
    [[nodiscard]] static QString avatarAddress(const QString &email);
};
