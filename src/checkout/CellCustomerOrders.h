#pragma once

#include <platform/CollectionView.h>

class QLabel;

// One order of the logged-in customer's history: its number, date, status and total.
class CellCustomerOrders final : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit CellCustomerOrders(QWidget *parent = nullptr);

    [[nodiscard]] QLabel *lbl_date() const { return m_lblDate; }
    [[nodiscard]] QLabel *lbl_status() const { return m_lblStatus; }
    [[nodiscard]] QLabel *lbl_total() const { return m_lblTotal; }
    [[nodiscard]] QLabel *lbl_faktor() const { return m_lblFaktor; }

private:
    QLabel *m_lblDate;
    QLabel *m_lblStatus;
    QLabel *m_lblTotal;
    QLabel *m_lblFaktor;
};
