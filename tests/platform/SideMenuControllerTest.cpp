#include <platform/SideMenuController.h>
#include <platform/Window.h>

#include "ProbeScreen.h"
#include <support/TestSupport.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using platform::SideMenuController;

namespace {

struct Menus
{
    explicit Menus(int width = 375)
    {
        controller.resize(width, 667);
        controller.setRootView(root);
        controller.setLeftView(left);
        controller.setRightView(right);
        QObject::connect(&controller, &SideMenuController::sideViewVisibilityChanged,
                         [this] { ++changes; });
        controller.show();
    }

    SideMenuController controller;
    QWidget *root = new QWidget;
    QWidget *left = new QWidget;
    QWidget *right = new QWidget;
    int changes = 0;
};

void drag(QWidget *target, QPoint from, QPoint to)
{
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), target->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QTest::mouseRelease(target, Qt::LeftButton, {}, to);
}

} // namespace

TEST(SideMenuController, ShowHideAndToggleChangeTheStateAtOnceAndOneSideOpensAtATime)
{
    Menus m;
    m.controller.showRightView();
    EXPECT_TRUE(m.controller.isRightViewVisible());
    EXPECT_TRUE(m.right->isVisible());
    EXPECT_FALSE(m.left->isVisible());

    m.controller.toggleLeftView(); // opening the left one closes the right one
    EXPECT_TRUE(m.controller.isLeftViewVisible());
    EXPECT_FALSE(m.controller.isRightViewVisible());
    EXPECT_TRUE(m.left->isVisible());
    EXPECT_FALSE(m.right->isVisible());

    m.controller.toggleLeftView();
    EXPECT_FALSE(m.controller.isLeftViewVisible());
    m.controller.hideRightView(); // already hidden: no change
    m.controller.showLeftView();
    m.controller.hideSideViews();
    EXPECT_FALSE(m.controller.isLeftViewVisible());
    EXPECT_FALSE(m.controller.isRightViewVisible());
    EXPECT_FALSE(m.left->isVisible());
    EXPECT_EQ(m.changes, 6);
}

TEST(SideMenuController, SideViewsSitAtTheirEdgesWithTheDefaultOrTheirOwnWidth)
{
    struct Case
    {
        int controllerWidth;
        int setWidth; // -1: default
        int expected;
    };
    for (const Case &c : {Case{375, -1, 300}, Case{320, -1, 276}, Case{375, 200, 200}}) {
        Menus m(c.controllerWidth);
        if (c.setWidth >= 0) {
            m.controller.setLeftViewWidth(c.setWidth);
            m.controller.setRightViewWidth(c.setWidth);
        }
        m.controller.showLeftView();
        EXPECT_EQ(m.left->width(), c.expected);
        EXPECT_EQ(m.left->mapTo(&m.controller, QPoint(0, 0)).x(), 0);
        m.controller.showRightView();
        EXPECT_EQ(m.right->width(), c.expected);
        EXPECT_EQ(m.right->mapTo(&m.controller, QPoint(0, 0)).x(), c.controllerWidth - c.expected);
        EXPECT_EQ(m.right->height(), 667);
    }
}

TEST(SideMenuController, ATapOnTheCoverClosesTheMenu)
{
    Menus m;
    m.controller.setRightViewCoverColor(QColor(255, 0, 0));
    m.controller.showRightView();
    ASSERT_TRUE(m.controller.coverView()->isVisible());
    EXPECT_EQ(m.controller.coverView()->geometry(), m.controller.rect());
    QTest::mouseClick(m.controller.coverView(), Qt::LeftButton, {}, QPoint(20, 300));
    EXPECT_FALSE(m.controller.isRightViewVisible());
    EXPECT_FALSE(m.controller.coverView()->isVisible());
}

TEST(SideMenuController, ADragFromAnEdgeOpensThatSideUnlessSwipesAreOff)
{
    Menus m;
    auto *content = new QWidget(m.root);
    content->setGeometry(m.root->rect());
    content->show();

    drag(content, QPoint(200, 300), QPoint(100, 300)); // not from an edge
    EXPECT_FALSE(m.controller.isRightViewVisible());
    drag(content, QPoint(370, 300), QPoint(300, 300));
    EXPECT_TRUE(m.controller.isRightViewVisible());
    m.controller.hideSideViews();
    drag(content, QPoint(3, 300), QPoint(80, 300));
    EXPECT_TRUE(m.controller.isLeftViewVisible());

    m.controller.hideSideViews();
    m.controller.setSwipeGestureEnabled(false);
    drag(content, QPoint(3, 300), QPoint(80, 300));
    EXPECT_FALSE(m.controller.isLeftViewVisible());
}

TEST(SideMenuController, AMenuScreenLoadsWhenInstalledAndAppearsAndDisappearsWithItsSide)
{
    const platformtest::Journal journal = platformtest::newJournal();
    platform::Window window;
    auto *controller = new SideMenuController;
    controller->setRootView(new QWidget);
    auto *menu = new platformtest::ProbeScreen(QStringLiteral("menu"), journal);
    controller->setRightView(menu);
    EXPECT_EQ(*journal, QStringList{QStringLiteral("menu.didLoad")});
    window.setRootViewController(controller);
    window.show();
    EXPECT_EQ(journal->size(), 1) << "a closed menu does not appear";

    controller->showRightView();
    controller->hideRightView();
    EXPECT_EQ(*journal,
              (QStringList{QStringLiteral("menu.didLoad"), QStringLiteral("menu.willAppear"),
                           QStringLiteral("menu.didAppear"), QStringLiteral("menu.willDisappear"),
                           QStringLiteral("menu.didDisappear")}));
}
