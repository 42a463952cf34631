/*
 * Keeps named secrets in memory, backed by the system keyring through QtKeychain or else by the
 * preference file under "secret." plus the name. The backend is chosen on first use; keyring calls
 * run one at a time from a queue, each with a timeout, and a failure or timeout switches the store
 * to the preference file for good, copying unconfirmed changes there. load reads names from the
 * keyring in the background and runs its ready callbacks once no name is still loading. Changes
 * the keyring has not confirmed when the application quits are copied to the preference file.
 */
#include "SecretStore.h"

#include "Log.h"
#include "Timer.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QJsonValue>

#include <qt6keychain/keychain.h>

namespace platform {

namespace {

std::unique_ptr<SecretStore> &standardStore()
{
    // One process-wide store, made by standard() on first use and dropped by resetStandard().
    static std::unique_ptr<SecretStore> store;
    return store;
}

bool &warned()
{
    // Makes the no-keyring line in the log appear once, until resetStandard() clears it.
    static bool once = false;
    return once;
}

QString serviceName()
{
    const QString app = QCoreApplication::applicationName();
    return app.isEmpty() ? QStringLiteral("storefront") : app;
}

UserDefaults &preferences()
{
    return UserDefaults::standard();
}

std::optional<QString> preferenceValue(const QString &name)
{
    // A missing value or one that is not a string reads as no secret.
    const QJsonValue v = preferences().value(SecretStore::preferenceKey(name));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

void storeInPreferences(const QString &name, const std::optional<QString> &secret)
{
    if (secret)
        preferences().setValue(SecretStore::preferenceKey(name), *secret);
    else
        preferences().remove(SecretStore::preferenceKey(name));
}

bool sessionBusAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // Here the keyring is used only when the session bus address is set; otherwise the preference
    // file is used.
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
#else
    return true;
#endif
}

// The system keyring through QtKeychain. Each job deletes itself when it has finished; its
// reply goes nowhere once the context (the store) is gone.
class SystemKeyring final : public SecretStore::Keyring
{
public:
    explicit SystemKeyring(QObject *context)
        : m_context(context)
    {
    }

    void read(const QString &name, Reply reply) override
    {
        auto *job = new QKeychain::ReadPasswordJob(serviceName());
        run(job, name, [job, reply = std::move(reply)] {
            // The data is passed on only when the job reports no error; otherwise the reply gets
            // an empty string.
            reply(outcome(*job), job->error() == QKeychain::NoError ? job->textData() : QString(),
                  job->errorString());
        });
    }
    void write(const QString &name, const QString &secret, Reply reply) override
    {
        auto *job = new QKeychain::WritePasswordJob(serviceName());
        job->setTextData(secret);
        run(job, name,
            [job, reply = std::move(reply)] { reply(outcome(*job), {}, job->errorString()); });
    }
    void remove(const QString &name, Reply reply) override
    {
        auto *job = new QKeychain::DeletePasswordJob(serviceName());
        run(job, name,
            [job, reply = std::move(reply)] { reply(outcome(*job), {}, job->errorString()); });
    }

private:
    static Outcome outcome(const QKeychain::Job &job)
    {
        switch (job.error()) {
        case QKeychain::NoError:
            return Outcome::Done;
        // A missing entry is an ordinary answer; only the other errors become Failed, which gives
        // up the keyring.
        case QKeychain::EntryNotFound:
            return Outcome::NotFound;
        default:
            return Outcome::Failed;
        }
    }
    void run(QKeychain::Job *job, const QString &name, std::function<void()> finished)
    {
        job->setAutoDelete(true);
        job->setKey(name);
        QObject::connect(job, &QKeychain::Job::finished, m_context,
                         [finished = std::move(finished)](QKeychain::Job *) { finished(); });
        job->start();
    }

