/*
 * Checks what every product cell class draws. The tests cover the price area for each kind of
 * product, the out-of-stock label colour, how the fitting title shrinks and elides, and that each
 * cell style keeps one picture rectangle whatever the product. Each case builds a one-product
 * ProductGrid and reads the layout back through FitLabel's fitted font, shown text and elision
 * flag.
 */
#include "ProductFixtures.h"

#include <views/CellPrd12.h>
#include <views/ProductCell.h>

#include <platform/FitLabel.h>
#include <platform/ImageView.h>

#include <QFontMetricsF>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace catalogtest;

namespace {

// Null unless exactly one cell is visible and it is a ProductCell. All four cell types share that
// class, so this one helper serves them all.
ProductCell *onlyCell(ProductGrid &grid)
{
    const auto cells = grid.view.visibleCells();
    return cells.size() == 1 ? qobject_cast<ProductCell *>(cells.first()) : nullptr;
}

} // namespace

TEST(ProductCell, PriceAreaFollowsTheProductInEveryCellType)
{
    storeSettings();
    // The leading space matches the shown form: the number, a space, then the unit.
    const QString unit = QStringLiteral(" تومان");
    // An empty string means the label shows nothing. A zero price wins over stock: the
    // out-of-stock call-for-price product still shows the call text and a button titled with it,
    // and no out-of-stock label.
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
         QStringLiteral("افزودن به سبد خرید")},
        {"on sale", onSale(2), "", "900,000" + unit, "1,200,000" + unit, false, true,
         QStringLiteral("افزودن به سبد خرید")},
        {"out of stock", outOfStock(3), "", "", "", true, false,
         QStringLiteral("افزودن به سبد خرید")},
        {"call for price", callForPrice(4), QStringLiteral("تماس بگیرید"), "", "", false, true,
         QStringLiteral("تماس بگیرید")},
        {"call for price, out of stock", callForPrice(5, false), QStringLiteral("تماس بگیرید"), "",
         "", false, true, QStringLiteral("تماس بگیرید")},
    };
    // These are all four registered types. Only CellPrd12 gets the button checks below.
    for (int cellType : {1, 2, 21, 31}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "cell " << cellType << ", " << c.what);
            ProductGrid grid({c.product}, cellType, QSize(300, 175));
            ProductCell *cell = onlyCell(grid);
            ASSERT_NE(cell, nullptr);
            // The cell must be dequeued under the reuse identifier DSProduct gives for its type.
            EXPECT_EQ(cell->reuseIdentifier(), DSProduct::reuseIdentifier(cellType));
            EXPECT_EQ(cell->lbl_title()->text(), c.product.title);
            EXPECT_EQ(testsupport::plain(cell->lbl_price()->text()), c.price);
            EXPECT_EQ(testsupport::plain(cell->lbl_price_onsale()->text()), c.onsale);
            EXPECT_EQ(testsupport::plain(cell->lbl_price_regular()->text()), c.regular);
            // Strike-through is expected exactly when a regular price is shown, which is only for
            // the on-sale product.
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
    // The expected colour is the UnavailableProduct value stored by storeSettings, where it is
    // given without the hash.
    EXPECT_EQ(cell->lbl_namojod()->palette().color(QPalette::WindowText), QColor("#9CA3AF"));
}

