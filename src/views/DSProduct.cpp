/*
 * Feeds a product list to a collection view: it holds the products and one cell type, maps the
 * type to a cell class, fills each cell as the view asks, and forwards selection, basket changes
 * and reaching the end of the list to the delegate. The chosen type's cell must be registered
 * through registerCells before the view asks, or cellForItem returns nullptr. fetch loads products
 * from the shop into a load-state view and, on failure, lets that view call it again.
 */
#include "DSProduct.h"

#include "CellPrd12.h"
#include "CellPrd21.h"
#include "CellPrd31.h"
#include "CellVertical.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/ParseData.h>
#include <core/ShopRequest.h>

#include <views/LoadStateView.h>

#include <platform/Log.h>
#include <platform/ViewController.h>

DSProduct::DSProduct(const QList<ObjProduct> &products, QObject *parent)
    : QObject(parent)
    , m_arr(products)
    , m_cellType(defaultCellType())
{
}

void DSProduct::setArr(const QList<ObjProduct> &products)
{
    m_arr = products;
}

void DSProduct::setCellType(int cellType)
{
    m_cellType = cellType;
}

void DSProduct::setVcParent(platform::ViewController *vc)
{
    m_vcParent = vc;
}

void DSProduct::setDelegate(DSProductDelegate *delegate)
{
    m_delegate = delegate;
}

int DSProduct::defaultCellType()
{
    // Any setting other than 2 (missing, 1, 21, 31) gives 1, so the default is only the plain or
    // the basket grid cell.
    return json::toInt(AppSetting().getValue(QStringLiteral("DEFAULT_PRODUCT_CELL"))) == 2 ? 2 : 1;
}

QString DSProduct::reuseIdentifier(int cellType)
{
    // An unknown type gives an empty id, which cellForItem treats as no cell.
    switch (cellType) {
    case 1:
        return QStringLiteral("CellVertical");
    case 2:
        return QStringLiteral("CellPrd12");
    case 21:
        return QStringLiteral("CellPrd21");
    case 31:
        return QStringLiteral("CellPrd31");
    default:
        return {};
    }
}

ReplyKind DSProduct::replyKind()
{
    return ReplyKind::object({}, {QStringLiteral("products")});
}

void DSProduct::fetch(QObject *receiver, const QString &address, RequestLane &lane,
                      LoadStateView *state,
                      const std::function<void(const QList<ObjProduct> &)> &arrived)
{
    // Loading is shown before the request goes out; newestOnly on the lane drops replies to
    // earlier requests on it.
    state->loading();
    ShopRequest::get(receiver, address)
        .expect(replyKind())
        .newestOnly(lane)
        .send(
            [state, arrived](const ShopReply &reply) {
                const QList<ObjProduct> products = ParseData().toProduct(reply.json);
                // An empty list reports an empty state, not a failure.
                state->loaded(products.isEmpty());
                arrived(products);
            },
            [receiver, address, &lane, state, arrived](const ShopFailure &failure) {
                state->failed(failure, [receiver, address, &lane, state, arrived] {
                    // The retry repeats fetch with the same arguments, showing loading again and
                    // taking the newest place on the lane.
                    fetch(receiver, address, lane, state, arrived);
                });
            });
}

void DSProduct::registerCells(platform::CollectionView *view, const QList<int> &cellTypes)
{
    // A null view registers nothing, and unknown types are skipped.
    if (!view)
        return;
    for (int type : cellTypes) {
        const QString id = reuseIdentifier(type);
        switch (type) {
        case 1:
            view->registerCell(id, [] { return new CellVertical; });
            break;
        case 2:
            view->registerCell(id, [] { return new CellPrd12; });
            break;
        case 21:
            view->registerCell(id, [] { return new CellPrd21; });
            break;
        case 31:
            view->registerCell(id, [] { return new CellPrd31; });
            break;
        default:
            break;
        }
    }
}

int DSProduct::numberOfItems(platform::CollectionView *view)
{
    Q_UNUSED(view)
    return int(m_arr.size());
}

platform::CollectionViewCell *DSProduct::cellForItem(platform::CollectionView *view, int index)
{
    // The end is reported before the bounds check: with 20 products, asking for index 19 calls
    // endOfList, which may grow or replace the list.
    if (index + 1 == m_arr.size() && m_delegate)
        m_delegate->endOfList();
    // The delegate may have changed the list.
    if (index < 0 || index >= m_arr.size())
        return nullptr;

    const QString id = reuseIdentifier(m_cellType);
    // A missing id or a failed dequeue both end in the logged null cell.
    auto *cell = id.isEmpty() ? nullptr : view->dequeue<ProductCell>(id, index);
    if (!cell) {
        platform::Log::write(QStringLiteral("NULL CELL"));
        return nullptr;
    }
    const ObjProduct &product = m_arr.at(index);
    // Only CellPrd12 takes product, screen and handler, and it is given them on every fill because
    // a reused cell still holds its last product's.
    if (auto *basketCell = qobject_cast<CellPrd12 *>(cell)) {
        basketCell->setPrd(product);
        basketCell->refreshCount();
        basketCell->setVcParent(m_vcParent);
        // The handler holds a QPointer, so a cell that outlives this data source calls nothing.
        basketCell->setBasketChangedHandler([self = QPointer<DSProduct>(this)] {
            if (self)
                self->basketChanged();
        });
    }
    cell->fill(product);
    return cell;
}

void DSProduct::didSelectItem(platform::CollectionView *view, int index)
{
    // Indexes outside the current list are not forwarded.
    if (m_delegate && index >= 0 && index < m_arr.size())
        m_delegate->didSelectItem(view, index);
}

void DSProduct::basketChanged()
{
    if (m_delegate)
        m_delegate->basketChanged();
}
