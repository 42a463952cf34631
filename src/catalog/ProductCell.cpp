/*
 * Builds the views shared by every product cell and keeps long label text inside the cell's width
 * by shrinking its font. awakeFromNib records each styled label's full-size font in m_baseFonts.
 * Text then changes only through setLabelText, which refits the label from that base font, and an
 * event filter refits it again on every resize. fill picks one of three price states, sets every
 * label for it and reports the state through priceStateChanged. Subclasses place the views with
 * addPictureAndPriceColumn and makePriceLine.
 */
#include "ProductCell.h"

#include <core/AppSetting.h>
#include <core/LInkMaker.h>
#include <core/ObjProduct.h>

#include <platform/ImageView.h>

#include <QVBoxLayout>
#include <QGridLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPalette>
#include <QUrl>

namespace {

// The smallest a shrinking label goes, as a part of its own font size.
constexpr qreal kMinimumScale = 0.5;
// Each fitting pass lowers the point size by this much. A 12-point label can go 12, 11.5, … down
// to 6, which is at most twelve steps.
constexpr qreal kShrinkStep = 0.5;

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void setBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without auto-fill, the Window colour set above is not painted behind the widget.
    widget->setAutoFillBackground(true);
}

QLabel *newLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The cell decides the width; a long text shrinks instead of widening the cell.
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
    // With the Ignored policy, the picture's own size does not size the cell; the column gives it
    // its room through its stretch.
    m_imgPic->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_viewDevider->setFixedHeight(1);
    m_lblNamojod->setText(OutOfStockLabelText);
    m_lblNamojod->hide();
    // The filter is what refits a label when its width changes. fitLabel leaves alone any label
    // that has no base font yet.
    for (QLabel *label :
         {m_lblTitle, m_lblPrice, m_lblNamojod, m_lblPriceRegular, m_lblPriceOnsale})
        label->installEventFilter(this);
}

// Until this runs, m_baseFonts is empty, so no label is shrunk.
void ProductCell::awakeFromNib(int titleSize)
{
    const AppSetting apps;
    setBackground(this, apps.getColor(QStringLiteral("COLOR_PRODUCTCELL_BG")));
    setBackground(m_viewDevider, apps.getColor(QStringLiteral("COLOR_LIST_PRICE_DEVIDER_BG")));

    const struct
    {
        QLabel *label;
        int size;
        const char *color;
    } styles[] = {
        {m_lblTitle, titleSize, "COLOR_PRODUCTCELL_TITLE_TEXT"},
        {m_lblPrice, 12, "COLOR_PRODUCTCELL_PRICE_TEXT"},
        {m_lblPriceOnsale, 12, "COLOR_PRODUCTCELL_PRICE_TEXT"},
        {m_lblPriceRegular, 11, "COLOR_PRODUCTCELL_OFFPRICE_TEXT"},
        {m_lblNamojod, 12, "UNAVAILABLE_PRODUCT_COLOR"},
    };
    for (const auto &style : styles) {
        apps.setAllFonts(style.label, style.size);
        setTextColor(style.label, apps.getColor(QString::fromLatin1(style.color)));
        // The stored font is the full-size one set just above. Every later fit starts from it, so
        // a label that shrank for a long title grows back for a short one.
        m_baseFonts.insert(style.label, style.label->font());
        fitLabel(style.label);
    }
}

