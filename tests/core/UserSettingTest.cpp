/*
 * Exercises UserSetting, the stored login record, against the preference store, the secret store,
 * the Google sign-in reply handler and the login-change notification. SetUp removes the D-Bus
 * session address and rebuilds the standard SecretStore, so passwords land in its preference-file
 * fallback. TearDown restores the build settings captured when the fixture was built and the saved
 * bus address. logIn writes the record the login screen writes, and tests read it back through
 * fresh UserSetting objects, so the state checked lives in the stores and not in any one object.
 * Logout ends the login but keeps the customer record and the stored password.
 */
#include <core/Helper.h>
#include <core/PrefSetting.h>
#include <core/UserSetting.h>

#include <platform/BuildSettings.h>
#include <platform/NotificationCenter.h>
#include <platform/SecretStore.h>
#include <platform/SignInKit.h>
#include <platform/Toast.h>
#include <platform/UserDefaults.h>

#include <QCoreApplication>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// getEmail returns the mixed-case e-mail as given, while the avatar address is built from its
// lower-case form.
const QJsonObject kCustomer{{"id", 42},
                            {"email", "Ali.Rezaei@Example.COM"},
                            {"first_name", QStringLiteral("علی")},
                            {"last_name", QStringLiteral("رضایی")}};

// Passwords go to the preference-file fallback of the secret store: no D-Bus session bus here.
class UserSettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The address is saved and removed before resetStandard, so the rebuilt standard store
        // finds no session bus.
        m_savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        platform::SecretStore::resetStandard();
    }
    void TearDown() override
    {
        // m_savedSettings was captured when the fixture was constructed, before any test replaced
        // the build settings.
        platform::BuildSettings::setCurrent(m_savedSettings);
        platform::SecretStore::resetStandard();
        // qgetenv gives an empty value both when the variable was unset and when it was empty, so
        // either way it stays unset here.
        if (!m_savedBus.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_savedBus);
    }

    // What the login screen stores after a password login.
    static void logIn()
    {
        UserSetting user;
        user.setLogin(true);
        user.setUsername("ali");
        user.setPassword("p@ss word");
        user.setCustomer(kCustomer);
    }

    // Build settings as they were before the test; TearDown puts them back.
    QJsonObject m_savedSettings = platform::BuildSettings::current().all();

private:
    QByteArray m_savedBus;
};

} // namespace

TEST_F(UserSettingTest, NobodyIsLoggedInOnAFreshStore)
{
    const UserSetting user;
    EXPECT_FALSE(user.hasLogin());
    // A fresh store reports login mode 0 and user id 0, with every text field empty.
    EXPECT_EQ(user.getLoginMode(), 0);
    EXPECT_EQ(user.getUsername(), "");
    EXPECT_EQ(user.getPassword(), "");
    EXPECT_EQ(user.getUserID(), 0);
    EXPECT_EQ(user.getEmail(), "");
    EXPECT_EQ(user.getAvatar(), ""); // no stored picture and no e-mail
}

TEST_F(UserSettingTest, LoggedInCustomerIsReadFromTheStore)
{
    logIn();
    const UserSetting user;
    EXPECT_TRUE(user.hasLogin());
    EXPECT_EQ(user.getUsername(), "ali");
    EXPECT_EQ(user.getPassword(), "p@ss word");
    EXPECT_EQ(user.getUserID(), 42);
    EXPECT_EQ(user.getEmail(), "Ali.Rezaei@Example.COM");
    EXPECT_EQ(user.getFullName(), QStringLiteral("علی رضایی"));

    // Any other flag than "YES" (the preview build writes "N/A") means nobody is logged in.
    PrefSetting().WriteKey("has_login", QStringLiteral("N/A"));
    EXPECT_FALSE(user.hasLogin());
    // The password getter follows the flag and hides the stored secret while nobody is logged in.
    EXPECT_EQ(user.getPassword(), "");
}

