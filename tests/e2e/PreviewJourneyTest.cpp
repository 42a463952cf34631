// A store owner tries the storefront in a preview build: signs in to the maker's panel, sees
// their shop as customers would, comes back to switch the product filter on, and finds it on
// the shop's product lists.
#include <catalog/VCProductsByCat.h>
#include <start/PreviewReturnButton.h>
#include <start/VCSplash.h>
#include <start/VCTest.h>
#include <start/VCTestActiveModules.h>
#include <app/WebScreenRegistry.h>
#include <core/Navigator.h>
#include <home/VCMainPage.h>
#include <home/blocks/CVAmazing.h>
#include <home/blocks/CVHList.h>

#include "support/SubSitesFixture.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <platform/BuildSettings.h>
#include <platform/FloatingTextField.h>
#include <platform/LinearLayout.h>
#include <platform/NavigationBar.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>
#include <platform/Switch.h>
#include <platform/Window.h>

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

class PreviewJourney : public testsupport::PreviewTest
{
protected:
    // The shop's main page, once the start-up screen has shown it over the preview screen.
    VCMainPage *shownMainPage()
    {
        VCMainPage *page = nullptr;
        waitUntil([&] {
            auto *splash = qobject_cast<VCSplash *>(preview->presentedViewController());
            auto *nav = splash ? qobject_cast<platform::NavigationController *>(
                                     splash->presentedViewController())
                               : nullptr;
            page = nav ? qobject_cast<VCMainPage *>(nav->topViewController()) : nullptr;
            // Blocks below the first screen come in slices after the page shows.
            return page && page->isVisible() && !page->isBuildingBlocks();
        });
        return page;
    }

    // The owner signs in with the panel's pair and taps the test button: their shop's page.
    VCMainPage *openTheOwnersShop()
    {
        realinput::click(preview->txt_email(), preview->txt_email()->rect().center());
        QTest::keyClicks(preview->txt_email(), "owner@setarehno.example");
        realinput::click(preview->txt_appkey(), preview->txt_appkey()->rect().center());
        QTest::keyClicks(preview->txt_appkey(), "246810");
        testsupport::tapPreviewButton(preview, "btnTest");
        return shownMainPage();
    }

    // From the main page to the product list of the phone row, by its more button.
    static VCProductsByCat *openPhoneList(VCMainPage *page)
    {
        CVHList *phones = nullptr;
        for (QWidget *view : page->linearLayoutView()->views()) {
            if (auto *row = qobject_cast<CVHList *>(view); row && row->my_slug() == "mobile")
                phones = row;
        }
        if (!phones)
            return nullptr;
        realinput::tapInView(phones->btn_more());
        VCProductsByCat *list = nullptr;
        waitUntil([&] {
            list =
                qobject_cast<VCProductsByCat *>(page->navigationController()->topViewController());
            return list && list->isVisible();
        });
        return list;
    }

    // Where a widget is seen in the window: its part that is not clipped.
    static QRect seen(QWidget *widget)
    {
        const QRect part = widget->visibleRegion().boundingRect();
        return QRect(widget->mapTo(widget->window(), part.topLeft()), part.size());
    }
    // True when the way back stands in the bar, clear of all the bar shows.
    static bool clearInBar(PreviewReturnButton *back, platform::NavigationBar *bar)
    {
        const QRect handle = seen(back);
        if (!back->isVisible() || !seen(bar).contains(handle))
            return false;
        for (QWidget *item : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (item->isVisible() && seen(item).intersects(handle))
                return false;
        }
        return true;
    }
    // The bar's button at its left or right end.
    static QToolButton *endButton(platform::NavigationBar *bar, bool left)
    {
        QToolButton *end = nullptr;
        for (QToolButton *button : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
            if (button->isVisible() &&
                (!end || (left ? button->x() < end->x() : button->x() > end->x())))
                end = button;
        }
        return end;
    }
};

} // namespace

TEST_F(PreviewJourney, SignInSeeTheShopTurnTheFilterOnAndSeeItThere)
{
    // The owner signs in with the pair the panel gave them.
    realinput::click(preview->txt_email(), preview->txt_email()->rect().center());
    QTest::keyClicks(preview->txt_email(), "owner@setarehno.example");
    realinput::click(preview->txt_appkey(), preview->txt_appkey()->rect().center());
    QTest::keyClicks(preview->txt_appkey(), "246810");
    QTest::keyClick(preview->txt_appkey(), Qt::Key_Return);

    // Their shop opens; its product lists have no filter yet.
    VCMainPage *page = shownMainPage();
    ASSERT_NE(page, nullptr);
    VCProductsByCat *list = openPhoneList(page);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->btnFilter()->isVisible());

    // Back to the preview screen, where the owner switches the filter module on.
    QPointer<PreviewReturnButton> back =
        testsupport::child<PreviewReturnButton>(window.get(), "previewReturn");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    realinput::tap(back);
    ASSERT_EQ(preview->presentedViewController(), nullptr);
    testsupport::tapPreviewButton(preview, "btnModules");
    auto *modules = qobject_cast<VCTestActiveModules *>(preview->presentedViewController());
    ASSERT_NE(modules, nullptr);
    platform::Switch *filter = modules->switchFor("m_filter");
    modules->scroolV()->ensureWidgetVisible(filter);
    realinput::tap(filter);
    auto *save = testsupport::child<QPushButton>(modules, "btnSave");
    ASSERT_NE(save, nullptr);
    modules->scroolV()->ensureWidgetVisible(save);
    realinput::tap(save);
    ASSERT_TRUE(waitUntil([&] { return preview->presentedViewController() == nullptr; }));

    // Signing in again opens the same shop at once, now with the filter on its lists.
    testsupport::tapPreviewButton(preview, "btnTest");
    page = shownMainPage();
    ASSERT_NE(page, nullptr);
    list = openPhoneList(page);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->btnFilter()->isVisible());
    EXPECT_EQ(shop().requestCount("/panel/api/geturl"), 2);
}

