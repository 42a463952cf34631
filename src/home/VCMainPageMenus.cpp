/*
 * Installs the side menus from the settings and manages the close button over the page.
 * prepareMenu sets a storyboard menu screen as the right or left view. The click handlers toggle
 * one menu, close the other and show the button only while a menu is open. placeCloseMenuButton
 * moves the button to the free side.
 */
#include "VCMainPage.h"

#include "VCRightMenu.h"

#include <core/AppSetting.h>
#include <core/Json.h>

#include <platform/Log.h>
#include <platform/Storyboard.h>

#include <QPushButton>

// The page's side menus and the button over the page that closes them.

void VCMainPage::prepareRightMenu()
{
    prepareMenu(RightMenu);
}

void VCMainPage::prepareLeftMenu()
{
    prepareMenu(LeftMenu);
}

void VCMainPage::prepareMenu(const QString &position)
{
    // Invokable from outside, so it may run before viewDidLoad has made apps.
    if (!apps)
        apps = std::make_unique<AppSetting>();
    const QJsonValue items = apps->getMenu(position);
    // An absent value is skipped quietly, and any other non-list value is logged.
    if (!items.isArray()) {
        if (!items.isUndefined()) {
            platform::Log::write(
                QStringLiteral("Menu %1 skipped: \"items\" is not a list").arg(position));
        }
        return;
    }
    if (items.toArray().isEmpty())
        return; // a menu installed by an earlier build stays

    platform::Storyboard *board =
        storyboard() ? storyboard() : &platform::Storyboard::named(QStringLiteral("Main"));
    platform::ViewController *made = board->instantiate(QStringLiteral("VCRightMenu"));
    auto *menu = qobject_cast<VCRightMenu *>(made);
    // Anything that is not a VCRightMenu is deleted, and no menu is installed.
    if (!menu) {
        delete made;
        return;
    }
    connect(menu, &VCRightMenu::closeRequested, this, &VCMainPage::CloseMenu);
    menu->setMenuNumber(position);
    menu->loadViewIfNeeded();
    if (position == RightMenu) {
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
    // Hidden even when this side was already closed, since one button serves both menus.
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
    // The button follows whether the toggle left the menu open or closed.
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

void VCMainPage::placeCloseMenuButton()
{
    // On the side the open menu leaves free (the left menu is at the right in right to left).
    const int margin = 8;
    // Worked: with the left menu open at the right edge, both sides are true, so the button goes 8
    // points from the left. With the left menu closed, the right menu sits at the left edge, and
    // the button goes to the right.
    const bool menuAtRight = isLeftViewVisible() == isLeftViewAtRightEdge();
    const int x = menuAtRight ? margin : width() - m_btnCloseMenu->width() - margin;
    m_btnCloseMenu->move(x, margin);
    if (m_btnCloseMenu->isVisible())
        m_btnCloseMenu->raise();
}

void VCMainPage::resizeEvent(QResizeEvent *event)
{
    platform::SideMenuController::resizeEvent(event);
    // Placed again after the base class has laid out the new size.
    placeCloseMenuButton();
}
