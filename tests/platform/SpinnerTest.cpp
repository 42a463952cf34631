#include <platform/Spinner.h>
#include <platform/Timer.h>

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

using namespace platform;

namespace {
int pixelsOf(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && c.red() == color.red() && c.green() == color.green() &&
                c.blue() == color.blue())
                ++count;
        }
    }
    return count;
}
} // namespace

TEST(Spinner, AnimatesInItsColourWhileStartedAndHidesWhenStopped)
{
    TestClock clock;
    QWidget screen;
    screen.resize(100, 100);
    auto *spinner = new Spinner(&screen);
    spinner->setCircleSize(40);
    spinner->setGeometry(0, 0, 60, 60);
    spinner->setColor(Qt::red);
    screen.show();
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(spinner->circleSize(), 40);

    spinner->startAnimating();
    EXPECT_EQ(spinner->geometry(), QRect(0, 0, 60, 60)) << "a placed spinner keeps its place";
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(spinner->isAnimating());
    const QImage before = spinner->grab().toImage();
    clock.advance(200);
    const QImage after = spinner->grab().toImage();
    EXPECT_GT(pixelsOf(before, Qt::red), 20);
    EXPECT_NE(before, after); // the arc has turned

    spinner->stopAnimating();
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_FALSE(spinner->isAnimating());
}

TEST(Spinner, AnUnplacedSpinnerCoversItsParentWithTheCircleInTheMiddle)
{
    TestClock clock;
    for (const QSize size : {QSize(375, 667), QSize(1024, 400)}) {
        QWidget screen; // no layout: nothing places the spinner
        screen.resize(200, 200);
        auto *spinner = new Spinner(&screen);
        spinner->setColor(Qt::red);
        screen.show();
        spinner->startAnimating();
        screen.resize(size); // and it follows its parent
        EXPECT_EQ(spinner->geometry(), screen.rect());

        const QImage image = screen.grab().toImage();
        QRect arc;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80)
                    arc |= QRect(x, y, 1, 1);
            }
        }
        ASSERT_FALSE(arc.isEmpty());
        EXPECT_LE(arc.width(), Spinner::DefaultCircleSize + 4);
        EXPECT_NEAR(arc.center().x(), size.width() / 2, Spinner::DefaultCircleSize / 2 + 2);
        EXPECT_NEAR(arc.center().y(), size.height() / 2, Spinner::DefaultCircleSize / 2 + 2);
    }
}
