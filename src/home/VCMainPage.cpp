#include "VCMainPage.h"

#include "CV1Banner.h"
#include "CV2Banner.h"
#include "CV3Banner.h"
#include "CV4Banner.h"
#include "CVSlider.h"
#include "MainPageReadiness.h"
#include "VCRightMenu.h"
#include "blocks/CVAmazing.h"
#include "blocks/CVHList.h"
#include "blocks/CVOtherProduct.h"
#include "blocks/CVPostList.h"

#include <core/AppDelegate.h>
#include <core/AppSetting.h>
#include <core/BuildInfo.h>
#include <core/Helper.h>
#include <core/Json.h>
#include <core/ModulesManager.h>
#include <core/Navigator.h>
#include <core/PrefSetting.h>

#include <views/ViewStyle.h>

#include <platform/Application.h>
#include <platform/BarButtonItem.h>
#include <platform/CollectionView.h>
#include <platform/FlatLook.h>
#include <platform/IconFont.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/NotificationCenter.h>
#include <platform/Storyboard.h>
#include <platform/Window.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVariant>

#include <algorithm>

namespace {

using platform::Log;

const QString kRightMenu = QStringLiteral("1");
const QString kLeftMenu = QStringLiteral("2");

// The blocks are made a slice at a time: a few milliseconds of a frame's 16, so that the rest of
// the turn answers the customer and paints.
constexpr qint64 SliceNs = 4'000'000;

Navigator &navigator()
{
    Navigator *current = Navigator::current();
    Q_ASSERT(current);
    return *current;
}

platform::Storyboard &mainStoryboard()
{
    return platform::Storyboard::named(QStringLiteral("Main"));
}

// The list picture of the category button sits 15 points from the button's right edge.
void placeCatButtonImage(QPushButton *button)
{
    if (auto *image = button->findChild<QLabel *>(QStringLiteral("btn_cat_image"))) {
        image->move(button->width() - image->width() - 15,
                    (button->height() - image->height()) / 2);
    }
}

} // namespace

VCMainPage::VCMainPage(QWidget *parent)
    : platform::SideMenuController(parent)
    , m_linearLayoutView(new platform::LinearLayout)
    , m_btnCloseMenu(new QPushButton(this))
{
    setLayoutDirection(Qt::RightToLeft);
    setRootView(m_linearLayoutView);

    // The bar items of the page: basket, its badge and search on the leading side.
    m_btnBasket = new platform::BarButtonItem(
        QString(), [this] { click_basket(); }, this);
    m_btnBasket->setObjectName(QStringLiteral("btn_basket"));
    m_btnBasketCount = new platform::BarButtonItem(
        QString(), [this] { click_basket(); }, this);
    m_btnBasketCount->setObjectName(QStringLiteral("btn_basket_count"));
    // The count shows as the basket glyph's badge; its own item only keeps the text.
    m_btnBasketCount->setHidden(true);
    m_btnSearch = new platform::BarButtonItem(
        QString(), [this] { click_search(); }, this);
    m_btnSearch->setObjectName(QStringLiteral("btn_search"));
    setLeftBarButtonItems({m_btnBasket, m_btnBasketCount, m_btnSearch});

    // Shown over the page while a side menu is open; a tap closes the menus.
    m_btnCloseMenu->setObjectName(QStringLiteral("btnCloseMenu"));
    m_btnCloseMenu->setFixedSize(40, 40);
    m_btnCloseMenu->setFont(platform::IconFont::font(18));
    m_btnCloseMenu->setText(platform::IconFont::glyph(QStringLiteral("fa-times")));
    m_btnCloseMenu->hide();
    connect(m_btnCloseMenu, &QPushButton::clicked, this, [this] { clickCloseMenu(); });
    // A menu closed by a tap on the cover or by a swipe hides the button too.
    connect(this, &platform::SideMenuController::sideViewVisibilityChanged, this, [this] {
        if (!isLeftViewVisible() && !isRightViewVisible())
            m_btnCloseMenu->hide();
        placeCloseMenuButton();
    });
}

VCMainPage::~VCMainPage()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// ---- Life cycle ----

