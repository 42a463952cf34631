/*
 * Tests the main page's four banner blocks against the demo shop. Each test builds a banner with
 * the started main page as parent, feeds it a JSON block through setData, then taps it. It then
 * checks the log line and the screen pushed onto the main navigation, with the properties that
 * screen was handed. The helpers entry and block build the JSON shapes the banners read; block
 * puts a named array of entries, as JSON text, under "value".
 */
#include "MainPageFixture.h"

#include <home/CV1Banner.h>
#include <home/CV2Banner.h>
#include <home/CV3Banner.h>
#include <home/CV4Banner.h>

#include <platform/ImageView.h>
#include <platform/Log.h>

#include <QLabel>

#include <cstdlib>

using mainpagetest::demoDocument;

namespace {

// Banners take page() as parent, and openedScreen() reads the main navigation, so every test needs
// the app started up to a built main page.
class CVBannerTest : public mainpagetest::MainPageTest
{
protected:
    void SetUp() override
    {
        MainPageTest::SetUp();
        // start waits until the main page is loaded and has built all its blocks, so page() is set
        // when a test body runs.
        start(demoDocument());
    }
};

// Code and value are raw JSON values, so a case can pass strings or numbers; the picture is always
// empty.
QJsonObject entry(const QJsonValue &code, const QJsonValue &value, const QString &title = {})
{
    return QJsonObject{{"pic", ""}, {"title", title}, {"type", code}, {"value", value}};
}

// A block whose "value" is the JSON text of {key: entries}.
QJsonObject block(const QString &key, const QJsonArray &entries)
{
    // The inner object is written out as JSON text, so the banner must parse a string rather than
    // read a nested object: block("banner2", [a, b]) gives {"value": "{ \"banner2\": [a, b] }"}.
    return QJsonObject{
        {"value", QString::fromUtf8(QJsonDocument(QJsonObject{{key, entries}}).toJson())}};
}

} // namespace

// One row of the tap table: the tapped entry's code, value and title, the storyboard identifier
// expected on top, and the properties that screen must have received.
struct BannerAction
{
    const char *name;
    QJsonValue code;
    QJsonValue value;
    QString title;
    const char *opens; // "" for nothing
    QVariantMap handed;
};
// Lets gtest print a failing case by its name instead of the struct's bytes.
void PrintTo(const BannerAction &action, std::ostream *os)
{
    *os << action.name;
}
class BannerActions : public CVBannerTest, public ::testing::WithParamInterface<BannerAction>
{
};

TEST_P(BannerActions, ATappedPictureRunsItsEntrysCode)
{
    const BannerAction &action = GetParam();
    CV2Banner banner(page());
    // The second entry is the one tapped; the first would open a product, so a case expecting
    // nothing also shows the banner did not run the wrong entry.
    ASSERT_TRUE(banner.setData(
        block("banner2", {entry("1", "999"), entry(action.code, action.value, action.title)})));
    // Created just before the tap, so its first entry is the tap's own log line and not one from
    // setData.
    platform::LogRecorder log;
    banner.click2();

    EXPECT_EQ(log.entries().front().text, "Banner #2 clicked !!!");
    // An empty opens marks codes "6" and "8", where the top of the navigation must stay the main
    // page.
    if (QByteArray(action.opens).isEmpty()) {
        EXPECT_EQ(openedScreen(), nullptr);
        return;
    }
    ASSERT_NE(openedScreen(), nullptr);
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), action.opens);
    // Properties are compared as QVariants, so the type counts: pid is expected as the string
    // "101" even when the entry gave the number 101, while post_id and cat_id are ints.
    for (auto it = action.handed.begin(); it != action.handed.end(); ++it) {
        EXPECT_EQ(openedScreen()->property(it.key().toLatin1()), it.value())
            << it.key().toStdString();
    }
}

