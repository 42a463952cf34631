#include "CVHList.h"

#include <home/VCMainPage.h>

#include <core/Helper.h>
#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ParseData.h>

#include <platform/Application.h>
#include <platform/CollectionView.h>
#include <platform/Log.h>
#include <platform/NavigationBar.h>
#include <platform/NavigationController.h>
#include <platform/NotificationCenter.h>
#include <platform/Spinner.h>
#include <platform/Window.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kHeaderHeight = 30;
constexpr int kGridHeight = 925;
constexpr int kRowHeight = 225;
constexpr int kItemHeight = 175;
// The cells of the category row (the row's own size, not the screen's).
constexpr QSize kRowItemSize(140, 185);
// The all-products list never gets smaller than its header and one row of products.
constexpr int kAllProductsMinimumHeight = kHeaderHeight + kItemHeight + 20;


} // namespace

// Carries the generation and page of one all-products request to the block, if the block is
// still there when the reply comes.
class CVHList::PageReply final : public GetDataDelegate
{
public:
    PageReply(CVHList *block, quint64 generation, int page)
        : m_block(block)
        , m_generation(generation)
        , m_page(page)
    {
    }

    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override
    {
        Q_UNUSED(data)
        if (m_block)
            m_block->pageArrived(m_generation, m_page, str_data);
    }
    void onError(int code) override
    {
        Q_UNUSED(code)
        if (m_block)
            m_block->pageFailed(m_generation, m_page);
    }

private:
    QPointer<CVHList> m_block;
    quint64 m_generation;
    int m_page;
};

CVHList::CVHList(int layout, VCMainPage *mainvc, int poffset, QWidget *parent)
    : QWidget(parent)
    , m_layout(layout)
    , m_myVC(mainvc)
{
    if (m_layout != GridLayout && m_layout != RowLayout && m_layout != AllProductsLayout) {
        platform::Log::write(
            QStringLiteral("CVHList: unknown layout %1, shown as a row").arg(layout));
        m_layout = RowLayout;
    }
    setObjectName(QStringLiteral("CVHList"));

    const int W = platform::Screen::width();
    const int H = platform::Screen::height();
    int height = kRowHeight;
    if (m_layout == GridLayout) {
        height = kGridHeight;
    } else if (m_layout == AllProductsLayout) {
        platform::NavigationController *nav = mainvc ? mainvc->navigationController() : nullptr;
        const int barHeight = nav ? platform::NavigationBar::Height : 0;
        height = std::max(kAllProductsMinimumHeight, H - (barHeight + poffset + 10));
    }
    setFixedSize(W, height);

    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("lbl_title"));
    m_btnMore = new QPushButton(MoreTitle, this);
    m_btnMore->setObjectName(QStringLiteral("btn_more"));
    m_btnMore->setFocusPolicy(Qt::NoFocus);
    m_viewBg = new QWidget(this);
    m_viewBg->setObjectName(QStringLiteral("view_bg"));
    m_collectionV = new platform::CollectionView(this);
    m_collectionV->setObjectName(QStringLiteral("collectionV"));
    m_loading = new platform::Spinner(this);
    m_loading->setObjectName(QStringLiteral("loading"));

    auto *header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 4, 0);
    header->addWidget(m_lblTitle, 1);
    header->addWidget(m_btnMore);
    auto *body = new QGridLayout;
    body->setContentsMargins(0, 0, 0, 0);
    // The background panel lies behind the products.
    body->addWidget(m_viewBg, 0, 0);
    body->addWidget(m_collectionV, 0, 0);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addLayout(header);
    column->addLayout(body, 1);
    m_lblTitle->setFixedHeight(kHeaderHeight);
    m_btnMore->setFixedHeight(kHeaderHeight - 6);

    switch (m_layout) {
    case GridLayout:
        m_collectionV->setScrollDirection(platform::CollectionView::ScrollDirection::Vertical);
        m_collectionV->setMinimumInteritemSpacing(0);
        m_collectionV->setMinimumLineSpacing(1);
        m_collectionV->setSectionInset({});
        m_collectionV->setItemSize(QSize((W - 1) / 2, kItemHeight));
        m_viewBg->hide();
        break;
    case RowLayout:
        m_collectionV->setScrollDirection(platform::CollectionView::ScrollDirection::Horizontal);
        m_collectionV->setMinimumInteritemSpacing(0);
        m_collectionV->setMinimumLineSpacing(0);
        m_collectionV->setSectionInset({});
        m_collectionV->setItemSize(kRowItemSize);
        break;
    case AllProductsLayout:
        m_collectionV->setScrollDirection(platform::CollectionView::ScrollDirection::Vertical);
        m_collectionV->setMinimumInteritemSpacing(15);
        m_collectionV->setMinimumLineSpacing(15);
        m_collectionV->setSectionInset(QMargins(20, 0, 20, 0));
        m_collectionV->setItemSize(QSize((W - 60) / 2, kItemHeight));
        m_viewBg->hide();
        break;
    }

    const AppSetting apps;
    m_collectionV->setBackgroundColor(Qt::transparent);
    apps.setAllFonts(m_lblTitle, 15);
    QPalette titlePalette = m_lblTitle->palette();
    titlePalette.setColor(QPalette::WindowText,
                          apps.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG")));
    m_lblTitle->setPalette(titlePalette);
    apps.setAllFonts(m_btnMore, 12);
    m_btnMore->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: none;"
                       " border-radius: 5px; padding: 0 10px; }")
            .arg(Helper::cssColor(apps.getColor(QStringLiteral("COLOR_MOREBUTTON_BG"))),
                 Helper::cssColor(apps.getColor(QStringLiteral("COLOR_MOREBUTTON_TEXT")))));
    QPalette bgPalette = m_viewBg->palette();
    bgPalette.setColor(QPalette::Window, apps.getColor(QStringLiteral("COLOR_PRODUCTCELL_BG")));
    m_viewBg->setPalette(bgPalette);
    m_viewBg->setAutoFillBackground(true);
    m_loading->setStyle(1);
    m_loading->setColor(apps.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG")));

    m_ds = new DSProduct(m_arr, this);
    m_ds->setVcParent(mainvc);
    // Every layout hears taps and basket changes; only the all-products list pages.
    m_ds->setDelegate(this);
    m_collectionV->setDataSource(m_ds);
    DSProduct::registerCells(m_collectionV, {1, 2});

    connect(m_btnMore, &QPushButton::clicked, this, [this] { click_more(); });
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Application::DidBecomeActiveNotification,
        [this](const platform::Notification &) { retryFirstPage(); });
}

