/*
 * Builds the page's content. It empties the root layout, adds the slide show and the category
 * button, then makes one view per main-page block through a table of kinds keyed by "type". The
 * blocks that reach into the first screen are made at once, within one time slice. The rest are
 * made in queued slices, each tagged with the build number so that a slice from a replaced build
 * does nothing. m_layoutOffset tracks the height used so far. m_productBlocks collects the product
 * collections, and m_readiness learns of each slice's new blocks and of the end of the build.
 */
#include "VCMainPage.h"

#include "CV1Banner.h"
#include "CV2Banner.h"
#include "CV3Banner.h"
#include "CV4Banner.h"
#include "CVSlider.h"
#include "blocks/CVAmazing.h"
#include "blocks/CVHList.h"
#include "blocks/CVOtherProduct.h"
#include "blocks/CVPostList.h"

#include <core/AppSetting.h>
#include <core/Json.h>

#include <views/LoadStateView.h>

#include <platform/CollectionView.h>
#include <platform/FlatLook.h>
#include <platform/IconFont.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/Window.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

// The page's content: the slide show, the category-list button and the main-page blocks, which
// are built in slices.

namespace {

using platform::Log;

// The blocks are made a slice at a time: a few milliseconds of a frame's 16, so that the rest of
// the turn answers the customer and paints.
constexpr qint64 SliceNs = 4'000'000;

// The list picture of the category button sits 15 points from the button's right edge.
void placeCatButtonImage(QPushButton *button)
{
    if (auto *image = button->findChild<QLabel *>(QStringLiteral("btn_cat_image"))) {
        // Worked: a 355-wide, 44-high button with a 24-point picture puts it at x 355-24-15 = 316
        // and y (44-24)/2 = 10.
        image->move(button->width() - image->width() - 15,
                    (button->height() - image->height()) / 2);
    }
}

} // namespace

// ---- Content ----

void VCMainPage::addItem(QWidget *view, int top, int left, int bottom, int right)
{
    // The margins arrive as top, left, bottom, right, but QMargins takes left, top, right, bottom,
    // hence the reorder.
    m_linearLayoutView->addView(view, QMargins(left, top, right, bottom));
    // Uses the view's height at the moment it is added. For example, a 150-high view with margins
    // 5 and 5 adds 160. The total decides which blocks count as the first screen.
    m_layoutOffset += top + view->height() + bottom;
}

void VCMainPage::keepProductBlock(platform::CollectionView *list, const LoadStateView *state)
{
    m_productBlocks.append({list, state});
}

void VCMainPage::prepareMainPageElements()
{
    // The clock starts before the slide show and the category button, so their time counts against
    // the first slice.
    QElapsedTimer clock;
    clock.start();
    m_linearLayoutView->removeAllViews();
    m_layoutOffset = 0;
    // A build without the button leaves this null, so styleCatButton and btn_cat report none.
    m_btnCat = nullptr;
    // The slices of an earlier build still to come make nothing.
    ++m_build;
    m_pendingBlocks = QJsonArray();
    m_nextBlock = 0;
    m_buildingBlocks = false;

    addSlideShow();

    if (apps->getValue(QStringLiteral("SHOW_BTN_CATLST")) == QJsonValue(QStringLiteral("1")))
        showCatButton();

    // Cleared here, and prepare then hands the new list to the readiness watcher.
    m_productBlocks.clear();
    const QJsonValue elements = apps->getMainPageElements();
    // A null value leaves only the slide show and the button, with no all-products fallback.
    if (elements.isNull())
        return;
    // The first screen is made now. A remainder goes to queued slices; otherwise the pending list
    // is dropped at once.
    if (elements.isArray() && !elements.toArray().isEmpty()) {
        m_pendingBlocks = elements.toArray();
        buildBlocksInView(clock);
        if (m_nextBlock < m_pendingBlocks.size()) {
            m_buildingBlocks = true;
            scheduleBlockSlice();
        } else {
            m_pendingBlocks = QJsonArray();
        }
        return;
    }
    // Only an empty list or an absent value fall through to the all-products list. Any other shape
    // is logged and adds nothing more.
    if (!elements.isArray() && !elements.isUndefined()) {
        Log::write(QStringLiteral("Main page skipped: \"main_page\" is not a list"));
        return;
    }
    addAllProductsList();
}

void VCMainPage::addSlideShow()
{
    const QJsonValue slider = apps->getSlider();
    // An empty list adds nothing without a log line, and so do null and undefined.
    if (slider.isArray()) {
        if (!slider.toArray().isEmpty()) {
            auto *view = new CVSlider(this);
            // Added before setup, so the offset takes the view's height from before its entries
            // are set.
            addItem(view, 0, 10, 0, 10);
            view->setup(slider.toArray());
        }
    } else if (!slider.isNull() && !slider.isUndefined()) {
        Log::write(QStringLiteral("Slider skipped: \"slider\" is not a list"));
    }
}

