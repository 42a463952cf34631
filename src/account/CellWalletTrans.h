#pragma once

#include <platform/CollectionView.h>

#include <QJsonValue>

class QLabel;

// A wallet transaction row: its kind, amount, the balance after it, its Persian date and its
// description, all in the colour of its kind (money taken out, put in, or anything else).
class CellWalletTrans final : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static inline const QString DebitColor = QStringLiteral("#b93501");
    static inline const QString CreditColor = QStringLiteral("#077201");
    static inline const QString OtherColor = QStringLiteral("#CCCCCC");

    explicit CellWalletTrans(QWidget *parent = nullptr);

    void setValues(const QJsonValue &transaction);

    [[nodiscard]] QLabel *lbl_type() const { return m_type; }
    [[nodiscard]] QLabel *lbl_amount_amount() const { return m_amount; }
    [[nodiscard]] QLabel *lbl_mojodi_amount() const { return m_balance; }
    [[nodiscard]] QLabel *lbl_time() const { return m_time; }
    [[nodiscard]] QLabel *lbl_desc() const { return m_desc; }
    // The seven labels, captions included.
    [[nodiscard]] QList<QLabel *> labels() const;

private:
    QLabel *m_type;
    QLabel *m_amountTitle;
    QLabel *m_amount;
    QLabel *m_balanceTitle;
    QLabel *m_balance;
    QLabel *m_time;
    QLabel *m_desc;
};
