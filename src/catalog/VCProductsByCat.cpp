/*
 * Runs a paged product grid. viewDidLoad builds a bar with sort and filter controls above a
 * CollectionView, makes a DSProduct the view's data source and requests page 1. The request
 * address depends on m_slug: all products, a list of ids, or one category with an optional sort. A
 * category list with filter text is sent as a POST of that text. Replies go through m_pageLane
 * with newestOnly, and resetCounter cancels the lane, so only a reply for the current set-up is
 * appended to m_arr. DSProduct's endOfList asks for the next page until a short page sets
 * m_endOfProducts.
 */
#include "VCProductsByCat.h"

#include "NavigationBarScrollHider.h"
#include "VCProfFilter.h"
#include "VCShowProduct.h"

#include <views/ViewStyle.h>
#include <core/AppSetting.h>
#include <core/Helper.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ModulesManager.h>
#include <core/ParseData.h>

#include <views/LoadStateView.h>

#include <platform/AlertView.h>
#include <platform/BarButtonItem.h>
#include <platform/CollectionView.h>
#include <platform/IconFont.h>
#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>
#include <platform/Window.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using platform::Log;

// SortTitles and SortQueries are parallel lists: entry i of one labels entry i of the other. Both
// must keep the same length and order, because clickSort reads them at the same index.
const QStringList VCProductsByCat::SortTitles{
    QStringLiteral("پر بازدید ترین"), QStringLiteral("پر فروش ترین"),
    QStringLiteral("قیمت از زیاد به کم"), QStringLiteral("قیمت از کم به زیاد"),
    QStringLiteral("جدیدترین")};
const QStringList VCProductsByCat::SortQueries{
    QStringLiteral("orderby=popularity&order=DESC"), QStringLiteral("orderby=selling&order=DESC"),
    QStringLiteral("orderby=price&order=DESC"), QStringLiteral("orderby=price&order=ASC"),
    QStringLiteral("orderby=date&order=DESC")};

namespace {

// The fixed height of the sort and filter bar.
constexpr int TopBarHeight = 44;

// A glyph of the icon font as a picture (the sort sheet's icon).
QPixmap glyphPicture(const QString &name, int side, const QColor &color)
{
    // The glyph is drawn centred, at a font size of half the side, on a transparent square; a side
    // of 72 gives size 36.
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color);
    painter.setFont(platform::IconFont::font(side / 2));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, platform::IconFont::glyph(name));
    // The painter is ended before the pixmap is returned, because the pixmap is still its paint
    // device until then.
    painter.end();
    return pixmap;
}

// A control of the bar above the grid: an icon and a caption side by side.
QPushButton *topBarControl(QWidget *parent, QLabel *&icon, QLabel *&caption,
                           const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    ViewStyle::setTextButton(button);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    // icon and caption are out parameters: the caller's pointers are set to the new labels so that
    // the caller can style them later.
    icon = new QLabel(button);
    caption = new QLabel(text, button);
    // The labels let mouse events through, so a click on them reaches the button.
    for (QLabel *label : {icon, caption})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The stretches on both sides centre the icon and caption within the button's width.
    row->addStretch(1);
    row->addWidget(icon);
    row->addWidget(caption);
    row->addStretch(1);
    return button;
}

} // namespace

VCProductsByCat::VCProductsByCat(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
}

VCProductsByCat::~VCProductsByCat()
{
    // The collection view stops using m_ds before the controller is destroyed.
    if (m_collectionView)
        m_collectionView->setDataSource(nullptr);
}

// ---- Loading ----

void VCProductsByCat::viewDidLoad()
{
    // buildViews must come first: prepareFontsColors, setupList and resetCounter use the widgets
    // it creates, and resetCounter also uses m_ds, which setupList makes.
    buildViews();
    // Each load starts with no filter, so the first request is a GET.
    m_strFilter.clear();
    prepareFontsColors();
    setupList();
    resetCounter();
    getProducts();
    setTitle(m_strTitle);
    // The hider is created after the first resetCounter, so that first call skips the hider's
    // reset.
    m_barHider = new NavigationBarScrollHider(this);
    connect(m_collectionView, &platform::CollectionView::contentOffsetChanged, this,
            [this](QPoint oldOffset, QPoint newOffset) {
                // The hider is given the old and new vertical offsets, along with the visible
                // height and the full content height.
                m_barHider->offsetChanged(oldOffset.y(), newOffset.y(), m_collectionView->height(),
                                          m_collectionView->contentSize().height());
            });
}