void VCMainPage::addAllProductsList()
{
    Log::write(QStringLiteral("Main Page is empty!!!"));
    Log::debug(QStringLiteral("type 3 ALL List"));
    auto *all = new CVHList(CVHList::AllProductsLayout, m_layoutOffset, this);
    addItem(all, 5, 10, 5, 10);
    all->setupListAll();
    // This list is not kept in m_productBlocks, so the page neither reloads it on appearing nor
    // waits for it.
    connect(all, &CVHList::basketCountChanged, this, &VCMainPage::updateBasketCountIcon);
}

// A banner block: shown when its entries can be shown.
template <typename Make> VCMainPage::BlockBuild VCMainPage::bannerBlock(Make make)
{
    // The view is kept only when setData accepts the block's object. Otherwise it is deleted
    // before it is added, so it takes no space and leaves the offset unchanged.
    return [make](VCMainPage *page, const QJsonValue &element) {
        auto *view = make(page);
        if (!view->setData(json::object(element))) {
            delete view;
            return;
        }
        page->addItem(view, 1, 0, 0, 0);
    };
}

// A row of the products the block carries.
template <typename Make> VCMainPage::BlockBuild VCMainPage::carriedProductsBlock(Make make)
{
    // Unlike a banner, this view is always added. Its collection is kept with no load state.
    return [make](VCMainPage *page, const QJsonValue &element) {
        CVOtherProduct *view = make(page);
        view->setupList(json::object(element));
        page->addItem(view, 5, 10, 5, 10);
        connect(view, &CVOtherProduct::basketCountChanged, page,
                &VCMainPage::updateBasketCountIcon);
        page->keepProductBlock(view->collectionV());
    };
}

// A category row or grid: its "value" must name a category.
VCMainPage::BlockBuild VCMainPage::categoryListBlock(int layout)
{
    return [layout](VCMainPage *page, const QJsonValue &element) {
        const QJsonValue value = json::member(element, QStringLiteral("value"));
        // Any other value is logged with the block's type, and the block is skipped before a view
        // is made.
        if (!value.isString() && !value.isDouble()) {
            Log::write(QStringLiteral("Block type %1 skipped: \"value\" is not a category slug")
                           .arg(json::integer(element, QStringLiteral("type"))));
            return;
        }
        auto *view = new CVHList(layout, 0, page);
        page->addItem(view, 5, 10, 5, 10);
        view->setupList(json::toText(value), json::text(element, QStringLiteral("title")),
                        json::member(element, QStringLiteral("sort")));
        connect(view, &CVHList::basketCountChanged, page, &VCMainPage::updateBasketCountIcon);
        // Kept with its load state, so the readiness watcher can wait on it.
        page->keepProductBlock(view->collectionV(), view->loadState());
    };
}

VCMainPage::BlockBuild VCMainPage::postListBlock(int layout)
{
    // Post lists are not kept, so they are neither reloaded nor waited for.
    return [layout](VCMainPage *page, const QJsonValue &element) {
        auto *view = new CVPostList(layout, page);
        view->setupList(json::integer(element, QStringLiteral("value")),
                        json::text(element, QStringLiteral("title")));
        page->addItem(view, 5, 10, 5, 10);
    };
}

const QHash<int, VCMainPage::BlockKind> &VCMainPage::blockKinds()
{
    // Built once on first use and shared by every page.
    static const QHash<int, BlockKind> kinds = {
        {1, {QStringLiteral("type 1 Banner*1"), bannerBlock([](VCMainPage *page) {
                 return new CV1Banner(page);
             })}},
        {2, {QStringLiteral("type 2 Horizantal List"), categoryListBlock(CVHList::RowLayout)}},
        {3, {QStringLiteral("type 3 Vertical List"), categoryListBlock(CVHList::GridLayout)}},
        {4, {QStringLiteral("type 4 Banner*4"), bannerBlock([](VCMainPage *page) {
                 return new CV4Banner(page);
             })}},
        {5,
         {QStringLiteral("type 5 Amazynig orders"),
          [](VCMainPage *page, const QJsonValue &element) {
              // Built only while "action" is less than "pic".
              if (json::integer64(element, QStringLiteral("action")) <
                  json::integer64(element, QStringLiteral("pic"))) {
                  // The builder is made on each call and applied straight away. Worked: action 3
                  // and pic 5 build the row, while 5 and 5 build nothing.
                  carriedProductsBlock([](VCMainPage *p) { return new CVAmazing(0, p); })(page,
                                                                                          element);
              }
          }}},
        {6, {QStringLiteral("type 6 Banner*3 right"), bannerBlock([](VCMainPage *page) {
                 return new CV3Banner(true, page);
             })}},
        {7, {QStringLiteral("type 6 Banner*3 left"), bannerBlock([](VCMainPage *page) {
                 return new CV3Banner(false, page);
             })}},
        {8, {QStringLiteral("type 6 Banner*2"), bannerBlock([](VCMainPage *page) {
                 return new CV2Banner(page);
             })}},
        {9, {QStringLiteral("type 9 other product"), carriedProductsBlock([](VCMainPage *page) {
                 return new CVOtherProduct(0, page);
             })}},
        {10, {QStringLiteral("post horizantal"), postListBlock(CVPostList::GridLayout)}},
        {11, {QStringLiteral("post vertical"), postListBlock(CVPostList::RowLayout)}},
    };
    return kinds;
}

