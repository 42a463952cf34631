/*
 * Lists either the logged-in customer's orders from the shop or the guest entries saved on this
 * device. m_hasLogin is read once in viewDidLoad and picks the source, the cell kind, the row
 * count and the tap behaviour. Customer orders come from OrderQuery on m_ordersLane. Guest entries
 * are read from SavedOrders, and a tap looks the order up by tracking code on m_lookupLane. Either
 * tap stores m_selectedOrder, which prepareForSegue hands to the detail screen.
 */
#include "VCCustomerOrders.h"

#include "CellCustomerOrders.h"
#include "CellUnRegOrder.h"
#include <core/OrderQuery.h>
#include "VCOrderDetail.h"
#include "OrderRecord.h"
#include "SavedOrders.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/Toasts.h>
#include <core/UserSetting.h>

#include <views/LoadStateView.h>

#include <platform/Log.h>
#include <platform/ReadingOrder.h>

#include <QLabel>
#include <QVBoxLayout>

using platform::Log;

namespace {

// One cell identifier for each mode; both are registered, and cellForRow dequeues one depending on
// the mode.
const QString kOrderCell = QStringLiteral("CellCustomerOrders");
const QString kEntryCell = QStringLiteral("CellUnRegOrder");

} // namespace

VCCustomerOrders::VCCustomerOrders(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setTitle(DefaultTitle); // the main page names it after its menu item
}

VCCustomerOrders::~VCCustomerOrders()
{
    // Detaches this controller as the table's data source before the controller goes away.
    if (m_tableV)
        m_tableV->setDataSource(nullptr);
}

void VCCustomerOrders::viewDidLoad()
{
    m_tableV = new platform::TableView(this);
    m_tableV->setObjectName(QStringLiteral("table_V"));
    m_tableV->registerCell(kOrderCell, [] { return new CellCustomerOrders; });
    m_tableV->registerCell(kEntryCell, [] { return new CellUnRegOrder; });
    m_tableV->setDataSource(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tableV, 1);

    // The login state is read only here, so a login while the screen is open does not switch what
    // it lists.
    m_hasLogin = UserSetting().hasLogin();
    // The empty text matches the mode chosen next.
    m_state = new LoadStateView(m_tableV, m_hasLogin ? EmptyHistoryText : NoEntriesText);
    m_state->setObjectName(QStringLiteral("ordersState"));
    if (m_hasLogin)
        prepareCustomerOrders();
    else
        prapreUnregUserOrder();
}

void VCCustomerOrders::prepareCustomerOrders()
{
    // On failure the load state offers a retry that runs this whole request again.
    m_state->loading();
    OrderQuery::byCustomer(
        this, m_ordersLane, UserSetting().getUserID(),
        [this](const QJsonValue &orders) {
            m_arr = orders.toArray();
            Log::write(QStringLiteral("DATA=%1 orders").arg(m_arr.size()));
            showList();
        },
        [this](const ShopFailure &failure) {
            m_state->failed(failure, [this] { prepareCustomerOrders(); });
        });
}

void VCCustomerOrders::prapreUnregUserOrder()
{
    // Only entries saved with customer 0 are shown; entries saved by a logged-in customer are left
    // out.
    m_arrUnreg = SavedOrders().entriesOf(0);
    showList();
}

void VCCustomerOrders::showList()
{
    // Passes whether the list of the current mode is empty, so the load state can show its empty
    // text.
    m_state->loaded(m_hasLogin ? m_arr.isEmpty() : m_arrUnreg.isEmpty());
    m_tableV->reloadData();
}

int VCCustomerOrders::numberOfRows(platform::TableView *view)
{
    Q_UNUSED(view)
    return int(m_hasLogin ? m_arr.size() : m_arrUnreg.size());
}

platform::CollectionViewCell *VCCustomerOrders::cellForRow(platform::TableView *view, int row)
{
    if (m_hasLogin) {
        auto *cell = view->dequeue<CellCustomerOrders>(kOrderCell, row);
        if (!cell)
            return nullptr;
        // json::at reads the row's order from the array the shop returned.
        const QJsonValue order = json::at(m_arr, row);
        cell->lbl_date()->setText(OrderRecord::persianDate(order));
        cell->lbl_status()->setText(
            OrderRecord::historyStatusText(json::text(order, QStringLiteral("status"))));
        // In the shop's own unit, grouped as every price.
        cell->lbl_total()->setText(
            AppSetting::priceFormator(json::text(order, QStringLiteral("total"))));
        cell->lbl_faktor()->setText(
            QStringLiteral("شماره سفارش:%1").arg(json::text(order, QStringLiteral("id"))));
        return cell;
    }
    auto *cell = view->dequeue<CellUnRegOrder>(kEntryCell, row);
    if (!cell)
        return nullptr;
    const QJsonValue entry = json::at(m_arrUnreg, row);
    // The tracking code line is passed through isolateNumbers before it is shown.
    cell->lbl_rah()->setText(platform::ReadingOrder::isolateNumbers(
        QStringLiteral("کد رهگیری : %1").arg(json::text(entry, QStringLiteral("order_key")))));
    cell->lbl_code()->setText(
        QStringLiteral("شماره سفارش: %1").arg(json::text(entry, QStringLiteral("order_id"))));
    return cell;
}

int VCCustomerOrders::heightForRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    Q_UNUSED(row)
    return platform::TableView::AutomaticHeight;
}

void VCCustomerOrders::didSelectRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    if (m_hasLogin) {
        // A logged-in customer's order is already complete, so it goes to the detail screen
        // without another request.
        const QJsonValue order = json::at(m_arr, row);
        if (!order.isObject())
            return;
        m_selectedOrder = order.toObject();
        performSegue(QStringLiteral("goOrderDetail"));
        return;
    }
    // A guest entry holds only the codes, so the order is fetched by its tracking code first.
    const QJsonValue entry = json::at(m_arrUnreg, row);
    if (entry.isObject())
        lookUp(json::text(entry, QStringLiteral("order_key")));
}

void VCCustomerOrders::lookUp(const QString &trackingCode)
{
    // The list stays usable; a failed lookup is told by the request's notice and a tap asks
    // again.
    m_state->loading();
    OrderQuery::byTrackingCode(
        this, m_lookupLane, trackingCode,
        [this](const QJsonValue &orders) {
            // Passing false ends the spinner without showing the empty text over a list that has
            // rows.
            m_state->loaded(false);
            // When foundOrder finds no order, the notice is shown and the screen stays on the
            // list.
            m_selectedOrder = OrderRecord::foundOrder(orders);
            if (m_selectedOrder.isEmpty()) {
                Toasts::show(NotFoundText);
                return;
            }
            performSegue(QStringLiteral("goOrderDetail"));
        },
        [this](const ShopFailure &) { m_state->loaded(false); });
}

void VCCustomerOrders::prepareForSegue(const QString &identifier,
                                       platform::ViewController *destination,
                                       const QVariant &sender)
{
    Q_UNUSED(sender)
    auto *detail = qobject_cast<VCOrderDetail *>(destination);
    if (detail && identifier == QLatin1String("goOrderDetail"))
        detail->setDic_orders(m_selectedOrder);
}
