#pragma once

#include <core/OrderQuery.h>

#include <core/ObjProduct.h>
#include <core/ShopRequest.h>

#include <platform/TableView.h>
#include <platform/ViewController.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class LoadStateView;
class QPushButton;
namespace platform {
class HtmlView;
class LinearLayout;
} // namespace platform

// One order: an HTML summary (tracking code, number, status, date, note, recipient, invoice),
// its line items with their products' pictures, and, while it waits for payment by the shop's
// payment page, the pay button that opens that page in the system browser. The record is then
// dropped, and when the app becomes active again the order is fetched anew by its tracking
// code. Every shop value in the summary is HTML-escaped; items find their products by id; a
// fetch that finds no order says so and stops. The order's fetch shows its state over the page,
// the items' products theirs in a band under the items; a failure offers «تلاش دوباره».
class VCOrderDetail final : public platform::ViewController, public platform::TableViewDataSource
{
    Q_OBJECT
    Q_PROPERTY(QJsonObject dic_orders READ dic_orders WRITE setDic_orders)
    Q_PROPERTY(QString order_key READ order_key WRITE setOrder_key)
public:
    static inline const QString ScreenTitle = QStringLiteral("جزییات سفارش");
    static inline const QString PayTitle = QStringLiteral("پرداخت سفارش");
    static inline const QString CannotPayText =
        QStringLiteral("امکان پرداخت این سفارش وجود ندارد");
    static inline const QString &NotFoundText = OrderQuery::NotFoundText;

    explicit VCOrderDetail(QWidget *parent = nullptr);
    ~VCOrderDetail() override;

    // An empty object means no record: the screen fetches the order by its tracking code.
    void setDic_orders(const QJsonObject &order);
    [[nodiscard]] QJsonObject dic_orders() const { return m_dicOrders.value_or(QJsonObject()); }
    [[nodiscard]] bool hasRecord() const { return m_dicOrders.has_value(); }
    void setOrder_key(const QString &key) { m_orderKey = key; }
    [[nodiscard]] QString order_key() const { return m_orderKey; }

    void click_pay();

    // The summary page: the template filled with the font's name, the size and the content.
    [[nodiscard]] static QString addBody(const QString &fontName, const QString &content);
    // The content of a record's summary.
    [[nodiscard]] static QString summaryContent(const QJsonObject &order);

    [[nodiscard]] QString str_payment_url() const { return m_strPaymentUrl; }
    [[nodiscard]] const QList<ObjProduct> &arr_items_prd() const { return m_arrItemsPrd; }
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] platform::HtmlView *webview() const { return m_webview; }
    [[nodiscard]] platform::TableView *tbl_items() const { return m_tblItems; }
    [[nodiscard]] QPushButton *btn_pay() const { return m_btnPay; }

    // ---- Item rows ----
    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;
    void didSelectRow(platform::TableView *view, int row) override;

protected:
    void viewDidLoad() override;
    void viewDidDisappear() override;

private:
    void prepareFontsColors();
    void prepareOrder();
    void prepareOrderInfo();
    void prepareItems();
    void prepareForPayment();
    void comeFromBackground();
    void showNotFound();
    // The product of the item, once the products have arrived.
    [[nodiscard]] std::optional<ObjProduct> productOf(int row) const;
    [[nodiscard]] bool downloadsOpen() const;

    std::optional<QJsonObject> m_dicOrders;
    QString m_orderKey;
    QString m_status; // of the record shown last
    QJsonArray m_arrItems;
    QList<ObjProduct> m_arrItemsPrd;
    bool m_productsArrived = false;
    std::optional<ObjProduct> m_selectedP;
    QString m_strPaymentUrl;
    RequestLane m_orderLane;
    RequestLane m_itemsLane;
    bool m_observing = false;

    platform::LinearLayout *m_page = nullptr;
    platform::HtmlView *m_webview = nullptr;
    LoadStateView *m_orderState = nullptr;
    LoadStateView *m_itemsState = nullptr;
    platform::TableView *m_tblItems = nullptr;
    QPushButton *m_btnPay = nullptr;
};