    QObject *m_context;
};

} // namespace

SecretStore::SecretStore() = default;
SecretStore::~SecretStore() = default;

SecretStore &SecretStore::standard()
{
    auto &store = standardStore();
    if (!store)
        store = std::make_unique<SecretStore>();
    return *store;
}

void SecretStore::resetStandard()
{
    standardStore().reset();
    // Cleared too, so a new store logs its fallback again.
    warned() = false;
}

QString SecretStore::preferenceKey(const QString &name)
{
    return QStringLiteral("secret.") + name;
}

void SecretStore::setKeyring(std::unique_ptr<Keyring> keyring)
{
    m_keyring = std::move(keyring);
    m_keyringChosen = true;
    // Choosing a keyring, null included, reopens the decision; a null one makes the next decide()
    // use the preference file.
    m_backend = Backend::Undecided;
}

bool SecretStore::usesKeyring()
{
    decide();
    return m_backend == Backend::Keyring;
}

void SecretStore::decide()
{
    // The backend is chosen once; only setKeyring() reopens the choice.
    if (m_backend != Backend::Undecided)
        return;
    if (m_keyringChosen) {
        if (m_keyring)
            m_backend = Backend::Keyring;
        else
            giveUpKeyring(QStringLiteral("none configured"));
    } else if (!QCoreApplication::instance()) {
        giveUpKeyring(QStringLiteral("no application event loop"));
    } else if (!sessionBusAvailable()) {
        giveUpKeyring(QStringLiteral("no D-Bus session bus"));
    } else {
        m_keyring = std::make_unique<SystemKeyring>(&m_context);
        m_backend = Backend::Keyring;
    }
    // Tied to the quit signal so that changes still waiting for the keyring are not lost when the
    // application quits.
    if (m_backend == Backend::Keyring && QCoreApplication::instance()) {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &m_context,
                         [this] { keepUnconfirmed(); });
    }
}

void SecretStore::keepUnconfirmed()
{
    for (auto it = m_unconfirmed.cbegin(); it != m_unconfirmed.cend(); ++it) {
        // Only names that hold a value are copied; a pending remove has already deleted the
        // preference copy.
        if (const std::optional<QString> secret = m_values.value(it.key()))
            storeInPreferences(it.key(), secret);
    }
}

void SecretStore::giveUpKeyring(const QString &reason)
{
    const bool wasKeyring = m_backend == Backend::Keyring;
    m_backend = Backend::Preferences;
    // A new generation makes the timeouts and replies of jobs already started return without
    // effect, and the queued jobs are dropped.
    ++m_generation;
    m_jobs.clear();
    m_jobRunning = false;
    if (wasKeyring) {
        // Changes the keyring has not confirmed go to the preference file, as memory has them.
        for (auto it = m_unconfirmed.cbegin(); it != m_unconfirmed.cend(); ++it)
            storeInPreferences(it.key(), m_values.value(it.key()));
    }
    m_unconfirmed.clear();
    if (!warned()) {
        warned() = true;
        Log::write(QStringLiteral("SecretStore: no system keyring (%1); passwords are kept in the "
                                  "private preference file")
                       .arg(reason));
    }
    // Secrets still being loaded come from the preference file.
    for (const QString &name : std::as_const(m_loading)) {
        // A write made while the name was loading keeps its value in memory.
        if (!m_values.contains(name))
            m_values.insert(name, preferenceValue(name));
    }
    m_loading.clear();
    finishLoad();
}

void SecretStore::load(const QStringList &names, std::function<void()> ready)
{
    decide();
    // The callback is queued even when every name is already known, and then runs at the end of
    // this call.
    m_ready.push_back(std::move(ready));
    for (const QString &name : names) {
        // A name already known or already being read is not read again.
        if (m_values.contains(name) || m_loading.contains(name))
            continue;
        const std::optional<QString> kept = preferenceValue(name);
        if (m_backend == Backend::Preferences) {
            m_values.insert(name, kept);
        } else if (kept) {
            // A copy in the preference file is newer than the keyring's (a confirmed keyring
            // write removes it): it was kept there while the keyring did not answer, and moves
            // over now.
            write(name, *kept);
        } else {
            m_loading.append(name);
            enqueue(
                [this, name](Keyring::Reply reply) { m_keyring->read(name, std::move(reply)); },
                [this, name](Keyring::Outcome outcome, const QString &data) {
                    m_loading.removeAll(name);
                    if (!m_values.contains(name)) // a write since the start wins
                        m_values.insert(name, outcome == Keyring::Outcome::Done
                                                  ? std::optional<QString>(data)
                                                  : std::nullopt);
                    // Every pending ready callback, from any earlier load, waits until the last
                    // name in m_loading is answered.
                    if (m_loading.isEmpty())
                        finishLoad();
                });
        }
    }
    if (m_loading.isEmpty())
        finishLoad();
}

