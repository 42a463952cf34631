#include "TestSupport.h"

#include <platform/ReadingOrder.h>
#include <platform/UserDefaults.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QGlyphRun>
#include <QTextLayout>
#include <QThread>

#include <functional>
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

namespace {

// The groups found in the text one after the other, each placed by middle(at, size); the list
// ends at the first group not found.
QList<qreal> positionsOf(const QString &text, const QStringList &groups,
                         const std::function<qreal(qsizetype at, qsizetype size)> &middle)
{
    QList<qreal> positions;
    qsizetype from = 0;
    for (const QString &group : groups) {
        const qsizetype at = text.indexOf(group, from);
        if (at < 0)
            break;
        positions.append(middle(at, group.size()));
        from = at + group.size();
    }
    return positions;
}

} // namespace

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
    return positionsOf(text, groups, [&layout](qsizetype at, qsizetype size) {
        QRectF glyphs;
        for (const QGlyphRun &run : layout.glyphRuns(int(at), int(size)))
            glyphs |= run.boundingRect();
        return glyphs.center().x();
    });
}

QList<qreal> groupPositions(QLineEdit *field, const QStringList &groups)
{
    const auto cursorX = [field](qsizetype position) {
        field->setCursorPosition(int(position));
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRectF().center().x();
    };
    // The places after the group's first and before its last character lie inside it, whichever
    // way its run goes.
    return positionsOf(field->text(), groups, [&cursorX](qsizetype at, qsizetype size) {
        return (cursorX(at + 1) + cursorX(at + qMax<qsizetype>(1, size - 1))) / 2;
    });
}

} // namespace testsupport
