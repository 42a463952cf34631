#include "SecretStore.h"

#include "Log.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonValue>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace platform {

namespace {

std::unique_ptr<SecretStore> &standardStore()
{
    static std::unique_ptr<SecretStore> store;
    return store;
}

bool &warned()
{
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
    const QJsonValue v = preferences().value(SecretStore::preferenceKey(name));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

bool sessionBusAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
#else
    return true;
#endif
}

} // namespace

struct SecretStore::JobResult
{
    enum class Outcome { Done, NotFound, Failed };
    Outcome outcome = Outcome::Failed;
    QString data;
    QString error;
};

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
    warned() = false;
}

QString SecretStore::preferenceKey(const QString &name)
{
    return QStringLiteral("secret.") + name;
}

bool SecretStore::usesKeyring()
{
    decide();
    return m_backend == Backend::Keyring;
}

void SecretStore::decide()
{
    if (m_backend != Backend::Undecided)
        return;
    if (!QCoreApplication::instance())
        giveUpKeyring(QStringLiteral("no application event loop"));
    else if (!sessionBusAvailable())
        giveUpKeyring(QStringLiteral("no D-Bus session bus"));
    else
        m_backend = Backend::Keyring;
}

void SecretStore::giveUpKeyring(const QString &reason)
{
    m_backend = Backend::Preferences;
    m_cache.clear();
    if (warned())
        return;
    warned() = true;
    Log::write(QStringLiteral("SecretStore: no system keyring (%1); passwords are kept in the "
                              "private preference file")
                   .arg(reason));
}

std::optional<QString> SecretStore::read(const QString &name)
{
    decide();
    if (m_backend == Backend::Preferences)
        return preferenceValue(name);
    if (const auto it = m_cache.constFind(name); it != m_cache.constEnd())
        return *it;
    // A copy in the preference file is newer than the keyring's (a successful keyring write
    // removes it): it was kept there while the keyring did not answer, and moves over now.
    const std::optional<QString> kept = preferenceValue(name);
    if (kept || m_jobRunning) {
        if (kept && !m_jobRunning)
            write(name, *kept);
        return kept;
    }

    const JobResult result = runReadJob(name);
    switch (result.outcome) {
    case JobResult::Outcome::Done:
        m_cache.insert(name, result.data);
        return result.data;
    case JobResult::Outcome::NotFound:
        m_cache.insert(name, std::nullopt);
        return std::nullopt;
    case JobResult::Outcome::Failed:
        break;
    }
    giveUpKeyring(result.error);
    return preferenceValue(name);
}

void SecretStore::write(const QString &name, const QString &secret)
{
    decide();
    if (m_backend == Backend::Keyring && !m_jobRunning) {
        const JobResult result = runWriteJob(name, secret);
        if (result.outcome == JobResult::Outcome::Done) {
            m_cache.insert(name, secret);
            preferences().remove(preferenceKey(name));
            return;
        }
        giveUpKeyring(result.error);
    }
    if (m_backend == Backend::Keyring)
        m_cache.insert(name, secret);
    preferences().setValue(preferenceKey(name), secret);
}

void SecretStore::remove(const QString &name)
{
    decide();
    if (m_backend == Backend::Keyring && !m_jobRunning) {
        const JobResult result = runDeleteJob(name);
        if (result.outcome == JobResult::Outcome::Failed)
            giveUpKeyring(result.error);
    }
    if (m_backend == Backend::Keyring)
        m_cache.insert(name, std::nullopt);
    preferences().remove(preferenceKey(name));
}

namespace {

// Runs a keyring job to its end on a local event loop, or gives up after the time-out (the job
// then finishes and deletes itself on its own).
template <typename Job, typename Prepare, typename Finish>
void runJob(bool &running, const QString &name, Prepare prepare, Finish finish)
{
    auto *job = new Job(serviceName());
    job->setAutoDelete(true);
    job->setKey(name);
    prepare(*job);

    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *) {
        finished = true;
        finish(*job);
        loop.quit();
    });
    QTimer::singleShot(SecretStore::KeyringTimeoutMs, &loop, &QEventLoop::quit);
    running = true;
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    running = false;
    if (!finished)
        QObject::disconnect(job, nullptr, &loop, nullptr);
}

} // namespace

SecretStore::JobResult SecretStore::runReadJob(const QString &name)
{
    JobResult result;
    result.error = QStringLiteral("the keyring did not answer");
    runJob<QKeychain::ReadPasswordJob>(
        m_jobRunning, name, [](QKeychain::ReadPasswordJob &) {},
        [&result](QKeychain::ReadPasswordJob &job) {
            if (job.error() == QKeychain::NoError) {
                result.outcome = JobResult::Outcome::Done;
                result.data = job.textData();
            } else if (job.error() == QKeychain::EntryNotFound) {
                result.outcome = JobResult::Outcome::NotFound;
            } else {
                result.error = job.errorString();
            }
        });
    return result;
}

SecretStore::JobResult SecretStore::runWriteJob(const QString &name, const QString &secret)
{
    JobResult result;
    result.error = QStringLiteral("the keyring did not answer");
    runJob<QKeychain::WritePasswordJob>(
        m_jobRunning, name,
        [&secret](QKeychain::WritePasswordJob &job) { job.setTextData(secret); },
        [&result](QKeychain::WritePasswordJob &job) {
            if (job.error() == QKeychain::NoError)
                result.outcome = JobResult::Outcome::Done;
            else
                result.error = job.errorString();
        });
    return result;
}

SecretStore::JobResult SecretStore::runDeleteJob(const QString &name)
{
    JobResult result;
    result.error = QStringLiteral("the keyring did not answer");
    runJob<QKeychain::DeletePasswordJob>(
        m_jobRunning, name, [](QKeychain::DeletePasswordJob &) {},
        [&result](QKeychain::DeletePasswordJob &job) {
            if (job.error() == QKeychain::NoError)
                result.outcome = JobResult::Outcome::Done;
            else if (job.error() == QKeychain::EntryNotFound)
                result.outcome = JobResult::Outcome::NotFound;
            else
                result.error = job.errorString();
        });
    return result;
}

} // namespace platform