void SecretStore::finishLoad()
{
    // Moved out before the calls, so a callback that calls load queues into a fresh list and is
    // not run twice.
    auto ready = std::move(m_ready);
    m_ready.clear();
    for (const auto &fn : ready) {
        if (fn)
            fn();
    }
}

std::optional<QString> SecretStore::read(const QString &name)
{
    decide();
    // A remembered value wins, including a remembered absence after remove(); only names never
    // loaded or written fall through to the preference file.
    if (const auto it = m_values.constFind(name); it != m_values.constEnd())
        return *it;
    return preferenceValue(name);
}

void SecretStore::write(const QString &name, const QString &secret)
{
    decide();
    // Memory is updated first, so read() returns the new value at once.
    m_values.insert(name, secret);
    if (m_backend != Backend::Keyring) {
        storeInPreferences(name, secret);
        return;
    }
    // Counts the changes to this name the keyring has not confirmed; the preference copy is
    // removed only after the last one confirms.
    ++m_unconfirmed[name];
    enqueue([this, name,
             secret](Keyring::Reply reply) { m_keyring->write(name, secret, std::move(reply)); },
            [this, name](Keyring::Outcome, const QString &) {
                // The outcome is not checked: a Failed reply never reaches this callback, because
                // startNextJob gives up the keyring instead.
                if (--m_unconfirmed[name] > 0)
                    return; // a later change of the same secret is still on its way
                m_unconfirmed.remove(name);
                preferences().remove(preferenceKey(name)); // an older fallback copy
            });
}

void SecretStore::remove(const QString &name)
{
    decide();
    m_values.insert(name, std::nullopt);
    // The preference copy goes at once, so a later load does not take it for a newer value and
    // write it back.
    preferences().remove(preferenceKey(name));
    if (m_backend != Backend::Keyring)
        return;
    ++m_unconfirmed[name];
    enqueue([this, name](Keyring::Reply reply) { m_keyring->remove(name, std::move(reply)); },
            [this, name](Keyring::Outcome, const QString &) {
                if (--m_unconfirmed[name] <= 0)
                    m_unconfirmed.remove(name);
            });
}

void SecretStore::enqueue(Job job, Done done)
{
    m_jobs.emplace_back(std::move(job), std::move(done));
    startNextJob();
}

void SecretStore::startNextJob()
{
    // One keyring call at a time, and none after the store has moved to the preference file.
    if (m_jobRunning || m_jobs.empty() || m_backend != Backend::Keyring)
        return;
    auto [job, done] = std::move(m_jobs.front());
    m_jobs.pop_front();
    m_jobRunning = true;
    const quint64 generation = m_generation;
    // Shared by the timeout and the reply: whichever comes first sets it, and the other then does
    // nothing.
    auto finished = std::make_shared<bool>(false);
    Timer::singleShot(KeyringTimeoutMs, &m_context, [this, generation, finished] {
        if (*finished || generation != m_generation)
            return;
        *finished = true;
        giveUpKeyring(QStringLiteral("it did not answer"));
    });
    job([this, generation, finished, done = std::move(done)](
            Keyring::Outcome outcome, const QString &data, const QString &error) {
        if (*finished || generation != m_generation)
            return; // given up already
        *finished = true;
        m_jobRunning = false;
        if (outcome == Keyring::Outcome::Failed) {
            // The queued jobs are dropped with the keyring and this job's done is not called; the
            // values stay in memory and the unconfirmed ones go to the preference file.
            giveUpKeyring(error.isEmpty() ? QStringLiteral("it failed") : error);
            return;
        }
        done(outcome, data);
        // Only a confirmed reply starts the next queued job.
        startNextJob();
    });
}

} // namespace platform