void VCMainPage::addBlock(const QJsonValue &element)
{
    const auto kind = blockKinds().constFind(json::integer(element, QStringLiteral("type")));
    if (kind == blockKinds().constEnd())
        return; // unknown kinds (a missing "type" included) are skipped without a word
    Log::debug(kind->logLine);
    // The builder may skip the block, in which case the offset and the product list stay as they
    // were.
    kind->build(this, element);
}

void VCMainPage::buildBlocksInView(const QElapsedTimer &clock)
{
    // The first screen: every block that starts above its bottom edge (the bar's height aside,
    // which only makes this a block more), as many as a slice's time (counted from the start of
    // the build: the slide show and the category button are in it) allows; the slices that
    // follow make the rest of them first.
    const int screenHeight = std::max(m_linearLayoutView->height(), platform::Screen::height());
    // Worked: on a 700-high screen with 600 used, one more block is made even if it is 300 high,
    // and 900 then ends the loop. The 4 ms check can end it sooner.
    while (m_nextBlock < m_pendingBlocks.size() && m_layoutOffset < screenHeight &&
           clock.nsecsElapsed() < SliceNs)
        addBlock(m_pendingBlocks.at(m_nextBlock++));
}

void VCMainPage::scheduleBlockSlice()
{
    // The build number is captured by value, so a slice queued before a rebuild sees a different
    // m_build and returns.
    QMetaObject::invokeMethod(
        this, [this, build = m_build] { buildBlockSlice(build); }, Qt::QueuedConnection);
}

void VCMainPage::buildBlockSlice(quint64 build)
{
    if (build != m_build || !m_buildingBlocks)
        return; // a later build replaced this one
    // Marks where this slice's product blocks start, so only those are passed to the readiness
    // watcher.
    const qsizetype known = m_productBlocks.size();
    QElapsedTimer clock;
    clock.start();
    // The loop always makes at least one block, so each slice advances even when one block
    // outlasts the slice. A slice is queued only while a block is pending.
    do {
        addBlock(m_pendingBlocks.at(m_nextBlock++));
    } while (m_nextBlock < m_pendingBlocks.size() && clock.nsecsElapsed() < SliceNs);
    if (m_readiness && m_productBlocks.size() > known)
        m_readiness->add(m_productBlocks.mid(known));
    // Each slice queues the next, so other events run between slices.
    if (m_nextBlock < m_pendingBlocks.size())
        scheduleBlockSlice();
    else
        finishBlocks();
}

void VCMainPage::finishBlocks()
{
    m_buildingBlocks = false;
    m_pendingBlocks = QJsonArray();
    // Tells the watcher that no more blocks will come for this build.
    if (m_readiness)
        m_readiness->allAdded();
}

void VCMainPage::showCatButton()
{
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("btn_cat"));
    // Sized only once the screen is known: its width less 20, matching the 10-point side margins
    // given to addItem, and 44 high.
    platform::Screen::whenSized(button, [button] {
        button->setFixedSize(platform::Screen::width() - 20, 44);
        placeCatButtonImage(button);
    });
    button->setLayoutDirection(Qt::RightToLeft);
    button->setText(QStringLiteral("مشاهده لیست دسته بندی محصولات"));
    connect(button, &QPushButton::clicked, this, [this] { click_cats(); });
    // Kept so that styleCatButton, which prepareColors runs later in prepare, finds it.
    m_btnCat = button;
    addItem(button, 10, 10, 10, 10);
}

void VCMainPage::styleCatButton()
{
    QPushButton *button = m_btnCat;
    if (!button)
        return;
    apps->setAllFonts(button, 14);
    const QColor text = apps->getColor(ColorKey::CatListButtonText);
    platform::FlatLook look;
    look.background = apps->getColor(ColorKey::CatListButtonBg);
    look.title = text;
    look.radius = 5;
    look.padding = QMargins(39, 5, 0, 0);
    look.applyTo(button);
    // The picture sits 15 points from the right edge, the title is centred beside it.
    auto *image = button->findChild<QLabel *>(QStringLiteral("btn_cat_image"));
    // The label is reused on each restyling, so the button never holds two pictures.
    if (!image) {
        image = new QLabel(button);
        image->setObjectName(QStringLiteral("btn_cat_image"));
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const int side = 24;
    image->setPixmap(platform::IconFont::picture(QStringLiteral("fa-th-list"), side, text));
    // Sized before it is placed, since placeCatButtonImage centres it by its own size.
    image->resize(side, side);
    placeCatButtonImage(button);
}