void VCProductsByCat::viewWillAppear()
{
    // The bar is shown again on appear and on disappear, so a bar that scrolling hid does not stay
    // hidden.
    if (m_barHider)
        m_barHider->showBar();
    AppSetting().setNavigationStyle(this);
}

void VCProductsByCat::viewWillDisappear()
{
    if (m_barHider)
        m_barHider->showBar();
}

void VCProductsByCat::buildViews()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_viewTopBar = new QWidget(this);
    m_viewTopBar->setObjectName(QStringLiteral("viewTopBar"));
    m_viewTopBar->setFixedHeight(TopBarHeight);
    m_viewTopBar->setAutoFillBackground(true);
    auto *bar = new QHBoxLayout(m_viewTopBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    m_btnSort = topBarControl(m_viewTopBar, m_lblIconSort, m_lblSortTitle,
                              QStringLiteral("btnSort"), SortCaption);
    m_btnFilter = topBarControl(m_viewTopBar, m_lblIconFilter, m_lblFilterTitle,
                                QStringLiteral("btnFilter"), FilterCaption);
    m_viewTopBarSep = new QWidget(m_viewTopBar);
    m_viewTopBarSep->setObjectName(QStringLiteral("viewTopBarSep"));
    m_viewTopBarSep->setFixedWidth(1);
    m_viewTopBarSep->setAutoFillBackground(true);
    bar->addWidget(m_btnSort, 1);
    bar->addWidget(m_viewTopBarSep);
    bar->addWidget(m_btnFilter, 1);
    // The filter controls show only with the filter module (prepareFontsColors).
    m_btnFilter->hide();
    m_viewTopBarSep->hide();
    column->addWidget(m_viewTopBar);

    m_collectionView = new platform::CollectionView(this);
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    column->addWidget(m_collectionView, 1);
    // The state view covers the collection view for loading, failure and the NoProductText notice.
    m_state = new LoadStateView(m_collectionView, NoProductText);

    // The layout icon of the resource; the layout button itself is an item of the bar.
    m_lblIconChange = new QLabel(this);
    m_lblIconChange->setObjectName(QStringLiteral("lblIconChange"));
    m_lblIconChange->hide();

    // The layout button has no text; prepareFontsColors gives it its icon through
    // Helper::setBarButtonStyle.
    m_btnChangeCell = new platform::BarButtonItem(
        QString(), [this] { clickChangeCell(); }, this);
    m_btnChangeCell->setObjectName(QStringLiteral("btnChangeCell"));
    setRightBarButtonItems({m_btnChangeCell});

    connect(m_btnSort, &QPushButton::clicked, this, [this] { clickSort(); });
    connect(m_btnFilter, &QPushButton::clicked, this, [this] { clickFilter(); });
}

void VCProductsByCat::prepareFontsColors()
{
    const AppSetting apps;
    QPalette background = palette();
    background.setColor(QPalette::Window, apps.getColor(ColorKey::GeneralMainBg));
    setPalette(background);
    // The bar is white and its separator light grey.
    m_viewTopBar->setPalette(QPalette(Qt::white));
    m_viewTopBarSep->setPalette(QPalette(QColor(0xdd, 0xdd, 0xdd)));
    m_collectionView->setBackgroundColor(apps.getColor(ColorKey::GeneralMainBg));

    const QFont icons = platform::IconFont::font(20);
    const struct
    {
        QLabel *label;
        const char *glyph;
    } glyphs[] = {{m_lblIconSort, "fa-sort-amount-desc"},
                  {m_lblIconFilter, "fa-filter"},
                  {m_lblIconChange, "fa-th"}};
    for (const auto &g : glyphs) {
        g.label->setFont(icons);
        g.label->setText(platform::IconFont::glyph(QString::fromLatin1(g.glyph)));
    }
    apps.setAllFonts(m_lblSortTitle, 13);
    apps.setAllFonts(m_lblFilterTitle, 13);
    Helper::setBarButtonStyle(m_btnChangeCell, QStringLiteral("fa-list-ul"), 20,
                              apps.getColor(ColorKey::GeneralActionBarText));

    // The filter controls, hidden in buildViews, appear only when ModulesManager reports that the
    // filter module is on.
    if (ModulesManager::proFilterEnabled()) {
        m_btnFilter->show();
        m_lblFilterTitle->show();
        m_lblIconFilter->show();
        m_viewTopBarSep->show();
    }
}