TEST(ProductCell, LongTitleShrinksToAReadableSizeAndIsElidedBeyondIt)
{
    storeSettings();
    ObjProduct longer = inStock(1);
    longer.title = QStringLiteral("گوشی هوشمند سامسونگ گلکسی");
    ObjProduct longest = inStock(2);
    longest.title = QString(80, QChar(u'ب'));
    // Three 200-wide items in a 620-wide view are meant to be in view together, so cellForItem
    // finds all three.
    ProductGrid grid({longer, longest, inStock(3)}, 1, QSize(200, 175), QSize(620, 200));
    for (int i = 0; i < 3; ++i) {
        auto *cell = qobject_cast<ProductCell *>(grid.view.cellForItem(i));
        ASSERT_NE(cell, nullptr);
        platform::FitLabel *title = cell->lbl_title();
        SCOPED_TRACE(title->text().toStdString());
        // Nine points is the smallest size the fit may reach. Whatever text it finally shows,
        // elided or not, must fit inside the label's contents width.
        EXPECT_GE(title->fittedFont().pointSizeF(), 9);
        EXPECT_LE(QFontMetricsF(title->fittedFont()).horizontalAdvance(title->shownText()),
                  title->contentsRect().width());
    }
    auto title = [&](int i) {
        return qobject_cast<ProductCell *>(grid.view.cellForItem(i))->lbl_title();
    };
    // The medium title shrinks below the normal 12 points but fits whole. The 80-character title
    // is elided even at the floor, and the short one stays at 12.
    EXPECT_LT(title(0)->fittedFont().pointSizeF(), 12);
    EXPECT_FALSE(title(0)->isElided());
    EXPECT_TRUE(title(1)->isElided());
    EXPECT_EQ(title(2)->fittedFont().pointSizeF(), 12);
}

// Every cell class at the sizes its screens give it, on a phone and in a wide window.
TEST(ProductCell, EachCellStyleShowsOnePictureSizeForEveryProduct)
{
    storeSettings();
    ObjProduct longTitle = inStock(1);
    longTitle.title = QString(60, QChar(u'س'));
    ObjProduct inBasket = inStock(6);
    // Two of product 6 go into the basket with variation 0, so basket cells show their stepper for
    // it. That layout is checked like the others.
    AppSetting().ChangeBasket(2, 6, 0);
    const QList<ObjProduct> products{
        longTitle, onSale(2), outOfStock(3), callForPrice(4), callForPrice(5, false), inBasket};
    const struct
    {
        int cellType;
        QSize item;
    } styles[] = {
        {1, {187, 175}},  {1, {140, 185}},  {1, {157, 175}},  {1, {187, 243}},  {1, {383, 175}},
        {2, {187, 175}},  {2, {140, 185}},  {2, {157, 175}},  {2, {187, 243}},  {2, {383, 498}},
        {21, {374, 205}}, {21, {766, 421}}, {31, {374, 205}}, {31, {766, 421}},
    };
    for (const auto &style : styles) {
        SCOPED_TRACE(testing::Message() << "cell " << style.cellType << " at "
                                        << style.item.width() << "x" << style.item.height());
        QRect picture;
        for (const ObjProduct &p : products) {
            SCOPED_TRACE(p.id);
            // The view is 20 larger than the item each way, so exactly one cell fits. That cell
            // must come out at the item size exactly.
            ProductGrid grid({p}, style.cellType, style.item, style.item + QSize(20, 20));
            auto *cell = qobject_cast<ProductCell *>(grid.view.cellForItem(0));
            ASSERT_NE(cell, nullptr);
            ASSERT_EQ(cell->size(), style.item);
            const QRect shown = cell->img_pic()->geometry();
            // The first product's picture becomes the reference for this style, and every other
            // product must match it pixel for pixel.
            if (picture.isNull())
                picture = shown;
            EXPECT_EQ(shown, picture);
            EXPECT_TRUE(cell->rect().contains(shown));
            // A picture, not a stamp: at least two fifths of the cell each way.
            EXPECT_GE(shown.width(), style.item.width() * 2 / 5);
            // The floors use integer division: at 187x175 they are 187*2/5 = 74 wide and 175*2/5 =
            // 70 high.
            EXPECT_GE(shown.height(), style.item.height() * 2 / 5);
            for (platform::FitLabel *label :
                 {cell->lbl_title(), cell->lbl_price(), cell->lbl_price_onsale(),
                  cell->lbl_price_regular(), cell->lbl_namojod()}) {
                // All five labels must lie inside the cell and keep at least 9 points, whichever
                // of them the product hides or fills.
                EXPECT_TRUE(cell->rect().contains(label->geometry()));
                EXPECT_GE(label->fittedFont().pointSizeF(), 9);
                // Prices are never elided.
                if (label != cell->lbl_title()) {
                    EXPECT_FALSE(label->isElided()) << label->text().toStdString();
                }
            }
        }
    }
}
