// A customer of a build with sub-sites picks one of the main domain's shops at the start, lands
// on that shop's main page and fills a basket there; at the next start they pick the other
// shop, which opens with its own catalogue and an empty basket.
#include <views/CellPrd12.h>
#include <core/AppSetting.h>
#include <start/VCSelectSubDomain.h>
#include <start/VCSplash.h>
#include <home/VCMainPage.h>
#include <home/blocks/CVHList.h>

#include "support/SubSitesFixture.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <platform/Application.h>
#include <platform/BarButtonItem.h>
#include <platform/BuildSettings.h>
#include <platform/CollectionView.h>
#include <platform/LinearLayout.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>
#include <platform/TableView.h>
#include <platform/Window.h>

#include <QJsonObject>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

class SubSitesJourney : public testsupport::SubSitesTest
{
protected:
    // A start of the app up to the chooser, where the customer taps the named shop; the shop's
    // main page once it is shown with every block made.
    VCMainPage *startAndPick(const QString &shopName)
    {
        newWindow();
        auto *splash = platform::Storyboard::named("Main").instantiate("VCSplash");
        window->setRootViewController(splash);
        window->show();
        platform::Application::postBecameActive();
        VCSelectSubDomain *chooser = nullptr;
        const bool listed = waitUntil([&] {
            chooser = qobject_cast<VCSelectSubDomain *>(splash->presentedViewController());
            return chooser && chooser->tableV()->visibleCells().size() == 2;
        });
        EXPECT_TRUE(listed);
        if (!listed)
            return nullptr;
        const int row = chooser->arr().at(0)["name"].toString() == shopName ? 0 : 1;
        realinput::click(chooser->tableV(), chooser->tableV()->rectForRow(row).center());
        VCMainPage *page = nullptr;
        waitUntil([&] {
            auto *nav =
                qobject_cast<platform::NavigationController *>(chooser->presentedViewController());
            page = nav ? qobject_cast<VCMainPage *>(nav->topViewController()) : nullptr;
            // Its blocks below the first screen come in slices after it shows.
            return page && page->isVisible() && !page->isBuildingBlocks();
        });
        return page;
    }

    // The product rows of the page, by category, once each shows its products.
    static QHash<QString, CVHList *> rows(VCMainPage *page)
    {
        QHash<QString, CVHList *> found;
        for (QWidget *view : page->linearLayoutView()->views()) {
            if (auto *row = qobject_cast<CVHList *>(view))
                found.insert(row->my_slug(), row);
        }
        return found;
    }
};

} // namespace

TEST_F(SubSitesJourney, PickAShopFillABasketAndPickTheOtherNextTime)
{
    // First start: the phone shop, with its own rows and products.
    VCMainPage *page = startAndPick("ستاره نو موبایل");
    ASSERT_NE(page, nullptr);
    QHash<QString, CVHList *> phoneRows = rows(page);
    EXPECT_EQ(QSet<QString>(phoneRows.keyBegin(), phoneRows.keyEnd()),
              (QSet<QString>{"mobile", "tablet", "smartwatch"}));
    CVHList *phones = phoneRows.value("mobile");
    ASSERT_NE(phones, nullptr);
    CellPrd12 *cell = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (platform::CollectionViewCell *visible : phones->collectionV()->visibleCells()) {
            auto *candidate = qobject_cast<CellPrd12 *>(visible);
            if (candidate && candidate->prd() && candidate->prd()->in_stock &&
                !candidate->btnNew2Basket()->isHidden()) {
                cell = candidate;
                return true;
            }
        }
        return false;
    }));
    realinput::tap(cell->btnNew2Basket());
    EXPECT_EQ(AppSetting().getBasket().size(), 1);
    EXPECT_EQ(page->btn_basket_count()->text(), "1");
    EXPECT_TRUE(subSites->site(1).requestsTo("velmora_product_cat").empty());

    // The app is closed and started again; this time the customer picks the gaming shop.
    window.reset();
    testsupport::pump(10);
    page = startAndPick("ستاره نو گیم");
    ASSERT_NE(page, nullptr);
    QHash<QString, CVHList *> gamingRows = rows(page);
    EXPECT_EQ(QSet<QString>(gamingRows.keyBegin(), gamingRows.keyEnd()),
              (QSet<QString>{"gaming", "laptop", "gift-card"}));
    EXPECT_TRUE(AppSetting().getBasket().isEmpty());
    EXPECT_EQ(page->btn_basket_count()->text(), "");
    EXPECT_EQ(AppSetting().getValueText("shop_name"), "ستاره نو گیم");
    CVHList *consoles = gamingRows.value("gaming");
    ASSERT_NE(consoles, nullptr);
    EXPECT_TRUE(waitUntil([&] { return !consoles->collectionV()->visibleCells().isEmpty(); }));
    EXPECT_FALSE(subSites->site(1).requestsTo("velmora_product_cat").empty());
}
