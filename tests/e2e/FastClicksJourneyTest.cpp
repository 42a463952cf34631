// A customer double-clicks what opens a screen or changes under the pointer: the second click
// acts only where the first one did, never on the screen or the control the first click put
// there.
#include "JourneyFixture.h"
#include "support/RealInput.h"

#include <checkout/VCBasket.h>
#include <catalog/VCShowProduct.h>
#include <checkout/VCSubmitOrder.h>
#include <core/AppSetting.h>
#include <home/blocks/CVHList.h>
#include <views/CellPrd12.h>

#include <platform/FloatingTextField.h>

#include <QPushButton>

using mainpagetest::demoDocument;
using mainpagetest::setSetting;
using testsupport::waitUntil;

namespace {

// The fixture adds two helpers to the journey test: the class names on the navigation stack, and a
// started main page with one phone cell to click.
class FastClicksJourney : public journeytest::JourneyTest
{
protected:
    // Lists each screen's class name from the bottom up, so a test compares the whole stack at
    // once and a screen opened twice shows as a repeated name.
    QStringList stack() const
    {
        QStringList names;
        // The meta-object gives the most derived class, such as "VCShowProduct", not the base view
        // controller's name.
        for (platform::ViewController *vc : navigation()->viewControllers())
            names.append(QString::fromLatin1(vc->metaObject()->className()));
        return names;
    }

    // The main page with product cells that have a basket button, and a phone of the phone row
    // that is in stock and simple.
    CellPrd12 *phoneCell()
    {
        QJsonObject doc = demoDocument();
        setSetting(doc, "DEFAULT_PRODUCT_CELL", "2");
        // Returns nullptr when the start fails; each test stops on that with ASSERT_NE before
        // touching the cell.
        if (!start(doc))
            return nullptr;
        CVHList *row = categoryRow("mobile");
        return row ? productCell(row,
                                 [](const CellPrd12 *c) {
                                     // Only a cell whose product is in stock and not variable,
                                     // with its basket button showing, is picked.
                                     return c->prd()->in_stock && !c->prd()->isVariable() &&
                                            !c->btnNew2Basket()->isHidden();
                                 })
                   : nullptr;
    }
};

} // namespace

TEST_F(FastClicksJourney, ADoubleClickOnAddToBasketAddsOneUnitAndStaysOnTheMainPage)
{
    CellPrd12 *cell = phoneCell();
    ASSERT_NE(cell, nullptr);
    const int id = cell->prd()->id;

    realinput::doubleClick(cell->btnNew2Basket());
    // Lets the events that follow the double click run before the basket count and the stack are
    // read.
    testsupport::pump(50);

    // One unit, not two: the second click of the pair must not add again.
    EXPECT_EQ(AppSetting().ProductQBasket(id), 1);
    EXPECT_EQ(stack(), QStringList{"VCMainPage"});
}

TEST_F(FastClicksJourney, ADoubleClickOnTheCellsPlusAddsOneUnitPerClick)
{
    CellPrd12 *cell = phoneCell();
    ASSERT_NE(cell, nullptr);
    const int id = cell->prd()->id;
    // A tap first puts one unit in the basket, so the plus button is what gets double-clicked.
    realinput::tap(cell->btnNew2Basket());
    ASSERT_EQ(AppSetting().ProductQBasket(id), 1);

    realinput::doubleClick(cell->btnADD());
    testsupport::pump(50);

    // One unit from the tap plus one per click of the pair gives 3.
    EXPECT_EQ(AppSetting().ProductQBasket(id), 3);
    EXPECT_EQ(stack(), QStringList{"VCMainPage"});
}

TEST_F(FastClicksJourney, ADoubleClickOnAProductOpensItsPageOnce)
{
    CellPrd12 *cell = phoneCell();
    ASSERT_NE(cell, nullptr);

    // Clicks the cell body at half its width and 30 pixels from the top, not one of its buttons.
    realinput::doubleClick(cell, QPoint(cell->width() / 2, 30));
    testsupport::pump(50);

    EXPECT_EQ(stack(), (QStringList{"VCMainPage", "VCShowProduct"}));
}

TEST_F(FastClicksJourney, ADoubleClickOnGoingOnFromTheBasketOpensTheOrderFormUntouched)
{
    CellPrd12 *cell = phoneCell();
    ASSERT_NE(cell, nullptr);
    realinput::tap(cell->btnNew2Basket());
    tapBarButton(page()->btn_basket());
    auto *basket = opened<VCBasket>();
    ASSERT_NE(basket, nullptr);
    // Waits until the basket has loaded and shows its first line before going on.
    ASSERT_TRUE(waitUntil([&] { return !basket->isLoading() && basket->basketCell(0); }));

    realinput::doubleClick(basket->btn_submit());
    testsupport::pump(50);

    EXPECT_EQ(stack(), (QStringList{"VCMainPage", "VCBasket", "VCSubmitOrder"}));
    auto *form = opened<VCSubmitOrder>();
    ASSERT_NE(form, nullptr);
    // An error text on any field would mean the second click reached the new order form.
    for (platform::FloatingTextField *field : form->findChildren<platform::FloatingTextField *>())
        EXPECT_EQ(field->errorText().toStdString(), "") << field->objectName().toStdString();
}

TEST_F(FastClicksJourney, ADoubleClickOnTheProductPagesAddButtonAddsOneUnitAndOpensTheBasketOnce)
{
    CellPrd12 *cell = phoneCell();
    ASSERT_NE(cell, nullptr);
    const int id = cell->prd()->id;
    realinput::tap(cell, QPoint(cell->width() / 2, 30));
    auto *product = opened<VCShowProduct>();
    ASSERT_NE(product, nullptr);
    ASSERT_TRUE(waitUntil([&] { return product->btn_add()->isVisible(); }));

    realinput::doubleClick(product->btn_add());
    testsupport::pump(50);

    EXPECT_EQ(AppSetting().ProductQBasket(id), 1);
    // The product page stays under exactly one basket screen.
    EXPECT_EQ(stack(), (QStringList{"VCMainPage", "VCShowProduct", "VCBasket"}));
}