void VCMainPage::viewDidLoad()
{
    apps = std::make_unique<AppSetting>();
    prepare();
    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, AppSetting::SettingUpdatedNotification,
                       [this](const platform::Notification &note) {
                           if (note.name == AppSetting::SettingUpdatedNotification)
                               updateSetting();
                       });
    // A notification's link is followed at once, over whatever screen covers the page: when
    // it is stored, when the application becomes active and when the page appears (the link
    // of the notification that started the application).
    for (const QString &name : {platform::Application::DidBecomeActiveNotification,
                                AppDelegate::DeepLinkStoredNotification}) {
        center.addObserver(this, name,
                           [this](const platform::Notification &) { checkNextViewSoon(); });
    }
}

void VCMainPage::viewDidAppear()
{
    reloadList();
    updateBasketCountIcon();
    checkNextViewSoon();
}

void VCMainPage::viewDidDisappear()
{
    // Once another screen has covered the page, a new settings document no longer reaches it.
    platform::NotificationCenter::defaultCenter().removeObserver(
        this, AppSetting::SettingUpdatedNotification);
}

void VCMainPage::updateSetting()
{
    Log::write(QStringLiteral("Successfully received the test notification!"));
    prepare();
}

void VCMainPage::checkNextViewSoon()
{
    // Once what set it off has been handled (an activation: the start-up screen's too).
    QMetaObject::invokeMethod(
        this, [this] { checkNextView(); }, Qt::QueuedConnection);
}

void VCMainPage::prepare()
{
    if (!apps)
        apps = std::make_unique<AppSetting>();
    prepareMainPageElements();
    if (!m_readiness)
        m_readiness = new MainPageReadiness(this);
    m_readiness->watch(m_productBlocks, m_buildingBlocks);
    prepareRightMenu();
    prepareLeftMenu();
    prepareColors();
    prepareNavigationButtons();
    if (ModulesManager::proShopTimeEnabled()) {
        apps->emptyBasket();
        updateBasketCountIcon();
    }
}

void VCMainPage::reloadList()
{
    for (const QPointer<platform::CollectionView> &view : std::as_const(m_arrColV)) {
        if (view)
            view->reloadData();
    }
}

QList<platform::CollectionView *> VCMainPage::arrColV() const
{
    QList<platform::CollectionView *> views;
    for (const QPointer<platform::CollectionView> &view : m_arrColV) {
        if (view)
            views.append(view);
    }
    return views;
}

platform::BarButtonItem *VCMainPage::btn_search() const
{
    return m_btnSearch;
}

platform::BarButtonItem *VCMainPage::btn_basket() const
{
    return m_btnBasket;
}

platform::BarButtonItem *VCMainPage::btn_basket_count() const
{
    return m_btnBasketCount;
}

QPushButton *VCMainPage::btn_cat() const
{
    return m_btnCat;
}

// ---- Content ----

void VCMainPage::addItem(QWidget *view, int top, int left, int bottom, int right)
{
    m_linearLayoutView->addView(view, QMargins(left, top, right, bottom));
    m_layoutOffset += top + view->height() + bottom;
}

void VCMainPage::keepProductBlock(platform::CollectionView *list, const LoadStateView *state)
{
    m_arrColV.append(list);
    m_productBlocks.append({list, state});
}

void VCMainPage::prepareMainPageElements()
{
    QElapsedTimer clock;
    clock.start();
    m_linearLayoutView->removeAllViews();
    m_layoutOffset = 0;
    m_btnCat = nullptr;
    // The slices of an earlier build still to come make nothing.
    ++m_build;
    m_pendingBlocks = QJsonArray();
    m_nextBlock = 0;
    m_buildingBlocks = false;

    const QJsonValue slider = apps->getSlider();
    if (slider.isArray()) {
        if (!slider.toArray().isEmpty()) {
            auto *view = new CVSlider(this);
            addItem(view, 0, 10, 0, 10);
            view->setup(slider.toArray());
        }
    } else if (!slider.isNull() && !slider.isUndefined()) {
        Log::write(QStringLiteral("Slider skipped: \"slider\" is not a list"));
    }

    if (apps->getValue(QStringLiteral("SHOW_BTN_CATLST")) == QJsonValue(QStringLiteral("1")))
        showCatButton();

    m_arrColV.clear();
    m_productBlocks.clear();
    const QJsonValue elements = apps->getMainPageElements();
    if (elements.isNull())
        return;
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
    if (!elements.isArray() && !elements.isUndefined()) {
        Log::write(QStringLiteral("Main page skipped: \"main_page\" is not a list"));
        return;
    }
    Log::write(QStringLiteral("Main Page is empty!!!"));
    Log::debug(QStringLiteral("type 3 ALL List"));
    auto *all = new CVHList(CVHList::AllProductsLayout, m_layoutOffset, this);
    addItem(all, 5, 10, 5, 10);
    all->setupListAll();
    connect(all, &CVHList::basketCountChanged, this, &VCMainPage::updateBasketCountIcon);
}