TEST_F(PreviewJourney, TheWayBackStandsInTheBarAndGivesWayToTheSideMenus)
{
    VCMainPage *page = openTheOwnersShop();
    ASSERT_NE(page, nullptr);
    QPointer<PreviewReturnButton> back =
        testsupport::child<PreviewReturnButton>(window.get(), "previewReturn");
    ASSERT_NE(back, nullptr);
    platform::NavigationBar *bar = page->navigationController()->navigationBar();
    ASSERT_TRUE(waitUntil([&] { return clearInBar(back, bar); }));

    // The special offer's countdown scrolls by under the bar, never under the way back.
    auto *offer = page->findChild<CVAmazing *>();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->isCountingDown());
    const QPoint middle = page->linearLayoutView()->rect().center();
    for (int turn = 0; turn < 30 && seen(offer).bottom() > seen(bar).bottom(); ++turn) {
        realinput::wheel(page->linearLayoutView(), middle, QPoint(0, -120));
        testsupport::pump(30);
        for (QLabel *digits : {offer->lbl_h(), offer->lbl_m(), offer->lbl_s()})
            EXPECT_FALSE(seen(digits).intersects(seen(back))) << "turn " << turn;
    }
    EXPECT_LE(seen(offer).bottom(), seen(bar).bottom()) << "the offer was scrolled by";
    EXPECT_TRUE(clearInBar(back, bar));

    // An open side menu is the customer's: the way back is hidden until it closes.
    for (const bool left : {true, false}) {
        QToolButton *menuButton = endButton(bar, left);
        ASSERT_NE(menuButton, nullptr);
        realinput::click(menuButton, menuButton->rect().center());
        ASSERT_TRUE(
            waitUntil([&] { return page->isLeftViewVisible() || page->isRightViewVisible(); }));
        EXPECT_TRUE(waitUntil([&] { return back->isHidden(); })) << (left ? "left" : "right");
        ASSERT_TRUE(waitUntil([&] { return !page->isSliding(); }));
        // A tap on the page beside the menu closes it.
        QWidget *cover = page->coverView();
        const QRect menu = seen(page->isLeftViewVisible() ? page->leftView() : page->rightView());
        QPoint beside(30, cover->height() / 2);
        if (menu.contains(cover->mapTo(cover->window(), beside)))
            beside.setX(cover->width() - 30);
        realinput::click(cover, beside);
        ASSERT_TRUE(
            waitUntil([&] { return !page->isLeftViewVisible() && !page->isRightViewVisible(); }));
        EXPECT_TRUE(waitUntil([&] { return clearInBar(back, bar); })) << (left ? "left" : "right");
    }

    // On the next screen it stands in that screen's bar, clear of its back button and title.
    VCProductsByCat *list = openPhoneList(page);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(waitUntil([&] { return clearInBar(back, bar) && !bar->shownTitle().isEmpty(); }));

    // A list that gives the bar's room to its products as it scrolls takes the way back away
    // with the bar, and brings both back together.
    platform::NavigationController *navigation = list->navigationController();
    const QPoint listMiddle = list->rect().center();
    for (int turn = 0; turn < 10 && !navigation->isNavigationBarHidden(); ++turn) {
        realinput::wheel(list, listMiddle, QPoint(0, -120));
        testsupport::pump(30);
    }
    ASSERT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(waitUntil([&] { return back->isHidden(); }));
    realinput::wheel(list, listMiddle, QPoint(0, 120));
    ASSERT_TRUE(waitUntil([&] { return !navigation->isNavigationBarHidden(); }));
    EXPECT_TRUE(waitUntil([&] { return clearInBar(back, bar); }));
}

TEST_F(PreviewJourney, OnAPostPageTheWayBackStandsClearOfTheBrowserButton)
{
    app::registerWebScreens();
    VCMainPage *page = openTheOwnersShop();
    ASSERT_NE(page, nullptr);
    QPointer<PreviewReturnButton> back =
        testsupport::child<PreviewReturnButton>(window.get(), "previewReturn");
    ASSERT_NE(back, nullptr);
    platform::NavigationController *nav = page->navigationController();
    for (const int width : {375, 1000}) {
        window->resize(width, 667);
        Navigator::current()->openPostById(page, 202);
        QToolButton *browser = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (auto *button : nav->navigationBar()->findChildren<QToolButton *>()) {
                if (button->isVisible() && button->objectName() == "btnBrowser")
                    browser = button;
            }
            return browser && nav->topViewController() != page &&
                   nav->topViewController()->isAppeared();
        })) << width;
        EXPECT_TRUE(waitUntil([&] { return clearInBar(back, nav->navigationBar()); }))
            << width << ": the way back " << seen(back).x() << "-" << seen(back).right()
            << ", the browser button " << seen(browser).x() << "-" << seen(browser).right();
        nav->popToRootViewController();
        ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == page; }));
    }
}
