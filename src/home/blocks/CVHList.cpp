/*
 * A product block of the main page. BlockHeader builds its title, more button, items, panel and
 * load state, and the layout chooses the collection's direction and spacing. A DSProduct over
 * m_arr feeds the items and reports taps, basket changes and the end of the list back here.
 * setupList or setupListAll sets the state and calls request; the reply goes through m_lane to
 * productsArrived or failed, and each of these refreshes the load state and calls fitFrame. Only
 * the all-products list pages, from endOfList.
 */
#include "CVHList.h"

#include "BlockHeader.h"

#include <core/Json.h>
#include <core/Navigator.h>
#include <core/LInkMaker.h>
#include <core/ParseData.h>
#include <views/LoadStateView.h>

#include <platform/Application.h>
#include <platform/CollectionView.h>
#include <platform/Log.h>
#include <platform/NavigationBar.h>
#include <platform/NavigationController.h>
#include <platform/NotificationCenter.h>
#include <platform/ViewController.h>
#include <platform/Window.h>

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// Height of the title row; the more button is 6 lower.
constexpr int kHeaderHeight = 30;
constexpr int kGridHeight = 925;
constexpr int kRowHeight = BlockHeader::RowHeight;
constexpr int kItemHeight = 175;
// The cells of the category row (the row's own size, not the screen's).
constexpr QSize kRowItemSize(140, 185);
// The all-products list never gets smaller than its header and one row of products.
constexpr int kAllProductsMinimumHeight = kHeaderHeight + kItemHeight + 20;

} // namespace

CVHList::CVHList(int layout, int poffset, QWidget *parent)
    : QWidget(parent)
    , m_layout(layout)
    , m_offset(poffset)
{
    // An unknown layout is logged and falls back to a row.
    if (m_layout != GridLayout && m_layout != RowLayout && m_layout != AllProductsLayout) {
        platform::Log::write(
            QStringLiteral("CVHList: unknown layout %1, shown as a row").arg(layout));
        m_layout = RowLayout;
    }
    setObjectName(QStringLiteral("CVHList"));
    setLayoutDirection(Qt::RightToLeft);
    // MoreTitle is not empty, so m_views.more always exists; the connect below and the hide in
    // setupListAll rely on that.
    m_views = BlockHeader::build(this, MoreTitle, kHeaderHeight);

    switch (m_layout) {
    case GridLayout:
        m_views.items->setScrollDirection(platform::CollectionView::ScrollDirection::Vertical);
        m_views.items->setMinimumInteritemSpacing(0);
        m_views.items->setMinimumLineSpacing(1);
        m_views.items->setSectionInset({});
        m_views.panel->hide();
        break;
    case RowLayout:
        m_views.items->setScrollDirection(platform::CollectionView::ScrollDirection::Horizontal);
        m_views.items->setMinimumInteritemSpacing(0);
        m_views.items->setMinimumLineSpacing(0);
        m_views.items->setSectionInset({});
        // Only the row has a fixed item size; the grid's sizes depend on the screen width and are
        // set in fitFrame.
        m_views.items->setItemSize(kRowItemSize);
        break;
    case AllProductsLayout:
        m_views.items->setScrollDirection(platform::CollectionView::ScrollDirection::Vertical);
        m_views.items->setMinimumInteritemSpacing(15);
        m_views.items->setMinimumLineSpacing(15);
        m_views.items->setSectionInset(QMargins(20, 0, 20, 0));
        m_views.panel->hide();
        break;
    }
    // The frame and the grid items follow the screen size.
    platform::Screen::whenSized(this, [this] { fitFrame(); });

    // Given the list again through setArr after each change to m_arr.
    m_ds = new DSProduct(m_arr, this);
    // Every layout hears taps and basket changes; only the all-products list pages.
    m_ds->setDelegate(this);
    m_views.items->setDataSource(m_ds);
    DSProduct::registerCells(m_views.items, {1, 2});

    connect(m_views.more, &QPushButton::clicked, this, [this] { click_more(); });
    // Each activation of the application retries a failed first page, through retryFirstPage's
    // checks.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Application::DidBecomeActiveNotification,
        [this](const platform::Notification &) { retryFirstPage(); });
}

CVHList::~CVHList()
{
    m_views.items->setDataSource(nullptr);
}