TEST_F(UserSettingTest, LogoutEndsTheLoginButKeepsTheRecordAndSignsOut)
{
    logIn();
    UserSetting user;
    // Mode 2 is what a Google login sets, as the Google test checks; logout puts it back to 0.
    user.setLoginMode(2);
    user.setAvatar("http://pic.example/a.png");
    // Created before logout so that the sign-out call logout makes is recorded, exactly once.
    platform::SignInKitRecorder signIn;

    user.logout();

    EXPECT_FALSE(user.hasLogin());
    // logout writes NO and clears the avatar to an empty string rather than removing either key.
    EXPECT_EQ(PrefSetting().ReadKey("has_login"), QJsonValue("NO"));
    EXPECT_EQ(user.getLoginMode(), 0);
    EXPECT_EQ(PrefSetting().ReadKey("user_avatar"), QJsonValue(""));
    EXPECT_EQ(user.getUsername(), "");
    EXPECT_EQ(user.getPassword(), "");
    // The customer record survives logout: id, full name and the uname key remain. The password
    // also stays in the secret store, readable through storedPassword even though getPassword
    // hides it.
    EXPECT_EQ(user.getUserID(), 42);
    EXPECT_EQ(user.getFullName(), QStringLiteral("علی رضایی"));
    EXPECT_EQ(PrefSetting().ReadKey("uname"), QJsonValue("ali"));
    EXPECT_EQ(user.storedPassword(), "p@ss word");
    EXPECT_EQ(signIn.entries().size(), 1u);
}

TEST_F(UserSettingTest, FullNameFallsBackToTheEmailWhenBothNamesAreEmpty)
{
    UserSetting user;
    user.setCustomer(QJsonObject{{"first_name", ""}, {"last_name", ""}, {"email", "a@b.ir"}});
    EXPECT_EQ(user.getFullName(), "a@b.ir");
    user.setCustomer(QJsonObject{{"first_name", ""}, {"last_name", "R"}, {"email", "a@b.ir"}});
    // The e-mail replaces the name only when both parts are empty; otherwise the parts are joined
    // with a space, so an empty first name leaves a leading space.
    EXPECT_EQ(user.getFullName(), " R");
}

TEST_F(UserSettingTest, AvatarFallsBackToTheAvatarServiceOfTheEmail)
{
    logIn();
    UserSetting user;
    // The digest is taken of kCustomer's e-mail in lower case.
    const QString digest = Helper::md5("ali.rezaei@example.com");
    // With no stored avatar, the address is the service base, then avatar/, the digest and ?d=NO.
    EXPECT_EQ(user.getAvatar(), "https://www.gravatar.com/avatar/" + digest + "?d=NO");

    // The configured base already ends in a slash and is followed directly by avatar/.
    platform::BuildSettings::setCurrent({{"AVATAR_SERVICE_URL", "https://avatars.example/"}});
    user.setAvatar("");
    EXPECT_EQ(user.getAvatar(), "https://avatars.example/avatar/" + digest + "?d=NO");

    // A stored picture address is returned as is and wins over the service address.
    user.setAvatar("http://pic.example/a.png");
    EXPECT_EQ(user.getAvatar(), "http://pic.example/a.png");
}

TEST_F(UserSettingTest, GoogleLoginStoresTheReplyAndGreetsByWhetherTheAccountIsNew)
{
    struct Case
    {
        const char *newRegistered;
        QString toast;
    };
    for (const Case &c : {Case{"0", QStringLiteral("با حساب گوگل وارد شدید")},
                          Case{"1", QStringLiteral("حساب شما ایجاد گردید")}}) {
        platform::ToastRecorder toasts;
        UserSetting user;
        // error 1 marks success in these replies; new_registered, filled from the case, only
        // decides which greeting toast is shown.
        const QString reply = QStringLiteral(R"({"error": 1, "new_registered": %1,
            "customer": {"id": 77, "email": "g@gmail.com"}, "meta": {"national_id": "12"}})")
                                  .arg(c.newRegistered);
        // The e-mail and the Google id passed here become the stored username and password, the
        // customer id becomes the user id, and meta is stored as usermeta.
        EXPECT_TRUE(user.HandelGoogleLoginResult(reply, "g@gmail.com", "1098"));
        EXPECT_TRUE(user.hasLogin());
        EXPECT_EQ(user.getLoginMode(), 2);
        EXPECT_EQ(user.getUserID(), 77);
        EXPECT_EQ(user.getUsername(), "g@gmail.com");
        EXPECT_EQ(user.getPassword(), "1098");
        EXPECT_EQ(PrefSetting().ReadDicKey("usermeta"), QJsonObject({{"national_id", "12"}}));
        ASSERT_EQ(toasts.entries().size(), 1u);
        // Exactly one toast: 0 gives the signed-in greeting, 1 the account-created one.
        EXPECT_EQ(toasts.entries()[0].text, c.toast);
    }
}

