/*
 * Drives the search screen through its real text field, button and Return key. It checks what the
 * screen sends to the product search endpoint and what it then shows. SetUp opens a fresh
 * VCSearch. searchFor clears the field before typing, so each phrase stands alone. shownIds
 * reduces the result array to a set of ids, so order does not count. Replies arrive
 * asynchronously, so tests wait with waitUntil on the recorded request targets and on settled()
 * rather than on fixed delays.
 */
#include "CatalogScreenFixture.h"

#include "support/RealInput.h"

#include <catalog/VCSearch.h>
#include <catalog/VCShowProduct.h>
#include <core/LInkMaker.h>

#include <platform/FloatingTextField.h>
#include <platform/Log.h>
#include <platform/Toast.h>

#include <QPushButton>

#include <set>

using catalogtest::CatalogScreenTest;
using testsupport::waitUntil;

namespace {

class VCSearchTest : public CatalogScreenTest
{
protected:
    void SetUp() override
    {
        CatalogScreenTest::SetUp();
        // If open gives back nullptr, this fatal assertion ends SetUp, and gtest then skips the
        // test body, so no test dereferences a null search.
        search = open<VCSearch>("VCSearch");
        ASSERT_NE(search, nullptr);
    }

    // Types the phrase into the empty field and presses the search button.
    void searchFor(const QString &phrase)
    {
        // Clearing first keeps the previous phrase out of this one; without it a second searchFor
        // would append to the first phrase.
        search->txt_search()->clear();
        realinput::type(search->txt_search(), phrase);
        tap(search->btn_search());
    }

    // A set, so comparisons ignore the order of the results and any repeated id.
    [[nodiscard]] std::set<int> shownIds() const
    {
        std::set<int> ids;
        for (const ObjProduct &product : search->arr())
            ids.insert(product.id);
        return ids;
    }

    [[nodiscard]] bool settled() const { return CatalogScreenTest::settled(search); }

    VCSearch *search = nullptr;
};

} // namespace

TEST_F(VCSearchTest, OnlyPhrasesOfThreeCharactersOrMoreAreSearched)
{
    // Each case says whether the phrase must reach the server. Two letters and the empty phrase
    // are refused with the short-phrase error. Three characters pass even when they are all blanks
    // or non-Latin letters, so the rule counts characters, not trimmed words.
    const struct
    {
        const char *phrase;
        bool sent;
    } cases[] = {{"ab", false}, {"", false}, {"abc", true}, {"   ", true}, {"کیف", true}};
    // Running count of phrases expected to have been sent. The wait requires the recorded count to
    // equal it exactly, so a refused phrase that still sent a request fails. After "ab", "" and
    // "abc", requests is 1, and exactly one search target may exist.
    size_t requests = 0;
    for (const auto &c : cases) {
        searchFor(QString::fromUtf8(c.phrase));
        // A sent phrase must leave the error text empty, which also checks that the error from an
        // earlier refused phrase is cleared.
        EXPECT_EQ(search->txt_search()->errorText(),
                  c.sent ? QString() : QStringLiteral("عبارت کوتاه است"))
            << c.phrase;
        if (c.sent)
            ++requests;
        ASSERT_TRUE(waitUntil([&] {
            return targets("velmora_product_search").size() == requests && settled();
        })) << c.phrase;
    }
}

TEST_F(VCSearchTest, ArabicYehAndKafAreSentAsPersianLettersAndTheResultsShow)
{
    // The phrase is typed with Arabic letter forms. The expected target is the Persian spelling
    // escaped as a query value, so the test passes only if the screen swaps those letters before
    // escaping.
    searchFor("كارت هديه");
    ASSERT_TRUE(waitUntil([&] { return settled() && !search->arr().empty(); }));
    EXPECT_EQ(targets("velmora_product_search").back(),
              "/?velmora_product_search&search_word=" +
                  LInkMaker::escape(QStringLiteral("کارت هدیه"), LInkMaker::Escaping::QueryValue)
                      .toStdString());
    // The fixture shop answers this phrase with products 158, 159 and 160. The grid must hold one
    // cell per product at a fixed 187 by 243 item size.
    EXPECT_EQ(shownIds(), (std::set<int>{158, 159, 160}));
    EXPECT_EQ(search->collection_v()->numberOfItems(), 3);
    EXPECT_EQ(search->collection_v()->itemSize(), QSize(187, 243));
}

TEST_F(VCSearchTest, TheReturnKeySearchesAsTheButtonDoes)
{
    realinput::type(search->txt_search(), "کارت هدیه");
    // No button is tapped, so the three results can only come from the Return key.
    QTest::keyClick(search->txt_search(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return settled() && shownIds().size() == 3; }));
}