void CVHList::fitFrame()
{
    const int W = platform::Screen::width();
    const int H = platform::Screen::height();
    // The default for a row; BlockHeader::height lowers it to a row's height while there is
    // nothing to show.
    int height = BlockHeader::height(this, m_views, kRowHeight);
    if (m_layout == GridLayout) {
        height = BlockHeader::height(this, m_views, kGridHeight);
        // Two columns with 1 between them. Example: W 361 gives items 180 wide, and 180 + 1 + 180
        // = 361.
        m_views.items->setItemSize(QSize((W - 1) / 2, kItemHeight));
    } else if (m_layout == AllProductsLayout) {
        platform::ViewController *screen = Navigator::screenOf(parentWidget());
        platform::NavigationController *nav = screen ? screen->navigationController() : nullptr;
        const int barHeight = nav ? platform::NavigationBar::Height : 0;
        // The rest of the screen below the items above. Example: H 800, no navigation controller
        // and offset 300 give 800 − 310 = 490; a result under 225 is raised to 225.
        height = std::max(kAllProductsMinimumHeight, H - (barHeight + m_offset + 10));
        // Room for the 20 + 20 insets and the 15 between columns. Example: W 375 gives items 157
        // wide.
        m_views.items->setItemSize(QSize((W - 60) / 2, kItemHeight));
    }
    setFixedSize(W, height);
}

void CVHList::setupList(const QString &slug, const QString &title, const QJsonValue &sort)
{
    m_views.title->setText(title);
    m_mySlug = slug;
    // The text form goes to the more button's list; the raw value goes into the request address.
    m_mySort = json::toText(sort);
    m_sortQuery = sort;
    request();
}

void CVHList::setupListAll()
{
    m_views.title->setText(AllProductsTitle);
    m_views.more->hide();
    m_mySlug.clear();
    m_mySort.clear();

    // All paging state is reset, so a second set-up starts again from page 1.
    m_allProducts = true;
    m_arr.clear();
    m_ds->setArr(m_arr);
    m_views.items->reloadData();
    m_endOfProducts = false;
    m_page = 0;
    m_count = PageSize;
    request();
}

void CVHList::request()
{
    const LInkMaker links;
    // A category always asks for page 1 with CategoryCount items; all products ask for the page
    // after the last that arrived.
    const QString address = m_allProducts
                                ? links.getProductAll(m_count, m_page + 1, QString())
                                : links.getProductByCat(CategoryCount, 1, m_mySlug, m_sortQuery);
    // An empty list shows the spinner in the block; otherwise it turns in the bottom band.
    if (m_arr.isEmpty())
        m_views.state->loading();
    else
        m_views.state->loadingMore();
    ShopRequest::get(this, address)
        .expect(ReplyKind::object({}, {QStringLiteral("products")}))
        .newestOnly(m_lane)
        .send([this](const ShopReply &reply) { productsArrived(reply); },
              [this](const ShopFailure &failure) { failed(failure); });
}

void CVHList::productsArrived(const ShopReply &reply)
{
    const QList<ObjProduct> products = ParseData().toProduct(reply.json);
    if (m_allProducts) {
        // The page number goes up only on success, so a failed page is asked for again. Example:
        // 30 asked for and 12 came: the end is reached.
        ++m_page;
        if (products.size() < m_count)
            m_endOfProducts = true;
    }
    m_arr.append(products);
    // Drawing the last cell may ask for the next page at once.
    m_views.state->loaded(m_arr.isEmpty());
    m_ds->setArr(m_arr);
    m_views.items->reloadData();
    fitFrame();
}

void CVHList::failed(const ShopFailure &failure)
{
    // What is shown stays; the same page is asked for again on «تلاش دوباره», and later.
    if (m_arr.isEmpty())
        m_views.state->failed(failure, [this] { request(); });
    else
        m_views.state->failedMore(failure, [this] { request(); });
    // The block may need to shrink to a row's height or grow back.
    fitFrame();
}

void CVHList::retryFirstPage()
{
    // Only a failed first page, and never while a request is on its way.
    if (m_views.state->state() == LoadStateView::State::Failed && m_arr.isEmpty() &&
        !m_lane.busy())
        request();
}

void CVHList::endOfList()
{
    // Category blocks never page.
    if (!m_allProducts)
        return;
    platform::Log::write(QStringLiteral("END OF LIST !!!!"));
    // No further request after the last page, or while one is on its way.
    if (m_endOfProducts || m_lane.busy())
        return;
    request(); // the next page, or the one that failed
}

void CVHList::click_more()
{
    // With no navigator the tap does nothing.
    if (Navigator *navigator = Navigator::current())
        navigator->openCategoryProducts(this, m_mySlug, m_views.title->text(), m_mySort);
}

void CVHList::basketChanged()
{
    // Passed on to the page, which redraws the basket badge.
    emit basketCountChanged();
}

void CVHList::didSelectItem(platform::CollectionView *view, int index)
{
    Q_UNUSED(view)
    Navigator *navigator = Navigator::current();
    // An index outside m_arr is ignored.
    if (navigator && index >= 0 && index < m_arr.size())
        navigator->openProduct(this, m_arr.at(index));
}
