/*
 * Tests the blog post blocks of the main page against the demo shop. A type 10 block becomes a
 * grid and a type 11 block becomes a row, and these tests check their frames, requests, cells,
 * taps, more button and load states. startWithPostBlocks builds a settings document holding only a
 * post row and a post grid. It collects both blocks in layout order and waits until their posts
 * have arrived. startWithOneGrid builds a page with a single grid of one category, for the failure
 * and empty-list cases. Faults set on the shop server before start shape each block's reply.
 */
#include "MainPageFixture.h"
#include "support/RealInput.h"

#include <home/CellPost.h>
#include <home/VCBlogPostList.h>
#include <home/blocks/CVPostList.h>

#include <platform/CollectionView.h>
#include <platform/ImageView.h>
#include <platform/LinearLayout.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QWheelEvent>
#include <QTest>

using mainpagetest::demoDocument;

namespace {

// The main page with only a post row of one category above a post grid of the whole blog.
class PostBlocksTest : public mainpagetest::MainPageTest
{
protected:
    // Clears the slider and sets SHOW_BTN_CATLST to "0", leaving the two post blocks as the page's
    // only post content.
    void startWithPostBlocks()
    {
        QJsonObject doc = demoDocument();
        doc.insert("slider", QJsonArray());
        mainpagetest::setSetting(doc, "SHOW_BTN_CATLST", "0");
        // The row's type and value are numbers, and the grid's are strings, so both spellings must
        // be accepted; the grid's value "0" asks for the whole blog.
        doc.insert("main_page",
                   QJsonArray{QJsonObject{{"type", 11}, {"value", 32}, {"title", "راهنمای خرید"}},
                              QJsonObject{{"type", "10"},
                                          {"value", "0"},
                                          {"title", "تازه‌های وبلاگ"}}});
        start(doc);
        for (QWidget *view : page()->linearLayoutView()->views()) {
            if (auto *block = qobject_cast<CVPostList *>(view))
                blocks.append(block);
        }
        // The blocks keep the document's order, so the first is the row and the second the grid.
        ASSERT_EQ(blocks.size(), 2);
        row = blocks[0];
        grid = blocks[1];
        // Waits for both replies from the demo shop: eight blog posts for the grid and three for
        // category 32 in the row.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return grid->arr().size() == 8 && row->arr().size() == 3; }));
    }

    // The demo shop's main page with a single post grid, titled "t", of that blog category.
    CVPostList *startWithOneGrid(int category)
    {
        // Keeps the rest of the demo document, so only the main_page list changes, and returns the
        // first post block found or nullptr.
        QJsonObject doc = demoDocument();
        doc.insert("main_page",
                   QJsonArray{QJsonObject{{"type", 10}, {"value", category}, {"title", "t"}}});
        start(doc);
        for (QWidget *view : page()->linearLayoutView()->views()) {
            if (auto *found = qobject_cast<CVPostList *>(view))
                return found;
        }
        return nullptr;
    }

    QList<CVPostList *> blocks;
    CVPostList *row = nullptr;
    CVPostList *grid = nullptr;
};

} // namespace

TEST_F(PostBlocksTest, TypeTenIsAGridAndTypeElevenARowOfTheLatestTenPosts)
{
    startWithPostBlocks();
    const int W = platform::Screen::width();
    EXPECT_EQ(grid->layout(), CVPostList::GridLayout);
    EXPECT_EQ(grid->size(), QSize(W, 925));
    EXPECT_EQ(grid->lbl_title()->text(), QStringLiteral("تازه‌های وبلاگ"));
    EXPECT_EQ(row->layout(), CVPostList::RowLayout);
    EXPECT_EQ(row->size(), QSize(W, 225));
    EXPECT_EQ(row->cat_id(), 32);

    // Value 0: the whole blog; any other value: that category; ten posts each.
    const auto all = shop().server().requestsTo("gpost");
    const auto category = shop().server().requestsTo("gpostcat");
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(category.size(), 1u);
    EXPECT_NE(all[0].target.find("%22Count%22:10,"), std::string::npos);
    EXPECT_NE(category[0].target.find("%22Cat%22:32"), std::string::npos);
}

