#include <platform/Log.h>
#include <platform/SecretStore.h>
#include <platform/UserDefaults.h>

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

// No D-Bus session bus, as in CI: the store must use the preference file.
class SecretStoreWithoutKeyring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        platform::SecretStore::resetStandard();
    }
    void TearDown() override
    {
        platform::SecretStore::resetStandard();
        if (!m_savedBus.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_savedBus);
    }

private:
    QByteArray m_savedBus;
};

int keyringWarnings(const platform::LogRecorder &log)
{
    int n = 0;
    for (const platform::LogLine &line : log.entries())
        n += line.text.startsWith(QLatin1String("SecretStore: no system keyring")) ? 1 : 0;
    return n;
}

} // namespace

TEST_F(SecretStoreWithoutKeyring, KeepsSecretsInThePreferenceFileWithOneWarning)
{
    platform::LogRecorder log;
    auto &store = platform::SecretStore::standard();

    EXPECT_FALSE(store.read("pass").has_value());
    store.write("pass", QStringLiteral("s3cr+t رمز"));
    store.write("other", QStringLiteral("x"));
    EXPECT_EQ(store.read("pass"), QStringLiteral("s3cr+t رمز"));
    store.remove("other");
    EXPECT_FALSE(store.read("other").has_value());

    EXPECT_FALSE(store.usesKeyring());
    EXPECT_EQ(keyringWarnings(log), 1);
    EXPECT_EQ(log.entries().size(), 1u); // nothing else is logged, and never the secret
}

TEST_F(SecretStoreWithoutKeyring, WritesAreDurableAndStayOutOfThePlainPreferenceKeys)
{
    platform::SecretStore::standard().write("pass", QStringLiteral("hunter2"));

    // Reopen the preference file, as a new run of the app would.
    platform::UserDefaults::resetStandard();
    platform::SecretStore::resetStandard();
    EXPECT_EQ(platform::SecretStore::standard().read("pass"), QStringLiteral("hunter2"));
    EXPECT_FALSE(platform::UserDefaults::standard().contains("pass"));
    EXPECT_TRUE(
        platform::UserDefaults::standard().contains(platform::SecretStore::preferenceKey("pass")));
}

TEST_F(SecretStoreWithoutKeyring, AnEmptySecretIsStillASecret)
{
    auto &store = platform::SecretStore::standard();
    store.write("pass", QString());
    ASSERT_TRUE(store.read("pass").has_value());
    EXPECT_EQ(*store.read("pass"), QString());
}
