/*
 * Shows a blog category's latest posts, as a two-column grid or a one-row strip, under a
 * BlockHeader title and more button. The widget is the data source for its own collection view,
 * over the JSON array m_arr. setupList must run first: it stores the category and sets m_setUp,
 * and request() then shows the spinner and asks blogposts::request for PostCount posts over
 * m_postsLane. A reply replaces m_arr, reloads and marks the state as loaded or empty. A failure
 * offers a retry, and both outcomes refit the frame. While the list stays empty, each application
 * activation asks again.
 */
#include "CVPostList.h"

#include "BlockHeader.h"

#include <home/BlogPosts.h>
#include <home/CellPost.h>
#include <home/VCBlogPostList.h>

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/Navigator.h>
#include <views/LoadStateView.h>

#include <platform/Application.h>
#include <platform/Log.h>
#include <platform/NotificationCenter.h>
#include <platform/Window.h>

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kPostHeaderHeight = 30;
constexpr int kPostGridHeight = 925;
constexpr int kPostRowHeight = BlockHeader::RowHeight;
constexpr int kPostGridItemHeight = 175;
constexpr QSize kPostRowItemSize(150, 185);

} // namespace

// m_layout maps every value other than GridLayout to RowLayout, so 0 or 7 become a row; the check
// below only logs the unknown value.
CVPostList::CVPostList(int layout, QWidget *parent)
    : QWidget(parent)
    , m_layout(layout == GridLayout ? GridLayout : RowLayout)
{
    if (layout != GridLayout && layout != RowLayout)
        platform::Log::write(
            QStringLiteral("CVPostList: unknown layout %1, shown as a row").arg(layout));
    setObjectName(QStringLiteral("CVPostList"));
    setLayoutDirection(Qt::RightToLeft);
    m_views = BlockHeader::build(this, MoreTitle, kPostHeaderHeight);
    m_views.state->setEmptyText(VCBlogPostList::EmptyText);

    // The grid's item size is left to fitFrame because it depends on the screen width.
    if (m_layout == GridLayout) {
        m_views.items->setScrollDirection(platform::CollectionView::ScrollDirection::Vertical);
        m_views.items->setMinimumInteritemSpacing(0);
        m_views.items->setMinimumLineSpacing(1);
        m_views.items->setSectionInset({});
    } else {
        m_views.items->setScrollDirection(platform::CollectionView::ScrollDirection::Horizontal);
        m_views.items->setMinimumInteritemSpacing(0);
        m_views.items->setMinimumLineSpacing(6);
        m_views.items->setSectionInset({});
        m_views.items->setItemSize(kPostRowItemSize);
    }

    // The frame and the grid items follow the screen size.
    platform::Screen::whenSized(this, [this] { fitFrame(); });

    m_views.items->registerCell(CellPost::Identifier, [] { return new CellPost; });
    m_views.items->setDataSource(this);

    connect(m_views.more, &QPushButton::clicked, this, [this] { click_more(); });
    // The observer only retries through retryIfEmpty, which does nothing before setupList.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Application::DidBecomeActiveNotification,
        [this](const platform::Notification &) { retryIfEmpty(); });
}

CVPostList::~CVPostList()
{
    m_views.items->setDataSource(nullptr);
}

void CVPostList::fitFrame()
{
    const int W = platform::Screen::width();
    // Two columns with 1 px between them. For W = 375, each item is (375 - 1) / 2 = 187 wide and
    // 175 high, and the odd pixel of an odd remainder is dropped.
    if (m_layout == GridLayout)
        m_views.items->setItemSize(QSize((W - 1) / 2, kPostGridItemHeight));
    // The height comes from BlockHeader::height with the layout's base height: 925 for a grid,
    // RowHeight for a row. Both reply paths call this again so the height can follow the load
    // state.
    setFixedSize(W, BlockHeader::height(
                        this, m_views, m_layout == GridLayout ? kPostGridHeight : kPostRowHeight));
}

void CVPostList::setupList(int catId, const QString &title)
{
    m_catId = catId;
    // m_setUp stops activations that arrive before setupList from requesting category 0.
    m_setUp = true;
    m_views.title->setText(title);
    request();
}

void CVPostList::request()
{
    m_views.state->loading();
    blogposts::request(
        this, m_postsLane, m_catId, PostCount,
        [this](const QJsonArray &posts) {
            m_arr = posts;
            // The view is reloaded before the state is marked, so the cell count already matches
            // m_arr.
            m_views.items->reloadData();
            m_views.state->loaded(m_arr.isEmpty());
            fitFrame();
        },
        [this](const ShopFailure &failure) {
            // The retry runs request() again with the same m_catId.
            m_views.state->failed(failure, [this] { request(); });
            fitFrame();
        });
}

void CVPostList::retryIfEmpty()
{
    // A busy lane means a request is already on its way, so no second one is started. A category
    // that came back with no posts is asked for again at every activation.
    if (m_setUp && m_arr.isEmpty() && !m_postsLane.busy())
        request();
}

int CVPostList::numberOfItems(platform::CollectionView *)
{
    return int(m_arr.size());
}

platform::CollectionViewCell *CVPostList::cellForItem(platform::CollectionView *view, int index)
{
    // If dequeue gives no cell, that null is returned unfilled.
    auto *cell = view->dequeue<CellPost>(CellPost::Identifier, index);
    if (cell)
        cell->fill(json::object(json::at(m_arr, index)));
    return cell;
}

void CVPostList::didSelectItem(platform::CollectionView *, int index)
{
    Navigator *navigator = Navigator::current();
    if (!navigator || index < 0 || index >= m_arr.size())
        return;
    navigator->openPost(this, m_arr.at(index).toObject());
}

void CVPostList::click_more()
{
    // Before setupList, m_catId is still 0.
    if (Navigator *navigator = Navigator::current())
        navigator->openPostList(this, m_catId);
}
