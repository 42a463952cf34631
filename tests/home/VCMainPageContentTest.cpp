// The main page's content: the slide show, the category button and the blocks, built from the
// settings document in list order.

#include "MainPageFixture.h"
#include "support/RealInput.h"

#include <home/CV1Banner.h>
#include <home/CV2Banner.h>
#include <home/CV3Banner.h>
#include <home/CV4Banner.h>
#include <home/CVSlider.h>
#include <home/blocks/CVAmazing.h>
#include <home/blocks/CVHList.h>
#include <home/blocks/CVOtherProduct.h>

#include <platform/CollectionView.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>

#include <QPushButton>

using mainpagetest::demoDocument;
using mainpagetest::linesOf;
using mainpagetest::menu;
using mainpagetest::setSetting;
using mainpagetest::VCMainPageTest;

namespace {

// Keeps only the log lines about building the main page: per-block "type …" and "post …" lines,
// the empty-page notice and any "skipped" reason. Other log output therefore cannot disturb the
// comparisons.
bool blockLine(const QString &line)
{
    return line.startsWith(QLatin1String("type ")) || line.startsWith(QLatin1String("post ")) ||
           line.startsWith(QLatin1String("Main Page")) || line.contains(QLatin1String("skipped"));
}

// Copies the block at index from the demo document's main_page list.
QJsonObject demoBlock(int index)
{
    return demoDocument().value("main_page").toArray().at(index).toObject();
}

// A wide banner (type "1") whose fields are all texts. Several tests place it after bad input to
// show that building goes on.
QJsonObject wideBanner(const QString &title = QStringLiteral("حراج"))
{
    return QJsonObject{
        {"type", "1"}, {"pic", ""}, {"title", title}, {"action", "2"}, {"value", "laptop"}};
}

// The value is JSON text, not an object: a string holding {key: [entries]}. Each entry is a banner
// tile with type "1" and value "101". The entry count lets tests hit the check that a banner block
// has as many entries as it needs.
QJsonValue bannerValue(const QString &key, int entries)
{
    QJsonArray list;
    for (int i = 0; i < entries; ++i)
        list.append(QJsonObject{{"pic", ""}, {"title", ""}, {"type", "1"}, {"value", "101"}});
    return QString::fromUtf8(QJsonDocument(QJsonObject{{key, list}}).toJson());
}

} // namespace

// Types are mixed on purpose, as text "1" and number 3, and type 11 carries a numeric value. The
// list ends with type 0, type 12 and a block without a type, none of which adds a log line or a
// widget.
TEST_F(VCMainPageTest, BlocksAreBuiltInListOrderByTypeAndUnknownTypesAreSkippedSilently)
{
    QJsonObject doc = demoDocument();
    const QJsonObject amazing = demoBlock(2); // "action" 0, "pic" 86400
    QJsonObject expired = amazing;
    // The copy's action of 90000 exceeds the demo block's pic of 86400. It still logs a "type 5"
    // line, yet only one CVAmazing appears in the items below.
    expired.insert("action", "90000");
    doc.insert(
        "main_page",
        QJsonArray{wideBanner(), QJsonObject{{"type", "2"}, {"value", "mobile"}, {"title", "a"}},
                   QJsonObject{{"type", 3}, {"value", "accessories"}, {"title", "b"}},
                   QJsonObject{{"type", "4"}, {"value", bannerValue("banner4", 4)}}, amazing,
                   expired, QJsonObject{{"type", "6"}, {"value", bannerValue("banner4", 3)}},
                   QJsonObject{{"type", "7"}, {"value", bannerValue("banner4", 3)}},
                   QJsonObject{{"type", "8"}, {"value", bannerValue("banner2", 2)}}, demoBlock(8),
                   QJsonObject{{"type", "10"}, {"value", "3"}},
                   QJsonObject{{"type", "11"}, {"value", 3}}, QJsonObject{{"type", 0}},
                   QJsonObject{{"type", "12"}}, QJsonObject{{"value", "x"}}});
    // The recorder must exist before start so it catches the lines logged while the page is built.
    platform::LogRecorder log;
    start(doc);

    // Narrower than blockLine: only the per-block lines, so order can be compared one to one with
    // the blocks.
    const QStringList lines = linesOf(log, [](const QString &line) {
        return line.startsWith(QLatin1String("type ")) || line.startsWith(QLatin1String("post "));
    });
    // Types 6 and 7 both log as "type 6", as "right" and "left" respectively. Types 10 and 11 log
    // as "post horizantal" and "post vertical".
    EXPECT_EQ(lines,
              QStringList({"type 1 Banner*1", "type 2 Horizantal List", "type 3 Vertical List",
                           "type 4 Banner*4", "type 5 Amazynig orders", "type 5 Amazynig orders",
                           "type 6 Banner*3 right", "type 6 Banner*3 left", "type 6 Banner*2",
                           "type 9 other product", "post horizantal", "post vertical"}));
    // The slide show and the category button always come before the blocks. Type 2 and type 3 each
    // become a CVHList.
    EXPECT_EQ(itemClasses(),
              QStringList({"CVSlider", "QPushButton", "CV1Banner", "CVHList", "CVHList",
                           "CV4Banner", "CVAmazing", "CV3Banner", "CV3Banner", "CV2Banner",
                           "CVOtherProduct", "CVPostList", "CVPostList"}));
    const QList<CVHList *> lists = items<CVHList>();
    ASSERT_EQ(lists.size(), 2);
    // Type 2 builds the row layout and type 3 builds the grid.
    EXPECT_EQ(lists[0]->layout(), CVHList::RowLayout);
    EXPECT_EQ(lists[1]->layout(), CVHList::GridLayout);
    const QList<CV3Banner *> threes = items<CV3Banner>();
    ASSERT_EQ(threes.size(), 2);
    // The type 6 block is the right-hand Banner*3 and the type 7 block is not.
    EXPECT_TRUE(threes[0]->isRightB());
    EXPECT_FALSE(threes[1]->isRightB());
    // The product collections are kept for reloading, in page order.
    const QList<platform::CollectionView *> kept{lists[0]->collectionV(), lists[1]->collectionV(),
                                                 items<CVAmazing>().first()->collectionV(),
                                                 items<CVOtherProduct>().last()->collectionV()};
    // The two lists, the amazing block and the other-product block are kept, but neither post list
    // is.
    EXPECT_EQ(page()->arrColV(), kept);
    // For a 360-pixel screen: slider 360×180, wide banner 360×120, tile pair 360×180, four-banner
    // 360×360. Each height is derived from the screen width by integer division.
    const int W = platform::Screen::width();
    EXPECT_EQ(items<CVSlider>().first()->size(), QSize(W, W / 2));
    EXPECT_EQ(items<CV1Banner>().first()->size(), QSize(W, W / 3));
    EXPECT_EQ(items<CV2Banner>().first()->size(), QSize(W, W / 2));
    EXPECT_EQ(items<CV4Banner>().first()->size(), QSize(W, W));
}

