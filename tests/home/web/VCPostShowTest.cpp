/*
 * Tests the post screen against the demo shop. Each test opens a post through AppSetting on the
 * fixture's navigation, either from a whole JSON object or from its id alone. It then waits until
 * the body's web view has been laid out into the screen's linear layout before checking anything.
 * The checks cover what is shown (picture, body, title as text), how many "apost" requests reach
 * the shop, which addresses are handed to the system opener, and how real taps, wheel turns and
 * drags over the text move the page. Helpers build a long post and turn fractions of the text's
 * visible part into points, so that the input lands on text and not on the picture.
 */
#include "WebScreensFixture.h"

#include "support/RealInput.h"

#include <core/AppSetting.h>
#include <home/web/VCPostShow.h>

#include <platform/ImageView.h>
#include <platform/LinearLayout.h>
#include <platform/SystemOpener.h>
#include <platform/WebView.h>

#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

using mainpagetest::loadStateOf;
using mainpagetest::loadStateText;

namespace {

class VCPostShowTest : public webscreentest::WebScreensTest
{
protected:
    // Returns the screen now on top of the navigation; this is nullptr when that screen is not a
    // VCPostShow, so callers assert on it first.
    VCPostShow *openPost(const QJsonObject &post)
    {
        AppSetting().goPostByPost(post, navigation());
        return qobject_cast<VCPostShow *>(openedScreen());
    }
    // Only the id is given, so the screen must fetch the post itself; the tests expect exactly one
    // "apost" request for this path.
    VCPostShow *openPostById(int id)
    {
        AppSetting().goPostByPostID(id, navigation());
        return qobject_cast<VCPostShow *>(openedScreen());
    }
    // Waits until the body has been laid out and added to the page.
    static bool bodyShown(VCPostShow *page)
    {
        // The web view joins the layout only once its body has been laid out, which can take long
        // on a cold engine, hence 30 s. A layout without the web view means the body is still
        // loading.
        return testsupport::waitUntil(
            [page] {
                // The layout is checked for null first, because it may not exist yet right after
                // the screen opens.
                return page->linearLayoutView() &&
                       page->linearLayoutView()->views().contains(page->webview());
            },
            30000);
    }
    // A post long enough to scroll through, with its picture above the text.
    [[nodiscard]] QJsonObject longPost()
    {
        QString body;
        // 80 paragraphs make the body taller than the 667 px window at both widths tried, so there
        // is room to scroll.
        for (int i = 0; i < 80; ++i)
            body += QStringLiteral("<p>بند %1 از متن یک مطلب بلند فروشگاه.</p>").arg(i);
        return {{"Post_title", "مطلب بلند"},
                {"Post_pic", shop().baseUrl() + "/media/post-2.png"},
                {"Post_content", body}};
    }
    // Where the text of the page shows, at the given fractions of its shown part, in the
    // coordinates of the widget that takes the input there.
    static QPoint overTheText(VCPostShow *page, double x, double y)
    {
        // The engine takes input through a child widget of its own, so points are given in that
        // widget's coordinates, not the web view's.
        QWidget *text = page->webview()->inputWidget();
        // Only the part on screen counts, so the point always lands on visible text. For example,
        // a shown rect at 0,0 of 375×400 with x 0.5 and y 0.3 gives the point (187, 120).
        const QRect shown = text->visibleRegion().boundingRect();
        return shown.topLeft() + QPoint(int(shown.width() * x), int(shown.height() * y));
    }
};

} // namespace

TEST_F(VCPostShowTest, AHandedPostShowsItsPictureThenItsBodyAndAsksForNothing)
{
    const QJsonObject post{{"ID", 1},
                           {"Post_title", "عنوان مطلب"},
                           {"Post_pic", shop().baseUrl() + "/media/post-2.png"},
                           {"Post_content", "<p>متن مطلب</p>"}};
    VCPostShow *page = openPost(post);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), QStringLiteral("عنوان مطلب"));
    // Right after opening, the body is still loading, so the notice shows the loading state.
    EXPECT_EQ(loadStateOf(page)->state(), LoadStateView::State::Loading);
    ASSERT_TRUE(bodyShown(page));

    const QList<QWidget *> items = page->linearLayoutView()->views();
    // Exactly two items: the picture first, then the body.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], page->img());
    EXPECT_EQ(page->img()->address(), QUrl(shop().baseUrl() + "/media/post-2.png"));
    EXPECT_GT(page->webview()->height(), 50);
    EXPECT_FALSE(loadStateOf(page)->isVisible());
    // No request at all shows that a post handed over whole is not fetched again.
    EXPECT_EQ(shop().requestCount("apost"), 0);
}

