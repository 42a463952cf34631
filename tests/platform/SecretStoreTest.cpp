/*
 * Tests SecretStore, which keeps named secrets in a system keyring when one answers and otherwise
 * in the preference file under preferenceKey names. FakeKeyring queues each request as a pending
 * job that runs only when answerAll is called, so a test decides when and whether the keyring
 * replies. Its shared State outlives the keyring and records every request. One fixture removes
 * the D-Bus address so the standard store falls back to the file; the other gives a fresh store
 * the fake keyring. Together they check one read at load, in-memory answers, one job at a time in
 * order, fallback with one warning, the time-out, and file copies moving into the keyring.
 */
#include <platform/Log.h>
#include <platform/SecretStore.h>
#include <platform/Timer.h>
#include <platform/UserDefaults.h>

#include <QByteArray>
#include <QMap>

#include <gtest/gtest.h>

namespace {

// A keyring that answers only when the test says so, and records what it was asked.
class FakeKeyring final : public platform::SecretStore::Keyring
{
public:
    struct State
    {
        QMap<QString, QString> secrets;
        QStringList asked; // "read pass", "write pass=x", "remove pass"
        // Each entry answers one request; answerAll runs them first in, first out.
        std::vector<std::function<void()>> pending;
        bool fail = false;
        int inFlightAtOnce = 0; // the most jobs that were ever waiting at the same time
    };
    explicit FakeKeyring(std::shared_ptr<State> state)
        : m_state(std::move(state))
    {
    }

