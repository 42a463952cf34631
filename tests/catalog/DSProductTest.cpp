/*
 * Checks DSProduct, the data source behind the product grids. It covers the cell type the shop
 * setting picks, when the owner is told the list has ended, that reused cells carry only their
 * current product, what an unknown cell type does, and that taps reach the owner. Grids are built
 * with ProductGrid and watched through CountingDelegate. Scrolling uses the collection view's own
 * calls and then waits until the asked-for cell exists or is gone.
 */
#include "ProductFixtures.h"

#include <views/CellPrd12.h>
#include <views/ProductCell.h>

#include <platform/Log.h>

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace catalogtest;

TEST(DSProduct, ShopSettingChoosesThePlainOrTheBasketCell)
{
    // A null setting leaves DEFAULT_PRODUCT_CELL out of the document altogether. Only the exact
    // text "2" picks type 2; "0", "1", "21" and a word all give type 1.
    const struct
    {
        QString setting; // null: no such setting
        int cellType;
    } cases[] = {
        {QString(), 1}, {"0", 1}, {"1", 1}, {"2", 2}, {"two", 1}, {"21", 1},
    };
    // A fresh DSProduct each round reads the settings stored just before it.
    for (const auto &c : cases) {
        storeSettings(c.setting);
        EXPECT_EQ(DSProduct().cellType(), c.cellType) << c.setting.toStdString();
    }
}

TEST(DSProduct, EndOfListComesEachTimeTheLastCellIsAskedForAndOnlyThen)
{
    storeSettings();
    // Three rows of two fit; the eighth product is out of view.
    QList<ObjProduct> products;
    for (int id = 1; id <= 8; ++id)
        products.append(inStock(id));
    ProductGrid grid(products, 1, QSize(160, 120), QSize(340, 380));
    CountingDelegate owner;
    grid.ds.setDelegate(&owner);
    grid.view.reloadData();
    testsupport::pump();
    ASSERT_FALSE(grid.view.visibleCells().isEmpty());
    EXPECT_EQ(owner.ends, 0);

    // The first arrival of item 7, the last product, gives the first end of list.
    grid.view.scrollToItem(7);
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid.view.cellForItem(7) != nullptr; }));
    EXPECT_EQ(owner.ends, 1);

    // Away and back again.
    grid.view.scrollToItem(0);
    // Waiting until item 7's cell is gone makes sure the view gave it up, so the next scroll has
    // to ask for it again and count a second end.
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid.view.cellForItem(7) == nullptr; }));
    grid.view.scrollToItem(7);
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid.view.cellForItem(7) != nullptr; }));
    EXPECT_EQ(owner.ends, 2);

    // A reload asks for the cells in view again.
    grid.view.reloadData();
    // The pump lets the reload rebuild the visible cells, item 7 among them. Asking for that last
    // cell again is the third end.
    testsupport::pump();
    EXPECT_EQ(owner.ends, 3);
}

// With one product the first cell is also the last, so showing it sends one end of list. With no
// products no cell is ever asked for, so nothing is sent.
TEST(DSProduct, OneProductSendsEndOfListAndAnEmptyListSendsNothing)
{
    storeSettings();
    ProductGrid one({inStock(1)}, 1);
    CountingDelegate owner;
    one.ds.setDelegate(&owner);
    one.view.reloadData();
    testsupport::pump();
    EXPECT_EQ(one.view.visibleCells().size(), 1);
    EXPECT_EQ(owner.ends, 1);

    ProductGrid none({}, 1);
    CountingDelegate emptyOwner;
    none.ds.setDelegate(&emptyOwner);
    none.view.reloadData();
    testsupport::pump();
    EXPECT_TRUE(none.view.visibleCells().isEmpty());
    EXPECT_EQ(emptyOwner.ends, 0);
}

TEST(DSProduct, ReusedCellsShowOnlyTheirNewProduct)
{
    storeSettings();
    // Out-of-stock, call-for-price and sale products one after the other, far more than fit:
    // scrolling down hands cells of one kind of product to another.
    QList<ObjProduct> products;
    // The remainder of id by 4 picks the kind: 1 in stock, 2 on sale, 3 call for price, 0 out of
    // stock. The checks below derive each cell's expectation from the same remainder.
    for (int id = 1; id <= 60; ++id) {
        switch (id % 4) {
        case 0:
            products.append(outOfStock(id));
            break;
        case 1:
            products.append(inStock(id));
            break;
        case 2:
            products.append(onSale(id));
            break;
        default:
            products.append(callForPrice(id));
            break;
        }
    }
    // Basket cells 175 high in a 360-high view show about two rows out of thirty, so most products
    // are drawn by reused cells.
    ProductGrid grid(products, 2, QSize(160, 175), QSize(340, 360));

    // The targets run down the list and then jump back to 3, so cells from lower rows are handed
    // back to top ones.
    for (int target : {10, 25, 41, 59, 3}) {
        grid.view.scrollToItem(target);
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return grid.view.cellForItem(target) != nullptr; }));
        for (platform::CollectionViewCell *c : grid.view.visibleCells()) {
            auto *cell = qobject_cast<CellPrd12 *>(c);
            ASSERT_NE(cell, nullptr);
            // The cell's index picks the product it should now draw, so anything left from its
            // previous product shows up as a mismatch.
            const ObjProduct &p = products.at(cell->index());
            SCOPED_TRACE(cell->index());
            EXPECT_EQ(cell->lbl_title()->text(), p.title);
            EXPECT_EQ(cell->prd()->id, p.id);
            const bool out = p.id % 4 == 0;
            EXPECT_EQ(cell->lbl_namojod()->isVisibleTo(cell), out);
            EXPECT_EQ(cell->btnNew2Basket()->isVisibleTo(cell), !out);
            // Only on-sale products, remainder 2, show a regular price, and only there is it
            // struck out.
            EXPECT_EQ(cell->lbl_price_regular()->text().isEmpty(), p.id % 4 != 2);
            EXPECT_EQ(cell->lbl_price_regular()->font().strikeOut(), p.id % 4 == 2);
        }
    }
    // The pool, not the products, decides how many cells exist.
    EXPECT_LT(grid.view.aliveCellCount(), 20);
}

TEST(DSProduct, UnknownCellTypeDrawsNothingAndSaysSo)
{
    storeSettings();
    platform::LogRecorder log;
    // Type 7 is not among the registered 1, 2, 21 and 31. No cell appears, and the log gets the
    // line NULL CELL. The recorder exists before the grid because the grid draws in its
    // constructor.
    ProductGrid grid({inStock(1)}, 7);
    EXPECT_TRUE(grid.view.visibleCells().isEmpty());
    EXPECT_TRUE(std::any_of(log.entries().begin(), log.entries().end(),
                            [](const platform::LogLine &l) { return l.text == "NULL CELL"; }));
}

TEST(DSProduct, TapsReachTheOwnerWithTheirIndex)
{
    storeSettings();
    ProductGrid grid({inStock(1), inStock(2), inStock(3)}, 1);
    CountingDelegate owner;
    grid.ds.setDelegate(&owner);
    // The owner gets the position of the tapped item, 2 here, not the product id 3.
    grid.view.tapItem(2);
    EXPECT_EQ(owner.selected, 2);
}