TEST_F(VCPostShowTest, APostWithoutAPictureShowsOnlyItsBody)
{
    // Both a null and an empty picture mean no picture: no image view is made and only the body is
    // laid out.
    for (const QJsonValue &pic : {QJsonValue(QJsonValue::Null), QJsonValue("")}) {
        VCPostShow *page = openPost(
            {{"Post_title", "بی عکس"}, {"Post_pic", pic}, {"Post_content", "<p>متن</p>"}});
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(bodyShown(page));
        EXPECT_EQ(page->linearLayoutView()->views(), QList<QWidget *>({page->webview()}));
        EXPECT_EQ(page->img(), nullptr);
        // Popping lets the next round's openedScreen return the freshly opened page.
        navigation()->popViewController();
    }
}

TEST_F(VCPostShowTest, ATappedLinkOpensOutsideTheAppAndThePageStaysAsItIs)
{
    VCPostShow *page = openPost(
        {{"Post_title", "پیوند"},
         {"Post_pic", QJsonValue::Null},
         {"Post_content",
          "<a href='https://example.org/guide' style='display:block;height:400px'>راهنما</a>"}});
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(bodyShown(page));
    // The body is 20 px narrower than the screen.
    EXPECT_EQ(page->webview()->width(), page->width() - 20);
    // The link is styled 400 px tall, so the tap at (150, 200) lands on it.
    ASSERT_GT(page->webview()->height(), 300);
    const int height = page->webview()->height();

    // Collects the addresses handed to the system opener while it lives, so the test can see what
    // was opened outside the app.
    platform::OpenedAddressRecorder opened;
    // A tap that comes before the engine has drawn the page it laid out is lost, as in any
    // browser; the customer taps again.
    for (int tap = 0; tap < 5 && opened.entries().empty(); ++tap) {
        realinput::tap(page->webview()->inputWidget(), QPoint(150, 200));
        // Each try waits up to 2 s, so the five tries give up after about 10 s.
        testsupport::waitUntil([&] { return !opened.entries().empty(); }, 2000);
    }
    ASSERT_FALSE(opened.entries().empty());
    EXPECT_EQ(opened.entries()[0].url, QUrl("https://example.org/guide"));
    testsupport::pump(300);
    // However many loads the engine reports, the body is on the page once.
    EXPECT_EQ(page->linearLayoutView()->views().count(page->webview()), 1);
    // An unchanged height shows that the tapped link did not replace the body in the page.
    EXPECT_EQ(page->webview()->height(), height);
}

TEST_F(VCPostShowTest, TheBarButtonOpensThePostsOwnPageInTheBrowser)
{
    VCPostShow *page = openPost({{"ID", 202},
                                 {"Post_title", "راهنمای خرید"},
                                 {"Post_pic", QJsonValue::Null},
                                 {"Post_content", "<p>متن</p>"}});
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(bodyShown(page));
    ASSERT_EQ(page->rightBarButtonItems().size(), 1);
    QToolButton *browser = barButton(page->rightBarButtonItems().first());
    ASSERT_NE(browser, nullptr);
    platform::OpenedAddressRecorder opened;
    // A real click on the visible button.
    realinput::click(browser, browser->rect().center());
    ASSERT_EQ(opened.entries().size(), 1u);
    // The post's own page is built from its ID: an ID of 202 gives "/?p=202" on the shop's base
    // address.
    EXPECT_EQ(opened.entries()[0].url, QUrl(shop().baseUrl() + "/?p=202"));
}

TEST_F(VCPostShowTest, ATitleThatLooksLikeHtmlIsShownAsItsText)
{
    // Tags, an ampersand and an image tag that would all change the page if they were taken as
    // HTML.
    const QString title = QStringLiteral("<b>تخفیف</b> & <i>ویژه</i> <img src=x>");
    VCPostShow *page = openPost(
        {{"Post_title", title}, {"Post_pic", QJsonValue::Null}, {"Post_content", "<p>متن</p>"}});
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(bodyShown(page));
    EXPECT_EQ(page->title(), title);
    QString shown;
    bool read = false;
    // toPlainText answers asynchronously; the callback sets read, and waitUntil keeps the event
    // loop turning until it arrives.
    page->webview()->engineView()->page()->toPlainText([&](const QString &text) {
        shown = text;
        read = true;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return read; }));
    // The raw title appears in the page's text, so its tags were shown as characters and not
    // rendered.
    EXPECT_TRUE(shown.contains(title)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("متن"))) << "the content is HTML still";
}

TEST_F(VCPostShowTest, AVeryLongWordWrapsWithinThePage)
{
    VCPostShow *page = openPost({{"Post_title", "کلمه بلند"},
                                 {"Post_pic", QJsonValue::Null},
                                 {"Post_content", "<p>" + QString(3000, QChar(0x0628)) + "</p>"}});
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(bodyShown(page));
    EXPECT_EQ(page->webview()->width(), page->width() - 20);
    // A content width within the view's width means nothing sticks out sideways. The height check
    // below shows the word was broken over many lines.
    const QSizeF content = page->webview()->engineView()->page()->contentsSize();
    EXPECT_LE(content.width(), page->webview()->width());
    EXPECT_GT(page->webview()->height(), 1000); // many lines
    EXPECT_LE(page->linearLayoutView()->width(), page->width());
}

