#pragma once

#include <core/OrderQuery.h>

#include <core/ShopRequest.h>

#include <platform/TableView.h>
#include <platform/ViewController.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class LoadStateView;

// The order history: the logged-in customer's orders as the shop reports them, or, when nobody
// is logged in, the orders this device submitted as a guest (a tap finds the order by its
// tracking code). Which of the two it shows is decided when it loads. The list shows the load
// state: the spinner, its empty text, or the failure with «تلاش دوباره».
class VCCustomerOrders final : public platform::ViewController,
                               public platform::TableViewDataSource
{
    Q_OBJECT
public:
    static inline const QString DefaultTitle = QStringLiteral("سفارش‌های من");
    static inline const QString EmptyHistoryText = QStringLiteral("سوابق خرید خالی است");
    static inline const QString NoEntriesText =
        QStringLiteral("سفارشی با این دستگاه ثبت نشده است");
    static inline const QString &NotFoundText = OrderQuery::NotFoundText;

    explicit VCCustomerOrders(QWidget *parent = nullptr);
    ~VCCustomerOrders() override;

    [[nodiscard]] bool showsCustomerOrders() const { return m_hasLogin; }
    [[nodiscard]] QJsonArray arr() const { return m_arr; }
    [[nodiscard]] QJsonArray arr_unreg() const { return m_arrUnreg; }
    [[nodiscard]] bool isLoading() const { return m_ordersLane.busy() || m_lookupLane.busy(); }
    [[nodiscard]] platform::TableView *table_V() const { return m_tableV; }

    // ---- Rows ----
    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;
    void didSelectRow(platform::TableView *view, int row) override;

protected:
    void viewDidLoad() override;
    void prepareForSegue(const QString &identifier, platform::ViewController *destination,
                         const QVariant &sender) override;

private:
    void prepareCustomerOrders();
    void prapreUnregUserOrder();
    void showList();
    void lookUp(const QString &trackingCode);

    bool m_hasLogin = false;
    QJsonArray m_arr;
    QJsonArray m_arrUnreg;
    QJsonObject m_selectedOrder;
    RequestLane m_ordersLane;
    RequestLane m_lookupLane; // the lookup of a saved entry

    platform::TableView *m_tableV = nullptr;
    LoadStateView *m_state = nullptr;
};
