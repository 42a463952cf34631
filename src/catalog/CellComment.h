#pragma once

#include <platform/CollectionView.h>

class QLabel;

// A review row: the reviewer's name and the date as the shop writes them, then the text.
class CellComment final : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit CellComment(QWidget *parent = nullptr);

    [[nodiscard]] QLabel *lbl_name() const { return m_lblName; }
    [[nodiscard]] QLabel *lbl_time() const { return m_lblTime; }
    [[nodiscard]] QLabel *lbl_content() const { return m_lblContent; }

private:
    QLabel *m_lblName;
    QLabel *m_lblTime;
    QLabel *m_lblContent;
};
