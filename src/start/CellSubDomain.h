#pragma once

#include <platform/CollectionView.h>

class QLabel;
namespace platform {
class ImageView;
} // namespace platform

// One row of the sub-site chooser: the sub-site's picture and its name in the app font at 18.
class CellSubDomain final : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit CellSubDomain(QWidget *parent = nullptr);

    static constexpr int RowHeight = 72;

    [[nodiscard]] platform::ImageView *imgIcon() const { return m_imgIcon; }
    [[nodiscard]] QLabel *lblTitle() const { return m_lblTitle; }

    void prepareForReuse() override;

private:
    platform::ImageView *m_imgIcon;
    QLabel *m_lblTitle;
};