const QHash<int, VCMainPage::BlockKind> &VCMainPage::blockKinds()
{
    // A banner block: shown when its entries can be shown.
    const auto banner = [](auto make) {
        return [make](VCMainPage *page, const QJsonValue &element) {
            auto *view = make(page);
            if (!view->setData(json::object(element))) {
                delete view;
                return;
            }
            page->addItem(view, 1, 0, 0, 0);
        };
    };
    // A category row or grid: its "value" must name a category.
    const auto categoryList = [](int layout) {
        return [layout](VCMainPage *page, const QJsonValue &element) {
            const QJsonValue value = json::member(element, QStringLiteral("value"));
            if (!value.isString() && !value.isDouble()) {
                Log::write(
                    QStringLiteral("Block type %1 skipped: \"value\" is not a category slug")
                        .arg(json::integer(element, QStringLiteral("type"))));
                return;
            }
            auto *view = new CVHList(layout, 0, page);
            page->addItem(view, 5, 10, 5, 10);
            view->setupList(json::toText(value), json::text(element, QStringLiteral("title")),
                            json::member(element, QStringLiteral("sort")));
            connect(view, &CVHList::basketCountChanged, page, &VCMainPage::updateBasketCountIcon);
            page->keepProductBlock(view->collectionV(), view->loadState());
        };
    };
    // A row of the products the block carries.
    const auto carriedProducts = [](auto make) {
        return [make](VCMainPage *page, const QJsonValue &element) {
            CVOtherProduct *view = make(page);
            view->setupList(json::object(element));
            page->addItem(view, 5, 10, 5, 10);
            connect(view, &CVOtherProduct::basketCountChanged, page,
                    &VCMainPage::updateBasketCountIcon);
            page->keepProductBlock(view->collectionV());
        };
    };
    const auto postList = [](int layout) {
        return [layout](VCMainPage *page, const QJsonValue &element) {
            auto *view = new CVPostList(layout, page);
            view->setupList(json::integer(element, QStringLiteral("value")),
                            json::text(element, QStringLiteral("title")));
            page->addItem(view, 5, 10, 5, 10);
        };
    };

    static const QHash<int, BlockKind> kinds = {
        {1, {QStringLiteral("type 1 Banner*1"), banner([](VCMainPage *page) {
                 return new CV1Banner(page);
             })}},
        {2, {QStringLiteral("type 2 Horizantal List"), categoryList(CVHList::RowLayout)}},
        {3, {QStringLiteral("type 3 Vertical List"), categoryList(CVHList::GridLayout)}},
        {4, {QStringLiteral("type 4 Banner*4"), banner([](VCMainPage *page) {
                 return new CV4Banner(page);
             })}},
        {5,
         {QStringLiteral("type 5 Amazynig orders"),
          [carriedProducts](VCMainPage *page, const QJsonValue &element) {
              // Built only while "action" is less than "pic".
              if (json::integer64(element, QStringLiteral("action")) <
                  json::integer64(element, QStringLiteral("pic"))) {
                  carriedProducts([](VCMainPage *p) { return new CVAmazing(0, p); })(page,
                                                                                     element);
              }
          }}},
        {6, {QStringLiteral("type 6 Banner*3 right"), banner([](VCMainPage *page) {
                 return new CV3Banner(true, page);
             })}},
        {7, {QStringLiteral("type 6 Banner*3 left"), banner([](VCMainPage *page) {
                 return new CV3Banner(false, page);
             })}},
        {8, {QStringLiteral("type 6 Banner*2"), banner([](VCMainPage *page) {
                 return new CV2Banner(page);
             })}},
        {9, {QStringLiteral("type 9 other product"), carriedProducts([](VCMainPage *page) {
                 return new CVOtherProduct(0, page);
             })}},
        {10, {QStringLiteral("post horizantal"), postList(CVPostList::GridLayout)}},
        {11, {QStringLiteral("post vertical"), postList(CVPostList::RowLayout)}},
    };
    return kinds;
}

