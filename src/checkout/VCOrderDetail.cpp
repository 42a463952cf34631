/*
 * Shows one order as an HTML summary in an HtmlView that does not scroll, a table of its line
 * items and a pay button. The order is either a record set through setDic_orders or fetched by
 * m_orderKey, and prepareOrder chooses between them. prepareOrderInfo then renders the summary,
 * decides whether the pay button shows and calls prepareItems. prepareItems fetches the items'
 * products by id on a second request lane. Paying opens the payment page in the system browser and
 * drops the record. The next DidBecomeActive notification, observed until the screen first
 * disappears, then fetches the order again by its tracking code.
 */
#include "VCOrderDetail.h"

#include "CellOrderDetailItem.h"
#include <views/ViewStyle.h>
#include <core/OrderQuery.h>
#include <core/Navigator.h>
#include "OrderRecord.h"

#include <core/Amounts.h>
#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ParseData.h>
#include <core/Toasts.h>
#include <core/UserSetting.h>

#include <views/HtmlPage.h>
#include <views/LoadStateView.h>

#include <platform/Application.h>
#include <platform/HtmlView.h>
#include <platform/ImageView.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/NotificationCenter.h>
#include <platform/SystemOpener.h>
#include <platform/Window.h>

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

using platform::Log;

namespace {

// The identifier registerCell and dequeue share; the two must stay equal or no cell comes back.
const QString kItemCellId = QStringLiteral("CellOrderDetailItem");
constexpr int PayHeight = 50;

// The summary's pieces, each after a line break. Shop values are escaped here, so nothing the
// shop sends can add markup to the page.
void addH(const QString &title, QString &html)
{
    html += QStringLiteral("\n<H3 style=\"padding-right: 5px;color: #373737;\">%1</H3>")
                .arg(title.toHtmlEscaped());
}

void addP(const QString &title, const QString &value, QString &html)
{
    // A value that is empty or a single space drops its whole line. The single space is what "%1
    // %2" gives when both recipient names are empty. An address with address_1 "Main" and an empty
    // address_2 gives "Main ", which is kept.
    if (value.isEmpty() || value == QLatin1String(" "))
        return;
    html += QStringLiteral("\n<p style=\"padding-right: 5px;color: #636363;\">%1 : %2</p>")
                .arg(title.toHtmlEscaped(), value.toHtmlEscaped());
}

void addHR(QString &html)
{
    html += QStringLiteral("\n<HR style=\"border: 0.2px solid #f0f0f0;\">");
}

QString amountText(const QJsonObject &order, const char *key)
{
    const qint64 amount = json::integer64(order, QString::fromLatin1(key));
    // Amounts below 1 give an empty string, which addP skips, so a zero tax or discount adds no
    // line. Positive amounts are formatted by priceSeperatorInt.
    return amount < 1 ? QString() : AppSetting().priceSeperatorInt(amount);
}

} // namespace

VCOrderDetail::VCOrderDetail(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setTitle(ScreenTitle);
}

VCOrderDetail::~VCOrderDetail()
{
    // The table holds this controller as its data source; clearing it first keeps the table from
    // calling back into a controller that is being destroyed.
    if (m_tblItems)
        m_tblItems->setDataSource(nullptr);
}

void VCOrderDetail::setDic_orders(const QJsonObject &order)
{
    // An empty object resets the optional rather than storing it, so hasRecord() is false and
    // prepareOrder fetches by m_orderKey instead.
    if (order.isEmpty())
        m_dicOrders.reset();
    else
        m_dicOrders = order;
}

bool VCOrderDetail::isLoading() const
{
    // True while either the order fetch or the products fetch is still in flight on its lane.
    return m_orderLane.busy() || m_itemsLane.busy();
}

QString VCOrderDetail::addBody(const QString &fontName, const QString &content)
{
    HtmlPage page;
    page.fontSize = 11;
    page.width = QStringLiteral("width:98%;");
    page.maxWidth = QStringLiteral("97%");
    page.tail = QStringLiteral("<BR><BR>");
    // HtmlPage builds the full document from these fixed sizes, the font's name and the content.
    return page.page(fontName, content);
}

