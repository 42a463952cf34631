#include "VCMainPage.h"

#include "MainPageReadiness.h"

#include <core/AppDelegate.h>
#include <core/AppSetting.h>
#include <core/ModulesManager.h>

#include <platform/Application.h>
#include <platform/BarButtonItem.h>
#include <platform/CollectionView.h>
#include <platform/IconFont.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/NotificationCenter.h>

#include <QPushButton>

// The page's life cycle and its build; the jobs of the build are in the other VCMainPage*.cpp.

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
    platform::Log::write(QStringLiteral("Successfully received the test notification!"));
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
    for (const MainPageReadiness::Block &block : std::as_const(m_productBlocks)) {
        if (block.list)
            block.list->reloadData();
    }
}

QList<platform::CollectionView *> VCMainPage::arrColV() const
{
    QList<platform::CollectionView *> views;
    for (const MainPageReadiness::Block &block : m_productBlocks) {
        if (block.list)
            views.append(block.list);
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
