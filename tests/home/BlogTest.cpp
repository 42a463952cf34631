/*
 * Tests the blog screen that the side menu's blog item opens: a tab strip with one tab for all
 * posts and one per category, the list each tab loads and when it loads it, what a tapped row
 * opens, how a post cell shows its picture, and whether titles fit and can be reached by dragging
 * or by the mouse wheel at two window sizes. shownList finds the list page of the strip's current
 * tab, and loadedList waits until that page holds posts. listRequests counts only the recorded
 * requests that carry the lists' count of 1000, so the main page's own post blocks are left out of
 * the count. Faults set on the demo server give the failing-category and empty-list cases, and
 * clearFaults brings the normal replies back.
 */
#include "MainPageFixture.h"
#include "support/RealInput.h"

#include <home/CellBlogPost.h>
#include <home/VCBlog.h>
#include <home/VCBlogPostList.h>

#include <platform/ImageView.h>
#include <platform/TabStrip.h>
#include <platform/TableView.h>

#include <QLabel>
#include <QTest>

using mainpagetest::loadStateOf;

namespace {

// The blog as the side menu's blog item opens it.
class BlogTest : public mainpagetest::MainPageTest
{
protected:
    // Returns null until the tab strip exists, because the strip is built only once the categories
    // arrive.
    static VCBlogPostList *shownList(VCBlog *blog)
    {
        // The tabs come with the categories.
        auto *tabs = testsupport::childIfAny<platform::TabStrip>(blog, "tabStrip");
        return tabs ? qobject_cast<VCBlogPostList *>(tabs->pageAt(tabs->currentIndex())) : nullptr;
    }

    // Waits for the list shown by the blog to hold its posts.
    static VCBlogPostList *loadedList(VCBlog *blog)
    {
        // The list must both hold posts and show its content state, because the posts can arrive
        // before the load state switches.
        EXPECT_TRUE(testsupport::waitUntil([&] {
            VCBlogPostList *list = shownList(blog);
            return list && !list->arr_posts().isEmpty() &&
                   loadStateOf(list)->state() == LoadStateView::State::Content;
        }));
        // Looks the list up again rather than reusing the one inside the lambda, which is out of
        // scope here; a failed wait returns whatever list is shown, possibly null.
        return shownList(blog);
    }

    static QStringList titlesOf(VCBlogPostList *list)
    {
        // Collects the Post_title of each post in the list's stored order, so a comparison checks
        // both which posts came and their order.
        QStringList titles;
        for (const QJsonValue &post : list->arr_posts())
            titles.append(post["Post_title"].toString());
        return titles;
    }

    // Drags the titles until the title shows, and taps it.
    // Requests of the blog's lists (the main page's post blocks ask for 10 posts, lists for 1000).
    std::vector<demoshop::RecordedRequest> listRequests(const std::string &endpoint)
    {
        // Keeps a request only when its target contains the percent-encoded text "Count":1000,
        // that is, the JSON parameter travels with its quotes escaped as %22.
        std::vector<demoshop::RecordedRequest> lists;
        for (const demoshop::RecordedRequest &request : shop().server().requestsTo(endpoint)) {
            if (request.target.find("%22Count%22:1000") != std::string::npos)
                lists.push_back(request);
        }
        return lists;
    }

    // Drags the title row sideways until the centre of the title at index lies inside the strip,
    // then taps that centre through real input. It gives up after 10 drags and taps wherever the
    // title then is.
    static void tapTitle(platform::TabStrip *tabs, int index)
    {
        for (int tries = 0; tries < 10 && !tabs->rect().contains(tabs->titleRect(index).center());
             ++tries) {
            // Drags the widget found under the current tab's title, which is the scrolling row of
            // titles, not the strip itself.
            QWidget *titles = tabs->childAt(tabs->titleRect(tabs->currentIndex()).center());
            ASSERT_NE(titles, nullptr);
            const QPoint from = titles->rect().center();
            // A title whose centre lies left of the strip (x < 0) needs a drag to the right (+80);
            // otherwise the drag goes left (-80).
            const int dx = tabs->titleRect(index).center().x() < 0 ? 80 : -80;
            QTest::mousePress(titles, Qt::LeftButton, {}, from);
            // Moves in four steps of a quarter of dx each, e.g. -20, -40, -60 and -80 px, so the
            // row sees a drag rather than a single jump.
            for (int step = 1; step <= 4; ++step)
                QTest::mouseMove(titles, from + QPoint(dx * step / 4, 0));
            QTest::mouseRelease(titles, Qt::LeftButton, {}, from + QPoint(dx, 0));
        }
        const QPoint at = tabs->titleRect(index).center();
        // The point is mapped into the child's own coordinates, because realinput::tap takes a
        // position local to the widget it is given.
        QWidget *under = tabs->childAt(at);
        ASSERT_NE(under, nullptr);
        realinput::tap(under, under->mapFrom(tabs, at));
    }
};

} // namespace

