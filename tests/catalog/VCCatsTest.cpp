/*
 * Exercises the category browser, VCCats, through the catalog screen fixture. Each test opens a
 * screen, waits until its view is loaded and settled, reads the captions of the visible category
 * cells, and taps one by its caption. It then checks what the navigation stack shows next: a
 * deeper VCCats, a VCProductsByCat list, or a VCCustomeCat. The woocats request targets recorded
 * by the fixture show how many category fetches a walk caused.
 */
#include "CatalogScreenFixture.h"

#include <catalog/CategoryCell.h>
#include <catalog/VCCats.h>
#include <catalog/VCCustomeCat.h>
#include <catalog/VCProductsByCat.h>

#include <platform/FitLabel.h>

using catalogtest::CatalogScreenTest;
using testsupport::waitUntil;

namespace {

class VCCatsTest : public CatalogScreenTest
{
protected:
    // Sets parent 0 and a null arr before the optional setup runs, so setup can override either
    // one. The custom-category test uses this to set parent 14.
    VCCats *openCats(const std::function<void(VCCats *)> &setup = {})
    {
        return open<VCCats>("VCCats", [&](VCCats *cats) {
            cats->setProperty("parent", 0);
            cats->setProperty("arr", QVariant());
            if (setup)
                setup(cats);
        });
    }

    // Wait condition for every browser: the view must be loaded and the fixture must report the
    // screen as settled.
    static bool loaded(CategoryBrowser *screen)
    {
        return screen->isViewLoaded() && settled(screen);
    }

    // The captions of the cells in view, in order.
    static QStringList captions(CategoryBrowser *screen)
    {
        QStringList out;
        // Reads only the cells in view, in the order the collection view returns them. Each cell
        // is assumed to be a CategoryCell.
        for (platform::CollectionViewCell *cell : screen->colV()->visibleCells())
            out.append(static_cast<CategoryCell *>(cell)->lbl()->text());
        return out;
    }

    // Taps the cell that shows the caption.
    void tapCaption(CategoryBrowser *screen, const QString &caption)
    {
        for (platform::CollectionViewCell *cell : screen->colV()->visibleCells()) {
            if (static_cast<CategoryCell *>(cell)->lbl()->text() == caption) {
                tap(cell);
                return;
            }
        }
        // A missing caption is a non-fatal failure and nothing is tapped, so the caller's
        // following topAs check fails on the screen type.
        ADD_FAILURE() << "no cell " << caption.toStdString();
    }

    // Uses EXPECT rather than ASSERT, so on a wrong screen type it returns nullptr and callers
    // stop with their own ASSERT_NE. The load wait runs only when the cast result is a
    // CategoryBrowser; a null result skips it.
    template <typename Screen> Screen *topAs()
    {
        auto *screen = qobject_cast<Screen *>(top());
        EXPECT_NE(screen, nullptr);
        if (auto *browser = qobject_cast<CategoryBrowser *>(screen)) {
            EXPECT_TRUE(waitUntil([&] { return loaded(browser); }));
        }
        return screen;
    }
};

} // namespace

TEST_F(VCCatsTest, TheTreeIsWalkedLevelByLevelWithOneRequestDownToAProductList)
{
    VCCats *top = openCats();
    ASSERT_TRUE(waitUntil([&] { return loaded(top); }));
    EXPECT_EQ(top->title(), QStringLiteral("دسته‌بندی محصولات"));
    QStringList names;
    for (const QJsonObject &record : top->arr_show())
        names.append(record["name"].toString());
    EXPECT_EQ(names, QStringList({"گوشی موبایل", "لپ‌تاپ", "تبلت", "لوازم جانبی",
                                  "ساعت هوشمند", "کنسول و بازی", "خانه هوشمند", "کارت هدیه"}))
        << "top level only, in list order; the orphan never";
    // The top level has no all-items row, unlike the deeper levels checked below.
    EXPECT_FALSE(top->hasAllItemsRow());

    tapCaption(top, "لوازم جانبی");
    VCCats *second = topAs<VCCats>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->title(), "لوازم جانبی");
    // Below the top level the all-items row comes last, after the children.
    EXPECT_EQ(captions(second), QStringList({"هدفون و هندزفری", "کیف و کاور", "شارژر و کابل",
                                             "همه موارد لوازم جانبی"}));

    // The third level: ids and parents written as texts.
    tapCaption(second, "هدفون و هندزفری");
    VCCats *third = topAs<VCCats>();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(captions(third),
              QStringList({"هدفون", "هندزفری", "اسپیکر", "همه موارد هدفون و هندزفری"}));

    tapCaption(third, "هندزفری");
    auto *list = qobject_cast<VCProductsByCat *>(this->top());
    ASSERT_NE(list, nullptr);
    // A leaf category opens a product list keyed by its slug and titled with its caption, with no
    // sort.
    EXPECT_EQ(list->slug(), "earbuds");
    EXPECT_EQ(list->str_title(), "هندزفری");
    EXPECT_FALSE(list->hasSort());
    // Three levels were walked but only one woocats request was made, so the later levels are
    // built from the list already fetched.
    EXPECT_EQ(targets("woocats").size(), 1u) << "deeper levels reuse the list";
}

