#pragma once

#include <platform/CollectionView.h>

class QLabel;

// A row of the attributes panel: the attribute's name and its options.
class CellProperties final : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit CellProperties(QWidget *parent = nullptr);

    // The row height that shows both texts whole at that width.
    [[nodiscard]] static int heightFor(const QString &name, const QString &options, int width);

    [[nodiscard]] QLabel *lbl_name() const { return m_lblName; }
    [[nodiscard]] QLabel *lbl_properties() const { return m_lblProperties; }

private:
    QLabel *m_lblName;
    QLabel *m_lblProperties;
};
