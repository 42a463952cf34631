#pragma once

#include <core/ObjProduct.h>

#include <platform/CollectionView.h>
#include <platform/ViewController.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class LoadStateView;
class ReplyKind;
class RequestLane;

// What the owner of a product collection hears from its data source. Every operation is
// optional.
class DSProductDelegate
{
public:
    virtual ~DSProductDelegate() = default;
    // The cell of the last product is being asked for: on first display, after scrolling away
    // and back, after every reload. Owners that page keep their own paging state.
    virtual void endOfList() {}
    // A cell changed the basket (or dialled the shop): a badge may need redrawing.
    virtual void basketChanged() {}
    // A product was tapped.
    virtual void didSelectItem(platform::CollectionView *view, int index)
    {
        Q_UNUSED(view)
        Q_UNUSED(index)
    }
};

// The one data source of every product grid and row. The owner hands it the products, makes it
// the data source of its collection view, registers the cells it draws (registerCells) and
// sizes them; the data source counts the products and fills the cells.
//
// Cell types: 1 CellVertical (the default), 2 CellPrd12 (with basket button and stepper), 21
// CellPrd21 and 31 CellPrd31 (wide rows of the product list). Each cell is registered under its
// class name.
class DSProduct final : public QObject, public platform::CollectionViewDataSource
{
    Q_OBJECT
public:
    explicit DSProduct(const QList<ObjProduct> &products = {}, QObject *parent = nullptr);

    // Replaces the products; the owner reloads its collection view itself.
    void setArr(const QList<ObjProduct> &products);
    [[nodiscard]] const QList<ObjProduct> &arr() const { return m_arr; }
    void setCellType(int cellType);
    [[nodiscard]] int cellType() const { return m_cellType; }
    // The screen whose navigation stack the basket cells' buttons use.
    void setVcParent(platform::ViewController *vc);
    [[nodiscard]] platform::ViewController *vcParent() const { return m_vcParent; }
    // Not owned: the owner sets itself and outlives the data source (or clears it).
    void setDelegate(DSProductDelegate *delegate);
    [[nodiscard]] DSProductDelegate *delegate() const { return m_delegate; }

    // The cell type the shop chooses for every collection with "DEFAULT_PRODUCT_CELL": 2 gives
    // the basket cell, anything else (0, missing, not a number, an unknown type) the plain
    // cell.
    [[nodiscard]] static int defaultCellType();
    // The class name (and reuse identifier) of a cell type; empty for an unknown type.
    [[nodiscard]] static QString reuseIdentifier(int cellType);
    // Registers the cells of these types with the view, each under its class name.
    static void registerCells(platform::CollectionView *view, const QList<int> &cellTypes);
    // The kind of every reply that lists products: an object with its "products".
    [[nodiscard]] static ReplyKind replyKind();
    // Asks the shop for the products at the address on behalf of the receiver, newest only
    // through the lane, and shows the load on the view: the products, or its empty text, once
    // they are handed to arrived; why it failed and «تلاش دوباره», which asks again. The lane
    // and the view belong to the receiver.
    static void fetch(QObject *receiver, const QString &address, RequestLane &lane,
                      LoadStateView *state,
                      const std::function<void(const QList<ObjProduct> &)> &arrived);

    // platform::CollectionViewDataSource
    int numberOfItems(platform::CollectionView *view) override;
    platform::CollectionViewCell *cellForItem(platform::CollectionView *view, int index) override;
    void didSelectItem(platform::CollectionView *view, int index) override;

private:
    void basketChanged();

    QList<ObjProduct> m_arr;
    int m_cellType = 1;
    QPointer<platform::ViewController> m_vcParent;
    DSProductDelegate *m_delegate = nullptr;
};