// Codes are given mostly as strings, and in the ProductWithNumericId and BlogCategory cases as
// numbers, so both JSON types must be read alike.
INSTANTIATE_TEST_SUITE_P(
    Table, BannerActions,
    ::testing::Values(
        BannerAction{"Product", "1", "101", "", "VCShowProduct", {{"pid", "101"}}},
        BannerAction{"ProductWithNumericId", 1, 101, "", "VCShowProduct", {{"pid", "101"}}},
        BannerAction{"Category",
                     "2",
                     "mobile",
                     "گوشی",
                     "VCProductsByCat",
                     {{"slug", "mobile"}, {"str_title", "گوشی"}, {"sort", ""}}},
        BannerAction{"WebPage",
                     "3",
                     "https://example.test/x",
                     "",
                     "VCWebView",
                     {{"str_url", "https://example.test/x"}}},
        BannerAction{"BlogPost", "4", "12", "", "VCPostShow", {{"post_id", 12}}},
        BannerAction{"BlogCategory", 5, 3, "", "VCBlogPostList", {{"cat_id", 3}}},
        BannerAction{"Nothing", "6", "101", "", "", {}},
        BannerAction{"SubCategories",
                     "7",
                     15,
                     "جانبی",
                     "VCCats",
                     {{"parent", 15}, {"parent_name", "جانبی"}, {"open_sub_cat", true}}},
        BannerAction{"Unknown", "8", "101", "", "", {}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// The caption shows the title with two leading spaces, and the category screen gets that same
// padded text as str_title, not the raw title.
TEST_F(CVBannerTest, AWideBannerCaptionHasTwoLeadingSpacesThatTheCategoryTitleKeeps)
{
    CV1Banner banner(page());
    ASSERT_TRUE(banner.setData(QJsonObject{
        {"type", "1"}, {"pic", ""}, {"title", "حراج"}, {"action", "2"}, {"value", "laptop"}}));
    EXPECT_EQ(banner.lbl1()->text(), "  حراج");
    EXPECT_FALSE(banner.lbl1()->isHidden());
    platform::LogRecorder log;
    banner.click_b1();
    EXPECT_EQ(log.entries().front().text, "Banner clicked!!");
    ASSERT_NE(openedScreen(), nullptr);
    EXPECT_EQ(openedScreen()->property("str_title").toString(), "  حراج");
    EXPECT_EQ(openedScreen()->property("slug").toString(), "laptop");

    CV1Banner untitled(page());
    // An empty title must hide the caption label.
    ASSERT_TRUE(untitled.setData(QJsonObject{{"title", ""}, {"action", 6}, {"value", ""}}));
    EXPECT_TRUE(untitled.lbl1()->isHidden());
}

// Only the "banner4" list fills a three-picture banner: fromThree is given its entries under
// "banner3" and ends up with none, so its tap opens nothing.
TEST_F(CVBannerTest, ThreePicturesReadTheListNamedAfterFour)
{
    CV3Banner fromFour(false, page());
    const QJsonArray entries{entry("1", "1", "الف"), entry("1", "2", ""), entry("1", "3", "ج")};
    ASSERT_TRUE(fromFour.setData(block("banner4", entries)));
    // entry(n) counts from 1, so entry(3) is the array's third element.
    EXPECT_EQ(fromFour.entry(3), entries.at(2).toObject());
    EXPECT_EQ(fromFour.lbl(1)->text(), "الف");
    // The second entry's empty title hides that picture's label.
    EXPECT_TRUE(fromFour.lbl(2)->isHidden());

    CV3Banner fromThree(true, page());
    ASSERT_TRUE(fromThree.setData(block("banner3", entries)));
    EXPECT_TRUE(fromThree.entry(1).isEmpty());
    fromThree.click1();
    EXPECT_EQ(openedScreen(), nullptr);
}

// Names cases by position, so this array must keep the order of the Values list below.
static std::string valueCaseName(const ::testing::TestParamInfo<QJsonObject> &info)
{
    const char *const names[] = {"NoJson", "NoValue", "NullValue"};
    return names[info.index];
}

class ValuesWithoutEntries : public CVBannerTest, public ::testing::WithParamInterface<QJsonObject>
{
};

// Any block that yields no entries must leave all four pictures on their placeholders with hidden
// captions, and a tap on the fourth must open nothing.
TEST_P(ValuesWithoutEntries, ShowPlaceholdersThatDoNothing)
{
    CV4Banner banner(page());
    ASSERT_TRUE(banner.setData(GetParam()));
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(banner.img(n)->isShowingPlaceholder());
        EXPECT_TRUE(banner.lbl(n)->isHidden());
    }
    banner.click4();
    EXPECT_EQ(openedScreen(), nullptr);
}

// A text that is no JSON, and a block without a "value" (or with null in its place).
INSTANTIATE_TEST_SUITE_P(Table, ValuesWithoutEntries,
                         ::testing::Values(QJsonObject{{"value", "{not json"}},
                                           QJsonObject{{"type", "4"}},
                                           QJsonObject{{"type", "4"}, {"value", QJsonValue()}}),
                         valueCaseName);

// Lays out a real, shown banner to check that the long caption fits inside its picture and that
// both pictures keep equal width.
TEST_F(CVBannerTest, ALongCaptionIsShownWholeOverItsPicture)
{
    const QString caption =
        QStringLiteral("حراج پایان فصل لوازم جانبی، هدفون، کیف و کاور؛ تا پنجاه درصد تخفیف");
    CV2Banner banner(page());
    ASSERT_TRUE(banner.setData(block("banner2", {entry("1", "999", caption), entry("1", "998")})));
    banner.show();
    // Runs the event loop so layout and text fitting are done before geometry is read.
    testsupport::pump(20);
    QLabel *label = banner.lbl(1);
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isVisible());
    EXPECT_TRUE(mainpagetest::textFits(label));
    // The label's geometry is in its parent's coordinates, hence the comparison with the parent's
    // own rect.
    EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
    // The caption takes no width from the other picture.
    EXPECT_LE(std::abs(label->parentWidget()->width() - banner.lbl(2)->parentWidget()->width()),
              1);
}
