/*
 * Hides and shows a screen's navigation bar from its scroll offsets. offsetChanged keeps
 * m_barsHidden as the remembered state, and setBarHidden only talks to the navigation controller
 * when the bar's actual state differs.
 */
#include "NavigationBarScrollHider.h"

#include <platform/NavigationController.h>
#include <platform/ViewController.h>

NavigationBarScrollHider::NavigationBarScrollHider(platform::ViewController *screen)
    : QObject(screen)
    , m_screen(screen)
{
}

void NavigationBarScrollHider::offsetChanged(int oldY, int newY, int visibleHeight,
                                             int contentHeight)
{
    if (newY == oldY)
        return;
    if (m_barsHidden) {
        // The bottom check keeps a bounce at the end from showing the bar. For example, with
        // content 1000, visible 600 and newY 400, the sum is 1000, which is not less, so the bar
        // stays hidden.
        if (newY < oldY && newY + visibleHeight < contentHeight) {
            setBarHidden(false);
            m_barsHidden = false;
        } else {
            return;
        }
    }
    // This is also reached right after the bar is shown; newY < oldY then keeps it from hiding
    // again at once.
    if (!m_barsHidden && newY > 0 && newY > oldY) {
        setBarHidden(true);
        m_barsHidden = true;
    }
}

void NavigationBarScrollHider::showBar()
{
    setBarHidden(false);
}

void NavigationBarScrollHider::reset()
{
    m_barsHidden = false;
    setBarHidden(false);
}

void NavigationBarScrollHider::setBarHidden(bool hidden)
{
    // The screen is held through a QPointer and may be gone; with no navigation controller there
    // is nothing to do.
    platform::NavigationController *nav = m_screen ? m_screen->navigationController() : nullptr;
    if (nav && nav->isNavigationBarHidden() != hidden)
        nav->setNavigationBarHidden(hidden);
}