TEST_F(BlogTest, TheBlogHasATabForAllPostsAndOnePerCategoryAndTheFirstListsEveryPost)
{
    VCBlog *blog = openBlog();
    ASSERT_NE(blog, nullptr);
    EXPECT_EQ(blog->title(), QStringLiteral("وبلاگ فروشگاه"));
    EXPECT_EQ(blog->backBarButtonTitle(), QStringLiteral("بازگشت"));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return testsupport::childIfAny<platform::TabStrip>(blog, "tabStrip") != nullptr; }));
    EXPECT_EQ(testsupport::child<platform::TabStrip>(blog, "tabStrip")->titles(),
              QStringList({"همه مطالب", "اخبار فروشگاه", "راهنمای خرید", "راهنمای خرید گوشی",
                           "بررسی محصولات"}));
    EXPECT_FALSE(loadStateOf(blog)->isVisible());

    VCBlogPostList *all = loadedList(blog);
    ASSERT_NE(all, nullptr);
    // A cat_id of -1 marks the all-posts list, which is always the first tab.
    EXPECT_EQ(all->cat_id(), -1);
    EXPECT_EQ(all->arr_posts().size(), 8);
    // Exactly one gpost list request shows that showing the blog loaded the first list only once.
    EXPECT_EQ(listRequests("gpost").size(), 1u);
}

TEST_F(BlogTest, ATappedCategoryTitleListsThePostsOfThatCategory)
{
    VCBlog *blog = openBlog();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return testsupport::childIfAny<platform::TabStrip>(blog, "tabStrip") != nullptr; }));
    loadedList(blog);
    tapTitle(testsupport::child<platform::TabStrip>(blog, "tabStrip"), 3);

    VCBlogPostList *phones = loadedList(blog);
    ASSERT_NE(phones, nullptr);
    // Tab 3 is the category that has a parent (32); its list must carry that category's id, name
    // and parent.
    EXPECT_EQ(phones->cat_id(), 33);
    EXPECT_EQ(phones->cat_name(), QStringLiteral("راهنمای خرید گوشی"));
    EXPECT_EQ(phones->cat_parent(), 32);
    EXPECT_EQ(titlesOf(phones), QStringList({"راهنمای خرید گوشی برای سالمندان",
                                             "چطور گوشی مناسب خودمان را انتخاب کنیم؟"}));
    const auto requests = listRequests("gpostcat");
    ASSERT_EQ(requests.size(), 1u);
    // The gpostcat request must name category 33 in its percent-encoded parameters.
    EXPECT_NE(requests[0].target.find("%22Cat%22:33"), std::string::npos);
}

TEST_F(BlogTest, ATappedRowOpensThePostWithItsRecord)
{
    VCBlog *blog = openBlog();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return testsupport::childIfAny<platform::TabStrip>(blog, "tabStrip") != nullptr; }));
    VCBlogPostList *all = loadedList(blog);
    ASSERT_TRUE(testsupport::waitUntil([&] { return all->tableV()->cellForRow(1) != nullptr; }));
    realinput::tap(all->tableV()->cellForRow(1));

    platform::ViewController *post = openedScreen();
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->storyboardIdentifier(), QStringLiteral("VCPostShow"));
    // The opened post screen receives the whole JSON record of row 1, not just an id.
    EXPECT_EQ(post->property("post").toJsonObject(), all->arr_posts().at(1).toObject());
}

TEST_F(BlogTest, APostWithoutAPictureShowsThePlaceholderEvenInARowThatShowedAnother)
{
    CellBlogPost cell;
    cell.resize(375, 120);
    // The cell is shown first, because pictures load only for a shown view; otherwise the wait
    // below could never end.
    cell.show(); // pictures load once their view is shown
    cell.fill(QJsonObject{{"Post_title", "با عکس"},
                          {"Post_pic", shop().baseUrl() + "/media/post-1.png"}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !cell.img()->isShowingPlaceholder(); }));

    // prepareForReuse followed by a fill with a null picture checks that the earlier picture
    // neither stays in the cell nor arrives late; the 200 ms pump gives any late load time to
    // land.
    cell.prepareForReuse();
    cell.fill(QJsonObject{{"Post_title", "بی عکس"}, {"Post_pic", QJsonValue::Null}});
    EXPECT_EQ(cell.title()->text(), QStringLiteral("بی عکس"));
    EXPECT_TRUE(cell.img()->isShowingPlaceholder());
    EXPECT_TRUE(cell.img()->address().isEmpty());
    testsupport::pump(200);
    EXPECT_TRUE(cell.img()->isShowingPlaceholder());
}

TEST_F(BlogTest, AReplyWithoutCategoriesGivesTheSingleTabOfAllPosts)
{
    // A categories reply with result 0 must still give a strip holding the all-posts tab alone.
    shop().server().setFault("cats", demoshop::Fault{.body = std::string("{\"result\":0}")});
    VCBlog *blog = openBlog();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return testsupport::childIfAny<platform::TabStrip>(blog, "tabStrip") != nullptr; }));
    EXPECT_EQ(testsupport::child<platform::TabStrip>(blog, "tabStrip")->titles(),
              QStringList({"همه مطالب"}));
}

