/*
 * Tests the load-state overlay that sits over a screen's content area: a spinner while loading, an
 * empty text or a failure reason with a retry button, and a thin band at the bottom edge while
 * more of a list loads or fails. Each test builds a fresh Screen, drives the view through its
 * state calls, and checks the parts it finds by object name.
 */
#include <views/LoadStateView.h>

#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <core/ShopRequest.h>

#include <platform/Spinner.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Screen
{
    Screen()
    {
        window.resize(375, 667);
        content = new QWidget(&window);
        // Starting the content 60 pixels down keeps its geometry apart from the window's, so the
        // geometry checks show that the overlay follows the content.
        content->setGeometry(0, 60, 375, 600);
        state = new LoadStateView(content, QStringLiteral("محصولی یافت نشد"));
        window.show();
        // realinput::click sends through the window handle, so the window has to be shown and
        // exposed first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    [[nodiscard]] QLabel *text() const
    {
        return state->findChild<QLabel *>(QStringLiteral("loadStateText"));
    }
    [[nodiscard]] QPushButton *retry() const
    {
        return state->findChild<QPushButton *>(QStringLiteral("btnRetry"));
    }
    [[nodiscard]] platform::Spinner *spinner() const
    {
        return state->findChild<platform::Spinner *>(QStringLiteral("loading"));
    }

    QWidget window;
    QWidget *content = nullptr;
    LoadStateView *state = nullptr;
};

} // namespace

TEST(LoadStateView, ShowsTheSpinnerTheEmptyTextAndTheFailureOverTheContent)
{
    Screen screen;
    screen.state->loading();
    EXPECT_TRUE(screen.state->isVisible());
    EXPECT_TRUE(screen.spinner()->isAnimating());
    EXPECT_EQ(screen.state->geometry(), screen.content->geometry());

    // loaded(false) hides the overlay; loaded(true) shows it again with the empty text given to
    // the constructor.
    screen.state->loaded(false);
    EXPECT_FALSE(screen.state->isVisible());

    screen.state->loaded(true);
    EXPECT_TRUE(screen.state->isVisible());
    EXPECT_EQ(screen.text()->text(), "محصولی یافت نشد");
    EXPECT_FALSE(screen.retry()->isVisible());

    screen.state->failed(ShopFailure{ShopFailure::Reason::NoConnection, 0}, [] {});
    EXPECT_EQ(screen.text()->text(), "ارتباط با فروشگاه برقرار نشد");
    EXPECT_TRUE(screen.retry()->isVisible());
    EXPECT_EQ(screen.retry()->text(), "تلاش دوباره");
    EXPECT_FALSE(screen.spinner()->isAnimating());

    // It follows the content.
    screen.content->setGeometry(0, 100, 375, 400);
    EXPECT_EQ(screen.state->geometry(), screen.content->geometry());
}

TEST(LoadStateView, TheRetryButtonAsksAgainWhenTapped)
{
    Screen screen;
    int asked = 0;
    // The callback sets the state back to loading, so the state check proves the click reached it,
    // and the count shows it ran once.
    screen.state->failed(ShopFailure{ShopFailure::Reason::WrongKind, 200}, [&] {
        ++asked;
        screen.state->loading();
    });
    QPushButton *retry = screen.retry();
    realinput::click(retry, retry->rect().center());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(screen.state->state(), LoadStateView::State::Loading);
}

TEST(LoadStateView, MoreOfAListLoadsAndFailsInABandAtTheBottomEdge)
{
    Screen screen;
    screen.state->loadingMore();
    const QRect area = screen.content->geometry();
    EXPECT_EQ(screen.state->geometry().bottom(), area.bottom());
    // The band must stay under a quarter of the 600-pixel content, that is under 150 pixels.
    EXPECT_LT(screen.state->height(), area.height() / 4);
    screen.state->failedMore(ShopFailure{ShopFailure::Reason::ServerError, 500}, [] {});
    EXPECT_EQ(screen.state->geometry().bottom(), area.bottom());
    EXPECT_LT(screen.state->height(), area.height() / 4);
    EXPECT_TRUE(screen.retry()->isVisible());
    // The reason and the button fit in the band side by side, the reason first (at the right).
    EXPECT_TRUE(screen.state->rect().contains(screen.retry()->geometry()));
    // main sets the application's layout right to left, so the reason's middle lies to the right
    // of the button's.
    EXPECT_GT(screen.text()->geometry().center().x(), screen.retry()->geometry().center().x());
}
