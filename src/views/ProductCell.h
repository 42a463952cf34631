#pragma once

#include <platform/CollectionView.h>
#include <platform/FitLabel.h>

#include <QString>

class ObjProduct;
class QGridLayout;
class QVBoxLayout;
namespace platform {
class ImageView;
} // namespace platform

// What every product cell shows: title, main picture, price, sale price with the regular price
// struck through, and the out-of-stock label. The concrete cells (CellVertical, CellPrd12,
// CellPrd21, CellPrd31) only arrange these views and add their own controls.
//
// Every fill sets every label, so a reused cell keeps nothing of the product it showed before.
// The labels are one line each and fit their text to the cell (a smaller font down to a
// readable size, then elided). Each keeps one height whatever its text, and hidden controls keep
// their room, so the picture of a cell has one size for every product.
class ProductCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static inline const QString CallForPriceText = QStringLiteral("تماس بگیرید");
    static inline const QString OutOfStockLabelText = QStringLiteral("ناموجود");

    explicit ProductCell(QWidget *parent = nullptr);

    // Title, picture and price area of the product.
    void fill(const ObjProduct &product);

    void prepareForReuse() override;

    [[nodiscard]] platform::FitLabel *lbl_title() const { return m_lblTitle; }
    [[nodiscard]] platform::ImageView *img_pic() const { return m_imgPic; }
    [[nodiscard]] platform::FitLabel *lbl_price() const { return m_lblPrice; }
    [[nodiscard]] platform::FitLabel *lbl_namojod() const { return m_lblNamojod; }
    [[nodiscard]] platform::FitLabel *lbl_price_regular() const { return m_lblPriceRegular; }
    [[nodiscard]] platform::FitLabel *lbl_price_onsale() const { return m_lblPriceOnsale; }
    [[nodiscard]] QWidget *view_devider() const { return m_viewDevider; }

protected:
    // How the price area of a product looks; cells with controls of their own follow it.
    enum class PriceState { CallForPrice, InStock, OutOfStock };

    // The picture, title, divider, regular price and the shared price line, top to bottom.
    QVBoxLayout *addPictureAndPriceColumn();
    // The price, sale price and out-of-stock label in one place, for the cell's own layout.
    QGridLayout *makePriceLine();
    // Fonts and colours of the shop settings; titleSize is the title's point size.
    void awakeFromNib(int titleSize);
    // Called at the end of every fill.
    virtual void priceStateChanged(PriceState state) { Q_UNUSED(state) }

private:
    void setStruckThrough(bool on);

    platform::FitLabel *m_lblTitle;
    platform::ImageView *m_imgPic;
    platform::FitLabel *m_lblPrice;
    platform::FitLabel *m_lblNamojod;
    platform::FitLabel *m_lblPriceRegular;
    platform::FitLabel *m_lblPriceOnsale;
    QWidget *m_viewDevider;
};
