#pragma once

#include <platform/CollectionView.h>

class QLabel;
namespace platform {
class ImageView;
} // namespace platform

// One row of a side menu: the item's icon and its title.
class CellRightMenu final : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    // A row's height: a title too long for one line wraps and makes its row taller.
    static constexpr int RowHeight = 48;

    explicit CellRightMenu(QWidget *parent = nullptr);

    [[nodiscard]] platform::ImageView *img_icon() const { return m_imgIcon; }
    [[nodiscard]] QLabel *lbl_title() const { return m_lblTitle; }

    void prepareForReuse() override;
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    platform::ImageView *m_imgIcon;
    QLabel *m_lblTitle;
};