TEST_F(UserSettingTest, FailedGoogleLoginShowsTheMessageAndStoresNothing)
{
    logIn();
    // Logging in and then out leaves a stored record that the failed attempts below must not
    // touch.
    UserSetting().logout();
    // An error-0 reply shows its msg; an HTML or empty reply shows one toast with empty text.
    for (const char *reply : {R"({"error": 0, "msg": "ایمیل نامعتبر"})", "<html>", ""}) {
        platform::ToastRecorder toasts;
        EXPECT_FALSE(UserSetting().HandelGoogleLoginResult(reply, "g@gmail.com", "1098"));
        ASSERT_EQ(toasts.entries().size(), 1u);
        EXPECT_EQ(toasts.entries()[0].text, QString::fromUtf8(reply).contains("error")
                                                ? QStringLiteral("ایمیل نامعتبر")
                                                : QString());
    }
    const UserSetting user;
    // The earlier password login's record is left as it was by every failed attempt.
    EXPECT_FALSE(user.hasLogin());
    EXPECT_EQ(PrefSetting().ReadKey("uname"), QJsonValue("ali"));
    EXPECT_EQ(user.storedPassword(), "p@ss word");
    EXPECT_EQ(user.getUserID(), 42);
}

TEST_F(UserSettingTest, PasswordLivesInTheSecretStoreAndAnOldPlainOneIsMovedThere)
{
    logIn();
    // The preference keeps the N/A marker, while the real password goes to the secret store.
    EXPECT_EQ(PrefSetting().ReadKey("pass"), QJsonValue("N/A"));
    EXPECT_EQ(platform::SecretStore::standard().read("pass"), QStringLiteral("p@ss word"));

    // An older run kept the password as a plain preference.
    PrefSetting().WriteKey("pass", QStringLiteral("old plain"));
    // Reading finds the plain preference, moves it into the secret store and removes the
    // preference key.
    EXPECT_EQ(UserSetting().getPassword(), "old plain");
    EXPECT_FALSE(platform::UserDefaults::standard().contains("pass"));
    EXPECT_EQ(platform::SecretStore::standard().read("pass"), QStringLiteral("old plain"));
}

TEST_F(UserSettingTest, ALoginChangeIsAnnouncedOnceTheWholeChangeIsStored)
{
    QObject menus;
    QStringList heardNames;
    platform::NotificationCenter::defaultCenter().addObserver(
        &menus, UserSetting::LoginChangedNotification,
        [&](const platform::Notification &) { heardNames.append(UserSetting().getFullName()); });
    UserSetting user;
    user.setLogin(true);
    user.setCustomer(QJsonObject{{"id", 7}, {"first_name", "سارا"}, {"last_name", "احمدی"}});
    // The announcement is queued on the event loop, so it is not heard until setCustomer has run.
    // An observer that reads the record then sees the whole name.
    EXPECT_TRUE(heardNames.isEmpty()) << "not while the login is half stored";
    QCoreApplication::processEvents();
    EXPECT_EQ(heardNames, QStringList{"سارا احمدی"});

    user.logout();
    QCoreApplication::processEvents();
    // Logout queues a second announcement.
    EXPECT_EQ(heardNames.size(), 2);
}
