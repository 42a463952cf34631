// What every screen and block of the catalogue that loads shows when it could not be had and
// when there is nothing: one view, the same plain reasons, its own words for nothing, and
// «تلاش دوباره», which asks again.
#include "CatalogScreenFixture.h"

#include <catalog/CVShowPRelated.h>
#include <catalog/VCCats.h>
#include <catalog/VCComments.h>
#include <catalog/VCCustomeCat.h>
#include <catalog/VCProductsByCat.h>
#include <catalog/VCProfFilter.h>
#include <catalog/VCShowProduct.h>

#include <platform/LinearLayout.h>
#include <platform/Snackbar.h>
#include <platform/Toast.h>

#include <QScrollArea>

using catalogtest::CatalogScreenTest;
using testsupport::waitUntil;

namespace {

// A screen or block that loads, as the customer opens it.
struct Loader
{
    // Used in SCOPED_TRACE, so a failing row names the loader.
    const char *name;
    std::string endpoint; // where it asks
    // Opens it and gives the widget that shows its load state.
    std::function<QWidget *()> open;
    // How many things it shows.
    std::function<qsizetype(QWidget *)> shown;
};

// Opens each catalogue loader under a shop fault and reads its LoadStateView through the
// CatalogScreenTest helpers.
class CatalogLoadState : public CatalogScreenTest
{
protected:
    // Order matters: the empty-reply test picks loaders by index into this list, and the failure
    // test pairs each index with a failure by modulo. Reordering changes both.
    std::vector<Loader> loaders()
    {
        return {
            {"the product list", "velmora_product_cat",
             [this] {
                 return open<VCProductsByCat>("VCProductsByCat", [](VCProductsByCat *list) {
                     list->setProperty("slug", "mobile");
                 });
             },
             [](QWidget *w) { return static_cast<VCProductsByCat *>(w)->arr().size(); }},
            {"the category browser", "woocats", [this] { return open<VCCats>("VCCats"); },
             [](QWidget *w) { return static_cast<VCCats *>(w)->arr_show().size(); }},
            {"the custom category browser", "/dravik/",
             [this] { return open<VCCustomeCat>("VCCustomeCat"); },
             [](QWidget *w) { return static_cast<VCCustomeCat *>(w)->arr_show().size(); }},
            {"the product filter", "/dravik/category_feature",
             [this] {
                 return open<VCProfFilter>("VCProfFilter", [](VCProfFilter *filter) {
                     filter->setProperty("strSlug", "earbuds");
                 });
             },
             [](QWidget *w) { return static_cast<VCProfFilter *>(w)->arr().size(); }},
            {"the reviews", "gcomments_woo",
             [this] {
                 return open<VCComments>("VCComments",
                                         [](VCComments *c) { c->setProperty("pid", 119); });
             },
             [](QWidget *w) { return static_cast<VCComments *>(w)->arr().size(); }},
            {"the product page opened by id", "velmora_related",
             [this] {
                 return open<VCShowProduct>("VCShowProduct", [](VCShowProduct *page) {
                     page->setProperty("pid", QStringLiteral("114"));
                 });
             },
             [](QWidget *w) {
                 // A product page holds at most one product, so its count is 0 or 1.
                 return qsizetype(static_cast<VCShowProduct *>(w)->prd().has_value());
             }},
            {"the related products", "velmora_related",
             [this] {
                 // The page is handed a product fetched earlier, so only the related block asks
                 // the shop. The block, scrolled into view, is what is returned and checked, not
                 // the page.
                 auto *page = open<VCShowProduct>("VCShowProduct", [this](VCShowProduct *p) {
                     p->setProperty("prd", QVariant::fromValue(m_withRelated));
                 });
                 page->linearLayoutView()->scrollArea()->ensureWidgetVisible(
                     testsupport::child<CVShowPRelated>(page, "CVShowPRelated"));
                 testsupport::pump(10);
                 return static_cast<QWidget *>(
                     testsupport::child<CVShowPRelated>(page, "CVShowPRelated"));
             },
             [](QWidget *w) { return static_cast<CVShowPRelated *>(w)->arr().size(); }},
        };
    }

    // Opens it while the shop answers it with the fault and waits until it has said what came.
    QWidget *openWith(const Loader &loader, const demoshop::Fault &fault)
    {
        // The fault is set before opening, so the first request already meets it.
        shop().server().setFault(loader.endpoint, fault);
        QWidget *owner = loader.open();
        EXPECT_NE(owner, nullptr);
        // The short-circuit keeps settled from being called on a null widget.
        EXPECT_TRUE(owner && waitUntil([&] { return settled(owner); }));
        return owner;
    }

