#pragma once

#include <platform/CollectionView.h>

#include <QFont>
#include <QHash>
#include <QString>

class ObjProduct;
class QLabel;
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

    [[nodiscard]] QLabel *lbl_title() const { return m_lblTitle; }
    [[nodiscard]] platform::ImageView *img_pic() const { return m_imgPic; }
    [[nodiscard]] QLabel *lbl_price() const { return m_lblPrice; }
    [[nodiscard]] QLabel *lbl_namojod() const { return m_lblNamojod; }
    [[nodiscard]] QLabel *lbl_price_regular() const { return m_lblPriceRegular; }
    [[nodiscard]] QLabel *lbl_price_onsale() const { return m_lblPriceOnsale; }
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
    // Sets the text and shrinks the label's font until the text fits its width.
    void setLabelText(QLabel *label, const QString &text);
    // Called at the end of every fill.
    virtual void priceStateChanged(PriceState state) { Q_UNUSED(state) }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitLabel(QLabel *label);
    void setStruckThrough(bool on);

    QLabel *m_lblTitle;
    platform::ImageView *m_imgPic;
    QLabel *m_lblPrice;
    QLabel *m_lblNamojod;
    QLabel *m_lblPriceRegular;
    QLabel *m_lblPriceOnsale;
    QWidget *m_viewDevider;
    // The font each shrinking label had before it was fitted.
    QHash<QLabel *, QFont> m_baseFonts;
};
