/*
 * Styles the page's bar and places its buttons. prepareColors reads the action-bar and background
 * colours from the settings and applies them to the navigation controller, the close-menu button,
 * the page, its root layout and the category button. prepareNavigationButtons styles basket and
 * search with m_navTextColor, so prepareColors must run before it. It then adds the menu buttons
 * and the title.
 */
#include "VCMainPage.h"

#include <core/AppSetting.h>
#include <core/BuildInfo.h>
#include <core/Helper.h>
#include <core/Json.h>

#include <views/ViewStyle.h>

#include <platform/BarButtonItem.h>
#include <platform/LinearLayout.h>
#include <platform/NavigationController.h>

#include <QPushButton>

// The page's look: the bar's colours, its buttons and the basket badge.

bool VCMainPage::isTabMode() const
{
    // Reads a new AppSetting rather than apps; only the value 1 means tab mode.
    return json::toInt(AppSetting().getValue(QStringLiteral("NAVIGATION_BUTTON"))) == 1;
}

void VCMainPage::prepareColors()
{
    const QColor actionBar = apps->getColor(ColorKey::GeneralActionBarBg);
    m_navTextColor = apps->getColor(ColorKey::GeneralActionBarText);
    // Without a navigation controller the bar is left as it is, but the rest of the styling still
    // applies.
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

    styleCatButton();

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
    // In tab mode basket and search are dropped from the leading side, so at most the menu button
    // stays there.
    if (isTabMode())
        left.clear();
    // The size checks keep a rebuild from adding a second menu button. The constructor leaves 3
    // items, so the first build prepends one to make 4, and later builds see 4 and add none.
    if (menuHasItems(LeftMenu) && left.size() != 4 && left.size() != 1) {
        auto *item = new platform::BarButtonItem(
            QStringLiteral("L"), [this] { click_leftmenu(); }, this);
        item->setObjectName(QStringLiteral("L"));
        Helper::setBarButtonStyle(item, QStringLiteral("fa-bars"), 24, m_navTextColor);
        left.prepend(item);
    }
    setLeftBarButtonItems(left);

    if (menuHasItems(RightMenu)) {
        // A rebuild keeps the right items placed by the first build (and the title).
        if (!rightBarButtonItems().isEmpty())
            return;
        auto *item = new platform::BarButtonItem(
            QStringLiteral("R"), [this] { click_rightmenu(); }, this);
        item->setObjectName(QStringLiteral("R"));
        Helper::setBarButtonStyle(item, QStringLiteral("fa-bars"), 24, m_navTextColor);
        setRightBarButtonItems({item});
    }
    // A rebuild with a right menu has already returned above, so this runs on the first build or
    // when there is no right menu.
    if (!buildinfo::isPreviewBuild())
        setTitle(buildinfo::appName());
}

void VCMainPage::updateBasketCountIcon()
{
    // The badge counts the basket lines of a new AppSetting, not those held in apps.
    Helper::setBasketBadge(m_btnBasket, m_btnBasketCount, AppSetting().getBasket().size(),
                           m_navTextColor);
}

// ---- Bar actions ----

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