QString VCOrderDetail::summaryContent(const QJsonObject &order)
{
    const QJsonObject shipping = json::object(order.value(QStringLiteral("shipping")));
    const auto field = [&shipping](const char *key) {
        return json::text(shipping, QString::fromLatin1(key));
    };
    QString html;
    addH(QStringLiteral("جزییات سفارش"), html);
    // The tracking code shown comes from order_key through the same conversion prepareOrderInfo
    // stores in m_orderKey.
    addP(QStringLiteral("کد رهگیری"),
         OrderRecord::trackingCode(json::text(order, QStringLiteral("order_key"))), html);
    // QString::number never gives an empty string, so addP never skips this line.
    addP(QStringLiteral("شماره سفارش"),
         QString::number(json::integer64(order, QStringLiteral("id"))), html);
    addP(QStringLiteral("وضعیت سفارش"),
         OrderRecord::detailStatusText(json::text(order, QStringLiteral("status"))), html);
    addP(QStringLiteral("تاریخ"), OrderRecord::persianDate(order), html);
    addP(QStringLiteral("توضیحات"), json::text(order, QStringLiteral("customer_note")), html);
    addHR(html);
    addH(QStringLiteral("گیرنده سفارش"), html);
    addP(QStringLiteral("گیرنده"),
         QStringLiteral("%1 %2").arg(field("first_name"), field("last_name")), html);
    addP(QStringLiteral("استان"), AppSetting().convertStateID2stateName(field("state")), html);
    addP(QStringLiteral("شهر"), field("city"), html);
    addP(QStringLiteral("آدرس"),
         QStringLiteral("%1 %2").arg(field("address_1"), field("address_2")), html);
    // "0" is what the order form sends for a post code the customer did not give.
    if (const QString postcode = field("postcode"); postcode != QLatin1String("0"))
        addP(QStringLiteral("کد پستی"), postcode, html);
    addHR(html);
    addH(QStringLiteral("فاکتور"), html);
    addP(QStringLiteral("مبلغ سفارش"), amountText(order, "subtotal"), html);
    addP(QStringLiteral("حمل و نقل"), amountText(order, "total_shipping"), html);
    addP(QStringLiteral("مالیات"), amountText(order, "total_tax"), html);
    addP(QStringLiteral("تخفیف"), amountText(order, "total_discount"), html);
    addP(QStringLiteral("جمع کل"), amountText(order, "total"), html);
    // The part the shop took from the customer's wallet, and what it still asks: the total
    // less that part (nothing left for an order the wallet paid whole).
    if (const qint64 fromWallet = json::integer64(order, QStringLiteral("wallet_paid"));
        fromWallet > 0) {
        const AppSetting apps;
        // Any negative result is shown as 0 by the std::max below. Example: a total of 500000 with
        // 200000 from the wallet shows 300000 as payable.
        const qint64 left =
            amounts::subtract(json::integer64(order, QStringLiteral("total")), fromWallet);
        addP(QStringLiteral("پرداخت از کیف پول"), apps.priceSeperatorInt(fromWallet), html);
        addP(QStringLiteral("مبلغ قابل پرداخت"), apps.priceSeperatorInt(std::max<qint64>(left, 0)),
             html);
    }
    return html;
}

// ---- Loading ----