TEST_F(VCPostShowTest, APostIsFetchedByItsIdWhenOnlyTheIdIsGiven)
{
    VCPostShow *page = openPostById(203);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(bodyShown(page));
    EXPECT_EQ(page->title(),
              QStringLiteral("بررسی لپ‌تاپ L5: سبک، آرام و پرقدرت"));
    // One fetch for the id, and no more.
    EXPECT_EQ(shop().requestCount("apost"), 1);
    // The gallery's pictures belong to the body.
    EXPECT_TRUE(testsupport::waitUntil([&] { return page->webview()->height() > 600; }));
}

TEST_F(VCPostShowTest, AnUnknownPostOrAFailedRequestIsExplained)
{
    // An id the shop does not know ends in the Empty state, with its own text, not in Failed.
    VCPostShow *missing = openPostById(999);
    ASSERT_NE(missing, nullptr);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return loadStateOf(missing)->state() == LoadStateView::State::Empty; }));
    EXPECT_TRUE(loadStateOf(missing)->isVisible());
    EXPECT_EQ(loadStateText(missing), QStringLiteral("این مطلب پیدا نشد."));
    navigation()->popViewController();

    // A dropped connection makes the fetch fail, which leads to the Failed state and the retry
    // button.
    shop().server().setFault("apost", demoshop::Fault{.dropConnection = true, .body = {}});
    VCPostShow *failed = openPostById(203);
    ASSERT_NE(failed, nullptr);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return loadStateOf(failed)->state() == LoadStateView::State::Failed; }));
    EXPECT_EQ(loadStateText(failed), QStringLiteral("ارتباط با فروشگاه برقرار نشد"));
    // Faults are cleared before the retry, so that the retry's fetch succeeds.
    shop().server().clearFaults();
    auto *retry = loadStateOf(failed)->findChild<QPushButton *>(QStringLiteral("btnRetry"));
    realinput::click(retry, retry->rect().center());
    ASSERT_TRUE(bodyShown(failed));
    EXPECT_FALSE(loadStateOf(failed)->isVisible());
}

TEST_F(VCPostShowTest, TheWheelOverTheTextScrollsThePageAtPhoneSizeAndWide)
{
    // A phone width and a wide window, both 667 px tall.
    for (const int width : {375, 1000}) {
        window->resize(width, 667);
        VCPostShow *page = openPost(longPost());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(bodyShown(page));
        testsupport::pump(100);
        platform::LinearLayout *layout = page->linearLayoutView();
        // Past the picture first, so that only text is under the pointer.
        layout->setContentOffset(QPoint(0, page->img()->height() + 20));
        // Points spread across the visible text, from near the left top to near the right bottom.
        const QList<QPointF> positions{{0.1, 0.1}, {0.5, 0.3}, {0.9, 0.5}, {0.3, 0.7}, {0.7, 0.9}};
        for (const QPointF &at : positions) {
            QWidget *text = page->webview()->inputWidget();
            const QPoint point = overTheText(page, at.x(), at.y());
            // The point must not be covered by another widget, or the wheel would go elsewhere.
            ASSERT_TRUE(realinput::reachable(text, point)) << width;
            const int before = layout->contentOffset().y();
            // One notch down (−120) should move the layout's offset down.
            realinput::wheel(text, point, QPoint(0, -120));
            EXPECT_TRUE(
                testsupport::waitUntil([&] { return layout->contentOffset().y() > before; }, 3000))
                << "at " << width << " px, " << at.x() << ", " << at.y();
            testsupport::pump(50);
            const int after = layout->contentOffset().y();
            // The point is worked out again, because the text has moved under it since the last
            // wheel turn.
            realinput::wheel(text, overTheText(page, at.x(), at.y()), QPoint(0, 120));
            EXPECT_TRUE(
                testsupport::waitUntil([&] { return layout->contentOffset().y() < after; }, 3000))
                << "back up at " << width << " px";
        }
        // The post is closed before the next width, so that each width opens and lays out a fresh
        // page.
        navigation()->popViewController();
        testsupport::pump(50);
    }
}

TEST_F(VCPostShowTest, ADragOverTheTextScrollsThePage)
{
    VCPostShow *page = openPost(longPost());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(bodyShown(page));
    platform::LinearLayout *layout = page->linearLayoutView();
    layout->setContentOffset(QPoint(0, page->img()->height() + 20));
    const int before = layout->contentOffset().y();
    QWidget *text = page->webview()->inputWidget();
    // Dragging upward from 0.7 to 0.3 of the shown height, then resting, should scroll the page
    // down by more than 100 px.
    realinput::dragAndRest(text, overTheText(page, 0.5, 0.7), overTheText(page, 0.5, 0.3));
    EXPECT_GT(layout->contentOffset().y(), before + 100);
}
