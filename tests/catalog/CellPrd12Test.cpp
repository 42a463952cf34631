/*
 * Drives the basket cell of the product grid with real taps and checks three things: the basket it
 * writes through AppSetting, the stepper it shows, and how often it tells its owner. Each test
 * first stores the shared fixture settings. It then builds a one-product grid of cell type 2 whose
 * data source reports to a CountingDelegate. Basket counts are read back through fresh AppSetting
 * objects, so what one instance writes is expected to be seen by another.
 */
#include "ProductFixtures.h"

#include "support/RealInput.h"

#include <views/CellPrd12.h>

#include <platform/NavigationController.h>
#include <platform/SystemOpener.h>
#include <platform/Toast.h>
#include <platform/ViewController.h>

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace catalogtest;

namespace {

// A basket cell of one product in a shown grid, with an owner that counts basket changes.
struct BasketCell
{
    // Cell type 2 is the type DSProduct draws with CellPrd12. The grid already showed its cell
    // before the delegate was attached, so the reload draws it again with an owner to report to.
    explicit BasketCell(const ObjProduct &p)
        : grid({p}, 2)
    {
        grid.ds.setDelegate(&owner);
        grid.view.reloadData();
        testsupport::pump();
    }
    // Null when item 0 is out of view or is not a CellPrd12. Only the first test asserts on it;
    // the others use it directly.
    CellPrd12 *cell() const { return qobject_cast<CellPrd12 *>(grid.view.cellForItem(0)); }

    ProductGrid grid;
    CountingDelegate owner;
};

// Keeps only the texts of the recorded toasts, in the recorder's order, so a test can compare them
// as one list.
QStringList toastTexts(const platform::ToastRecorder &toasts)
{
    QStringList texts;
    for (const auto &t : toasts.entries())
        texts.append(t.text);
    return texts;
}

} // namespace

// Trace: the add button puts 1 in the basket and is replaced by the stepper. Plus makes 2, and two
// minuses bring it to 0, which hides the stepper again. Each of the four taps counts as one basket
// change for the owner.
TEST(CellPrd12, ButtonsChangeTheBasketAndTheStepperFollows)
{
    storeSettings();
    BasketCell b(inStock(7));
    CellPrd12 *cell = b.cell();
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->viewAdd()->isVisibleTo(cell));

    realinput::tap(cell->btnNew2Basket());
    EXPECT_EQ(AppSetting().ProductQBasket(7), 1);
    EXPECT_TRUE(cell->viewAdd()->isVisibleTo(cell));
    EXPECT_EQ(cell->lblCount()->text(), "1");

    realinput::tap(cell->btnADD());
    EXPECT_EQ(cell->lblCount()->text(), "2");
    realinput::tap(cell->btnSUB());
    realinput::tap(cell->btnSUB());
    EXPECT_EQ(AppSetting().ProductQBasket(7), 0);
    EXPECT_FALSE(cell->viewAdd()->isVisibleTo(cell));
    EXPECT_EQ(b.owner.basketChanges, 4);
}

// With sold_individually the plus after the first add is refused. Exactly one toast appears, and
// both the label and the basket stay at 1. The recorder is made before the taps so that it catches
// the toast.
TEST(CellPrd12, RefusalShowsTheRulesToastAndKeepsTheCount)
{
    storeSettings();
    BasketCell single(product(8, {{"sold_individually", true}}));
    platform::ToastRecorder toasts;
    realinput::tap(single.cell()->btnNew2Basket());
    realinput::tap(single.cell()->btnADD());
    EXPECT_EQ(toastTexts(toasts),
              QStringList{QStringLiteral("شما مجاز به خرید یک واحد از این محصول هستید")});
    EXPECT_EQ(single.cell()->lblCount()->text(), "1");
    EXPECT_EQ(AppSetting().ProductQBasket(8), 1);
}

// ChangeBasket takes count, product id and variation, as ProductQBasket(9) == 1 after
// ChangeBasket(1, 9, 91) in the next test bears out. Here 1 of variation 91 plus 2 of variation 92
// make the stepper show 3.
TEST(CellPrd12, StepperCountsEveryVariationOfTheProduct)
{
    storeSettings();
    AppSetting apps;
    apps.ChangeBasket(1, 9, 91);
    apps.ChangeBasket(2, 9, 92);
    BasketCell b(product(9, {{"type", "variable"}}));
    EXPECT_TRUE(b.cell()->viewAdd()->isVisibleTo(b.cell()));
    EXPECT_EQ(b.cell()->lblCount()->text(), "3");
}

// Product 9 shows the stepper because one of its variations is in the basket, and product 11 shows
// the add button. Neither cell's taps change a count or reach its owner.
TEST(CellPrd12, VariableProductButtonsNeverTouchTheBasket)
{
    storeSettings();
    AppSetting().ChangeBasket(1, 9, 91);
    BasketCell b(product(9, {{"type", "variable"}}));
    // Without a screen to push on there is nothing to open either. The stepper shows while
    // the basket holds a variation; the add button of one it does not hold.
    realinput::tap(b.cell()->btnADD());
    realinput::tap(b.cell()->btnSUB());
    BasketCell none(product(11, {{"type", "variable"}}));
    realinput::tap(none.cell()->btnNew2Basket());
    EXPECT_EQ(AppSetting().ProductQBasket(9), 1);
    EXPECT_EQ(AppSetting().ProductQBasket(11), 0);
    EXPECT_EQ(b.owner.basketChanges, 0);
    EXPECT_EQ(none.owner.basketChanges, 0);
}

// A price of 0 equals the stored call-for-price marker, so the button opens tel: followed by the
// settings' phone instead of adding. The count stays 0, yet the owner still hears one basket
// change.
TEST(CellPrd12, CallForPriceButtonDialsTheShop)
{
    storeSettings();
    BasketCell b(callForPrice(10, false));
    platform::OpenedAddressRecorder opened;
    realinput::tap(b.cell()->btnNew2Basket());
    ASSERT_EQ(opened.entries().size(), 1u);
    EXPECT_EQ(opened.entries().front().url, QUrl("tel:" + kTell));
    EXPECT_EQ(AppSetting().ProductQBasket(10), 0);
    EXPECT_EQ(b.owner.basketChanges, 1);
}
