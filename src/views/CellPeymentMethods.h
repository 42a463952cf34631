#pragma once

#include <platform/CollectionView.h>

class QLabel;
namespace platform {
class FitLabel;
class ImageView;
} // namespace platform

// A choice row: a payment method or a shipping rate, with its picture (payment methods that
// have one) and a checkmark while it is the chosen one.
class CellPeymentMethods final : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit CellPeymentMethods(QWidget *parent = nullptr);

    [[nodiscard]] platform::FitLabel *lbl() const { return m_lbl; }
    [[nodiscard]] platform::ImageView *img() const { return m_img; }
    void setChecked(bool checked);
    [[nodiscard]] bool isChecked() const;

    void prepareForReuse() override;

private:
    platform::FitLabel *m_lbl;
    platform::ImageView *m_img;
    QLabel *m_check;
};
