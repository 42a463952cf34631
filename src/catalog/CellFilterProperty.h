#pragma once

#include <platform/CollectionView.h>

class QLabel;

// A row of the filter's feature list: the feature's name, and how many of its options are
// chosen. The feature whose options are shown stands out.
class CellFilterProperty final : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit CellFilterProperty(QWidget *parent = nullptr);

    void setCurrent(bool current);
    [[nodiscard]] bool isCurrent() const { return m_current; }
    // 0 hides the count.
    void setChosenCount(int count);

    [[nodiscard]] QLabel *lblTitle() const { return m_lblTitle; }
    [[nodiscard]] QLabel *lblCount() const { return m_lblCount; }

private:
    QLabel *m_lblTitle;
    QLabel *m_lblCount;
    bool m_current = false;
};
