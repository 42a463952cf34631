#pragma once

#include <platform/CollectionView.h>

class QLabel;
namespace platform {
class ImageView;
} // namespace platform

// One line item of an order: the product's picture, its name, the quantity, the line's
// amount, and a download mark for a downloadable product of a paid order.
class CellOrderDetailItem final : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit CellOrderDetailItem(QWidget *parent = nullptr);

    [[nodiscard]] QLabel *lbl_name() const { return m_lblName; }
    [[nodiscard]] QLabel *lbl_q() const { return m_lblQ; }
    [[nodiscard]] QLabel *lbl_total() const { return m_lblTotal; }
    [[nodiscard]] platform::ImageView *img_pic() const { return m_imgPic; }
    [[nodiscard]] QLabel *lbl_download() const { return m_lblDownload; }

    void prepareForReuse() override;

private:
    QLabel *m_lblName;
    QLabel *m_lblQ;
    QLabel *m_lblTotal;
    platform::ImageView *m_imgPic;
    QLabel *m_lblDownload;
};
