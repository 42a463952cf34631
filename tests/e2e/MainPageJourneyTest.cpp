// A customer starts the app against the demo shop, lands on the main page the shop's settings
// describe, puts a product into the basket from a product row, and sees the page follow a new
// settings document at the next activation.
#include "home/MainPageFixture.h"

#include <catalog/CellPrd12.h>
#include <core/AppSetting.h>
#include <core/Json.h>
#include <home/CV1Banner.h>
#include <home/CV2Banner.h>
#include <home/VCRightMenu.h>
#include <home/blocks/CVHList.h>

#include <platform/BarButtonItem.h>
#include <platform/CollectionView.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>

#include <QHash>
#include <QPushButton>

using mainpagetest::demoDocument;
using mainpagetest::setSetting;
using testsupport::waitUntil;

namespace {

class MainPageJourney : public mainpagetest::MainPageTest
{
protected:
    [[nodiscard]] QStringList itemClasses() const
    {
        QStringList names;
        for (QWidget *view : page()->linearLayoutView()->views())
            names.append(QString::fromLatin1(view->metaObject()->className()));
        return names;
    }
};

// The views the main page builds for a document: slide show, category button, one view per
// block.
QStringList expectedItems(const QJsonObject &document)
{
    static const QHash<int, QString> viewOfType{
        {1, "CV1Banner"}, {2, "CVHList"},   {3, "CVHList"},
        {4, "CV4Banner"}, {5, "CVAmazing"}, {6, "CV3Banner"},
        {7, "CV3Banner"}, {8, "CV2Banner"}, {9, "CVOtherProduct"}};
    QStringList names{"CVSlider", "QPushButton"};
    for (const QJsonValue &block : document.value("main_page").toArray())
        names.append(viewOfType.value(json::integer(block, "type")));
    return names;
}

} // namespace

TEST_F(MainPageJourney, StartShopRebuild)
{
    // The app starts and the main page builds itself from the shop's settings.
    QJsonObject doc = demoDocument();
    setSetting(doc, "DEFAULT_PRODUCT_CELL", "2"); // product cells with a basket button
    VCMainPage *main = start(doc);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(itemClasses(), expectedItems(doc));
    EXPECT_NE(qobject_cast<VCRightMenu *>(main->rightView()), nullptr);
    EXPECT_NE(qobject_cast<VCRightMenu *>(main->leftView()), nullptr);
    EXPECT_EQ(main->btn_basket_count()->text(), "");

    // The customer adds the first product of the phone row.
    CVHList *row = categoryRow("mobile");
    ASSERT_NE(row, nullptr);
    CellPrd12 *cell = productCell(row, [](const CellPrd12 *c) {
        return c->prd()->in_stock && !c->btnNew2Basket()->isHidden();
    });
    ASSERT_NE(cell, nullptr);
    cell->btnNew2Basket()->click();
    EXPECT_EQ(AppSetting().getBasket().size(), 1);
    EXPECT_EQ(main->btn_basket_count()->text(), "1");

    // The shop changes its settings; the next activation brings the new main page.
    platform::LogRecorder log;
    const QJsonObject alternative = demoDocument(QStringLiteral("settings-alt.json"));
    serveAgain(alternative);
    bool rebuilt = false;
    for (const platform::LogLine &line : log.entries())
        rebuilt = rebuilt || line.text == "Successfully received the test notification!";
    EXPECT_TRUE(rebuilt);
    EXPECT_EQ(page(), main);
    EXPECT_EQ(itemClasses(), expectedItems(alternative));
    EXPECT_EQ(main->btn_basket_count()->text(), "1");
}
