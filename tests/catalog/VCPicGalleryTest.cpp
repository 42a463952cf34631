/*
 * Checks the picture gallery: its counter label, its start index, wrap-around turning, and input
 * from swipes, arrow keys, taps and the wheel. openGallery builds picture addresses on the shop's
 * base address and hands them, with a start index and a title, to the screen before it shows.
 * Turns take time, so checks either wait on the counter text with counterReads or run a TestClock
 * forward before reading it. The counter reads position plus one over the count; for example,
 * start 2 of 5 shows "3/5".
 */
#include "CatalogScreenFixture.h"

#include "support/RealInput.h"

#include <catalog/VCPicGallery.h>

#include <platform/SlideShow.h>
#include <platform/Timer.h>

#include <QLabel>

using catalogtest::CatalogScreenTest;
using testsupport::waitUntil;

namespace {

class VCPicGalleryTest : public CatalogScreenTest
{
protected:
    VCPicGallery *openGallery(int pictures, int start)
    {
        QStringList addresses;
        // Picture 1 uses the plain jpg name and later ones the numbered png name; n=3, for
        // instance, gives product-161-3.png. With pictures 0 the list stays empty.
        for (int n = 1; n <= pictures; ++n) {
            addresses.append(shop().baseUrl() +
                             (n == 1 ? QStringLiteral("/media/product-161.jpg")
                                     : QStringLiteral("/media/product-161-%1.png").arg(n)));
        }
        return open<VCPicGallery>("VCPicGallery", [&](VCPicGallery *gallery) {
            gallery->setProperty("arr_pic", addresses);
            gallery->setProperty("start", start);
            gallery->setProperty("str_title", "پایه نگهدارنده");
        });
    }

    // A finger that slides across the picture: towards the reading end (right to left:
    // to the right) brings the next picture.
    static void swipe(VCPicGallery *gallery, bool towardsNext)
    {
        QWidget *show = gallery->slidShow();
        // The drag runs along the horizontal middle, between the quarter and three-quarter points
        // of the width.
        const int y = show->height() / 2;
        const QPoint left(show->width() / 4, y);
        const QPoint right(show->width() * 3 / 4, y);
        realinput::drag(show, towardsNext ? left : right, towardsNext ? right : left, 6);
    }

    static bool counterReads(VCPicGallery *gallery, const QString &text)
    {
        // Polls the counter for up to 3000 ms and returns false if it never reads the expected
        // text.
        return waitUntil([&] { return gallery->lbl_counter()->text() == text; }, 3000);
    }
};

} // namespace

TEST_F(VCPicGalleryTest, OpenedAtTheThirdOfFivePicturesItShowsThatOneFirst)
{
    VCPicGallery *gallery = openGallery(5, 2);
    EXPECT_EQ(gallery->title(), "پایه نگهدارنده");
    // The start index is zero-based while the counter is one-based.
    EXPECT_EQ(gallery->slidShow()->currentIndex(), 2);
    EXPECT_EQ(gallery->lbl_counter()->text(), "3/5");
    EXPECT_EQ(gallery->datasource().size(), 5);
    EXPECT_FALSE(gallery->slidShow()->isRunning()) << "only the customer turns the pictures";
}

TEST_F(VCPicGalleryTest, SwipesTurnThePicturesAndWrapAroundAtBothEnds)
{
    VCPicGallery *gallery = openGallery(4, 0);
    // With 4 pictures starting at index 0: back gives 4/4, then on gives 1/4 and then 2/4.
    swipe(gallery, false);
    EXPECT_TRUE(counterReads(gallery, "4/4")) << "back from the first: the last";
    swipe(gallery, true);
    EXPECT_TRUE(counterReads(gallery, "1/4")) << "on from the last: the first";
    swipe(gallery, true);
    EXPECT_TRUE(counterReads(gallery, "2/4"));
}

TEST_F(VCPicGalleryTest, TheArrowKeysTurnThePicturesToo)
{
    VCPicGallery *gallery = openGallery(3, 1);
    gallery->setFocus();
    // Left means next here: from 2/3 it goes to 3/3, and Right goes back to 2/3, matching the
    // right-to-left reading direction.
    QTest::keyClick(gallery, Qt::Key_Left);
    EXPECT_TRUE(counterReads(gallery, "3/3"));
    QTest::keyClick(gallery, Qt::Key_Right);
    EXPECT_TRUE(counterReads(gallery, "2/3"));
}

TEST_F(VCPicGalleryTest, ATapOnThePictureChangesNothing)
{
    VCPicGallery *gallery = openGallery(3, 1);
    // The clock exists before the tap, so the 600 ms advance covers anything the tap might have
    // started.
    platform::TestClock clock; // any turn the tap started would be over after this
    tap(gallery->slidShow());
    clock.advance(600);
    EXPECT_EQ(gallery->lbl_counter()->text(), "2/3");
    EXPECT_EQ(top(), gallery);
}

TEST_F(VCPicGalleryTest, OneOrNoPicturesAndAStartOutsideThePicturesAreSafe)
{
    VCPicGallery *one = openGallery(1, 0);
    {
        platform::TestClock clock;
        // With a single picture, a swipe wraps onto the same picture and the counter stays 1/1.
        swipe(one, true);
        clock.advance(600);
    }
    EXPECT_EQ(one->lbl_counter()->text(), "1/1");

    VCPicGallery *none = openGallery(0, 0);
    // With no pictures, an empty label replaces the slide show and the counter is blank. The swipe
    // that follows must not fail.
    EXPECT_TRUE(testsupport::child<QLabel>(none, "lblEmpty")->isVisible());
    EXPECT_FALSE(none->slidShow()->isVisible());
    EXPECT_TRUE(none->lbl_counter()->text().isEmpty());
    swipe(none, true);

    // A start past the end or below zero falls back to the first picture.
    for (int start : {7, -1}) {
        VCPicGallery *gallery = openGallery(3, start);
        EXPECT_EQ(gallery->lbl_counter()->text(), "1/3") << start;
    }
}

TEST_F(VCPicGalleryTest, TheMouseWheelTurnsThePicturesAtBothSizes)
{
    // One phone-sized window and one desktop-sized window.
    for (const QSize size : {QSize(375, 667), QSize(1280, 800)}) {
        window->resize(size);
        VCPicGallery *gallery = openGallery(3, 0);
        QWidget *show = gallery->slidShow();
        const QPoint middle = show->rect().center();
        // A negative y or positive x wheel delta means next, and the opposite means previous. From
        // 1/3 the four steps give 2/3, 3/3, 2/3 and 1/3.
        realinput::wheel(show, middle, {0, -120}); // towards the customer: the next one
        EXPECT_TRUE(counterReads(gallery, "2/3")) << size.width();
        realinput::wheel(show, middle, {120, 0}); // tilted towards the reading end: on
        EXPECT_TRUE(counterReads(gallery, "3/3")) << size.width();
        realinput::wheel(show, middle, {-120, 0});
        EXPECT_TRUE(counterReads(gallery, "2/3")) << size.width();
        realinput::wheel(show, middle, {0, 120});
        EXPECT_TRUE(counterReads(gallery, "1/3")) << size.width();
        // The gallery is popped and events are pumped, so each size gets a fresh gallery.
        nav->popViewController();
        testsupport::pump(20);
    }
}
