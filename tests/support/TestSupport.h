#pragma once

#include <QList>
#include <QObject>
#include <QScopeGuard>
#include <QString>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

class QLabel;
class QLineEdit;

namespace testsupport {

// Runs the event loop until pred() holds or the time is up; returns pred().
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 10000);
// Runs the event loop for a while (replies, queued calls, deferred deletes).
void pump(int ms = 0);

// A fresh, empty preference store in the test's own temporary folder.
void resetPreferences();
[[nodiscard]] QString testDataDir();

// The one object of type T under root with the object name, as a test finds a widget of a
// screen; fails the test and gives nullptr when there is none or more than one.
template <typename T> [[nodiscard]] T *child(const QObject *root, const QString &name)
{
    if (!root) {
        ADD_FAILURE() << "no object to look for \"" << name.toStdString() << "\" in";
        return nullptr;
    }
    const QList<T *> found = root->findChildren<T *>(name);
    if (found.size() != 1) {
        ADD_FAILURE() << found.size() << " objects named \"" << name.toStdString() << "\" of type "
                      << T::staticMetaObject.className() << " under "
                      << root->metaObject()->className() << " (one expected)";
        return nullptr;
    }
    return found.first();
}

// The same for an object that may not be there yet (nullptr then, no failure): for waits.
template <typename T> [[nodiscard]] T *childIfAny(const QObject *root, const QString &name)
{
    const QList<T *> found = root ? root->findChildren<T *>(name) : QList<T *>();
    if (found.size() > 1) {
        ADD_FAILURE() << found.size() << " objects named \"" << name.toStdString() << "\" of type "
                      << T::staticMetaObject.className() << " (one expected)";
    }
    return found.size() == 1 ? found.first() : nullptr;
}

// The text as the customer sees it: without the invisible marks that isolate numbers.
[[nodiscard]] QString plain(const QString &text);

// Where the label draws each of the groups (found in its text one after the other): the
// horizontal middle of each group's glyphs as the label lays its text out, in its font and
// direction, on one line. The list ends at the first group not found.
[[nodiscard]] QList<qreal> groupPositions(const QLabel *label, const QStringList &groups);
// The same for a text field, as it lays its text out now (from where its cursor stands inside
// each group). Moves the field's cursor.
[[nodiscard]] QList<qreal> groupPositions(QLineEdit *field, const QStringList &groups);

} // namespace testsupport
