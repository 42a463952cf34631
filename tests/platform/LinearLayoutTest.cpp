#include <platform/LinearLayout.h>

#include <support/TestSupport.h>

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using platform::LinearLayout;

namespace {

QWidget *sized(int width, int height)
{
    auto *view = new QWidget;
    view->resize(width, height);
    return view;
}

} // namespace

TEST(LinearLayout, StacksViewsTopDownCentredInTheirPaddingAndKeepsTheirSizes)
{
    LinearLayout page;
    page.resize(375, 667);
    page.show();
    // Padding in Qt's order: left 10, top 5, right 30, bottom 7.
    QWidget *first = sized(200, 50);
    QWidget *second = sized(375, 100);
    page.addView(first, QMargins(10, 5, 30, 7));
    page.addView(second);

    EXPECT_EQ(first->geometry(), QRect(10 + (375 - 40 - 200) / 2, 5, 200, 50));
    EXPECT_EQ(second->geometry(), QRect(0, 62, 375, 100));
    EXPECT_EQ(page.views(), (QList<QWidget *>{first, second}));
    EXPECT_EQ(page.usedHeight(), 162);

    page.setLayoutOffset(QPoint(0, 20));
    EXPECT_EQ(first->y(), 25);
    EXPECT_EQ(second->y(), 82);
}

TEST(LinearLayout, AViewThatChangesItsHeightMovesTheViewsBelowAndTheScrollRange)
{
    LinearLayout page;
    page.resize(375, 400);
    page.show();
    QWidget *grid = sized(375, 300);
    QWidget *below = sized(375, 50);
    page.addView(grid);
    page.addView(below, QMargins(0, 10, 0, 0));
    EXPECT_EQ(page.scrollArea()->verticalScrollBar()->maximum(), 0);

    grid->setFixedHeight(1000);
    EXPECT_EQ(below->y(), 1010);
    EXPECT_EQ(page.scrollArea()->verticalScrollBar()->maximum(), 1060 - 400);
}

TEST(LinearLayout, RemoveAllViewsTakesThemOffThePageAndDeletesThemLater)
{
    LinearLayout page;
    page.resize(375, 400);
    page.show();
    QPointer<QWidget> view = sized(100, 100);
    page.addView(view);
    page.removeAllViews();
    EXPECT_TRUE(page.views().isEmpty());
    EXPECT_EQ(page.usedHeight(), 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.isNull(); }));
}