void VCMainPage::addBlock(const QJsonValue &element)
{
    const auto kind = blockKinds().constFind(json::integer(element, QStringLiteral("type")));
    if (kind == blockKinds().constEnd())
        return; // unknown kinds (a missing "type" included) are skipped without a word
    Log::debug(kind->logLine);
    kind->build(this, element);
}

void VCMainPage::buildBlocksInView(const QElapsedTimer &clock)
{
    // The first screen: every block that starts above its bottom edge (the bar's height aside,
    // which only makes this a block more), as many as a slice's time (counted from the start of
    // the build: the slide show and the category button are in it) allows; the slices that
    // follow make the rest of them first.
    const int screenHeight = std::max(m_linearLayoutView->height(), platform::Screen::height());
    while (m_nextBlock < m_pendingBlocks.size() && m_layoutOffset < screenHeight &&
           clock.nsecsElapsed() < SliceNs)
        addBlock(m_pendingBlocks.at(m_nextBlock++));
}

void VCMainPage::scheduleBlockSlice()
{
    QMetaObject::invokeMethod(
        this, [this, build = m_build] { buildBlockSlice(build); }, Qt::QueuedConnection);
}

void VCMainPage::buildBlockSlice(quint64 build)
{
    if (build != m_build || !m_buildingBlocks)
        return; // a later build replaced this one
    const qsizetype known = m_productBlocks.size();
    QElapsedTimer clock;
    clock.start();
    do {
        addBlock(m_pendingBlocks.at(m_nextBlock++));
    } while (m_nextBlock < m_pendingBlocks.size() && clock.nsecsElapsed() < SliceNs);
    if (m_readiness && m_productBlocks.size() > known)
        m_readiness->add(m_productBlocks.mid(known));
    if (m_nextBlock < m_pendingBlocks.size())
        scheduleBlockSlice();
    else
        finishBlocks();
}

void VCMainPage::finishBlocks()
{
    m_buildingBlocks = false;
    m_pendingBlocks = QJsonArray();
    if (m_readiness)
        m_readiness->allAdded();
}

void VCMainPage::showCatButton()
{
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("btn_cat"));
    platform::Screen::whenSized(button, [button] {
        button->setFixedSize(platform::Screen::width() - 20, 44);
        placeCatButtonImage(button);
    });
    button->setLayoutDirection(Qt::RightToLeft);
    button->setText(QStringLiteral("مشاهده لیست دسته بندی محصولات"));
    connect(button, &QPushButton::clicked, this, [this] { click_cats(); });
    m_btnCat = button;
    addItem(button, 10, 10, 10, 10);
}

// ---- Side menus ----

void VCMainPage::prepareRightMenu()
{
    prepareMenu(kRightMenu);
}

void VCMainPage::prepareLeftMenu()
{
    prepareMenu(kLeftMenu);
}

void VCMainPage::prepareMenu(const QString &position)
{
    if (!apps)
        apps = std::make_unique<AppSetting>();
    const QJsonValue items = apps->getMenu(position);
    if (!items.isArray()) {
        if (!items.isUndefined()) {
            Log::write(QStringLiteral("Menu %1 skipped: \"items\" is not a list").arg(position));
        }
        return;
    }
    if (items.toArray().isEmpty())
        return; // a menu installed by an earlier build stays

    platform::Storyboard *board = storyboard() ? storyboard() : &mainStoryboard();
    platform::ViewController *made = board->instantiate(QStringLiteral("VCRightMenu"));
    auto *menu = qobject_cast<VCRightMenu *>(made);
    if (!menu) {
        delete made;
        return;
    }
    connect(menu, &VCRightMenu::closeRequested, this, &VCMainPage::CloseMenu);
    menu->setMenuNumber(position);
    menu->loadViewIfNeeded();
    if (position == kRightMenu) {
        setRightViewCoverColor(Qt::red);
        setRightView(menu);
    } else {
        setLeftViewCoverColor(Qt::red);
        setLeftView(menu);
    }
}

bool VCMainPage::menuHasItems(const QString &position) const
{
    return !json::array(AppSetting().getMenu(position)).isEmpty();
}

void VCMainPage::CloseMenu()
{
    CloseMenuRight();
    CloseMenuLeft();
}

void VCMainPage::CloseMenuLeft()
{
    if (isLeftViewVisible())
        hideLeftView();
    m_btnCloseMenu->hide();
}

