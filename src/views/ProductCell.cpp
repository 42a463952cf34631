/*
 * Creates the views every product cell shares; a concrete cell calls awakeFromNib to style them
 * and addPictureAndPriceColumn or makePriceLine to lay them out. fill sets every label from a
 * product, picks one of three price states and hands it to priceStateChanged, so subclasses can
 * adjust their own controls. prepareForReuse blanks the cell between products, and
 * setStruckThrough keeps the regular price's strike-out in step with the sale state.
 */
#include "ProductCell.h"

#include "ViewStyle.h"

#include <core/AppSetting.h>
#include <core/LInkMaker.h>
#include <core/ObjProduct.h>

#include <platform/FitLabel.h>
#include <platform/ImageView.h>

#include <QGridLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Every text label of the cell is made here, centred.
platform::FitLabel *newLabel(QWidget *parent)
{
    auto *label = new platform::FitLabel(parent);
    // The cell decides the width; a long text fits itself instead of widening the cell.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

ProductCell::ProductCell(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_lblTitle(newLabel(this))
    , m_imgPic(new platform::ImageView(this))
    , m_lblPrice(newLabel(this))
    , m_lblNamojod(newLabel(this))
    , m_lblPriceRegular(newLabel(this))
    , m_lblPriceOnsale(newLabel(this))
    , m_viewDevider(new QWidget(this))
{
    m_lblTitle->setObjectName(QStringLiteral("lbl_title"));
    m_imgPic->setObjectName(QStringLiteral("img_pic"));
    m_lblPrice->setObjectName(QStringLiteral("lbl_price"));
    m_lblNamojod->setObjectName(QStringLiteral("lbl_namojod"));
    m_lblPriceRegular->setObjectName(QStringLiteral("lbl_price_regular"));
    m_lblPriceOnsale->setObjectName(QStringLiteral("lbl_price_onsale"));
    m_viewDevider->setObjectName(QStringLiteral("view_devider"));

    m_imgPic->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_imgPic->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_viewDevider->setFixedHeight(1);
    // The out-of-stock text is set once; fill and prepareForReuse only show or hide this label.
    m_lblNamojod->setText(OutOfStockLabelText);
    m_lblNamojod->hide();
}

void ProductCell::awakeFromNib(int titleSize)
{
    const AppSetting apps;
    ViewStyle::setBackground(this, apps.getColor(ColorKey::ProductCellBg));
    ViewStyle::setBackground(m_viewDevider, apps.getColor(ColorKey::ListPriceDividerBg));

    // Each label with its point size and colour key: the title's size comes from the caller, the
    // prices and out-of-stock label use 12, and the struck regular price 11.
    const struct
    {
        platform::FitLabel *label;
        int size;
        ColorKey color;
    } styles[] = {
        {m_lblTitle, titleSize, ColorKey::ProductCellTitleText},
        {m_lblPrice, 12, ColorKey::ProductCellPriceText},
        {m_lblPriceOnsale, 12, ColorKey::ProductCellPriceText},
        {m_lblPriceRegular, 11, ColorKey::ProductCellOffPriceText},
        {m_lblNamojod, 12, ColorKey::UnavailableProduct},
    };
    for (const auto &style : styles) {
        apps.setAllFonts(style.label, style.size);
        ViewStyle::setTextColor(style.label, apps.getColor(style.color));
    }
}

void ProductCell::fill(const ObjProduct &product)
{
    m_lblTitle->setText(product.title);
    m_imgPic->setImage(LInkMaker::pictureUrl(product.getFeaturedPic()));

    // Call for price wins over stock: a product with it enabled shows the call text whatever
    // checkMojodi(1) gives; a product with neither is out of stock, the default here.
    PriceState state = PriceState::OutOfStock;
    if (product.Call2PriceEnabled()) {
        state = PriceState::CallForPrice;
        m_lblNamojod->hide();
        m_lblPrice->setText(CallForPriceText);
        m_lblPriceOnsale->clear();
        setStruckThrough(false);
        m_lblPriceRegular->clear();
    } else if (product.checkMojodi(1)) {
        state = PriceState::InStock;
        m_lblNamojod->hide();
        // On sale the main price is cleared and the sale price takes the shared spot, with the
        // regular price struck through above it.
        if (product.on_sale) {
            m_lblPrice->clear();
            m_lblPriceOnsale->setText(product.getSalePrice());
            setStruckThrough(true);
            m_lblPriceRegular->setText(product.getRegularPrice());
        } else {
            m_lblPrice->setText(product.getPrice());
            m_lblPriceOnsale->clear();
            setStruckThrough(false);
            m_lblPriceRegular->clear();
        }
    } else {
        m_lblNamojod->show();
        m_lblPrice->clear();
        m_lblPriceOnsale->clear();
        setStruckThrough(false);
        m_lblPriceRegular->clear();
    }
    // Called after every label is set, so a subclass sees the final labels for this product.
    priceStateChanged(state);
}

void ProductCell::prepareForReuse()
{
    // The next fill sets everything again; until then the cell shows nothing of the old
    // product.
    for (platform::FitLabel *label : {m_lblTitle, m_lblPrice, m_lblPriceRegular, m_lblPriceOnsale})
        label->clear();
    setStruckThrough(false);
    m_lblNamojod->hide();
    m_imgPic->setImage(QUrl());
}

void ProductCell::setStruckThrough(bool on)
{
    // The regular price of a product on sale is drawn through as a whole.
    QFont font = m_lblPriceRegular->font();
    // fill calls this for every product; the font is set only when the strike-out flag actually
    // changes.
    if (font.strikeOut() == on)
        return;
    font.setStrikeOut(on);
    m_lblPriceRegular->setFont(font);
}

QVBoxLayout *ProductCell::addPictureAndPriceColumn()
{
    // The layout is made with the cell as parent and so becomes the cell's layout; a cell calls
    // this once and sets no other layout.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(1);
    // Stretch 1: the picture takes all the height the fixed-height labels leave.
    column->addWidget(img_pic(), 1);
    column->addWidget(lbl_title());
    column->addWidget(view_devider());
    column->addWidget(lbl_price_regular());
    column->addLayout(makePriceLine());
    return column;
}

QGridLayout *ProductCell::makePriceLine()
{
    // Price, sale price and the out-of-stock label share one place: only one of them shows.
    auto *priceLine = new QGridLayout;
    priceLine->setContentsMargins(0, 0, 0, 0);
    priceLine->addWidget(lbl_price(), 0, 0);
    priceLine->addWidget(lbl_price_onsale(), 0, 0);
    priceLine->addWidget(lbl_namojod(), 0, 0);
    return priceLine;
}