void VCProductsByCat::setupList()
{
    // Cell types 1, 2, 21 and 31 are registered, which are exactly the types setCellType can
    // produce.
    DSProduct::registerCells(m_collectionView, {1, 2, 21, 31});
    const int priceType =
        json::toInt(AppSetting().getValue(QStringLiteral("DEFAULT_PRODUCT_CELL")));
    // DEFAULT_PRODUCT_CELL chooses the price type, and a value of 0 falls back to 1. setCellType
    // only asks whether the price type is 1 or something else.
    m_cellTypePrice = priceType == 0 ? 1 : priceType;
    m_cellTypeMain = 1;
    // m_ds starts with m_arr and is handed it again through setArr after every change to the list.
    m_ds = new DSProduct(m_arr, this);
    m_ds->setDelegate(this);
    m_ds->setVcParent(this);
    m_collectionView->setDataSource(m_ds);
    setCellType(m_cellTypeMain, m_cellTypePrice);
    // The cells follow the screen's width (a window made narrower or wider).
    platform::Screen::whenSized(this, [this] { setCLVSizeByCellType(m_ds->cellType()); });
}

// ---- The list ----

void VCProductsByCat::resetCounter()
{
    // The state view is told the list is loaded and not empty, so no notice from the earlier
    // set-up stays on screen.
    m_state->loaded(false);
    m_endOfProducts = false;
    m_page = 1;
    // m_count is both the page size asked for and the limit below which a reply counts as the last
    // page.
    m_count = PageSize;
    m_pageLane.cancel(); // replies to the earlier set-up are dropped
    m_arr.clear();
    // m_ds and the view are emptied at once, so no product of the earlier set-up stays visible.
    m_ds->setArr(m_arr);
    m_collectionView->reloadData();
    // The list starts over at the top: a bar hidden further down comes back, or a list shorter
    // than the screen would leave the customer without it.
    if (m_barHider)
        m_barHider->reset();
}

void VCProductsByCat::getProducts()
{
    QString address;
    bool post = false;
    // All products page through with sort(), which is the empty text when no sort is set.
    if (m_slug == AllProductsSlug) {
        address = LInkMaker().getProductAll(m_count, m_page, sort());
    } else if (m_slug == ByIdsSlug) {
        // The ids come back in one reply, so the end is marked before it arrives and endOfList
        // never asks for more.
        m_endOfProducts = true;
        address = LInkMaker().getProductsByID(idsText());
    } else {
        // Without a sort an Undefined value is passed, and the category address then has no sort
        // part.
        const QJsonValue sortValue =
            m_sort ? QJsonValue(*m_sort) : QJsonValue(QJsonValue::Undefined);
        address = LInkMaker().getProductByCat(m_count, m_page, m_slug, sortValue);
        // Only category lists send the filter: with filter text the request is a POST carrying it,
        // otherwise a GET.
        post = !m_strFilter.isEmpty();
    }
    // What is shown stays usable while a further page comes.
    if (m_arr.isEmpty())
        m_state->loading();
    else
        m_state->loadingMore();
    ShopRequest request =
        post ? ShopRequest::post(this, address, m_strFilter) : ShopRequest::get(this, address);
    // newestOnly on m_pageLane drops replies to requests that a later request or resetCounter's
    // cancel has replaced.
    request.expect(DSProduct::replyKind())
        .newestOnly(m_pageLane)
        .send([this](const ShopReply &reply) { pageArrived(reply); },
              [this](const ShopFailure &failure) { pageFailed(failure); });
}

