#include "CVPostList.h"

#include "BlockHeader.h"

#include <home/CellPost.h>
#include <home/VCMainPage.h>

#include <core/AppSetting.h>
#include <core/Helper.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ParseData.h>

#include <platform/Application.h>
#include <platform/Log.h>
#include <platform/NotificationCenter.h>
#include <platform/Spinner.h>
#include <platform/Window.h>

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kPostHeaderHeight = 30;
constexpr int kPostGridHeight = 925;
constexpr int kPostRowHeight = 225;
constexpr int kPostGridItemHeight = 175;
constexpr QSize kPostRowItemSize(150, 185);

} // namespace

CVPostList::CVPostList(int layout, VCMainPage *mainvc, QWidget *parent)
    : QWidget(parent)
    , m_layout(layout == GridLayout ? GridLayout : RowLayout)
    , m_myVC(mainvc)
{
    if (layout != GridLayout && layout != RowLayout)
        platform::Log::write(
            QStringLiteral("CVPostList: unknown layout %1, shown as a row").arg(layout));
    setObjectName(QStringLiteral("CVPostList"));
    setLayoutDirection(Qt::RightToLeft);
    const BlockHeader::Views views = BlockHeader::build(this, MoreTitle, kPostHeaderHeight);
    m_lblTitle = views.title;
    m_btnMore = views.more;
    m_viewBg = views.panel;
    m_collectionV = views.items;
    m_loading = views.loading;

    if (m_layout == GridLayout) {
        m_collectionV->setScrollDirection(platform::CollectionView::ScrollDirection::Vertical);
        m_collectionV->setMinimumInteritemSpacing(0);
        m_collectionV->setMinimumLineSpacing(1);
        m_collectionV->setSectionInset({});
    } else {
        m_collectionV->setScrollDirection(platform::CollectionView::ScrollDirection::Horizontal);
        m_collectionV->setMinimumInteritemSpacing(0);
        m_collectionV->setMinimumLineSpacing(6);
        m_collectionV->setSectionInset({});
        m_collectionV->setItemSize(kPostRowItemSize);
    }

    // The frame and the grid items follow the screen size.
    platform::Screen::whenSized(this, [this] {
        const int W = platform::Screen::width();
        if (m_layout == GridLayout)
            m_collectionV->setItemSize(QSize((W - 1) / 2, kPostGridItemHeight));
        setFixedSize(W, m_layout == GridLayout ? kPostGridHeight : kPostRowHeight);
    });

    m_collectionV->setBackgroundColor(Qt::transparent);
    BlockHeader::style(m_lblTitle, m_btnMore, m_viewBg);

    m_collectionV->registerCell(CellPost::Identifier, [] { return new CellPost; });
    m_collectionV->setDataSource(this);

    connect(m_btnMore, &QPushButton::clicked, this, [this] { click_more(); });
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Application::DidBecomeActiveNotification,
        [this](const platform::Notification &) { retryIfEmpty(); });
}

CVPostList::~CVPostList()
{
    m_collectionV->setDataSource(nullptr);
}

void CVPostList::setupList(int catId, const QString &title)
{
    m_loading->setStyle(1);
    m_loading->setColor(AppSetting().getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG")));
    m_catId = catId;
    m_setUp = true;
    m_lblTitle->setText(title);
    request();
}

void CVPostList::request()
{
    const LInkMaker links;
    const QString address = m_catId != 0 ? links.getBlogPostByCat(PostCount, 0, m_catId)
                                         : links.getBlogPost(PostCount, 0);
    m_inFlight = true;
    m_loading->startAnimating();
    auto request = GetData::create();
    request->setGdata_delegate(this);
    request->get(address);
}

void CVPostList::retryIfEmpty()
{
    if (m_setUp && m_arr.isEmpty() && !m_inFlight)
        request();
}

void CVPostList::onCompleteData(const QByteArray &data, const std::optional<QString> &str_data)
{
    Q_UNUSED(data)
    m_inFlight = false;
    m_loading->stopAnimating();
    const QJsonValue posts = json::member(ParseData().toDic(str_data), QStringLiteral("posts"));
    if (!posts.isArray()) {
        platform::Log::write(QStringLiteral("CVPostList: the reply for category %1 holds no post "
                                            "list")
                                 .arg(m_catId));
        return;
    }
    m_arr = QJsonArray();
    for (const QJsonValue &post : posts.toArray()) {
        if (post.isObject()) // a record of another shape would show nothing
            m_arr.append(post);
    }
    m_collectionV->reloadData();
}

void CVPostList::onError(int code)
{
    Q_UNUSED(code)
    m_inFlight = false;
    m_loading->stopAnimating();
}

int CVPostList::numberOfItems(platform::CollectionView *)
{
    return int(m_arr.size());
}

platform::CollectionViewCell *CVPostList::cellForItem(platform::CollectionView *view, int index)
{
    auto *cell = static_cast<CellPost *>(view->dequeueReusableCell(CellPost::Identifier, index));
    if (cell)
        cell->fill(json::object(json::at(m_arr, index)));
    return cell;
}

void CVPostList::didSelectItem(platform::CollectionView *, int index)
{
    if (!m_myVC || index < 0 || index >= m_arr.size())
        return;
    AppSetting().goPostByPost(m_arr.at(index).toObject(), m_myVC->navigationController());
}

void CVPostList::click_more()
{
    if (m_myVC)
        m_myVC->goBlogByCatID(m_catId);
}

void CVPostList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize size = m_loading->sizeHint();
    m_loading->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2,
                           size.width(), size.height());
}
