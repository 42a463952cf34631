/*
 * Hands out cells by reuse identifier, preferring free ones and otherwise building new ones
 * through registered factories. New cells are hidden and parented to the owner widget. Three
 * guarded lists track the cells: every cell known (m_all), the free ones, oldest first (m_free),
 * and those dequeued during the current data-source request (m_dequeued). beginRequest and
 * endRequest bracket a request, and endRequest recycles each dequeued cell the source did not
 * return. trim deletes the oldest free cells beyond a limit.
 */
#include "CellPool.h"

#include "Log.h"

#include <QMetaObject>

#include <algorithm>

namespace platform {

CollectionViewCell::CollectionViewCell(QWidget *parent)
    : QWidget(parent)
{
}

void CellPool::registerCell(const QString &id, std::function<CollectionViewCell *()> factory)
{
    m_factories.insert(id, std::move(factory));
}

CollectionViewCell *CellPool::dequeue(const QString &id, int index)
{
    // Scans from the end, so the most recently freed cell is reused first; walking backwards keeps
    // removeAt from shifting entries not yet visited. Deleted cells are dropped as they are met.
    for (qsizetype i = m_free.size() - 1; i >= 0; --i) {
        QPointer<CollectionViewCell> cell = m_free.at(i);
        if (!cell) {
            m_free.removeAt(i);
            continue;
        }
        if (cell->m_reuseIdentifier != id)
            continue;
        m_free.removeAt(i);
        // prepareForReuse may delete the cell; it is already off the free list, so the search
        // simply goes on.
        cell->prepareForReuse();
        if (!cell)
            continue;
        cell->m_index = index;
        m_dequeued.append(cell);
        return cell;
    }

    const auto factory = m_factories.constFind(id);
    // An unregistered identifier or an empty factory is logged and gives nullptr.
    if (factory == m_factories.cend() || !*factory) {
        Log::write(QStringLiteral("could not dequeue a cell with identifier %1 - a cell must be "
                                  "registered for the identifier")
                       .arg(id));
        return nullptr;
    }
    CollectionViewCell *cell = (*factory)();
    if (!cell)
        return nullptr;
    cell->m_reuseIdentifier = id;
    cell->m_index = index;
    cell->hide();
    cell->setParent(m_owner);
    m_all.append(cell);
    m_dequeued.append(cell);
    return cell;
}

void CellPool::beginRequest()
{
    m_dequeued.clear();
}

void CellPool::endRequest(CollectionViewCell *returned)
{
    // m_dequeued is left empty; the cell the source returned is skipped here and is left for
    // adopt.
    const QList<QPointer<CollectionViewCell>> dequeued = std::exchange(m_dequeued, {});
    for (const QPointer<CollectionViewCell> &cell : dequeued) {
        if (cell && cell != returned)
            recycle(cell);
    }
}

void CellPool::adopt(CollectionViewCell *cell, int index)
{
    if (!m_all.contains(cell))
        m_all.append(cell);
    // A shown cell must not stay free, or it could be handed out twice.
    m_free.removeAll(cell);
    cell->m_index = index;
    if (cell->parentWidget() != m_owner)
        cell->setParent(m_owner);
}

void CellPool::recycle(CollectionViewCell *cell)
{
    if (!cell)
        return;
    cell->hide();
    cell->m_index = -1;
    if (!m_all.contains(cell))
        m_all.append(cell);
    // The contains checks keep duplicates out, so recycling a cell twice is harmless.
    if (!m_free.contains(cell))
        m_free.append(cell);
}

void CellPool::trim(int maxFree)
{
    // Drops entries whose cells are already gone, so only live cells count towards the limit.
    m_free.removeAll(nullptr);
    // A negative limit counts as zero. For example, with 5 free cells trim(2) deletes the 3
    // oldest.
    while (m_free.size() > std::max(0, maxFree)) {
        QPointer<CollectionViewCell> cell = m_free.takeFirst();
        m_all.removeAll(cell);
        if (cell)
            cell->deleteLater(); // it may be handling the event that got us here
    }
}

int CellPool::aliveCount() const
{
    return int(std::count_if(m_all.cbegin(), m_all.cend(),
                             [](const QPointer<CollectionViewCell> &c) { return !c.isNull(); }));
}

void logWrongCellKind(const QString &reuseIdentifier, const CollectionViewCell *cell,
                      const char *wanted)
{
    const QString found =
        cell ? QString::fromLatin1(cell->metaObject()->className()) : QStringLiteral("no cell");
    Log::write(QStringLiteral("Cell \"%1\": %2 where %3 was expected")
                   .arg(reuseIdentifier, found, QString::fromLatin1(wanted)));
}

} // namespace platform