void VCMainPage::CloseMenuRight()
{
    if (isRightViewVisible())
        hideRightView();
    m_btnCloseMenu->hide();
}

void VCMainPage::click_leftmenu()
{
    toggleLeftView();
    CloseMenuRight();
    m_btnCloseMenu->setVisible(isLeftViewVisible());
    placeCloseMenuButton();
}

void VCMainPage::click_rightmenu()
{
    toggleRightView();
    CloseMenuLeft();
    m_btnCloseMenu->setVisible(isRightViewVisible());
    placeCloseMenuButton();
}

void VCMainPage::clickCloseMenu()
{
    hideSideViews();
    m_btnCloseMenu->hide();
}

void VCMainPage::click_search()
{
    goSearch();
}

void VCMainPage::click_basket()
{
    goBasket();
}

void VCMainPage::click_cats()
{
    goCats();
}

void VCMainPage::placeCloseMenuButton()
{
    // On the side the open menu leaves free (the left menu is at the right in right to left).
    const int margin = 8;
    const bool menuAtRight = isLeftViewVisible() == isLeftViewAtRightEdge();
    const int x = menuAtRight ? margin : width() - m_btnCloseMenu->width() - margin;
    m_btnCloseMenu->move(x, margin);
    if (m_btnCloseMenu->isVisible())
        m_btnCloseMenu->raise();
}

void VCMainPage::resizeEvent(QResizeEvent *event)
{
    platform::SideMenuController::resizeEvent(event);
    placeCloseMenuButton();
}

// ---- Look ----

bool VCMainPage::isTabMode() const
{
    return json::toInt(AppSetting().getValue(QStringLiteral("NAVIGATION_BUTTON"))) == 1;
}