// One main_page shape. allProducts means the fallback all-products list is expected, and lines are
// the blockLine log lines expected in order.
struct MainPageShape
{
    const char *name;
    QJsonValue mainPage; // undefined: the document has no "main_page"
    bool allProducts;
    QStringList lines;
};
void PrintTo(const MainPageShape &shape, std::ostream *os)
{
    *os << shape.name;
}
class MainPageShapes : public VCMainPageTest, public ::testing::WithParamInterface<MainPageShape>
{
};

// The key is always removed first and put back only for rows whose value is not undefined, which
// is how the "missing" row is expressed.
TEST_P(MainPageShapes, OnlyAnEmptyOrMissingListShowsAllProducts)
{
    const MainPageShape &shape = GetParam();
    QJsonObject doc = demoDocument();
    doc.remove("main_page");
    // Undefined means the "missing" row, which must leave main_page out of the document.
    if (!shape.mainPage.isUndefined())
        doc.insert("main_page", shape.mainPage);
    platform::LogRecorder log;
    start(doc);

    EXPECT_EQ(linesOf(log, blockLine), shape.lines);
    QStringList expected{"CVSlider", "QPushButton"};
    if (shape.allProducts)
        expected.append("CVHList");
    // Only the fallback list may follow the slider and button. Even when it is built, arrColV
    // stays empty.
    EXPECT_EQ(itemClasses(), expected);
    if (shape.allProducts) {
        EXPECT_EQ(items<CVHList>().first()->layout(), CVHList::AllProductsLayout);
    }
    EXPECT_TRUE(page()->arrColV().isEmpty());
}

