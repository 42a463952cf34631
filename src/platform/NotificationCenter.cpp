/*
 * Keeps one process-wide list of entries, each an observer, a name and a handler. post calls the
 * handler of each entry whose name matches exactly and whose observer still exists. Observers are
 * held by QPointer, so a destroyed QObject shows as null and its entry is pruned on the next add,
 * remove or post. Registering a name twice makes the observer hear each post twice.
 */
#include "NotificationCenter.h"

namespace platform {

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *observer, const QString &name, Handler handler)
{
    prune();
    // The handler sits in a shared_ptr so that post can keep only a weak_ptr. An entry removed
    // during a post leaves an expired handler, which is then skipped.
    m_entries.push_back({observer, name, std::make_shared<Handler>(std::move(handler))});
}

void NotificationCenter::removeObserver(QObject *observer, const QString &name)
{
    std::erase_if(m_entries, [&](const Entry &e) {
        // Dead entries are swept in the same pass, whatever observer and name are given.
        return e.observer.isNull() ||
               (e.observer == observer && (name.isEmpty() || e.name == name));
    });
}

void NotificationCenter::post(const QString &name, const void *object, const QVariantMap &userInfo)
{
    const Notification note{name, object, userInfo};
    // Handlers may add or remove observers, or destroy themselves: work on a snapshot and
    // check that each observer is still there before calling it.
    std::vector<std::pair<QPointer<QObject>, std::weak_ptr<Handler>>> targets;
    for (const Entry &e : m_entries) {
        if (e.name == name && !e.observer.isNull())
            targets.emplace_back(e.observer, e.handler);
    }
    for (auto &[observer, weakHandler] : targets) {
        auto handler = weakHandler.lock();
        if (observer.isNull() || !handler)
            continue;
        (*handler)(note);
    }
    prune();
}

int NotificationCenter::observerCount(const QString &name) const
{
    int n = 0;
    // Entries whose observer is gone but not yet pruned are not counted.
    for (const Entry &e : m_entries)
        n += (e.name == name && !e.observer.isNull()) ? 1 : 0;
    return n;
}

void NotificationCenter::prune()
{
    std::erase_if(m_entries, [](const Entry &e) { return e.observer.isNull(); });
}

} // namespace platform
