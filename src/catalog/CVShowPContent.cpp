/*
 * Builds the head block of the product page and keeps it in step with one product. The constructor
 * lays out a column of the title, a row of prices, a row of buttons and the store line, styles
 * them, and wires each button to its click method. setup then stores the product, fills the labels
 * through preparePriceLabels and showFavourite, and refits the height. The favourite, share and QR
 * actions act on the stored product and do nothing before setup; share and QR find their
 * navigation controller through navigation(), which prefers one given by setNvc. The comments and
 * attributes buttons are not handled here but passed on as signals.
 */
#include "CVShowPContent.h"

#include "VCShowQR.h"

#include <views/ViewStyle.h>
#include <core/AppSetting.h>
#include <core/Favourites.h>
#include <core/ModulesManager.h>
#include <core/Navigator.h>

#include <platform/FitLabel.h>
#include <platform/FlatLook.h>
#include <platform/IconFont.h>
#include <platform/NavigationController.h>
#include <platform/ShareSheet.h>
#include <platform/Window.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Sets both WindowText and ButtonText, so the same helper colours labels and buttons alike.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

// A flat 36 by 40 icon-font button at size 27 in dark grey; NoFocus keeps a tap from taking
// keyboard focus.
QPushButton *iconButton(QWidget *parent, const QString &objectName, const QString &glyph)
{
    auto *button = new QPushButton(platform::IconFont::glyph(glyph), parent);
    button->setObjectName(objectName);
    button->setFont(platform::IconFont::font(27));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(36, 40);
    ViewStyle::setTextButton(button, QColor(0x55, 0x55, 0x55));
    return button;
}

// A caption button with a white flat look; its minimum width is widened later in the constructor,
// once its font is set.
QPushButton *outlinedButton(QWidget *parent, const QString &objectName, const QString &title)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(32);
    // No shadow, a thin light-grey border.
    platform::FlatLook outlined;
    outlined.background = Qt::white;
    outlined.border = QColor(0xd3, 0xd3, 0xd3);
    outlined.borderWidth = 1;
    outlined.radius = 3;
    outlined.padding = QMargins(6, 0, 6, 0);
    outlined.applyTo(button);
    return button;
}

// The block's height in the page's design: 0.38 of its width.
int blockHeight(int width)
{
    // Rounded to the nearest pixel: for a 375-pixel screen, 0.38 × 375 = 142.5, which lround makes
    // 143.
    return int(std::lround(0.38 * width));
}

} // namespace

