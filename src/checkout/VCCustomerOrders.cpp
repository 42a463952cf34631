#include "VCCustomerOrders.h"

#include "CellCustomerOrders.h"
#include "CellUnRegOrder.h"
#include "CheckoutStyle.h"
#include "OrderQuery.h"
#include "OrderRecord.h"
#include "SavedOrders.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/ScreenToast.h>
#include <core/UserSetting.h>

#include <platform/Log.h>
#include <platform/Spinner.h>

#include <QLabel>
#include <QVBoxLayout>

using platform::Log;

namespace {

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
    m_lblEmpty = new QLabel(this);
    m_lblEmpty->setObjectName(QStringLiteral("lbl_empty"));
    m_lblEmpty->setAlignment(Qt::AlignCenter);
    m_lblEmpty->setWordWrap(true);
    m_lblEmpty->hide();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tableV, 1);
    column->addWidget(m_lblEmpty, 1);
    m_loading = new platform::Spinner(this);
    m_loading->setObjectName(QStringLiteral("loading"));
    m_loading->setColor(CheckoutStyle::color("COLOR_GENERAL_ACTIONBAR_BG"));
    m_loading->setCircleSize(25);
    AppSetting().setAllFonts(m_lblEmpty, 15);

    m_hasLogin = UserSetting().hasLogin();
    if (m_hasLogin)
        prepareCustomerOrders();
    else
        prapreUnregUserOrder();
}

void VCCustomerOrders::busy(bool on)
{
    m_pending = std::max(0, m_pending + (on ? 1 : -1));
    if (m_pending > 0)
        m_loading->startAnimating();
    else
        m_loading->stopAnimating();
}

void VCCustomerOrders::prepareCustomerOrders()
{
    busy(true);
    OrderQuery::byCustomer(
        this, UserSetting().getUserID(),
        [this](const QJsonValue &orders) {
            busy(false);
            if (!orders.isArray() && !orders.isObject()) {
                // Not the query's reply (an error page): the list stays as it was.
                ScreenToast::show(LoadFailedText);
                return;
            }
            m_arr = json::array(orders);
            Log::write(QStringLiteral("DATA=%1 orders").arg(m_arr.size()));
            if (m_arr.isEmpty())
                AppSetting::showToast(EmptyHistoryText);
            showList();
        },
        [this] { busy(false); });
}

void VCCustomerOrders::prapreUnregUserOrder()
{
    m_loading->stopAnimating();
    m_arrUnreg = SavedOrders().entriesOf(0);
    showList();
}

void VCCustomerOrders::showList()
{
    const bool empty = m_hasLogin ? m_arr.isEmpty() : m_arrUnreg.isEmpty();
    m_lblEmpty->setText(m_hasLogin ? EmptyHistoryText : NoEntriesText);
    m_lblEmpty->setVisible(empty);
    m_tableV->setVisible(!empty);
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
        auto *cell = static_cast<CellCustomerOrders *>(view->dequeueReusableCell(kOrderCell, row));
        const QJsonValue order = json::at(m_arr, row);
        cell->lbl_date()->setText(OrderRecord::persianDate(order));
        cell->lbl_status()->setText(
            OrderRecord::historyStatusText(json::text(order, QStringLiteral("status"))));
        cell->lbl_total()->setText(
            QStringLiteral("%1 تومان").arg(json::text(order, QStringLiteral("total"))));
        cell->lbl_faktor()->setText(
            QStringLiteral("شماره سفارش:%1").arg(json::text(order, QStringLiteral("id"))));
        return cell;
    }
    auto *cell = static_cast<CellUnRegOrder *>(view->dequeueReusableCell(kEntryCell, row));
    const QJsonValue entry = json::at(m_arrUnreg, row);
    cell->lbl_rah()->setText(
        QStringLiteral("کد رهگیری : %1").arg(json::text(entry, QStringLiteral("order_key"))));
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
        const QJsonValue order = json::at(m_arr, row);
        if (!order.isObject())
            return;
        m_selectedOrder = order.toObject();
        performSegue(QStringLiteral("goOrderDetail"));
        return;
    }
    const QJsonValue entry = json::at(m_arrUnreg, row);
    if (!entry.isObject())
        return;
    const quint64 lookup = ++m_lookup;
    busy(true);
    OrderQuery::byTrackingCode(
        this, json::text(entry, QStringLiteral("order_key")),
        [this, lookup](const QJsonValue &orders) {
            busy(false);
            if (lookup != m_lookup)
                return;
            m_selectedOrder = OrderRecord::foundOrder(orders);
            if (m_selectedOrder.isEmpty()) {
                AppSetting::showToast(NotFoundText);
                return;
            }
            performSegue(QStringLiteral("goOrderDetail"));
        },
        [this] { busy(false); });
}

void VCCustomerOrders::prepareForSegue(const QString &identifier,
                                       platform::ViewController *destination,
                                       const QVariant &sender)
{
    Q_UNUSED(sender)
    if (destination && identifier == QLatin1String("goOrderDetail"))
        destination->setProperty("dic_orders", m_selectedOrder);
}