void VCMainPage::prepareColors()
{
    const QColor actionBar = apps->getColor(ColorKey::GeneralActionBarBg);
    m_navTextColor = apps->getColor(ColorKey::GeneralActionBarText);
    if (platform::NavigationController *nav = navigationController()) {
        nav->setBarItemColor(m_navTextColor);
        nav->setBarBackgroundColor(actionBar);
        nav->setBarTitleColor(m_navTextColor);
        nav->setBarTitleFont(apps->getFont(15));
        nav->setBarItemFont(apps->getFont(15));
    }

    ViewStyle::setFlatButton(m_btnCloseMenu, actionBar, m_navTextColor, 20);
    const QColor background = apps->getColor(ColorKey::GeneralMainBg);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    m_linearLayoutView->setBackgroundColor(background);

    if (QPushButton *button = m_btnCat) {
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
        if (!image) {
            image = new QLabel(button);
            image->setObjectName(QStringLiteral("btn_cat_image"));
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        const int side = 24;
        image->setPixmap(platform::IconFont::picture(QStringLiteral("fa-th-list"), side, text));
        image->resize(side, side);
        placeCatButtonImage(button);
    }

    if (isTabMode()) {
        apps->setNavigationStyle(this);
        apps->setTabBarStyle(this);
    }
}

void VCMainPage::prepareNavigationButtons()
{
    updateBasketCountIcon();
    Helper::setBarButtonStyle(m_btnBasket, QStringLiteral("fa-shopping-cart"), 24, m_navTextColor);
    Helper::setBarButtonStyle(m_btnSearch, QStringLiteral("fa-search"), 24, m_navTextColor);

    QList<platform::BarButtonItem *> left = leftBarButtonItems();
    if (isTabMode())
        left.clear();
    if (menuHasItems(kLeftMenu) && left.size() != 4 && left.size() != 1) {
        auto *item = new platform::BarButtonItem(
            QStringLiteral("L"), [this] { click_leftmenu(); }, this);
        item->setObjectName(QStringLiteral("L"));
        Helper::setBarButtonStyle(item, QStringLiteral("fa-bars"), 24, m_navTextColor);
        left.prepend(item);
    }
    setLeftBarButtonItems(left);

    if (menuHasItems(kRightMenu)) {
        // A rebuild keeps the right items placed by the first build (and the title).
        if (!rightBarButtonItems().isEmpty())
            return;
        auto *item = new platform::BarButtonItem(
            QStringLiteral("R"), [this] { click_rightmenu(); }, this);
        item->setObjectName(QStringLiteral("R"));
        Helper::setBarButtonStyle(item, QStringLiteral("fa-bars"), 24, m_navTextColor);
        setRightBarButtonItems({item});
    }
    if (!buildinfo::isPreviewBuild())
        setTitle(buildinfo::appName());
}

void VCMainPage::updateBasketCountIcon()
{
    Helper::setBasketBadge(m_btnBasket, m_btnBasketCount, AppSetting().getBasket().size(),
                           m_navTextColor);
}

// ---- Deep link ----

void VCMainPage::checkNextView()
{
    // A main page that is not shown (one that is going away) leaves the link to the one that is.
    platform::NavigationController *navc = navigationController();
    if (!navc || !navc->isVisible())
        return;
    PrefSetting pref;
    const QString target = pref.ReadText(AppDelegate::NextViewKey);
    if (target.isEmpty() || target == kNotAvailable)
        return;
    // Emptied first: a link is followed once, whatever happens while its screen opens.
    const QJsonValue value = pref.ReadKey(AppDelegate::NextViewValueKey);
    AppDelegate::clearDeepLink();
    const QString text = json::toText(value);
    if (target == QLatin1String("goProduct"))
        goByProductID(text);
    else if (target == QLatin1String("goURL"))
        navigator().openWebPage(this, text);
    else if (target == QLatin1String("goCat"))
        goByCat(text, text, QString());
    else if (target == QLatin1String("goPost"))
        navigator().openPostById(this, json::toInt(value));
    else if (target == QLatin1String("goCatPost"))
        navigator().openPostList(this, json::toInt(value));
    // The screen opens on the main navigation, over the screen shown there; an open side
    // menu does not stay behind it.
    CloseMenu();
}

// ---- Navigation operations ----
// Each opens its screen through the navigator, logs its line and closes the menus.

void VCMainPage::goByProductID(const QString &productId)
{
    Log::write(QStringLiteral("goByProductID = %1").arg(productId));
    navigator().openProductById(this, productId);
    CloseMenu();
}

void VCMainPage::goByProduct(const ObjProduct &product)
{
    Log::write(QStringLiteral("goByProduct"));
    navigator().openProduct(this, product);
    CloseMenu();
}

void VCMainPage::goByCat(const QString &slug, const QString &title, const QString &sort)
{
    Log::write(QStringLiteral("goByCat = %1").arg(slug));
    navigator().openCategoryProducts(this, slug, title, sort);
    CloseMenu();
}

void VCMainPage::goBySubCatByID(int parentId, const QString &title)
{
    navigator().openCategoryList(this, parentId, title);
}

void VCMainPage::goByLink(const QString &address)
{
    Log::write(QStringLiteral("goByLink = %1").arg(address));
    navigator().openWebPage(this, address);
    CloseMenu();
}

void VCMainPage::goBlogByCatID(int categoryId)
{
    navigator().openPostList(this, categoryId);
}

void VCMainPage::goBlogByPostID(int postId)
{
    navigator().openPostById(this, postId);
}

void VCMainPage::goSearch()
{
    Log::write(QStringLiteral("goSearch"));
    navigator().openSearch(this);
    CloseMenu();
}

void VCMainPage::goBasket()
{
    Log::write(QStringLiteral("goBasket"));
    navigator().openBasket(this);
    CloseMenu();
}

void VCMainPage::goCats()
{
    navigator().openCategories(this);
    CloseMenu();
}

void VCMainPage::goFav()
{
    navigator().openFavourites(this);
    CloseMenu();
}

void VCMainPage::goLogin()
{
    navigator().openLogin(this);
    CloseMenu();
}

void VCMainPage::goRegister()
{
    navigator().openRegister(this);
    CloseMenu();
}

void VCMainPage::goUserInfo()
{
    CloseMenu();
    navigator().openUserInfo(this);
}

void VCMainPage::goWallet()
{
    CloseMenu();
    navigator().openWallet(this);
}

void VCMainPage::goInvate(const QString &text)
{
    CloseMenu();
    navigator().invite(this, text);
}

void VCMainPage::goCustomerOrders(const QString &title)
{
    Log::write(QStringLiteral("goCustomerOrders"));
    navigator().openCustomerOrders(this, title);
    CloseMenu();
}

void VCMainPage::goOrderByID()
{
    Log::write(QStringLiteral("goByORDER ID"));
    navigator().openOrderLookup(this);
    CloseMenu();
}

void VCMainPage::goBlog(const QString &title)
{
    Log::write(QStringLiteral("goBlog"));
    navigator().openBlog(this, title);
    CloseMenu();
}