void VCOrderDetail::viewDidLoad()
{
    m_page = new platform::LinearLayout(this);
    m_page->setObjectName(QStringLiteral("page"));
    m_webview = new platform::HtmlView(this);
    m_webview->setObjectName(QStringLiteral("webview"));
    // Neither the summary nor the table scrolls on its own; the loadFinished handler below gives
    // the summary its whole content height.
    m_webview->setScrollEnabled(false);
    m_tblItems = new platform::TableView(this);
    m_tblItems->setObjectName(QStringLiteral("tbl_items"));
    m_tblItems->registerCell(kItemCellId, [] { return new CellOrderDetailItem; });
    m_tblItems->setScrollEnabled(false);
    // The estimate works with the AutomaticHeight that heightForRow returns, so rows size to their
    // content.
    m_tblItems->setEstimatedRowHeight(68);
    m_tblItems->setDataSource(this);
    m_itemsState = LoadStateView::forSection(this, "itemsState");
    m_page->addView(m_webview);
    m_page->addView(m_tblItems, QMargins(0, 0, 0, 20));
    m_page->addView(m_itemsState);
    m_itemsState->loaded(); // nothing to say yet
    // Each finished load resizes the view to its content, so a longer summary after a refetch is
    // not clipped.
    connect(m_webview, &platform::HtmlView::loadFinished, this,
            [this] { m_webview->setFixedHeight(m_webview->contentHeight()); });
    ViewStyle::fitToScreenWidth(m_page);

    m_btnPay = new QPushButton(PayTitle, this);
    m_btnPay->setObjectName(QStringLiteral("btn_pay"));
    m_btnPay->setFixedHeight(PayHeight);
    connect(m_btnPay, &QPushButton::clicked, this, [this] { click_pay(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_page, 1);
    column->addWidget(m_btnPay);
    // Created as a child of m_page without being added to any layout, unlike the widgets in the
    // column.
    m_orderState = new LoadStateView(m_page, NotFoundText);
    m_orderState->setObjectName(QStringLiteral("orderState"));

    // The order is prepared before styling and before the observer is added. From then on, every
    // return to the app reruns prepareOrder until viewDidDisappear removes the observer.
    prepareOrder();
    prepareFontsColors();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Application::DidBecomeActiveNotification,
        [this](const platform::Notification &) { comeFromBackground(); });
    // Records the subscription so that viewDidDisappear removes it only once.
    m_observing = true;
}

void VCOrderDetail::prepareFontsColors()
{
    const AppSetting apps;
    apps.setAllFonts(this, 15);
    ViewStyle::setButtonColors(m_btnPay, ViewStyle::color(ColorKey::DetailPayButtonBg),
                               ViewStyle::color(ColorKey::DetailPayButtonText));
    ViewStyle::setBackground(this, Qt::white);
}

void VCOrderDetail::viewDidDisappear()
{
    // A return to the app fetches the order again only until the screen first goes.
    if (m_observing) {
        platform::NotificationCenter::defaultCenter().removeObserver(
            this, platform::Application::DidBecomeActiveNotification);
        m_observing = false;
    }
}

void VCOrderDetail::comeFromBackground()
{
    // While a record is still held (nothing has been handed to payment), this only renders it
    // again. After a payment hand-off the record is gone, so the order is fetched by its key.
    prepareOrder();
}

void VCOrderDetail::prepareOrder()
{
    // A held record always wins over the key; the key matters only when there is no record.
    if (m_dicOrders) {
        prepareOrderInfo();
        return;
    }
    // With neither a record nor a key there is nothing to fetch, so the screen goes straight to
    // not found.
    if (m_orderKey.isEmpty()) {
        showNotFound();
        return;
    }
    m_orderState->loading();
    OrderQuery::byTrackingCode(
        this, m_orderLane, m_orderKey,
        [this](const QJsonValue &orders) {
            const QJsonObject order = OrderRecord::foundOrder(orders);
            if (order.isEmpty()) {
                Log::write(QStringLiteral("No order has the tracking code %1").arg(m_orderKey));
                showNotFound();
                return;
            }
            // The found order becomes the record, and the call back into prepareOrder now takes
            // the record branch and renders it.
            m_orderState->loaded(false);
            m_dicOrders = order;
            prepareOrder();
        },
        [this](const ShopFailure &failure) {
            // What was shown stays under the failure; the next return to the app asks again
            // too.
            m_orderState->failed(failure, [this] { prepareOrder(); });
        });
}

void VCOrderDetail::showNotFound()
{
    // The items band is set loaded too, so that no earlier products state stays showing under the
    // not-found text.
    m_orderState->loaded(true);
    m_webview->hide();
    m_tblItems->hide();
    m_itemsState->loaded();
    m_btnPay->hide();
}

void VCOrderDetail::prepareOrderInfo()
{
    const QJsonObject &order = *m_dicOrders;
    // The key is refreshed from the record. This way a refetch after paying asks for this order
    // even when the screen was opened with a record and no key.
    m_orderKey = OrderRecord::trackingCode(json::text(order, QStringLiteral("order_key")));
    m_status = json::text(order, QStringLiteral("status"));
    m_webview->show();
    m_tblItems->show();
    m_webview->loadHtmlString(addBody(AppSetting().getFontName(), summaryContent(order)));
    // The page asks for right to left in its style, which the text view does not read: every
    // paragraph is set right to left here.
    QTextCursor cursor(m_webview->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat rightToLeft;
    rightToLeft.setLayoutDirection(Qt::RightToLeft);
    cursor.mergeBlockFormat(rightToLeft);
    // The button shows only for a pending order paid by a method that is not offline; click_pay
    // checks the status again on its own.
    m_btnPay->setVisible(!OrderRecord::isOfflineMethod(OrderRecord::methodId(order)) &&
                         m_status == QLatin1String("pending"));
    prepareItems();
}

void VCOrderDetail::prepareItems()
{
    if (!m_dicOrders)
        return; // handed over for payment: fetched again first
    // Clearing m_productsArrived before the reload makes rows draw without pictures or download
    // marks until the new products arrive, instead of matching an older list.
    m_arrItems = json::array(m_dicOrders->value(QStringLiteral("items")));
    m_productsArrived = false;
    m_tblItems->reloadData();
    QStringList ids;
    for (const QJsonValue &item : std::as_const(m_arrItems))
        ids.append(QString::number(json::integer64(item, QStringLiteral("product_id"))));
    // An order with no items sends no request and leaves the items band as it was.
    if (ids.isEmpty())
        return;
    m_itemsState->loading();
    // The ids go as one bracketed list; for example, products 12 and 40 are asked for as
    // "[12,40]". The request runs on m_itemsLane, whose busy state isLoading reads.
    ShopRequest::get(this, LInkMaker().getProductsByID(QStringLiteral("[%1]").arg(ids.join(u','))))
        .expect(ReplyKind::object({}, {QStringLiteral("products")}))
        .newestOnly(m_itemsLane)
        .send(
            [this](const ShopReply &reply) {
                m_itemsState->loaded();
                m_arrItemsPrd = ParseData().toProduct(reply.json);
                m_productsArrived = true;
                m_tblItems->reloadData();
            },
            [this](const ShopFailure &failure) {
                // The retry calls prepareItems, which rereads the items from the record; after a
                // payment hand-off it returns at once.
                m_itemsState->failed(failure, [this] { prepareItems(); });
            });
}

// ---- Item rows ----

std::optional<ObjProduct> VCOrderDetail::productOf(int row) const
{
    // Until the products arrive every row reports no product, so rows show text only and taps do
    // nothing.
    if (!m_productsArrived)
        return std::nullopt;
    const int id = json::integer(json::at(m_arrItems, row), QStringLiteral("product_id"));
    // Products are matched by id, so their order in the reply does not matter. An item whose
    // product is missing from the reply gets none.
    for (const ObjProduct &product : m_arrItemsPrd) {
        if (product.id == id)
            return product;
    }
    return std::nullopt;
}

bool VCOrderDetail::downloadsOpen() const
{
    // Reads the status of the record shown last; every other status keeps downloads closed.
    return m_status == QLatin1String("processing") || m_status == QLatin1String("completed");
}

int VCOrderDetail::numberOfRows(platform::TableView *view)
{
    Q_UNUSED(view)
    return int(m_arrItems.size());
}

platform::CollectionViewCell *VCOrderDetail::cellForRow(platform::TableView *view, int row)
{
    auto *cell = view->dequeue<CellOrderDetailItem>(kItemCellId, row);
    if (!cell)
        return cell;
    const QJsonValue item = json::at(m_arrItems, row);
    cell->lbl_name()->setText(json::text(item, QStringLiteral("name")));
    cell->lbl_q()->setText(json::text(item, QStringLiteral("quantity")));
    cell->lbl_total()->setText(
        AppSetting().priceSeperatorInt(json::integer64(item, QStringLiteral("total"))));
    // Cells are reused, so the download mark is hidden first and shown again only for a
    // downloadable product of an order whose downloads are open.
    cell->lbl_download()->hide();
    if (const std::optional<ObjProduct> product = productOf(row)) {
        if (product->featured_src) {
            cell->img_pic()->setImage(LInkMaker::pictureUrl(*product->featured_src),
                                      QStringLiteral("placeholder.png"));
        }
        cell->lbl_download()->setVisible(product->downloadable && downloadsOpen());
    }
    return cell;
}

int VCOrderDetail::heightForRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    Q_UNUSED(row)
    return platform::TableView::AutomaticHeight;
}

void VCOrderDetail::didSelectRow(platform::TableView *view, int row)
{
    Q_UNUSED(view)
    m_selectedP = productOf(row);
    if (!m_selectedP)
        return;
    Navigator *navigator = Navigator::current();
    if (!navigator)
        return;
    // A downloadable product of an order whose downloads are open leads to its downloads; any
    // other product leads to its product page.
    if (m_selectedP->downloadable && downloadsOpen())
        navigator->openDownloads(this, *m_selectedP);
    else
        navigator->openProduct(this, *m_selectedP);
}

// ---- Payment ----

void VCOrderDetail::click_pay()
{
    // The status is checked first, so an order that is not pending gets the toast whether or not a
    // record is held.
    if (m_status != QLatin1String("pending")) {
        Toasts::show(CannotPayText, ToastKind::Screen);
    } else if (m_dicOrders) {
        prepareForPayment();
    } else if (!m_strPaymentUrl.isEmpty()) {
        // Handed over already and not back yet: the same page again.
        platform::SystemOpener::open(m_strPaymentUrl);
    }
}

void VCOrderDetail::prepareForPayment()
{
    const UserSetting user;
    m_strPaymentUrl =
        LInkMaker().getOrderPeyement(json::integer64(*m_dicOrders, QStringLiteral("id")),
                                     json::text(*m_dicOrders, QStringLiteral("order_key")),
                                     user.getUsername(), user.getPassword());
    Log::write(QStringLiteral("PaymentURL=%1").arg(m_strPaymentUrl));
    // m_strPaymentUrl is kept after the record is dropped, so another tap before the refetch opens
    // the same page through click_pay.
    platform::SystemOpener::open(m_strPaymentUrl);
    // Fetched again, by its tracking code, when the customer comes back to the app.
    m_dicOrders.reset();
}
