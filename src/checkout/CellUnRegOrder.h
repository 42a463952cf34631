#pragma once

#include <platform/CollectionView.h>

class QLabel;

// One order this device submitted: its tracking code and number.
class CellUnRegOrder final : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit CellUnRegOrder(QWidget *parent = nullptr);

    [[nodiscard]] QLabel *lbl_rah() const { return m_lblRah; }
    [[nodiscard]] QLabel *lbl_code() const { return m_lblCode; }

private:
    QLabel *m_lblRah;
    QLabel *m_lblCode;
};
