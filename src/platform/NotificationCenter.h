#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace platform {

struct Notification
{
    QString name;
    const void *object = nullptr; // the sender, compared by identity only
    QVariantMap userInfo;
};

// In-process notifications by name. An observer is a QObject: it is forgotten when it is
// destroyed, so a screen that is gone never hears a notification.
class NotificationCenter final
{
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    void addObserver(QObject *observer, const QString &name, Handler handler);
    // Removes the observer for one name, or for every name when name is empty.
    void removeObserver(QObject *observer, const QString &name = {});
    void post(const QString &name, const void *object = nullptr, const QVariantMap &userInfo = {});

    [[nodiscard]] int observerCount(const QString &name) const;

private:
    struct Entry
    {
        QPointer<QObject> observer;
        QString name;
        std::shared_ptr<Handler> handler;
    };
    void prune();

    std::vector<Entry> m_entries;
};

} // namespace platform
