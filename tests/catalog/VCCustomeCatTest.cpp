/*
 * Drives the custom category screen in a test window. Each test opens the screen, waits until it
 * has loaded, then taps cells by caption and checks which screen the navigation stack shows on
 * top. The helpers read captions only from visible cells, so a cell scrolled out of view cannot be
 * found or tapped. The first test also counts requests to the category endpoint, to show that
 * walking down the tree reuses the single reply fetched at the top.
 */
#include "CatalogScreenFixture.h"

#include <catalog/CategoryCell.h>
#include <catalog/VCCustomeCat.h>
#include <catalog/VCProductsByCat.h>

#include <platform/FitLabel.h>

using catalogtest::CatalogScreenTest;
using testsupport::waitUntil;

namespace {

class VCCustomeCatTest : public CatalogScreenTest
{
protected:
    // A screen counts as loaded when its view exists, the fixture's settled check passes and at
    // least one item is shown. A screen whose list stays empty never counts, so waitUntil times
    // out.
    static bool loaded(VCCustomeCat *screen)
    {
        return screen && screen->isViewLoaded() && settled(screen) &&
               !screen->arr_show().isEmpty();
    }

    void tapCaption(VCCustomeCat *screen, const QString &caption)
    {
        for (platform::CollectionViewCell *cell : screen->colV()->visibleCells()) {
            // The cast assumes every visible cell is a CategoryCell and is not checked. Only the
            // first matching caption is tapped.
            if (static_cast<CategoryCell *>(cell)->lbl()->text() == caption) {
                tap(cell);
                return;
            }
        }
        // Records a failure but lets the test go on, so the next step sees the screen unchanged.
        ADD_FAILURE() << "no cell " << caption.toStdString();
    }

    static QStringList captions(VCCustomeCat *screen)
    {
        QStringList out;
        for (platform::CollectionViewCell *cell : screen->colV()->visibleCells())
            out.append(static_cast<CategoryCell *>(cell)->lbl()->text());
        return out;
    }
};

} // namespace

TEST_F(VCCustomeCatTest, TheCustomTreeIsWalkedDownToAProductListWithOneRequest)
{
    auto *top = open<VCCustomeCat>("VCCustomeCat", [](VCCustomeCat *c) {
        // Parent 0 with no array makes this the top of the tree, which fetches the categories
        // itself.
        c->setProperty("parent", 0);
        c->setProperty("arr", QVariant());
    });
    ASSERT_TRUE(waitUntil([&] { return loaded(top); }));
    EXPECT_EQ(top->title(), "دسته بندیها");
    EXPECT_EQ(captions(top), QStringList({"پیشنهادهای ویژه", "دنیای صدا", "کار و تحصیل"}));
    EXPECT_EQ(targets("/dravik/"), std::vector<std::string>{"/dravik/?plugin_category"});

    // Ids above 32 bits, and parents written as texts.
    tapCaption(top, "دنیای صدا");
    // The tapped category pushes another VCCustomeCat. If something else is on top, qobject_cast
    // yields null and loaded() reports false.
    auto *sound = qobject_cast<VCCustomeCat *>(this->top());
    ASSERT_TRUE(waitUntil([&] { return loaded(sound); }));
    EXPECT_EQ(sound->title(), "دنیای صدا");
    EXPECT_EQ(captions(sound), QStringList({"هدفون", "هندزفری", "اسپیکر"}));
    EXPECT_FALSE(sound->hasAllItemsRow()) << "a category with children has no list here";
    // The back title is read from the screen below, the one that was left.
    EXPECT_EQ(top->backBarButtonTitle(), QStringLiteral("بازگشت"));

    tapCaption(sound, "هندزفری");
    auto *list = qobject_cast<VCProductsByCat *>(this->top());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->slug(), "earbuds");
    EXPECT_EQ(list->str_title(), "هندزفری");
    EXPECT_FALSE(list->hasSort());
    // Still a single request after two levels: the lower levels are fed from data already fetched.
    EXPECT_EQ(targets("/dravik/").size(), 1u);
}

TEST_F(VCCustomeCatTest, ALeafAtTheTopLevelOpensItsProductListAtOnce)
{
    // Without the two properties set, the screen still loads the same top level.
    auto *top = open<VCCustomeCat>("VCCustomeCat");
    ASSERT_TRUE(waitUntil([&] { return loaded(top); }));
    tapCaption(top, "کار و تحصیل");
    auto *list = qobject_cast<VCProductsByCat *>(this->top());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->slug(), "laptop");
}
