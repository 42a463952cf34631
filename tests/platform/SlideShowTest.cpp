#include <platform/SlideShow.h>
#include <platform/Timer.h>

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
