#include "TestSupport.h"

#include <platform/ReadingOrder.h>
#include <platform/UserDefaults.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QTemporaryDir>
#include <QGlyphRun>
#include <QTextLayout>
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

QString plain(const QString &text)
{
    return platform::ReadingOrder::withoutIsolates(text);
}

QList<qreal> groupPositions(const QLabel *label, const QStringList &groups)
{
    // As the label draws its plain text: one line in its font and its layout direction.
    const QString text = label->text();
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setTextDirection(label->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();

    QList<qreal> positions;
    qsizetype from = 0;
    for (const QString &group : groups) {
        const qsizetype at = text.indexOf(group, from);
        if (at < 0)
            break;
        QRectF glyphs;
        for (const QGlyphRun &run : layout.glyphRuns(int(at), int(group.size())))
            glyphs |= run.boundingRect();
        positions.append(glyphs.center().x());
        from = at + group.size();
    }
    return positions;
}

} // namespace testsupport