    // Faults are cleared before popping to the root, so the next loader starts from the root with
    // normal replies.
    void back()
    {
        shop().server().clearFaults();
        nav->popToRootViewController();
        testsupport::pump(10);
    }

    // A product with related products, fetched before the shop is made to fail.
    ObjProduct m_withRelated;
};

} // namespace

// Seven loaders share five failures by i % 5. Example: loader 5, the page by id, gets the dropped
// connection again, and loader 6, the related block, gets status 500. Each must show Failed with
// its reason and exactly one snackbar, then reach Content after a retry.
TEST_F(CatalogLoadState, EveryLoaderSaysWhyItFailedAndAsksAgainOnATap)
{
    m_withRelated = shopProduct(163);
    struct Failure
    {
        const char *name;
        demoshop::Fault fault;
        QString reason;
    };
    const std::vector<Failure> failures{
        {"a dropped connection",
         {.dropConnection = true, .body = {}},
         "ارتباط با فروشگاه برقرار نشد"},
        {"status 500", {.status = 500, .body = {}}, "فروشگاه در این لحظه پاسخ نمی\u200cدهد"},
        {"an HTML page",
         {.status = 200, .body = std::string("<html><body>خطا</body></html>")},
         "پاسخ فروشگاه خوانا نبود"},
        {"another shape", {.body = std::string("{\"other\": [1, 2]}")}, "پاسخ فروشگاه خوانا نبود"},
        {"a cut-off text",
         {.body = std::string("{\"products\": [{\"id\": 1, \"na")},
         "پاسخ فروشگاه خوانا نبود"},
    };
    const std::vector<Loader> table = loaders();
    for (size_t i = 0; i < table.size(); ++i) {
        const Loader &loader = table[i];
        // Failures repeat in order once the five are used up.
        const Failure &failure = failures[i % failures.size()];
        SCOPED_TRACE(std::string(loader.name) + ", " + failure.name);
        platform::ToastRecorder toasts;
        platform::SnackbarRecorder snackbars;
        QWidget *owner = openWith(loader, failure.fault);
        ASSERT_TRUE(owner && settled(owner));
        EXPECT_EQ(loadState(owner)->state(), LoadStateView::State::Failed);
        EXPECT_EQ(loadStateText(owner), failure.reason);
        ASSERT_NE(retryButton(owner), nullptr);
        EXPECT_EQ(retryButton(owner)->text(), "تلاش دوباره");
        EXPECT_EQ(loader.shown(owner), 0);
        EXPECT_EQ(snackbars.entries().size(), 1u) << "the request's own notice, once";
        EXPECT_TRUE(toasts.entries().empty()) << "the screen says it; no toast on top";

        shop().server().clearFaults();
        tapRetry(owner);
        // Waits for items, not only for the state to settle, since Content is expected to show at
        // least one.
        ASSERT_TRUE(waitUntil([&] { return settled(owner) && loader.shown(owner) > 0; }));
        EXPECT_EQ(loadState(owner)->state(), LoadStateView::State::Content);
        EXPECT_EQ(loadStateText(owner), QString());
        back();
    }
}

// Loaders 0 and 5 have no empty case; the others each get a reply with an empty list in their own
// field. They must show Empty in their own words, with no retry button and nothing shown.
TEST_F(CatalogLoadState, EveryLoaderSaysInItsOwnWordsWhenThereIsNothing)
{
    struct Nothing
    {
        size_t loader; // in loaders()
        std::optional<std::string> body;
        QString text;
    };
    const std::vector<Nothing> cases{
        {1, "{\"product_categories\": []}", "دسته\u200cای برای نمایش نیست"},
        {2, "{\"product_categories\": []}", "دسته\u200cای برای نمایش نیست"},
        {3, "{\"result\": []}", "برای این دسته ویژگی\u200cای برای فیلتر تعریف نشده است"},
        {4, "{\"comments\": []}", "هنوز نظری برای این محصول ثبت نشده است"},
        {6, "{\"products\": []}", "محصول مرتبطی نیست"},
    };
    // Fetched while the shop still answers normally; loader 6 reads it only when it opens.
    m_withRelated = shopProduct(163);
    const std::vector<Loader> table = loaders();
    for (const Nothing &nothing : cases) {
        const Loader &loader = table.at(nothing.loader);
        SCOPED_TRACE(loader.name);
        // Only the body is given, so the shop answers with it in place of its own reply.
        QWidget *owner = openWith(loader, {.body = nothing.body});
        ASSERT_TRUE(owner && settled(owner));
        EXPECT_EQ(loadState(owner)->state(), LoadStateView::State::Empty);
        EXPECT_EQ(loadStateText(owner), nothing.text);
        EXPECT_EQ(retryButton(owner), nullptr);
        EXPECT_EQ(loader.shown(owner), 0);
        back();
    }
}
