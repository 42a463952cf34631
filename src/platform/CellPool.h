#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform {

// Base of every grid and list cell. The view that makes a cell names it with the reuse
// identifier it was registered under; index() is the item the cell currently shows.
class CollectionViewCell : public QWidget
{
    Q_OBJECT
public:
    explicit CollectionViewCell(QWidget *parent = nullptr);

    [[nodiscard]] QString reuseIdentifier() const { return m_reuseIdentifier; }
    // The item index the cell currently shows, -1 when it shows none.
    [[nodiscard]] int index() const { return m_index; }
    // Called before a cell that showed another item is handed out again.
    virtual void prepareForReuse() {}

private:
    friend class CellPool;
    QString m_reuseIdentifier;
    int m_index = -1;
};

// A dequeued cell as the kind the caller registered under that identifier. A cell of another
// kind (or none: an identifier nobody registered) gives nullptr and a log line; the data source
// then returns nullptr and the view shows nothing there.
void logWrongCellKind(const QString &reuseIdentifier, const CollectionViewCell *cell,
                      const char *wanted);
template <typename T> T *cellOfKind(CollectionViewCell *cell, const QString &reuseIdentifier)
{
    auto *typed = dynamic_cast<T *>(cell);
    if (!typed)
        logWrongCellKind(reuseIdentifier, cell, T::staticMetaObject.className());
    return typed;
}

// Reusable cells by identifier: makes them through registered factories, hands out free ones
// first and keeps cells that left the view for later. Shared by CollectionView and TableView.
class CellPool final
{
public:
    explicit CellPool(QWidget *owner)
        : m_owner(owner)
    {
    }
    CellPool(const CellPool &) = delete;
    CellPool &operator=(const CellPool &) = delete;

    void registerCell(const QString &id, std::function<CollectionViewCell *()> factory);
    // A free cell of that identifier (prepareForReuse called first) or a new one; nullptr for
    // an identifier nobody registered.
    CollectionViewCell *dequeue(const QString &id, int index);
    // Brackets one question to the data source: cells it dequeued but did not return go back.
    void beginRequest();
    void endRequest(CollectionViewCell *returned);
    // Takes a cell the view shows (made here or handed in by the data source).
    void adopt(CollectionViewCell *cell, int index);
    // Takes a cell back: hidden and kept for reuse.
    void recycle(CollectionViewCell *cell);
    // Deletes free cells beyond that many.
    void trim(int maxFree);
    [[nodiscard]] int aliveCount() const;

private:
    QWidget *m_owner;
    QHash<QString, std::function<CollectionViewCell *()>> m_factories;
    QList<QPointer<CollectionViewCell>> m_free; // oldest first
    QList<QPointer<CollectionViewCell>> m_all;
    QList<QPointer<CollectionViewCell>> m_dequeued;
};

} // namespace platform