QString VCProductsByCat::idsText() const
{
    QStringList ids;
    for (const QJsonValue &id : m_arrPid) {
        // A number is kept only when it is positive and whole: 12 is kept, while 3.5, 0 and -4 are
        // dropped. A string is kept only when its trimmed text is exactly the decimal form of the
        // number read from it. So [12, 3.5, -4] gives "[12]", and an empty array gives "[]".
        const qint64 number = json::toInt64(id);
        const bool whole = id.isDouble() ? id.toDouble() == double(number)
                                         : id.toString().trimmed() == QString::number(number);
        if (number > 0 && whole)
            ids.append(QString::number(number));
    }
    return QStringLiteral("[%1]").arg(ids.join(u','));
}

void VCProductsByCat::pageArrived(const ShopReply &reply)
{
    const QList<ObjProduct> products = ParseData().toProduct(reply.json);
    // A page shorter than m_count is the last one: 28 asked for and 10 received ends the list. A
    // full final page of 28 leads to one more request, and its short reply ends the list.
    if (products.size() < m_count)
        m_endOfProducts = true;
    m_arr.append(products);
    m_ds->setArr(m_arr);
    m_collectionView->reloadData();
    // loaded(true) is passed only when nothing at all has arrived, which shows NoProductText.
    m_state->loaded(m_arr.isEmpty());
}

void VCProductsByCat::pageFailed(const ShopFailure &failure)
{
    // The same page is asked for again; the products already shown stay usable.
    const auto retry = [this] { getProducts(); };
    // With nothing shown, the failure fills the whole state view. With products shown, it goes to
    // the band under them.
    if (m_arr.isEmpty())
        m_state->failed(failure, retry);
    else
        m_state->failedMore(failure, retry);
}

void VCProductsByCat::endOfList()
{
    Log::write(QStringLiteral("END OF LIST !!!!"));
    // No page is asked for once the end is reached, or while a request is still on its way.
    if (m_endOfProducts || m_pageLane.busy())
        return;
    // After a failed page the end asks for that page again.
    if (m_state->state() != LoadStateView::State::Failed)
        ++m_page;
    getProducts();
}

// Connected to VCProfFilter::filterApplied. The list restarts at page 1 with the new filter, and
// empty text brings back GET requests.
void VCProductsByCat::setFilter(const QString &filter)
{
    m_strFilter = filter;
    resetCounter();
    getProducts();
}

// ---- Sort sheet, filter, list styles ----

void VCProductsByCat::clickSort()
{
    const AppSetting apps;
    const QColor text = apps.getColor(ColorKey::GeneralActionBarText);
    const QColor background = apps.getColor(ColorKey::GeneralActionBarBg);
    // The sheet belongs to the window, so it can outlive this screen. Each button checks the
    // QPointer and does nothing once the screen is gone.
    auto *sheet = new platform::AlertView(window());
    sheet->setObjectName(QStringLiteral("sortSheet"));
    sheet->setButtonStyle(text, background, apps.getFont(15));
    QPointer<VCProductsByCat> self(this);
    for (qsizetype i = 0; i < SortTitles.size(); ++i) {
        // Each button's closure holds its own copy of its query.
        const QString query = SortQueries.at(i);
        sheet->addButton(SortTitles.at(i), [self, query] {
            Log::write(QStringLiteral("Second button tapped"));
            if (!self)
                return;
            // Picking a sort restarts the list at page 1 with that sort.
            self->m_sort = query;
            self->resetCounter();
            self->getProducts();
        });
    }
    // The way back is the sheet's cancel button: Escape taps it too.
    sheet->addButton(SortBackTitle, {}, platform::AlertView::ButtonStyle::Cancel);
    // The sheet shows the sort glyph, drawn at 72 pixels in the bar's text colour, on the bar's
    // background colour.
    sheet->showCustom(glyphPicture(QStringLiteral("fa-sort-amount-desc"), 72, text), background,
                      QString(), QStringLiteral("  \u200c "), QString());
}