// Null gives no list and logs nothing. An empty or missing list logs "Main Page is empty!!!" and
// shows all products. An object, or the text "[]", is skipped as not a list. The final lambda
// names each instance after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, MainPageShapes,
    ::testing::Values(
        MainPageShape{"null", QJsonValue(QJsonValue::Null), false, {}},
        MainPageShape{"empty", QJsonArray(), true, {"Main Page is empty!!!", "type 3 ALL List"}},
        MainPageShape{"missing",
                      QJsonValue(QJsonValue::Undefined),
                      true,
                      {"Main Page is empty!!!", "type 3 ALL List"}},
        MainPageShape{"object",
                      QJsonObject{{"type", "1"}},
                      false,
                      {"Main page skipped: \"main_page\" is not a list"}},
        MainPageShape{"text",
                      QStringLiteral("[]"),
                      false,
                      {"Main page skipped: \"main_page\" is not a list"}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// reason is the exact log line that must appear when this block is skipped.
struct BadBlock
{
    const char *name;
    QJsonObject block;
    const char *reason;
};
void PrintTo(const BadBlock &bad, std::ostream *os)
{
    *os << bad.name;
}
class BadBlocks : public VCMainPageTest, public ::testing::WithParamInterface<BadBlock>
{
};

// The bad block comes first, so the wide banner after it shows that one bad block does not stop
// the rest from being built.
TEST_P(BadBlocks, AreSkippedWithAReasonAndTheRestIsBuilt)
{
    QJsonObject doc = demoDocument();
    doc.insert("main_page", QJsonArray{GetParam().block, wideBanner()});
    platform::LogRecorder log;
    start(doc);

    EXPECT_TRUE(linesOf(log, blockLine).contains(QString::fromUtf8(GetParam().reason)));
    EXPECT_EQ(itemClasses(), QStringList({"CVSlider", "QPushButton", "CV1Banner"}));
}

// Entry 1 in the third row is the number 7, counted from zero.
INSTANTIATE_TEST_SUITE_P(
    Table, BadBlocks,
    ::testing::Values(
        BadBlock{"FewerEntriesThanPictures",
                 QJsonObject{{"type", "4"}, {"value", bannerValue("banner4", 3)}},
                 "Banner*4 skipped: \"banner4\" holds 3 entries, 4 needed"},
        BadBlock{"ValueThatIsNoText",
                 QJsonObject{{"type", "8"}, {"value", QJsonObject{{"banner2", QJsonArray()}}}},
                 "Banner*2 skipped: \"value\" is not a JSON text"},
        BadBlock{"EntryThatIsNoObject",
                 QJsonObject{{"type", "6"},
                             {"value", "{\"banner4\": [{\"type\": 1}, 7, {\"type\": 1}]}"}},
                 "Banner*3 right skipped: entry 1 is not an object"},
        BadBlock{"WideBannerValueThatIsAList",
                 QJsonObject{{"type", "1"}, {"action", "1"}, {"value", QJsonArray{101}}},
                 "Banner*1 skipped: \"value\" is neither a text nor a number"},
        BadBlock{"CategoryRowValueThatIsAnObject",
                 QJsonObject{{"type", "2"}, {"value", QJsonObject{{"slug", "mobile"}}}},
                 "Block type 2 skipped: \"value\" is not a category slug"}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// Rebuilds over a good first build. In the bad document the main page and slider are not lists and
// neither menu has an items list. Only the category button is left, and the right view is still
// the same widget as before.
TEST_F(VCMainPageTest, ABadlyShapedDocumentAtALaterStartRebuildsWithoutItsBadParts)
{
    start(demoDocument());
    ASSERT_NE(page()->rightView(), nullptr);
    QWidget *rightMenu = page()->rightView();

    QJsonObject bad = demoDocument();
    bad.insert("main_page", QJsonObject{{"type", "1"}});
    bad.insert("slider", QJsonObject{{"pic", "x"}});
    bad.insert("menu", QJsonArray{menu("1", QJsonValue::Null), menu("2", QJsonObject())});
    platform::LogRecorder log;
    serveAgain(bad);

    const QStringList lines = linesOf(log, blockLine);
    EXPECT_TRUE(lines.contains("Main page skipped: \"main_page\" is not a list"));
    EXPECT_TRUE(lines.contains("Menu 1 skipped: \"items\" is not a list"));
    EXPECT_TRUE(lines.contains("Menu 2 skipped: \"items\" is not a list"));
    EXPECT_TRUE(lines.contains("Slider skipped: \"slider\" is not a list"));
    EXPECT_EQ(itemClasses(), QStringList({"QPushButton"}));
    // A menu without usable items leaves the one installed by the earlier build.
    EXPECT_EQ(page()->rightView(), rightMenu);
}

// With "0" no button is built. With "1" a later serve adds the button with its caption. The scroll
// makes sure the real tap lands on a visible button, which then opens VCCats.
TEST_F(VCMainPageTest, TheCategoryButtonShowsOnlyForTheTextOne)
{
    QJsonObject doc = demoDocument();
    setSetting(doc, "SHOW_BTN_CATLST", "0");
    start(doc);
    EXPECT_EQ(page()->btn_cat(), nullptr);

    setSetting(doc, "SHOW_BTN_CATLST", "1");
    serveAgain(doc);
    ASSERT_NE(page()->btn_cat(), nullptr);
    EXPECT_EQ(page()->btn_cat()->text(), "مشاهده لیست دسته بندی محصولات");
    page()->linearLayoutView()->scrollArea()->ensureWidgetVisible(page()->btn_cat());
    realinput::tap(page()->btn_cat());
    ASSERT_NE(openedScreen(), nullptr);
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), "VCCats");
}
