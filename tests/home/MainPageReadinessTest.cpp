/*
 * Tests when the main page announces itself ready and when it reports its pictures shown, using
 * the demo shop with chosen requests slowed or failing. The fixture observes both notifications
 * and, inside each handler, records what the page showed at that moment. For the ready
 * notification it records whether every list had items and whether a cell had painted. For the
 * pictures notification it records how many placeholders were in view. An event filter on the
 * whole application notes the first paint of any collection view cell, so readiness can be checked
 * against real drawing.
 */
#include "MainPageFixture.h"

#include <home/MainPageReadiness.h>

#include <platform/LinearLayout.h>

#include <platform/CollectionView.h>
#include <platform/ImageView.h>
#include <platform/NotificationCenter.h>
#include <platform/Timer.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>

using mainpagetest::demoDocument;
using mainpagetest::setSetting;
using testsupport::waitUntil;

namespace {

// The pictures the customer sees: every image view in view that waits for a picture from the
// shop.
int placeholdersInView(const VCMainPage *main)
{
    // Counts image views that are visible, actually on screen (a non-empty visible region, so not
    // scrolled away), still showing their placeholder, and loading from a web address. It gives 0
    // when no such view exists.
    int count = 0;
    for (const platform::ImageView *picture : main->findChildren<platform::ImageView *>()) {
        // Each view adds 1 only when all four conditions hold; startsWith("http") also matches
        // https addresses.
        count += picture->isVisible() && !picture->visibleRegion().isEmpty() &&
                         picture->isShowingPlaceholder() &&
                         picture->address().scheme().startsWith(QLatin1String("http"))
                     ? 1
                     : 0;
    }
    return count;
}

// Records every "main_page_ready" and "main_page_pictures_shown" and what the page showed at
// that moment.
class MainPageReadinessTest : public mainpagetest::MainPageTest, public QObject
{
protected:
    void SetUp() override
    {
        MainPageTest::SetUp();
        // Installed on the application rather than on the page, so paints of cells created later
        // also pass through eventFilter.
        qApp->installEventFilter(this);
        platform::NotificationCenter::defaultCenter().addObserver(
            this, MainPageReadiness::ReadyNotification, [this](const platform::Notification &n) {
                // The handler snapshots state at the moment of the notification, since by the time
                // the test checks, more lists may have filled or painted.
                ++readyCount;
                readyObject = n.object;
                VCMainPage *main = page();
                // It starts false when there is no page or the page has no lists, so an empty page
                // never counts as filled; each list then must have at least one item.
                listsFilledAtReady = main && !main->arrColV().isEmpty();
                for (platform::CollectionView *list :
                     main ? main->arrColV() : QList<platform::CollectionView *>())
                    listsFilledAtReady = listsFilledAtReady && list->numberOfItems() > 0;
                cellPaintedAtReady = cellPainted;
            });
        platform::NotificationCenter::defaultCenter().addObserver(
            this, MainPageReadiness::PicturesShownNotification,
            [this](const platform::Notification &n) {
                missing = n.userInfo.value("missing").toInt();
                const VCMainPage *main = page();
                // The value -1 marks that no page existed when the notification came.
                placeholders = main ? placeholdersInView(main) : -1;
            });
    }
    void TearDown() override
    {
        // Removed before the base tear-down, so paints raised while the page is destroyed no
        // longer reach this fixture.
        qApp->removeEventFilter(this);
        MainPageTest::TearDown();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A cell, or a part of one, drew itself.
        if (event->type() == QEvent::Paint) {
            // Walks from the painted widget up through its parents, so a paint of any part inside
            // a cell counts; once set, cellPainted stays true.
            for (auto *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget())
                cellPainted = cellPainted || qobject_cast<platform::CollectionViewCell *>(w);
        }
        // Returns false so every event still reaches its target.
        return false;
    }

