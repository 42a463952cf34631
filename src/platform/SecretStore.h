#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Stored secrets (the customer's password) by name.
//
// They live in the system keyring where one answers (QtKeychain); otherwise in the private
// preference file (UserDefaults), announced by one warning log line per process. Without a D-Bus
// session bus the keyring is not tried at all.
//
// Nothing here waits: the secrets the app uses are read once at start, before the first screen
// (load), and kept in memory; from then on the in-memory value is the truth. A write or a remove
// changes it at once and reaches the keyring in the background, one job after the other. A
// keyring job that fails or does not answer within KeyringTimeoutMs gives the keyring up for the
// rest of the process: every secret in memory then goes to the preference file, and so does
// every later write.
//
// Main thread only.
class SecretStore final
{
public:
    static constexpr int KeyringTimeoutMs = 3000;

    // The keyring as this store uses it: jobs that report once, on the main thread, later.
    class Keyring
    {
    public:
        enum class Outcome { Done, NotFound, Failed };
        // data: the secret read; error: why a job failed.
        using Reply =
            std::function<void(Outcome outcome, const QString &data, const QString &error)>;
        virtual ~Keyring() = default;
        virtual void read(const QString &name, Reply reply) = 0;
        virtual void write(const QString &name, const QString &secret, Reply reply) = 0;
        virtual void remove(const QString &name, Reply reply) = 0;
    };

    static SecretStore &standard();
    // Drops the standard store (its in-memory values and its choice of keyring or preference
    // file); the next use decides afresh and may warn again. For tests.
    static void resetStandard();

    // Reads the named secrets into memory; ready runs once they are there (at once without a
    // keyring, at the latest after KeyringTimeoutMs).
    void load(const QStringList &names, std::function<void()> ready);

    // The secret in memory, or none. A name that was not loaded (and not written since) is read
    // from the preference file.
    [[nodiscard]] std::optional<QString> read(const QString &name);
    void write(const QString &name, const QString &secret);
    void remove(const QString &name);

    // Keeps the changes the keyring has not confirmed in the preference file, from where the next
    // start moves them to the keyring: run when the process ends (the application's last
    // moment), since a keyring job still on its way ends with the process.
    void keepUnconfirmed();

    // True while the keyring serves this store.
    [[nodiscard]] bool usesKeyring();

    // The preference key under which the fallback keeps a secret.
    [[nodiscard]] static QString preferenceKey(const QString &name);

    // Serves this store from the given keyring instead of the system's (tests); none: no keyring
    // answers.
    void setKeyring(std::unique_ptr<Keyring> keyring);

    SecretStore();
    ~SecretStore();
    SecretStore(const SecretStore &) = delete;
    SecretStore &operator=(const SecretStore &) = delete;

private:
    enum class Backend { Undecided, Keyring, Preferences };
    using Job = std::function<void(Keyring::Reply)>;
    using Done = std::function<void(Keyring::Outcome, const QString &data)>;

    void decide();
    void giveUpKeyring(const QString &reason);
    // Queues a keyring job; done runs when it succeeds, unless the keyring was given up first.
    void enqueue(Job job, Done done);
    void startNextJob();
    void finishLoad();

    Backend m_backend = Backend::Undecided;
    std::unique_ptr<Keyring> m_keyring;
    bool m_keyringChosen = false;                    // set by setKeyring
    QHash<QString, std::optional<QString>> m_values; // the truth
    QHash<QString, int> m_unconfirmed; // changes per name the keyring has not confirmed yet
    std::deque<std::pair<Job, Done>> m_jobs;
    bool m_jobRunning = false;
    quint64 m_generation = 0; // changes when the keyring is given up: late replies go nowhere
    QStringList m_loading;    // names whose keyring read has not answered yet
    std::vector<std::function<void()>> m_ready;
    QObject m_context; // timers and job connections end with the store
};

} // namespace platform
