#include <platform/LinearLayout.h>
#include <platform/SlideShow.h>
#include <platform/Timer.h>

#include <support/RealInput.h>

#include <QTest>

#include <gtest/gtest.h>

using platform::SlideShow;

namespace {

QList<QUrl> pictures(int count)
{
    QList<QUrl> out;
    for (int i = 0; i < count; ++i)
        out.append(QUrl()); // no address: the placeholder, and no loading
    return out;
}

} // namespace

TEST(SlideShow, NothingMovesForFiveSecondsThenTheStartChangesAndEachChangeFollowsTheLastSlide)
{
    platform::TestClock clock;
    SlideShow show;
    show.resize(375, 187);
    show.setImageAddresses(pictures(3));
    show.start();

    clock.advance(4999);
    EXPECT_EQ(show.currentIndex(), 0);
    clock.advance(1); // 5 s: the start changes the picture at once
    EXPECT_EQ(show.currentIndex(), 1);
    clock.advance(4499); // the 0.5 s slide, then 4 s
    EXPECT_EQ(show.currentIndex(), 1);
    clock.advance(1);
    EXPECT_EQ(show.currentIndex(), 2);
    clock.advance(4500);
    EXPECT_EQ(show.currentIndex(), 0) << "wraps around";

    show.stop();
    clock.advance(20000);
    EXPECT_EQ(show.currentIndex(), 0);
}

TEST(SlideShow, NoPictureOrOnePictureNeverChangesAndNeverFails)
{
    for (int count : {0, 1}) {
        platform::TestClock clock;
        SlideShow show;
        QList<int> taps;
        show.onTap = [&](int index) { taps.append(index); };
        show.setImageAddresses(pictures(count));
        show.start();
        clock.advance(30000);
        show.next();
        show.previous();
        show.tap();
        EXPECT_EQ(show.count(), count);
        EXPECT_EQ(show.currentIndex(), 0);
        EXPECT_EQ(taps, count == 1 ? QList<int>{0} : QList<int>{}) << count;
    }
}

TEST(SlideShow, ATapReportsTheSlideShownAndASwipeChangesIt)
{
    platform::TestClock clock;
    SlideShow show;
    show.setLayoutDirection(Qt::RightToLeft);
    show.resize(375, 187);
    QList<int> taps;
    show.onTap = [&](int index) { taps.append(index); };
    show.setImageAddresses(pictures(3));
    show.show();

    show.previous();
    EXPECT_EQ(show.currentIndex(), 2);
    clock.advance(500);
    QTest::mouseClick(&show, Qt::LeftButton, {}, QPoint(100, 90));
    EXPECT_EQ(taps, QList<int>{2});

    // Right to left: pulling the picture to the right brings the next one.
    QTest::mousePress(&show, Qt::LeftButton, {}, QPoint(100, 90));
    QTest::mouseRelease(&show, Qt::LeftButton, {}, QPoint(250, 95));
    EXPECT_EQ(show.currentIndex(), 0);
    EXPECT_EQ(taps, QList<int>{2}) << "a swipe is not a tap";
}

TEST(SlideShow, OnAPageTheWheelScrollsThePageAndATiltTurnsThePicturesToTheLastOne)
{
    platform::TestClock clock;
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(375, 667);
    auto *page = new platform::LinearLayout(&window);
    page->setGeometry(window.rect());
    auto *show = new SlideShow;
    show->setFixedSize(375, 300);
    show->setImageAddresses(pictures(3));
    page->addView(show);
    auto *below = new QWidget;
    below->setFixedSize(375, 1000);
    page->addView(below);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint on(180, 150);

    // A tilt to the left (right to left, the reading end) or Shift with the wheel turned
    // towards the customer shows the next picture; the other way, the previous one; half
    // notches add up; the page stays.
    struct Turn
    {
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        int index;
    };
    for (const Turn &turn :
         {Turn{{120, 0}, {}, 1}, Turn{{-120, 0}, {}, 0}, Turn{{0, -120}, Qt::ShiftModifier, 1},
          Turn{{0, 120}, Qt::ShiftModifier, 0}, Turn{{60, 0}, {}, 0}, Turn{{60, 0}, {}, 1},
          Turn{{120, 0}, {}, 2}}) {
        realinput::wheel(show, on, turn.angle, turn.modifiers);
        clock.advance(500);
        EXPECT_EQ(show->currentIndex(), turn.index) << turn.angle.x() << "," << turn.angle.y();
        EXPECT_EQ(page->contentOffset().y(), 0);
    }
    // At the last picture a tilt does not start over.
    realinput::wheel(show, on, {120, 0});
    clock.advance(500);
    EXPECT_EQ(show->currentIndex(), 2);

    // The plain wheel scrolls the page, wherever the pointer rests.
    realinput::wheel(show, on, {0, -120});
    clock.advance(500);
    EXPECT_EQ(show->currentIndex(), 2);
    EXPECT_GT(page->contentOffset().y(), 0);
}
