#pragma once

#include <platform/CollectionView.h>

class QLabel;
namespace platform {
class ImageView;
} // namespace platform

// One demo shop of the preview screen's list: its picture and its name (in the face
// "IRANSansMobileFaNum-Light" at 12, not the app font).
class CellDemoApps final : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit CellDemoApps(QWidget *parent = nullptr);

    static constexpr int Width = 112;
    static constexpr int Height = 156;

    [[nodiscard]] platform::ImageView *img() const { return m_img; }
    [[nodiscard]] QLabel *lbl() const { return m_lbl; }

    void prepareForReuse() override;

private:
    platform::ImageView *m_img;
    QLabel *m_lbl;
};