// The branches are checked in order. Call-for-price wins over the stock check, and only the
// in-stock branch shows real prices. For example, a product that is in stock and on sale gets an
// empty m_lblPrice, the sale price in m_lblPriceOnsale and the regular price struck through.
void ProductCell::fill(const ObjProduct &product)
{
    setLabelText(m_lblTitle, product.title);
    m_imgPic->setImage(LInkMaker::pictureUrl(product.getFeaturedPic()));

    // The default covers the final else branch, where the out-of-stock label is shown.
    PriceState state = PriceState::OutOfStock;
    if (product.Call2PriceEnabled()) {
        state = PriceState::CallForPrice;
        m_lblNamojod->hide();
        setLabelText(m_lblPrice, CallForPriceText);
        setLabelText(m_lblPriceOnsale, QString());
        setStruckThrough(false);
        setLabelText(m_lblPriceRegular, QString());
    } else if (product.checkMojodi(1)) {
        state = PriceState::InStock;
        m_lblNamojod->hide();
        if (product.on_sale) {
            setLabelText(m_lblPrice, QString());
            setLabelText(m_lblPriceOnsale, product.getSalePrice());
            setStruckThrough(true);
            setLabelText(m_lblPriceRegular, product.getRegularPrice());
        } else {
            setLabelText(m_lblPrice, product.getPrice());
            setLabelText(m_lblPriceOnsale, QString());
            setStruckThrough(false);
            setLabelText(m_lblPriceRegular, QString());
        }
    } else {
        m_lblNamojod->show();
        setLabelText(m_lblPrice, QString());
        setLabelText(m_lblPriceOnsale, QString());
        setStruckThrough(false);
        setLabelText(m_lblPriceRegular, QString());
    }
    // This is called only after every label is set, so a subclass sees the cell in its final
    // state.
    priceStateChanged(state);
}

void ProductCell::prepareForReuse()
{
    // The next fill sets everything again; until then the cell shows nothing of the old
    // product.
    for (QLabel *label : {m_lblTitle, m_lblPrice, m_lblPriceRegular, m_lblPriceOnsale})
        setLabelText(label, QString());
    setStruckThrough(false);
    // The out-of-stock label's text is fixed, so it is hidden rather than cleared.
    m_lblNamojod->hide();
    m_imgPic->setImage(QUrl());
}

void ProductCell::setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    fitLabel(label);
}

// This changes the stored base font, not the label's current one, so the next fit keeps the
// strike-out while it shrinks.
void ProductCell::setStruckThrough(bool on)
{
    // The regular price of a product on sale is drawn through as a whole.
    QFont font = m_baseFonts.value(m_lblPriceRegular, m_lblPriceRegular->font());
    font.setStrikeOut(on);
    m_baseFonts.insert(m_lblPriceRegular, font);
    fitLabel(m_lblPriceRegular);
}

// Starts from the base font and steps it down while the text is wider than the label and the next
// size is still at least half the base. For example, at 12 points with a 100-pixel width and text
// 130 pixels wide, the font shrinks by 0.5 until the text fits or 6 points is reached. At 6 points
// the text may still overflow.
void ProductCell::fitLabel(QLabel *label)
{
    const auto base = m_baseFonts.constFind(label);
    if (base == m_baseFonts.cend())
        return;
    QFont font = *base;
    const int width = label->contentsRect().width();
    const QString text = label->text();
    // A zero width (not yet laid out), empty text or a pixel-sized font (pointSizeF of -1 or less)
    // skips shrinking and just restores the base font.
    if (width > 0 && !text.isEmpty() && font.pointSizeF() > 0) {
        const qreal smallest = font.pointSizeF() * kMinimumScale;
        while (QFontMetricsF(font).horizontalAdvance(text) > width &&
               font.pointSizeF() - kShrinkStep >= smallest)
            font.setPointSizeF(font.pointSizeF() - kShrinkStep);
    }
    // Setting the font only when it differs means a fit that changes nothing causes no new layout
    // pass.
    if (label->font() != font)
        label->setFont(font);
}

bool ProductCell::eventFilter(QObject *watched, QEvent *event)
{
    // A resize is when contentsRect's width can change, so that is the moment to refit.
    if (event->type() == QEvent::Resize) {
        if (auto *label = qobject_cast<QLabel *>(watched))
            fitLabel(label);
    }
    // The base result is returned, so the label still receives its own resize.
    return platform::CollectionViewCell::eventFilter(watched, event);
}

QVBoxLayout *ProductCell::addPictureAndPriceColumn()
{
    // The layout becomes the cell's own layout, so a cell calls this at most once.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    // A stretch of 1 gives all extra height to the picture; the labels keep their fixed heights.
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
    // The three widgets share cell 0,0 and overlap. fill leaves at most one of them with visible
    // text, and the out-of-stock label shows only when the other two are empty.
    priceLine->addWidget(lbl_price(), 0, 0);
    priceLine->addWidget(lbl_price_onsale(), 0, 0);
    priceLine->addWidget(lbl_namojod(), 0, 0);
    return priceLine;
}