TEST_F(BlogTest, AnEmptyListSaysSoAndAsksAgainTheNextTimeItIsShown)
{
    // Every gpost reply is an empty posts array until clearFaults, so the first list ends in the
    // Empty state and shows its message.
    shop().server().setFault("gpost", demoshop::Fault{.body = std::string("{\"posts\":[]}")});
    VCBlog *blog = openBlog();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return shownList(blog) &&
               loadStateOf(shownList(blog))->state() == LoadStateView::State::Empty;
    }));
    EXPECT_TRUE(loadStateOf(shownList(blog))->isVisible());
    EXPECT_EQ(mainpagetest::loadStateText(shownList(blog)),
              QStringLiteral("هنوز مطلبی در این دسته منتشر نشده است."));

    shop().server().clearFaults();
    // Switching to tab 1 and back to tab 0 makes the all-posts list show again; a second gpost
    // request shows that the empty list asked again rather than keeping its empty result.
    tapTitle(testsupport::child<platform::TabStrip>(blog, "tabStrip"), 1);
    loadedList(blog);
    tapTitle(testsupport::child<platform::TabStrip>(blog, "tabStrip"), 0);
    EXPECT_EQ(loadedList(blog)->arr_posts().size(), 8);
    EXPECT_EQ(listRequests("gpost").size(), 2u);
}

TEST_F(BlogTest, EveryTitleOfTheListIsDrawnWholeWithinItsRow)
{
    VCBlog *blog = openBlog();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return testsupport::childIfAny<platform::TabStrip>(blog, "tabStrip") != nullptr; }));
    VCBlogPostList *all = loadedList(blog);
    ASSERT_NE(all, nullptr);
    // Titles of every length, Latin within Persian among them ("بررسی لپ‌تاپ L5:
    // ...").
    for (int row = 0; row < all->arr_posts().size(); ++row) {
        // Scrolls to each row before reading it, because cellForRow returns null for rows that are
        // not laid out.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            all->tableV()->scrollToRow(row);
            return all->tableV()->cellForRow(row) != nullptr;
        }));
        auto *cell = qobject_cast<CellBlogPost *>(all->tableV()->cellForRow(row));
        ASSERT_NE(cell, nullptr);
        QLabel *title = cell->title();
        EXPECT_TRUE(cell->rect().contains(title->geometry())) << title->text().toStdString();
        // No letter cut at either edge of the title.
        const QImage ink = title->grab().toImage();
        int cut = 0;
        // Counts dark pixels (gray below 128) in the two outer columns on each side of the grabbed
        // title; any ink there means a letter touches or crosses an edge.
        for (int y = 0; y < ink.height(); ++y) {
            for (const int x : {0, 1, ink.width() - 2, ink.width() - 1})
                cut += qGray(ink.pixel(x, y)) < 128;
        }
        EXPECT_EQ(cut, 0) << title->text().toStdString();
    }
}

TEST_F(BlogTest, TheWheelOverTheTitlesBringsEveryCategoryIntoViewAtPhoneSizeAndWide)
{
    VCBlog *blog = openBlog();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return testsupport::childIfAny<platform::TabStrip>(blog, "tabStrip") != nullptr; }));
    loadedList(blog);
    auto *tabs = testsupport::child<platform::TabStrip>(blog, "tabStrip");
    const int last = int(tabs->titles().size()) - 1;
    // Turns the wheel over the middle of the titles until the title is wholly in view, and
    // taps it.
    const auto wheelToAndTap = [&](int index, int angle) {
        // Aims at the middle of the title bar, whose height is TabStrip::TitleBarHeight, so the
        // wheel event lands on the scrolling titles.
        const QPoint middle(tabs->width() / 2, platform::TabStrip::TitleBarHeight / 2);
        QWidget *titles = tabs->childAt(middle);
        ASSERT_NE(titles, nullptr);
        // Turns at most 10 notches, pumping events after each one, until the whole title
        // rectangle, not just its centre, is inside the strip.
        for (int notch = 0; notch < 10 && !tabs->rect().contains(tabs->titleRect(index));
             ++notch) {
            realinput::wheel(titles, titles->mapFrom(tabs, middle), QPoint(0, angle));
            testsupport::pump(10);
        }
        ASSERT_TRUE(tabs->rect().contains(tabs->titleRect(index)));
        realinput::tap(titles, titles->mapFrom(tabs, tabs->titleRect(index).center()));
    };
    // The same checks run at a phone size and a wide size; SCOPED_TRACE adds the width to any
    // failure.
    for (const QSize size : {QSize(375, 667), QSize(1280, 800)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        testsupport::pump(50);
        // The titles do not all fit: the last one starts out of view.
        ASSERT_FALSE(tabs->rect().contains(tabs->titleRect(last)));
        // A mouse wheel turned towards the customer, as over any list, shows the later titles.
        wheelToAndTap(last, -120);
        VCBlogPostList *reviews = loadedList(blog);
        ASSERT_NE(reviews, nullptr);
        EXPECT_EQ(reviews->cat_name(), QStringLiteral("بررسی محصولات"));
        // Turned away, the earlier ones again.
        wheelToAndTap(0, 120);
        VCBlogPostList *all = loadedList(blog);
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(all->cat_id(), -1);
    }
}
