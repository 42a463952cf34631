/*
 * Tests that each place loading from the shop shows why a failed load failed and asks again when
 * retry is pressed. The places are the blog categories, a blog post list, a main page product row
 * and a main page post block. Each case sets a fault on one endpoint, opens its place, waits for
 * the Failed state and compares the reason text. It then clears the faults, clicks retry with real
 * input, and expects content, a hidden load state and exactly one more request.
 */
#include "MainPageFixture.h"
#include "support/RealInput.h"

#include <home/VCBlog.h>
#include <home/VCBlogPostList.h>
#include <home/blocks/CVPostList.h>

#include <platform/TabStrip.h>

#include <QPushButton>

#include <functional>

using mainpagetest::demoDocument;
using mainpagetest::loadStateOf;
using mainpagetest::loadStateText;
using testsupport::waitUntil;

namespace {

// What a failed load looks like wherever the blog and the main page load something: the reason
// in the place of what did not come, and «تلاش دوباره», which asks again.
class LoadFailure : public mainpagetest::MainPageTest
{
public:
    using MainPageTest::openBlog;
    // The main page with only this block at its top.
    QWidget *startWithBlock(const QJsonObject &block)
    {
        QJsonObject doc = demoDocument();
        doc.insert("slider", QJsonArray());
        mainpagetest::setSetting(doc, "SHOW_BTN_CATLST", "0");
        doc.insert("main_page", QJsonArray{block});
        start(doc);
        // Emptying the slider and turning that setting off leaves this block as the page's first
        // view, which value(0) returns, or null if there is none.
        return page()->linearLayoutView()->views().value(0);
    }
};

// what names the case, endpoint and fault set up the failure, reason is the expected text, and
// shows tells whether content has arrived in the place.
struct FailureCase
{
    const char *what;
    const char *endpoint;
    demoshop::Fault fault;
    QString reason;
    // Opens what loads and gives the place that shows its load state.
    std::function<QWidget *(LoadFailure &)> open;
    std::function<bool(QWidget *)> shows;
};
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.what;
}

class LoadFailures : public LoadFailure, public ::testing::WithParamInterface<FailureCase>
{
};

demoshop::Fault body(const char *text)
{
    // Only the body is replaced; the other fields keep their defaults.
    return demoshop::Fault{.body = std::string(text)};
}

} // namespace

TEST_P(LoadFailures, SayWhyInPlaceAndTheRetryButtonAsksAgain)
{
    const FailureCase &c = GetParam();
    // The fault is set before the place opens, so its first load fails.
    shop().server().setFault(c.endpoint, c.fault);
    QWidget *place = c.open(*this);
    ASSERT_NE(place, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return loadStateOf(place)->state() == LoadStateView::State::Failed; }));
    EXPECT_EQ(loadStateText(place), c.reason);
    EXPECT_FALSE(c.shows(place));
    auto *retry = loadStateOf(place)->findChild<QPushButton *>(QStringLiteral("btnRetry"));
    ASSERT_NE(retry, nullptr);
    ASSERT_TRUE(retry->isVisible());
    EXPECT_EQ(retry->text(), QStringLiteral("تلاش دوباره"));
    // Counted after the failure, so the retry is shown to send exactly one request.
    const int asked = shop().requestCount(c.endpoint);

    shop().server().clearFaults();
    // A real click at the centre, so the button must be visible and not covered.
    realinput::click(retry, retry->rect().center());
    ASSERT_TRUE(waitUntil([&] { return c.shows(place); }));
    EXPECT_FALSE(loadStateOf(place)->isVisible());
    EXPECT_EQ(shop().requestCount(c.endpoint), asked + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadFailures,
    ::testing::Values(
        FailureCase{"BlogCategories", "cats", demoshop::Fault{.dropConnection = true, .body = {}},
                    QStringLiteral("ارتباط با فروشگاه برقرار نشد"),
                    [](LoadFailure &fixture) -> QWidget * { return fixture.openBlog(); },
                    [](QWidget *blog) {
                        return testsupport::childIfAny<platform::TabStrip>(blog, "tabStrip") !=
                               nullptr;
                    }},
        FailureCase{"BlogPostList", "gpost", demoshop::Fault{.status = 500, .body = {}},
                    QStringLiteral("فروشگاه در این لحظه پاسخ نمی‌دهد"),
                    [](LoadFailure &fixture) -> QWidget * {
                        // The post list lives in the blog's first tab, so the tab strip must
                        // appear first.
                        VCBlog *blog = fixture.openBlog();
                        platform::TabStrip *tabs = nullptr;
                        EXPECT_TRUE(waitUntil([&] {
                            return (tabs = testsupport::childIfAny<platform::TabStrip>(
                                        blog, "tabStrip"));
                        }));
                        // A null place makes the test's ASSERT_NE fail.
                        return tabs ? tabs->pageAt(0) : nullptr;
                    },
                    [](QWidget *list) {
                        return !static_cast<VCBlogPostList *>(list)->arr_posts().isEmpty();
                    }},
        FailureCase{"MainPageProductRow", "velmora_product_cat",
                    body("<html><body>Service Unavailable</body></html>"),
                    QStringLiteral("پاسخ فروشگاه خوانا نبود"),
                    [](LoadFailure &fixture) {
                        // Type 2 with a category slug makes a product row; type 11 below makes a
                        // post block.
                        return fixture.startWithBlock(QJsonObject{
                            {"type", 2}, {"value", "mobile"}, {"title", "گوشی‌ها"}});
                    },
                    [](QWidget *row) { return !static_cast<CVHList *>(row)->arr().isEmpty(); }},
        FailureCase{
            "MainPagePostBlock", "gpost", body(R"({"posts":[{"Post_title":)"),
            QStringLiteral("پاسخ فروشگاه خوانا نبود"),
            [](LoadFailure &fixture) {
                return fixture.startWithBlock(
                    QJsonObject{{"type", 11}, {"value", 0}, {"title", "وبلاگ"}});
            },
            [](QWidget *block) { return !static_cast<CVPostList *>(block)->arr().isEmpty(); }}),
    [](const auto &testInfo) { return std::string(testInfo.param.what); });