TEST_F(VCCatsTest, TheAllItemsRowOpensTheParentsOwnProductList)
{
    VCCats *top = openCats();
    ASSERT_TRUE(waitUntil([&] { return loaded(top); }));
    tapCaption(top, "لوازم جانبی");
    VCCats *second = topAs<VCCats>();
    ASSERT_NE(second, nullptr);
    // Tapping the all-items row opens the products of the parent itself: its slug is accessories
    // and its title is the row's own caption.
    tapCaption(second, "همه موارد لوازم جانبی");
    auto *list = qobject_cast<VCProductsByCat *>(this->top());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->slug(), "accessories");
    EXPECT_EQ(list->str_title(), "همه موارد لوازم جانبی");
}

TEST_F(VCCatsTest, ABannersSubCategoriesShowUnderItsTitleWithoutTheAllItemsRow)
{
    // Enters through the banner route with parent id 14 and a given title rather than through the
    // top list. That first level shows the same children but no all-items row.
    AppSetting().goCatListByParentID(14, "جانبی", nav);
    VCCats *cats = topAs<VCCats>();
    ASSERT_NE(cats, nullptr);
    EXPECT_EQ(cats->title(), "جانبی");
    EXPECT_EQ(captions(cats), QStringList({"هدفون و هندزفری", "کیف و کاور", "شارژر و کابل"}));

    // One level further down the all-items row is back.
    tapCaption(cats, "هدفون و هندزفری");
    VCCats *below = topAs<VCCats>();
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->title(), "هدفون و هندزفری");
    // The row returns as soon as the walk goes one level below the banner's level.
    EXPECT_TRUE(below->hasAllItemsRow());
}

TEST_F(VCCatsTest, TheCategoryThemeChoosesRowsOrTwoColumnTiles)
{
    const struct
    {
        const char *theme;
        int cellType;
        QSize item;
    } themes[] = {{"1", 1, {375, 90}}, {"2", 2, {187, 243}}, {"5", 1, {375, 90}}};
    for (const auto &t : themes) {
        storeShopSettings("category_them", t.theme);
        VCCats *cats = openCats();
        ASSERT_TRUE(waitUntil([&] { return loaded(cats); })) << t.theme;
        EXPECT_EQ(cats->cellType(), t.cellType) << t.theme;
        EXPECT_EQ(cats->colV()->itemSize(), t.item) << t.theme;
        ASSERT_FALSE(cats->colV()->visibleCells().isEmpty());
        // The reuse identifier of the first cell must match the cell type the theme chose.
        EXPECT_EQ(cats->colV()->visibleCells().first()->reuseIdentifier(),
                  t.cellType == 2 ? "CellCat2" : "CellCat1");
        // Pops the screen so the next theme opens a fresh browser that reads the new setting.
        nav->popViewController();
    }
}

TEST_F(VCCatsTest, WithCustomCategoriesTheCustomTreeTakesItsPlaceAndTheWayBackStays)
{
    // With the custom-category module on, opening VCCats ends with a VCCustomeCat on top.
    setModules({{"velmora_custom_cat", true}});
    VCCats *cats = openCats([](VCCats *c) { c->setProperty("parent", 14); });
    // The opened VCCats is not checked itself; only the screen that replaces it is.
    Q_UNUSED(cats)
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<VCCustomeCat *>(top()) != nullptr; }));
    auto *custom = qobject_cast<VCCustomeCat *>(top());
    // The replacement always starts at parent 0, even though setup asked for 14.
    EXPECT_EQ(custom->property("parent").toLongLong(), 0) << "whatever the opener set";
    // Two controllers remain, the one below and the custom screen, so VCCats is replaced and not
    // stacked.
    EXPECT_EQ(nav->viewControllers().size(), 2) << "the screen below is kept";
    ASSERT_TRUE(waitUntil([&] { return loaded(custom); }));
    EXPECT_EQ(custom->title(), QStringLiteral("دسته بندیها"));
    // The custom tree makes no woocats request.
    EXPECT_TRUE(targets("woocats").empty());
}
