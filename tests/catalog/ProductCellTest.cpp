#include "ProductFixtures.h"

#include <catalog/CellPrd12.h>
#include <catalog/ProductCell.h>

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace catalogtest;

namespace {

ProductCell *onlyCell(ProductGrid &grid)
{
    const auto cells = grid.view.visibleCells();
    return cells.size() == 1 ? qobject_cast<ProductCell *>(cells.first()) : nullptr;
}

} // namespace

TEST(ProductCell, PriceAreaFollowsTheProductInEveryCellType)
{
    storeSettings();
    const QString unit = QStringLiteral(" تومان");
    const struct
    {
        const char *what;
        ObjProduct product;
        QString price, onsale, regular;
        bool outOfStockLabel;
        bool button; // CellPrd12
        QString buttonTitle;
    } cases[] = {
        {"in stock", inStock(1), "1,500,000" + unit, "", "", false, true,
         CellPrd12::AddToBasketText},
        {"on sale", onSale(2), "", "900,000" + unit, "1,200,000" + unit, false, true,
         CellPrd12::AddToBasketText},
        {"out of stock", outOfStock(3), "", "", "", true, false, CellPrd12::AddToBasketText},
        {"call for price", callForPrice(4), ProductCell::CallForPriceText, "", "", false, true,
         ProductCell::CallForPriceText},
        {"call for price, out of stock", callForPrice(5, false), ProductCell::CallForPriceText, "",
         "", false, true, ProductCell::CallForPriceText},
    };
    for (int cellType : {1, 2, 21, 31}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "cell " << cellType << ", " << c.what);
            ProductGrid grid({c.product}, cellType, QSize(300, 175));
            ProductCell *cell = onlyCell(grid);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->reuseIdentifier(), DSProduct::reuseIdentifier(cellType));
            EXPECT_EQ(cell->lbl_title()->text(), c.product.title);
            EXPECT_EQ(cell->lbl_price()->text(), c.price);
            EXPECT_EQ(cell->lbl_price_onsale()->text(), c.onsale);
            EXPECT_EQ(cell->lbl_price_regular()->text(), c.regular);
            EXPECT_EQ(cell->lbl_price_regular()->font().strikeOut(), !c.regular.isEmpty());
            EXPECT_EQ(cell->lbl_namojod()->isVisibleTo(cell), c.outOfStockLabel);
            if (auto *basketCell = qobject_cast<CellPrd12 *>(cell)) {
                EXPECT_EQ(basketCell->btnNew2Basket()->isVisibleTo(cell), c.button);
                EXPECT_EQ(basketCell->btnNew2Basket()->text(), c.buttonTitle);
            }
        }
    }
}

TEST(ProductCell, OutOfStockLabelTakesTheUnavailableColour)
{
    storeSettings();
    ProductGrid grid({outOfStock(1)}, 1);
    ProductCell *cell = onlyCell(grid);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->lbl_namojod()->palette().color(QPalette::WindowText), QColor("#9CA3AF"));
}

TEST(ProductCell, LongTitleShrinksToItsWidth)
{
    storeSettings();
    ObjProduct p = inStock(1);
    p.title = QString(80, QChar(u'ب'));
    ProductGrid grid({p, inStock(2)}, 1, QSize(150, 175));
    auto *longCell = qobject_cast<ProductCell *>(grid.view.cellForItem(0));
    auto *shortCell = qobject_cast<ProductCell *>(grid.view.cellForItem(1));
    ASSERT_TRUE(longCell && shortCell);
    EXPECT_LT(longCell->lbl_title()->font().pointSizeF(),
              shortCell->lbl_title()->font().pointSizeF());
}
