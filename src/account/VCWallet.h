#pragma once

#include "AccountScreen.h"

#include <core/ShopRequest.h>

#include <platform/TableView.h>

#include <QJsonArray>
#include <QString>

class LoadStateView;
class QLabel;
class QPushButton;

// The logged-in customer's wallet: the balance and the transactions, loaded anew at every
// appearance and whenever the app becomes active while it is shown, and the top-up button. The
// balance and the transactions are asked for side by side, each with the customer's
// credentials, and each shows its own loading, empty and failed state (a failed one asks again
// from its «تلاش دوباره»). Without a login nothing is asked.
class VCWallet final : public AccountScreen, public platform::TableViewDataSource
{
    Q_OBJECT
public:
    static inline const QString ScreenTitle = QStringLiteral("کیف پول شما");
    static inline const QString NoBalanceText = QStringLiteral("موجودی : ---");
    static inline const QString EmptyListText = QStringLiteral("هنوز تراکنشی ثبت نشده است");

    explicit VCWallet(QWidget *parent = nullptr);
    ~VCWallet() override;

    void clickSharj();
    void setBalanceFormat(const QString &balance);

    [[nodiscard]] QLabel *lbl_mojodi() const { return m_lblMojodi; }
    [[nodiscard]] platform::TableView *tbl_trans() const { return m_tblTrans; }
    [[nodiscard]] QPushButton *btn_sharj() const { return m_btnSharj; }
    [[nodiscard]] QJsonArray arr_trans() const { return m_arrTrans; }

    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    void setApprance();
    void loadBalance();
    void loadTransactions();

    RequestLane m_balanceLane;
    RequestLane m_transLane;
    QJsonArray m_arrTrans;

    QLabel *m_lblMojodi = nullptr;
    QPushButton *m_btnSharj = nullptr;
    platform::TableView *m_tblTrans = nullptr;
    LoadStateView *m_balanceState = nullptr;
    LoadStateView *m_transState = nullptr;
};
