#include "ProductFixtures.h"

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
    explicit BasketCell(const ObjProduct &p)
        : grid({p}, 2)
    {
        grid.ds.setDelegate(&owner);
        grid.view.reloadData();
        testsupport::pump();
    }
    CellPrd12 *cell() const { return qobject_cast<CellPrd12 *>(grid.view.cellForItem(0)); }

    ProductGrid grid;
    CountingDelegate owner;
};

QStringList toastTexts(const platform::ToastRecorder &toasts)
{
    QStringList texts;
    for (const auto &t : toasts.entries())
        texts.append(t.text);
    return texts;
}

} // namespace

TEST(CellPrd12, ButtonsChangeTheBasketAndTheStepperFollows)
{
    storeSettings();
    BasketCell b(inStock(7));
    CellPrd12 *cell = b.cell();
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->viewAdd()->isVisibleTo(cell));

    cell->btnNew2Basket()->click();
    EXPECT_EQ(AppSetting().ProductQBasket(7), 1);
    EXPECT_TRUE(cell->viewAdd()->isVisibleTo(cell));
    EXPECT_EQ(cell->lblCount()->text(), "1");

    cell->btnADD()->click();
    EXPECT_EQ(cell->lblCount()->text(), "2");
    cell->btnSUB()->click();
    cell->btnSUB()->click();
    EXPECT_EQ(AppSetting().ProductQBasket(7), 0);
    EXPECT_FALSE(cell->viewAdd()->isVisibleTo(cell));
    EXPECT_EQ(b.owner.basketChanges, 4);
}

TEST(CellPrd12, RefusalShowsTheRulesToastAndKeepsTheCount)
{
    storeSettings();
    BasketCell single(product(8, {{"sold_individually", true}}));
    platform::ToastRecorder toasts;
    single.cell()->btnNew2Basket()->click();
    single.cell()->btnADD()->click();
    EXPECT_EQ(toastTexts(toasts), QStringList{ObjProduct::SingleItemText});
    EXPECT_EQ(single.cell()->lblCount()->text(), "1");
    EXPECT_EQ(AppSetting().ProductQBasket(8), 1);
}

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

TEST(CellPrd12, VariableProductButtonsNeverTouchTheBasket)
{
    storeSettings();
    AppSetting().ChangeBasket(1, 9, 91);
    BasketCell b(product(9, {{"type", "variable"}}));
    // Without a screen to push on there is nothing to open either.
    b.cell()->btnNew2Basket()->click();
    b.cell()->btnADD()->click();
    b.cell()->btnSUB()->click();
    EXPECT_EQ(AppSetting().ProductQBasket(9), 1);
    EXPECT_EQ(b.owner.basketChanges, 0);
}

TEST(CellPrd12, CallForPriceButtonDialsTheShop)
{
    storeSettings();
    BasketCell b(callForPrice(10, false));
    platform::OpenedAddressRecorder opened;
    b.cell()->btnNew2Basket()->click();
    ASSERT_EQ(opened.entries().size(), 1u);
    EXPECT_EQ(opened.entries().front().url, QUrl("tel:" + kTell));
    EXPECT_EQ(AppSetting().ProductQBasket(10), 0);
    EXPECT_EQ(b.owner.basketChanges, 1);
}