CVShowPContent::CVShowPContent(QWidget *parent)
    : QWidget(parent)
    , m_lblTitle(new QLabel(this))
    , m_lblPrice(new platform::FitLabel(this))
    , m_lblPriceOnsale(new QLabel(this))
    , m_lblPriceRegular(new QLabel(this))
    , m_lblStore(new QLabel(this))
    , m_btnFav(iconButton(this, QStringLiteral("btn_fav"), QStringLiteral("fa-heart-o")))
    , m_btnShare(iconButton(this, QStringLiteral("btn_share"), QStringLiteral("fa-share-alt")))
    , m_btnQR(iconButton(this, QStringLiteral("btnQR"), QStringLiteral("fa-qrcode")))
    , m_btnComments(outlinedButton(this, QStringLiteral("btn_comments"), CommentsTitle))
    , m_btnProperties(outlinedButton(this, QStringLiteral("btn_properties"), PropertiesTitle))
{
    setObjectName(QStringLiteral("CVShowPContent"));
    setLayoutDirection(Qt::RightToLeft);
    // Starts at the screen width and the design height; fitHeight may later make it taller.
    const int W = platform::Screen::width();
    setFixedSize(W, blockHeight(W));
    m_lblTitle->setObjectName(QStringLiteral("lbl_title"));
    m_lblPrice->setObjectName(QStringLiteral("lbl_price"));
    m_lblPriceOnsale->setObjectName(QStringLiteral("lbl_price_onsale"));
    m_lblPriceRegular->setObjectName(QStringLiteral("lbl_price_regular"));
    m_lblStore->setObjectName(QStringLiteral("lbl_store"));
    // The title may take several lines; fitHeight grows the block for them.
    m_lblTitle->setWordWrap(true);
    // The shop's texts as they are: markup in a title is shown, never drawn.
    for (QLabel *label :
         {m_lblTitle, m_lblPrice, m_lblPriceOnsale, m_lblPriceRegular, m_lblStore}) {
        label->setTextFormat(Qt::PlainText);
        // AlignLeading follows the right-to-left direction set above, so each text starts at the
        // right edge.
        label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    }
    // The price stays on one line; a long price (a range) is drawn smaller rather than cut.
    m_lblPrice->setWordWrap(false);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(2);
    column->addWidget(m_lblTitle);
    auto *prices = new QHBoxLayout;
    prices->setSpacing(10);
    prices->addWidget(m_lblPrice);
    prices->addWidget(m_lblPriceOnsale);
    prices->addWidget(m_lblPriceRegular);
    // The stretch keeps the price labels together at the start of the row.
    prices->addStretch(1);
    column->addLayout(prices);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(m_btnComments);
    buttons->addWidget(m_btnProperties);
    // The stretch splits the row: the caption buttons at the start, the QR, share and favourite
    // icons at the far end.
    buttons->addStretch(1);
    buttons->addWidget(m_btnQR);
    buttons->addWidget(m_btnShare);
    buttons->addWidget(m_btnFav);
    column->addLayout(buttons);
    column->addWidget(m_lblStore);
    column->addStretch(1);

    // Font sizes given to setAllFonts: 15 for the title and main price, 10 for the struck-through
    // regular price, 12 for the rest.
    const AppSetting apps;
    apps.setAllFonts(m_lblTitle, 15);
    apps.setAllFonts(m_lblPrice, 15);
    apps.setAllFonts(m_lblPriceRegular, 10);
    for (QWidget *w :
         {static_cast<QWidget *>(m_lblPriceOnsale), static_cast<QWidget *>(m_lblStore),
          static_cast<QWidget *>(m_btnComments), static_cast<QWidget *>(m_btnProperties)})
        apps.setAllFonts(w, 12);
    setTextColor(m_lblPrice, apps.getColor(ColorKey::ProductPriceText));
    setTextColor(m_lblPriceOnsale, apps.getColor(ColorKey::ProductPriceText));
    setTextColor(m_lblPriceRegular, apps.getColor(ColorKey::ProductPriceOffText));
    setTextColor(m_lblTitle, apps.getColor(ColorKey::ProductTitleText));
    // When the QR module is off the button is hidden and takes no room in the button row.
    m_btnQR->setVisible(ModulesManager::qrEnabled());
    // The captions stay whole whatever the font.
    for (QPushButton *button : {m_btnComments, m_btnProperties})
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 20);

    // Each connection has this block as its context, so it ends when the block is destroyed.
    connect(m_btnFav, &QPushButton::clicked, this, [this] { clickFav(); });
    connect(m_btnShare, &QPushButton::clicked, this, [this] { clickShare(); });
    connect(m_btnQR, &QPushButton::clicked, this, [this] { clickQR(); });
    connect(m_btnComments, &QPushButton::clicked, this, [this] { click_comments(); });
    connect(m_btnProperties, &QPushButton::clicked, this, [this] { click_properties(); });
    // As wide as the screen at every size of the window, as tall as its width and title need.
    platform::Screen::whenSized(this, [this] {
        setFixedWidth(platform::Screen::width());
        fitHeight();
    });
}

void CVShowPContent::setup(const ObjProduct &product)
{
    // Filling the optional is what turns on the price labels and the favourite, share and QR
    // actions.
    m_prd = product;
    m_lblTitle->setText(product.title);
    // preparePriceLabels reads m_prd, so it must run after the copy.
    preparePriceLabels();
    // The favourite state comes from the favourites store, not from the product.
    m_chkFav = Favourites::isFaved(product.id);
    showFavourite();
    // The store line shows only with the dokan module; hidden, it takes no room and fitHeight
    // measures less.
    if (ModulesManager::dokanEnabled()) {
        m_lblStore->setText(product.store);
        m_lblStore->show();
    } else {
        m_lblStore->hide();
    }
    // No attributes, no attributes button.
    m_btnProperties->setHidden(product.attributes.isEmpty());
    // Refit, because a new title can change the number of lines.
    fitHeight();
}

void CVShowPContent::fitHeight()
{
    // The block's own height, or more when its contents need it (a title of several lines at a
    // large font): a title is never cut.
    QLayout *column = layout();
    // When the column's height depends on its width (the wrapping title), it is asked at the
    // current width; otherwise its size hint is used. At 375 wide the design height is 143: a
    // title needing a column of 170 makes the block 170, one needing 120 leaves it at 143.
    const int needed = column->hasHeightForWidth() ? column->totalHeightForWidth(width())
                                                   : column->totalSizeHint().height();
    setFixedHeight(std::max(blockHeight(width()), needed));
}