    int readyCount = 0;
    const void *readyObject = nullptr;
    bool listsFilledAtReady = false;
    bool cellPainted = false;
    bool cellPaintedAtReady = false;
    // At "main_page_pictures_shown": the pictures it reports missing, and the placeholders the
    // page showed in view.
    int missing = -1;
    int placeholders = -1;
};

TEST_F(MainPageReadinessTest, IsRaisedOnceEveryProductBlockShowsItsFirstProductsPainted)
{
    // The category rows answer late, after the rest of the page is built and painted.
    shop().server().setFault("velmora_product_cat", demoshop::Fault{300, 0, false, std::nullopt});
    VCMainPage *main = start(demoDocument());
    // Readiness must wait for the late rows: at that moment the sender is the page, every list had
    // items and a cell had drawn.
    ASSERT_TRUE(waitUntil([&] { return readyCount > 0; }));
    EXPECT_EQ(readyObject, main);
    EXPECT_TRUE(listsFilledAtReady);
    EXPECT_TRUE(cellPaintedAtReady);
    // Pumping on after readiness checks that no second notification follows for the same build.
    testsupport::pump(50);
    EXPECT_EQ(readyCount, 1) << "once per build";
}

TEST_F(MainPageReadinessTest, AFailedBlockSaysSoInItsPlaceAndThePageIsReadyAllTheSame)
{
    shop().server().setFault("velmora_product_cat", demoshop::Fault{0, 500, false, std::nullopt});
    VCMainPage *main = start(demoDocument());
    ASSERT_TRUE(waitUntil([&] { return readyCount > 0; }));

    // The failed rows say so where their products would be; everything else stands as built.
    QList<CVHList *> rows;
    for (QWidget *view : main->linearLayoutView()->views()) {
        if (auto *row = qobject_cast<CVHList *>(view))
            rows.append(row);
    }
    ASSERT_FALSE(rows.isEmpty());
    for (CVHList *row : rows) {
        const LoadStateView *state = mainpagetest::loadStateOf(row);
        EXPECT_EQ(state->state(), LoadStateView::State::Failed);
        EXPECT_EQ(state->geometry(), row->collectionV()->geometry());
        EXPECT_EQ(row->height(), 225) << "a row's height, for the grid too";
        EXPECT_FALSE(row->lbl_title()->text().isEmpty());
    }
    for (platform::CollectionView *list : main->arrColV()) {
        // Lists outside a CVHList belong to the other blocks, which did not fail and so must hold
        // items.
        if (!qobject_cast<CVHList *>(list->parentWidget())) {
            EXPECT_GT(list->numberOfItems(), 0);
        }
    }
}

TEST_F(MainPageReadinessTest, ThePicturesInViewAreToldOfOnceTheyHaveArrived)
{
    // The pictures come late, after the page is ready.
    shop().server().setFault("/media", demoshop::Fault{600, 0, false, std::nullopt});
    start(demoDocument());
    ASSERT_TRUE(waitUntil([&] { return readyCount > 0; }));
    // At readiness the pictures notification has not yet come, since the delayed pictures are
    // still on their way.
    EXPECT_EQ(missing, -1) << "not at the page's readiness: its pictures are still on the way";
    ASSERT_TRUE(waitUntil([&] { return missing >= 0; }));
    EXPECT_EQ(missing, 0);
    // Once all pictures arrived, none is reported missing and no placeholder stays in view.
    EXPECT_EQ(placeholders, 0);
}

TEST_F(MainPageReadinessTest, PicturesThatDoNotComeAreWaitedForOnlyUpToTheCap)
{
    shop().server().setFault("/media", demoshop::Fault{0, 404, false, std::nullopt});
    // With the test clock, the cap elapses only when advanced, so pumping 100 ms cannot end the
    // wait.
    platform::TestClock clock;
    start(demoDocument());
    ASSERT_TRUE(waitUntil([&] { return readyCount > 0; }));
    testsupport::pump(100);
    EXPECT_EQ(missing, -1);
    clock.advance(MainPageReadiness::PicturesCapMs);
    ASSERT_TRUE(waitUntil([&] { return missing >= 0; }));
    EXPECT_GT(missing, 0);
    // The reported count of missing pictures must match the placeholders actually on screen.
    EXPECT_EQ(missing, placeholders);
}

} // namespace
