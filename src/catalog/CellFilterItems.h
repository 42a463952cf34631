#pragma once

#include <platform/CollectionView.h>

class QLabel;

// A row of the filter's option list: the option's name with a check box that shows whether it
// is chosen.
class CellFilterItems final : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit CellFilterItems(QWidget *parent = nullptr);

    void setChosen(bool chosen);
    [[nodiscard]] bool isChosen() const { return m_chosen; }

    [[nodiscard]] QLabel *lblTitle() const { return m_lblTitle; }

private:
    QLabel *m_lblTitle;
    QLabel *m_check;
    bool m_chosen = false;
};