void CVShowPContent::setNvc(platform::NavigationController *navc)
{
    // A QPointer, so a destroyed controller reads as null and navigation() falls back to the
    // screen's.
    m_nvc = navc;
}

void CVShowPContent::preparePriceLabels()
{
    // Before setup there is no product, and the labels keep what they hold.
    if (!m_prd)
        return;
    // A copy of the current font, so only its strike-out changes.
    QFont regular = m_lblPriceRegular->font();
    // A sale shows only when the price is not call-for-price, checkMojodi(1) passes and the
    // product's on_sale flag is set.
    const bool onSale = !m_prd->Call2PriceEnabled() && m_prd->checkMojodi(1) && m_prd->on_sale;
    // The main label takes, in this order: the call-for-price text; nothing when on sale (the sale
    // and regular pair shows instead); the price when checkMojodi(1) passes; else the out-of-stock
    // text.
    if (m_prd->Call2PriceEnabled())
        m_lblPrice->setText(CallForPriceText);
    else if (onSale)
        m_lblPrice->setText(QString());
    else if (m_prd->checkMojodi(1))
        m_lblPrice->setText(m_prd->getPrice());
    else
        m_lblPrice->setText(OutOfStockText);
    if (onSale) {
        m_lblPriceOnsale->setText(m_prd->getSalePrice());
        m_lblPriceRegular->setText(m_prd->getRegularPrice());
    } else {
        m_lblPriceOnsale->setText(QString());
        m_lblPriceRegular->clear();
    }
    // Set or cleared on each call, so a product that leaves its sale loses the line through its
    // price.
    regular.setStrikeOut(onSale);
    m_lblPriceRegular->setFont(regular);
    // Only the prices shown take room, so that the first one starts at the edge.
    for (QLabel *label : {m_lblPrice, m_lblPriceOnsale, m_lblPriceRegular})
        label->setVisible(!label->text().isEmpty());
}

void CVShowPContent::showFavourite()
{
    // The "selected" property lets a style sheet tell the two states apart; the filled heart is
    // drawn in red, the outline in the grey of the other icons.
    m_btnFav->setProperty("selected", m_chkFav);
    m_btnFav->setText(platform::IconFont::glyph(m_chkFav ? QStringLiteral("fa-heart")
                                                         : QStringLiteral("fa-heart-o")));
    ViewStyle::setTextButton(m_btnFav,
                             m_chkFav ? QColor(0xe0, 0x24, 0x5e) : QColor(0x55, 0x55, 0x55));
}

void CVShowPContent::clickFav()
{
    if (!m_prd)
        return;
    // The state flips and the icon redraws before the favourites store is told to add or remove
    // the product by id.
    m_chkFav = !m_chkFav;
    showFavourite();
    if (m_chkFav)
        Favourites::Fav(m_prd->id);
    else
        Favourites::RemoveFav(m_prd->id);
}

platform::NavigationController *CVShowPContent::navigation() const
{
    // A controller set by setNvc wins; otherwise that of the screen holding the parent widget, or
    // null when there is none.
    if (m_nvc)
        return m_nvc;
    platform::ViewController *screen = Navigator::screenOf(parentWidget());
    return screen ? screen->navigationController() : nullptr;
}

void CVShowPContent::clickShare()
{
    if (!m_prd)
        return;
    platform::NavigationController *nav = navigation();
    // Without a controller the share sheet goes over the block's own window.
    platform::ShareSheet::present(nav ? nav->window() : window(),
                                  {m_prd->title, QUrl(m_prd->getURL())});
}

void CVShowPContent::clickQR()
{
    if (!m_prd)
        return;
    platform::NavigationController *nav = navigation();
    // The QR screen needs a controller to push onto; without one the tap does nothing.
    if (!nav)
        return;
    // The QR screen gets the product's address as its data and the product's title as its title.
    auto *qr = new VCShowQR;
    qr->setData(m_prd->getURL());
    qr->setTitle(m_prd->title);
    nav->pushViewController(qr);
}

void CVShowPContent::click_comments()
{
    // The comments and attributes panels are opened by whoever listens to these signals.
    emit commentsRequested();
}

void CVShowPContent::click_properties()
{
    emit propertiesRequested();
}