TEST_F(VCSearchTest, ASearchWithoutResultsAfterOneWithResultsEmptiesTheGridAndSaysSo)
{
    searchFor("کارت هدیه");
    ASSERT_TRUE(waitUntil([&] { return settled() && shownIds().size() == 3; }));

    // A phrase with no matches must empty the old three products, not leave them, and put the
    // empty-result message in the load-state area.
    searchFor("یخچال فریزر");
    ASSERT_TRUE(waitUntil([&] { return settled() && search->arr().empty(); }));
    EXPECT_EQ(search->collection_v()->numberOfItems(), 0);
    EXPECT_EQ(loadStateText(search), "چیزی پیدا نشد!");

    // The next search with results takes the text away.
    searchFor("کارت هدیه");
    ASSERT_TRUE(waitUntil([&] { return settled() && shownIds().size() == 3; }));
    // The message must be gone, not merely covered, once a later search has results.
    EXPECT_EQ(loadStateText(search), QString());
}

TEST_F(VCSearchTest, TheReplyOfAnEarlierSearchNeverReplacesTheResultsOfALaterOne)
{
    // Only the first search is delayed, by 1200 ms. Waiting until its target is recorded makes
    // sure that request is already in flight before the fault is cleared, so the second search
    // answers first.
    shop().server().setFault("velmora_product_search", {.delayMs = 1200, .body = {}});
    searchFor("گوشی");
    ASSERT_TRUE(waitUntil([&] { return targets("velmora_product_search").size() == 1; }));
    shop().server().clearFaults();

    // Created after the first search, so only log lines from here on are seen. The awaited line is
    // the screen reporting that it discarded the slow reply.
    platform::LogRecorder log;
    searchFor("کارت هدیه");
    ASSERT_TRUE(waitUntil([&] { return shownIds().size() == 3; }));
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(log.entries().begin(), log.entries().end(),
                           [](const platform::LogLine &l) {
                               return l.text.contains("was dropped: a newer request replaced it");
                           });
    }));
    // Checked only after the drop line has appeared, so a late reply that overwrote the grid would
    // show here.
    EXPECT_EQ(shownIds(), (std::set<int>{158, 159, 160}));
    EXPECT_TRUE(settled());
}

TEST_F(VCSearchTest, TheWordsCannotAddToTheQuery)
{
    // The ampersand and plus must arrive as %26 and %2B, so they stay inside search_word instead
    // of starting a new parameter or turning into a blank. The equals sign is expected unescaped.
    searchFor("abc&orderby=price+x");
    ASSERT_TRUE(
        waitUntil([&] { return settled() && !targets("velmora_product_search").empty(); }));
    EXPECT_EQ(targets("velmora_product_search").back(),
              "/?velmora_product_search&search_word=abc%26orderby=price%2Bx");
}

TEST_F(VCSearchTest, AFailedSearchSaysWhyKeepsTheEarlierResultsAndSearchesAgainOnATap)
{
    searchFor("کارت هدیه");
    ASSERT_TRUE(waitUntil([&] { return settled() && shownIds().size() == 3; }));
    // Status 200 with an HTML body, so the failure is an unreadable reply rather than an HTTP
    // error.
    shop().server().setFault("velmora_product_search",
                             {.status = 200, .body = std::string("<html>خطا</html>")});
    platform::ToastRecorder toasts;
    searchFor("گوشی");
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(loadStateText(search), "پاسخ فروشگاه خوانا نبود");
    EXPECT_EQ(shownIds(), (std::set<int>{158, 159, 160}));
    // The error appears only in the screen's load-state text, so no toast may be raised.
    EXPECT_TRUE(toasts.entries().empty()) << "the screen itself says it";

    shop().server().clearFaults();
    // Targets so far: index 0 is the first search and index 1 is the failed one. The retry must
    // repeat index 1 exactly.
    tapRetry(search);
    ASSERT_TRUE(waitUntil([&] {
        // Results other than 158 to 160 show that the retried phrase's own reply replaced the kept
        // results.
        return settled() && shownIds() != std::set<int>{158, 159, 160};
    }));
    EXPECT_EQ(targets("velmora_product_search").back(), targets("velmora_product_search").at(1))
        << "the same search again";
    EXPECT_FALSE(shownIds().empty());
    EXPECT_EQ(loadStateText(search), QString());
}

TEST_F(VCSearchTest, ATappedResultOpensItsProductPage)
{
    searchFor("کارت هدیه");
    ASSERT_TRUE(
        waitUntil([&] { return settled() && !search->collection_v()->visibleCells().isEmpty(); }));
    // Cell 1 is checked against arr().at(1), so cell indexes must map to the same indexes in the
    // result array.
    tap(search->collection_v()->cellForItem(1));
    auto *page = qobject_cast<VCShowProduct *>(top());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->prd().has_value());
    EXPECT_EQ(page->prd()->id, search->arr().at(1).id);
}