CVHList::~CVHList()
{
    m_collectionV->setDataSource(nullptr);
}

void CVHList::setupList(const QString &slug, const QString &title, const QJsonValue &sort)
{
    m_lblTitle->setText(title);
    m_mySlug = slug;
    m_mySort = json::toText(sort);
    m_sortQuery = sort;
    requestCategory();
}

void CVHList::requestCategory()
{
    const QString address = LInkMaker().getProductByCat(CategoryCount, 1, m_mySlug, m_sortQuery);
    m_pageFailed = false;
    m_pageInFlight = true;
    auto request = GetData::create();
    request->setGdata_delegate(this);
    request->get(address);
}

void CVHList::setupListAll()
{
    m_lblTitle->setText(AllProductsTitle);
    m_btnMore->hide();
    m_mySlug.clear();
    m_mySort.clear();

    m_allProducts = true;
    ++m_generation;
    m_arr.clear();
    m_ds->setArr(m_arr);
    m_collectionV->reloadData();
    m_endOfProducts = false;
    m_pageInFlight = false;
    m_pageFailed = false;
    m_page = 1;
    m_count = PageSize;
    requestPage();
}

void CVHList::requestPage()
{
    const QString address = LInkMaker().getProductAll(m_count, m_page, QString());
    m_gd = GetData::create();
    m_gd->setGdata_delegate(std::make_shared<PageReply>(this, m_generation, m_page));
    m_pageInFlight = true;
    m_pageFailed = false;
    m_gd->get(address);
}

void CVHList::retryFirstPage()
{
    if (!m_pageFailed || m_pageInFlight || !m_arr.isEmpty())
        return;
    if (m_allProducts)
        requestPage();
    else
        requestCategory();
}

void CVHList::endOfList()
{
    if (!m_allProducts)
        return;
    platform::Log::write(QStringLiteral("END OF LIST !!!!"));
    if (m_endOfProducts || m_pageInFlight)
        return;
    if (!m_pageFailed)
        ++m_page; // else the failed page is asked for again
    requestPage();
    m_loading->startAnimating();
    placeSpinner();
}

void CVHList::onCompleteData(const QByteArray &data, const std::optional<QString> &str_data)
{
    Q_UNUSED(data)
    m_pageInFlight = false;
    if (const auto products = ParseData().toProductList(str_data))
        appendProducts(*products);
    else
        pageFailedToArrive(QStringLiteral("not a product list"));
}

void CVHList::onError(int code)
{
    Q_UNUSED(code)
    m_pageInFlight = false;
    pageFailedToArrive(QStringLiteral("no reply"));
}

void CVHList::pageArrived(quint64 generation, int page, const std::optional<QString> &text)
{
    if (generation != m_generation || page != m_page) {
        platform::Log::write(
            QStringLiteral("CVHList: dropped a stale reply for page %1").arg(page));
        return;
    }
    m_pageInFlight = false;
    const auto products = ParseData().toProductList(text);
    if (!products) {
        pageFailedToArrive(QStringLiteral("not a product list"));
        return;
    }
    if (products->size() < m_count)
        m_endOfProducts = true;
    appendProducts(*products);
}

void CVHList::pageFailed(quint64 generation, int page)
{
    if (generation == m_generation && page == m_page) {
        m_pageInFlight = false;
        pageFailedToArrive(QStringLiteral("no reply"));
    }
}

void CVHList::pageFailedToArrive(const QString &why)
{
    // What is shown stays; the same page is asked for again later.
    m_pageFailed = true;
    m_loading->stopAnimating();
    platform::Log::write(QStringLiteral("CVHList: page %1 of \"%2\" failed (%3)")
                             .arg(std::max(m_page, 1))
                             .arg(m_allProducts ? QStringLiteral("all products") : m_mySlug, why));
}

void CVHList::appendProducts(const QList<ObjProduct> &products)
{
    m_arr.append(products);
    m_ds->setArr(m_arr);
    m_collectionV->reloadData();
    m_loading->stopAnimating();
}

void CVHList::click_more()
{
    if (m_myVC)
        m_myVC->goByCat(m_mySlug, m_lblTitle->text(), m_mySort);
}

void CVHList::basketChanged()
{
    if (m_myVC)
        m_myVC->updateBasketCountIcon();
}

void CVHList::didSelectItem(platform::CollectionView *view, int index)
{
    Q_UNUSED(view)
    if (m_myVC && index >= 0 && index < m_arr.size())
        m_myVC->goByProduct(m_arr.at(index));
}

void CVHList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSpinner();
}

void CVHList::placeSpinner()
{
    const QSize size = m_loading->sizeHint();
    m_loading->setGeometry((width() - size.width()) / 2, height() - size.height() - 4,
                           size.width(), size.height());
}
