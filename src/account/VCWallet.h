#pragma once

#include "AccountScreen.h"

#include <core/GetData.h>

#include <platform/TableView.h>

#include <QJsonArray>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;
namespace platform {
class Spinner;
} // namespace platform

// The logged-in customer's wallet: the balance and the transactions, loaded anew at every
// appearance and whenever the app becomes active while it is shown (the balance first, then the
// transactions, on one request object, replies told apart by address), and the top-up button. The
// wallet's REST paths are asked with the customer's credentials; without a login nothing is asked.
class VCWallet final : public AccountScreen,
                       public GetDataDelegate,
                       public platform::TableViewDataSource
{
    Q_OBJECT
public:
    static inline const QString ScreenTitle = QStringLiteral("کیف پول شما");
    static inline const QString NoBalanceText = QStringLiteral("موجودی : ---");
    static inline const QString UnreadableBalanceText =
        QStringLiteral("موجودی کیف پول خوانا نبود؛ دوباره امتحان کنید");
    static inline const QString UnreadableListText =
        QStringLiteral("فهرست تراکنش‌های کیف پول خوانا نبود");
    static inline const QString EmptyListText = QStringLiteral("هنوز تراکنشی ثبت نشده است");

    explicit VCWallet(QWidget *parent = nullptr);
    ~VCWallet() override;

    void clickSharj();
    void setBalanceFormat(const QString &balance);

    [[nodiscard]] QLabel *lbl_mojodi() const { return m_lblMojodi; }
    [[nodiscard]] platform::TableView *tbl_trans() const { return m_tblTrans; }
    [[nodiscard]] QPushButton *btn_sharj() const { return m_btnSharj; }
    [[nodiscard]] QLabel *lbl_empty() const { return m_lblEmpty; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }
    [[nodiscard]] QJsonArray arr_trans() const { return m_arrTrans; }

    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override;
    void onError(int code) override;

    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    void setApprance();
    void showTransactions(const std::optional<QString> &text);

    QString m_strLinkBalance;
    QString m_strLinkTrans;
    std::shared_ptr<GetData> m_gd;
    QJsonArray m_arrTrans;

    QLabel *m_lblMojodi = nullptr;
    QPushButton *m_btnSharj = nullptr;
    platform::TableView *m_tblTrans = nullptr;
    QLabel *m_lblEmpty = nullptr;
    platform::Spinner *m_loading = nullptr;
};