    void read(const QString &name, Reply reply) override
    {
        // The job captures the shared state rather than this, so it can still run after the
        // keyring object is gone.
        ask("read " + name, [s = m_state, name, reply] {
            // fail is read when the job is answered, not when it is asked, so setting it after a
            // request still makes that request fail.
            if (s->fail)
                reply(Outcome::Failed, {}, "locked");
            else if (s->secrets.contains(name))
                reply(Outcome::Done, s->secrets.value(name), {});
            else
                reply(Outcome::NotFound, {}, {});
        });
    }
    void write(const QString &name, const QString &secret, Reply reply) override
    {
        ask("write " + name + "=" + secret, [s = m_state, name, secret, reply] {
            if (s->fail)
                return reply(Outcome::Failed, {}, "locked");
            s->secrets.insert(name, secret);
            reply(Outcome::Done, {}, {});
        });
    }
    void remove(const QString &name, Reply reply) override
    {
        ask("remove " + name, [s = m_state, name, reply] {
            if (s->fail)
                return reply(Outcome::Failed, {}, "locked");
            s->secrets.remove(name);
            reply(Outcome::Done, {}, {});
        });
    }

private:
    void ask(const QString &what, std::function<void()> answer)
    {
        m_state->asked.append(what);
        m_state->pending.push_back(std::move(answer));
        // Takes the queue length right after each push; a final value of 1 means no request was
        // made while another was still waiting.
        m_state->inFlightAtOnce = std::max(m_state->inFlightAtOnce, int(m_state->pending.size()));
    }
    std::shared_ptr<State> m_state;
};

// Answers the jobs the keyring holds, one by one, as they come.
void answerAll(FakeKeyring::State &state)
{
    while (!state.pending.empty()) {
        // The job is moved out before it runs because running it may queue the next request, and
        // that push could reallocate the vector.
        auto answer = std::move(state.pending.front());
        state.pending.erase(state.pending.begin());
        answer();
    }
}

std::optional<QString> fileCopy(const QString &name)
{
    const QJsonValue v =
        platform::UserDefaults::standard().value(platform::SecretStore::preferenceKey(name));
    // Only a JSON string counts as a kept copy; a missing key gives nullopt.
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// No D-Bus session bus, as in CI: the store must use the preference file.
class SecretStoreWithoutKeyring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved so TearDown can restore it; an address that was unset or empty stays unset.
        m_savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Drops the cached standard store so the next standard() call builds one under the changed
        // environment.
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

class SecretStoreWithKeyring : public ::testing::Test
{
protected:
    SecretStoreWithKeyring()
    {
        platform::SecretStore::resetStandard(); // this process has not warned yet
        store.setKeyring(std::make_unique<FakeKeyring>(keyring));
    }
    // Shared with the FakeKeyring so the test can keep reading and steering its state after the
    // store takes the keyring.
    std::shared_ptr<FakeKeyring::State> keyring = std::make_shared<FakeKeyring::State>();
    platform::SecretStore store;
};

} // namespace

TEST_F(SecretStoreWithoutKeyring, KeepsSecretsInThePreferenceFileWithOneWarning)
{
    platform::LogRecorder log;
    auto &store = platform::SecretStore::standard();

    // The file is fresh, so nothing is stored yet.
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
    // The secret is kept under preferenceKey("pass"), not under the bare name.
    EXPECT_FALSE(platform::UserDefaults::standard().contains("pass"));
    EXPECT_TRUE(
        platform::UserDefaults::standard().contains(platform::SecretStore::preferenceKey("pass")));
}

TEST_F(SecretStoreWithoutKeyring, AnEmptySecretIsStillASecret)
{
    auto &store = platform::SecretStore::standard();
    // A null QString is kept and reads back as present, which is different from a missing secret.
    store.write("pass", QString());
    ASSERT_TRUE(store.read("pass").has_value());
    EXPECT_EQ(*store.read("pass"), QString());
}

TEST_F(SecretStoreWithKeyring, ReadsTheSecretOnceAtStartAndThenAnswersFromMemory)
{
    keyring->secrets.insert("pass", "s3cret");
    bool ready = false;
    // ready waits for the keyring's reply to the single read that load asks for.
    store.load({"pass"}, [&] { ready = true; });
    EXPECT_FALSE(ready); // the keyring has not answered yet
    answerAll(*keyring);
    EXPECT_TRUE(ready);
    EXPECT_EQ(store.read("pass"), QStringLiteral("s3cret"));
    EXPECT_EQ(store.read("pass"), QStringLiteral("s3cret"));
    // Two reads but one keyring request: the later reads are answered from memory.
    EXPECT_EQ(keyring->asked, QStringList{"read pass"});
    EXPECT_TRUE(store.usesKeyring());
}

TEST_F(SecretStoreWithKeyring, WritesAndRemovesTakeEffectAtOnceAndReachTheKeyringInOrder)
{
    platform::LogRecorder log;
    store.load({"pass"}, [] {});
    answerAll(*keyring);

    // Each change updates memory at once and queues a keyring job; only one job is out at a time,
    // so the later ones are sent as answerAll settles each one before.
    store.write("pass", "a");
    EXPECT_EQ(store.read("pass"), QStringLiteral("a")); // before the keyring has answered
    store.write("pass", "b");
    store.remove("pass");
    EXPECT_FALSE(store.read("pass").has_value());
    store.write("other", "x");
    answerAll(*keyring);

    EXPECT_EQ(keyring->asked, (QStringList{"read pass", "write pass=a", "write pass=b",
                                           "remove pass", "write other=x"}));
    EXPECT_EQ(keyring->inFlightAtOnce, 1); // one job at a time
    // Once the queue drains, pass has been removed and other has been kept.
    EXPECT_EQ(keyring->secrets, (QMap<QString, QString>{{"other", "x"}}));
    EXPECT_FALSE(fileCopy("pass") || fileCopy("other")); // nothing in the clear
    EXPECT_EQ(keyringWarnings(log), 0);
}

TEST_F(SecretStoreWithKeyring, AFailedKeyringWriteFallsBackToThePreferenceFileWithOneWarning)
{
    platform::LogRecorder log;
    store.load({"pass"}, [] {});
    answerAll(*keyring);
    // From here on, every keyring job fails when it is answered.
    keyring->fail = true;
    store.write("pass", "a");
    store.write("pass", "b"); // waits behind the first
    // The first failure switches the store to the file, so the waiting write and all later changes
    // go there and never reach the keyring, as the asked list shows.
    answerAll(*keyring);

    EXPECT_FALSE(store.usesKeyring());
    EXPECT_EQ(store.read("pass"), QStringLiteral("b"));
    EXPECT_EQ(fileCopy("pass"), QStringLiteral("b"));
    store.write("pass", "c");
    // Removing a name that was never stored leaves the file copy of pass untouched.
    store.remove("other");
    EXPECT_EQ(fileCopy("pass"), QStringLiteral("c"));
    EXPECT_EQ(keyring->asked, (QStringList{"read pass", "write pass=a"}));
    EXPECT_EQ(keyringWarnings(log), 1);
}

TEST_F(SecretStoreWithKeyring, AKeyringThatDoesNotAnswerIsGivenUpAfterItsTimeOut)
{
    // TestClock drives the store's timers, so the time-out can be reached to the millisecond.
    platform::TestClock clock;
    platform::LogRecorder log;
    platform::UserDefaults::standard().setValue(platform::SecretStore::preferenceKey("other"),
                                                "kept");
    bool ready = false;
    store.load({"pass"}, [&] { ready = true; });
    // One millisecond short of KeyringTimeoutMs the store still waits; the last millisecond makes
    // it give up on the keyring and finish loading from the file.
    clock.advance(platform::SecretStore::KeyringTimeoutMs - 1);
    EXPECT_FALSE(ready);
    clock.advance(1);
    EXPECT_TRUE(ready);
    EXPECT_FALSE(store.read("pass").has_value());
    // After the time-out, other is read from its preference-file copy.
    EXPECT_EQ(store.read("other"), QStringLiteral("kept"));
    EXPECT_EQ(keyringWarnings(log), 1);

    answerAll(*keyring); // a late answer changes nothing
    EXPECT_FALSE(store.read("pass").has_value());
}

TEST_F(SecretStoreWithKeyring, ACopyKeptInThePreferenceFileMovesToTheKeyringAtStart)
{
    // Written while the keyring did not answer, in an earlier run.
    platform::UserDefaults::standard().setValue(platform::SecretStore::preferenceKey("pass"),
                                                "newer");
    keyring->secrets.insert("pass", "older");
    bool ready = false;
    store.load({"pass"}, [&] { ready = true; });
    // With a file copy of pass, load is ready before the keyring answers, and the file copy wins
    // over the keyring's older value.
    EXPECT_TRUE(ready);
    EXPECT_EQ(store.read("pass"), QStringLiteral("newer"));
    answerAll(*keyring);
    EXPECT_EQ(keyring->secrets.value("pass"), QStringLiteral("newer"));
    // The file copy is removed once the keyring has taken the value.
    EXPECT_FALSE(fileCopy("pass").has_value());
}

TEST(SecretStore, WithoutAKeyringLoadingIsReadyAtOnce)
{
    platform::SecretStore store;
    // nullptr means no keyring at all, so load finishes within the call using the file.
    store.setKeyring(nullptr);
    platform::UserDefaults::standard().setValue(platform::SecretStore::preferenceKey("pass"), "p");
    bool ready = false;
    store.load({"pass"}, [&] { ready = true; });
    EXPECT_TRUE(ready);
    EXPECT_EQ(store.read("pass"), QStringLiteral("p"));
}

TEST_F(SecretStoreWithKeyring,
       AWriteTheKeyringHasNotConfirmedWhenTheProcessEndsIsThereAtTheNextStart)
{
    store.load({"pass"}, [] {});
    answerAll(*keyring);
    store.write("pass", "new secret");
    ASSERT_FALSE(keyring->pending.empty());
    store.keepUnconfirmed(); // the process ends before the keyring has answered
    // Dropping the pending jobs acts out the reply that never came.
    keyring->pending.clear();

    // A second store on the same shared state stands for the next run of the app.
    platform::SecretStore next;
    next.setKeyring(std::make_unique<FakeKeyring>(keyring));
    next.load({"pass"}, [] {});
    // keepUnconfirmed left the value in the file, so the next load reads it from there and then
    // moves it into the keyring.
    EXPECT_EQ(next.read("pass"), QStringLiteral("new secret"));
    answerAll(*keyring);
    EXPECT_EQ(keyring->secrets.value("pass"), QStringLiteral("new secret"));
    EXPECT_FALSE(fileCopy("pass").has_value());
}