TEST_F(PostBlocksTest, APostWithoutAPictureShowsItsTitleAndThePlaceholder)
{
    startWithPostBlocks();
    // The fifth post of the blog has no picture.
    ASSERT_TRUE(grid->arr().at(4)["Post_pic"].isNull());
    // The customer turns the wheel over the page to bring the grid's third row into view.
    QWidget *viewport = page()->linearLayoutView()->scrollArea()->viewport();
    const QPoint at = viewport->rect().center();
    // An angle delta of -360 is three wheel notches of 120 downward, enough to bring the grid's
    // third row into view. Cells are created only for items in view, so item 4 appears only after
    // this scroll.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -360), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    CellPost *cell = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        // The cell is polled until the collection creates it after the scroll settles.
        cell = qobject_cast<CellPost *>(grid->collectionV()->cellForItem(4));
        return cell != nullptr;
    }));
    EXPECT_EQ(cell->lbl_title()->text(), QStringLiteral("ساعت کاری فروشگاه در تعطیلات نوروز"));
    EXPECT_TRUE(cell->img_pic()->isShowingPlaceholder());
    // A post with a null picture keeps the placeholder and loads no address at all.
    EXPECT_TRUE(cell->img_pic()->address().isEmpty());
}

TEST_F(PostBlocksTest, ATappedPostOpensThePostPageWithItsRecordAndNoRequest)
{
    startWithPostBlocks();
    platform::CollectionView *posts = row->collectionV();
    ASSERT_TRUE(testsupport::waitUntil([&] { return posts->cellForItem(0) != nullptr; }));
    // Brings the cell on screen so the real tap lands on it and not on whatever covers it.
    page()->linearLayoutView()->scrollArea()->ensureWidgetVisible(posts->cellForItem(0));
    realinput::tap(posts->cellForItem(0));

    platform::ViewController *post = openedScreen();
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->storyboardIdentifier(), QStringLiteral("VCPostShow"));
    // The post page receives the row's own record, and no "apost" request is counted, so the post
    // is not fetched again.
    EXPECT_EQ(post->property("post").toJsonObject(), row->arr().at(0).toObject());
    EXPECT_EQ(shop().requestCount("apost"), 0);
}

TEST_F(PostBlocksTest, TheMoreButtonOfTheWholeBlogOpensTheListOfEveryPost)
{
    startWithPostBlocks();
    page()->linearLayoutView()->scrollArea()->ensureWidgetVisible(grid->btn_more());
    realinput::tap(grid->btn_more());
    auto *list = qobject_cast<VCBlogPostList *>(openedScreen());
    ASSERT_NE(list, nullptr);
    // The whole-blog grid passes category 0 to the list screen, which then loads the same eight
    // posts.
    EXPECT_EQ(list->cat_id(), 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->arr_posts().size() == 8; }));
    EXPECT_EQ(list->title(), QStringLiteral("مطالب وبلاگ"));
}

TEST_F(PostBlocksTest, ABlockWhoseRequestFailsSaysSoAndAsksAgainAtTheNextActivation)
{
    // The connection is dropped, so the reply fails rather than coming back empty.
    shop().server().setFault("gpost", demoshop::Fault{.dropConnection = true, .body = {}});
    CVPostList *block = startWithOneGrid(0);
    ASSERT_NE(block, nullptr);
    LoadStateView *state = mainpagetest::loadStateOf(block);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return state->state() == LoadStateView::State::Failed; }));
    EXPECT_TRUE(block->arr().isEmpty());
    // The grid says so in a row's height rather than a screen of blank.
    EXPECT_EQ(block->height(), 225);

    shop().server().clearFaults();
    // Becoming active again makes the failed block ask once more; after the eight posts arrive the
    // state view hides and the grid takes its full height.
    platform::Application::postBecameActive();
    ASSERT_TRUE(testsupport::waitUntil([&] { return block->arr().size() == 8; }));
    EXPECT_FALSE(state->isVisible());
    EXPECT_EQ(block->height(), 925);
}

TEST_F(PostBlocksTest, AGridOfACategoryWithoutPostsSaysSoInARowsHeight)
{
    // The reply is well formed but lists no posts, which gives the Empty state rather than Failed.
    shop().server().setFault("gpostcat", demoshop::Fault{.body = R"({"posts":[]})"});
    CVPostList *block = startWithOneGrid(5);
    ASSERT_NE(block, nullptr);
    LoadStateView *state = mainpagetest::loadStateOf(block);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return state->state() == LoadStateView::State::Empty; }));
    EXPECT_TRUE(state->isVisible());
    EXPECT_EQ(mainpagetest::loadStateText(block), VCBlogPostList::EmptyText);
    EXPECT_EQ(block->height(), 225);
    EXPECT_EQ(block->lbl_title()->text(), "t");
    // The title and more button stay, so the category's list can still be opened.
    EXPECT_TRUE(block->btn_more()->isVisible());
}
