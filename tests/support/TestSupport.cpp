#include "TestSupport.h"

#include <platform/UserDefaults.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace testsupport {

namespace {
std::unique_ptr<QTemporaryDir> &dataDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

bool waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

void pump(int ms)
{
    QDeadlineTimer deadline(ms);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (!deadline.hasExpired());
}

QString testDataDir()
{
    auto &dir = dataDir();
    if (!dir)
        dir = std::make_unique<QTemporaryDir>();
    return dir->path();
}

void resetPreferences()
{
    static int n = 0;
    platform::UserDefaults::setStoragePath(
        QDir(testDataDir()).filePath(QStringLiteral("prefs-%1.sqlite").arg(++n)));
}

} // namespace testsupport
