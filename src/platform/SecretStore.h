#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace platform {

// Stored secrets (the customer's password) by name.
//
// They live in the system keyring where one answers (QtKeychain); otherwise in the private
// preference file (UserDefaults), announced by one warning log line per process. Without a D-Bus
// session bus the keyring is not tried at all. Keyring jobs are asynchronous: each one runs
// here, on a local event loop limited to KeyringTimeoutMs, so that callers get a synchronous
// answer; a value read from the keyring is kept in memory for the rest of the process. A write
// returns once the value is durable (in the keyring, or else in the preference file).
// A keyring that fails or does not answer in time is given up for the rest of the process.
//
// Main thread only. A call that arrives while a keyring job is running (from an event handled by
// that job's loop) starts no second job: it is answered from memory and the preference file.
class SecretStore final
{
public:
    static constexpr int KeyringTimeoutMs = 3000;

    static SecretStore &standard();
    // Drops the standard store (its in-memory copies and its choice of keyring or preference
    // file); the next use decides afresh and may warn again. For tests.
    static void resetStandard();

    // The secret stored under the name, or none.
    [[nodiscard]] std::optional<QString> read(const QString &name);
    void write(const QString &name, const QString &secret);
    void remove(const QString &name);

    // True while the keyring serves this store.
    [[nodiscard]] bool usesKeyring();

    // The preference key under which the fallback keeps a secret.
    [[nodiscard]] static QString preferenceKey(const QString &name);

    SecretStore() = default;
    SecretStore(const SecretStore &) = delete;
    SecretStore &operator=(const SecretStore &) = delete;

private:
    enum class Backend { Undecided, Keyring, Preferences };
    struct JobResult;

    void decide();
    void giveUpKeyring(const QString &reason);
    [[nodiscard]] JobResult runReadJob(const QString &name);
    [[nodiscard]] JobResult runWriteJob(const QString &name, const QString &secret);
    [[nodiscard]] JobResult runDeleteJob(const QString &name);

    Backend m_backend = Backend::Undecided;
    bool m_jobRunning = false;
    QHash<QString, std::optional<QString>> m_cache;
};

} // namespace platform