void VCProductsByCat::clickFilter()
{
    platform::ViewController *filter = platform::Storyboard::named(QStringLiteral("Main"))
                                           .instantiate(QStringLiteral("VCProfFilter"));
    if (!filter)
        return;
    // The filter form gets this list's slug, and applying it calls setFilter here.
    if (auto *form = qobject_cast<VCProfFilter *>(filter)) {
        form->setStrSlug(m_slug);
        connect(form, &VCProfFilter::filterApplied, this, &VCProductsByCat::setFilter);
    }
    // With no navigation controller, the form has no owner, so it is deleted here.
    if (platform::NavigationController *nav = navigationController())
        nav->pushViewController(filter);
    else
        delete filter;
}

void VCProductsByCat::clickChangeCell()
{
    // Each tap cycles the style 1, 2, 3 and back to 1; any other value also goes to 1.
    m_cellTypeMain = m_cellTypeMain == 1 ? 2 : m_cellTypeMain == 2 ? 3 : 1;
    setCellType(m_cellTypeMain, m_cellTypePrice);
}

void VCProductsByCat::setCellType(int cellTypeMain, int cellTypePrice)
{
    int cellType = 1;
    // Style 1 is the two-column grid: cell 1 for price type 1, cell 2 for any other price type.
    // Style 2 gives cell 21, and style 3 or any other style gives 31. For example, style 1 with
    // price type 4 gives cell 2.
    if (cellTypeMain == 1)
        cellType = cellTypePrice == 1 ? 1 : 2;
    else if (cellTypeMain == 2)
        cellType = 21;
    else
        cellType = 31;
    // The size is set before the data source learns the new type; the reload then draws the new
    // cells.
    setCLVSizeByCellType(cellType);
    m_ds->setCellType(cellType);
    m_collectionView->reloadData();
}

void VCProductsByCat::setCLVSizeByCellType(int cellType)
{
    // The screen width W, less 1, gives either two columns of (W-1)/2 at 1.3 times that height
    // (types 1 and 2) or one column of W-1 at 0.55 times it (types 21 and 31). On a 401-wide
    // screen that is 200x260 or 400x220. An unknown type leaves the layout unchanged.
    const float W = float(platform::Screen::width());
    float width = 0;
    float height = 0;
    switch (cellType) {
    case 1:
    case 2:
        width = (W - 1) * 0.5f;
        height = width * 1.3f;
        break;
    case 21:
    case 31:
        width = W - 1;
        height = width * 0.55f;
        break;
    default:
        return;
    }
    m_collectionView->setMinimumInteritemSpacing(0);
    m_collectionView->setMinimumLineSpacing(1);
    m_collectionView->setSectionInset({});
    m_collectionView->setItemSize(QSize(int(std::lround(width)), int(std::lround(height))));
}

// ---- Taps and segues ----

void VCProductsByCat::basketChanged() {}

void VCProductsByCat::didSelectItem(platform::CollectionView *view, int index)
{
    Q_UNUSED(view)
    if (index < 0 || index >= m_arr.size())
        return;
    // The product is kept so that prepareForSegue can pass it to the product page opened by
    // goShowProduct.
    m_selected = m_arr.at(index);
    performSegue(QStringLiteral("goShowProduct"));
}

void VCProductsByCat::prepareForSegue(const QString &identifier,
                                      platform::ViewController *destination,
                                      const QVariant &sender)
{
    Q_UNUSED(sender)
    auto *page = qobject_cast<VCShowProduct *>(destination);
    // The product is passed on only for goShowProduct, only to a VCShowProduct, and only when a
    // product was kept.
    if (identifier == QLatin1String("goShowProduct") && page && m_selected)
        page->setPrd(*m_selected);
}

bool VCProductsByCat::barsHidden() const
{
    // Returns false before viewDidLoad has created the hider.
    return m_barHider && m_barHider->barsHidden();
}

platform::BarButtonItem *VCProductsByCat::btnChangeCell() const
{
    return m_btnChangeCell;
}
