/*
 * Checks that DropDownPanel sits under the NavigationController's bar, or from the top when the
 * bar is hidden, and follows the controller's size. It also checks that the panel deletes its
 * content when that content is replaced or the panel is hidden. With no controller, showFrom shows
 * nothing and still deletes the content it was given.
 */
#include <platform/DropDownPanel.h>
#include <platform/NavigationBar.h>
#include <platform/NavigationController.h>

#include "support/TestSupport.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

TEST(DropDownPanel, DropsUnderTheBarFollowsTheSizeAndLetsItsContentGoWhenHidden)
{
    platform::NavigationController nav(new platform::ViewController);
    nav.resize(375, 667);
    nav.show();
    platform::DropDownPanel panel;
    QPointer<QLabel> first = new QLabel("یک");
    panel.showFrom(&nav, first);
    ASSERT_TRUE(panel.isShown());
    // For a 375 by 667 controller the panel spans the full width, from the bar's bottom to the
    // controller's bottom.
    EXPECT_EQ(panel.panelGeometry(), QRect(0, platform::NavigationBar::Height, 375,
                                           667 - platform::NavigationBar::Height));
    EXPECT_TRUE(first->isVisible());

    nav.resize(500, 700);
    // Pumping the event loop lets the resize reach the panel before its geometry is read.
    testsupport::pump(1);
    EXPECT_EQ(panel.panelGeometry().size(), QSize(500, 700 - platform::NavigationBar::Height));

    // Showing again takes the new content; hiding lets it go.
    QPointer<QLabel> second = new QLabel("دو");
    panel.showFrom(&nav, second);
    testsupport::pump(1);
    // A null QPointer means the earlier content was deleted, not just taken out of the panel.
    EXPECT_TRUE(first.isNull());
    panel.hide();
    testsupport::pump(1);
    EXPECT_FALSE(panel.isShown());
    EXPECT_TRUE(second.isNull());

    // With the bar hidden the panel covers the whole controller.
    nav.setNavigationBarHidden(true);
    panel.showFrom(&nav, new QLabel("سه"));
    EXPECT_EQ(panel.panelGeometry().top(), 0);
}

TEST(DropDownPanel, WithoutANavigationControllerShowsNothing)
{
    platform::DropDownPanel panel;
    QPointer<QLabel> content = new QLabel("x");
    panel.showFrom(nullptr, content);
    EXPECT_FALSE(panel.isShown());
    // The content is deleted even though nothing was shown.
    EXPECT_TRUE(content.isNull());
}
