// A store owner tries the storefront in a preview build: signs in to the maker's panel, sees
// their shop as customers would, comes back to switch the product filter on, and finds it on
// the shop's product lists.
#include <catalog/VCProductsByCat.h>
#include <start/PreviewReturnButton.h>
#include <start/VCSplash.h>
#include <start/VCTest.h>
#include <start/VCTestActiveModules.h>
#include <home/VCMainPage.h>
#include <home/blocks/CVHList.h>

#include "support/SubSitesFixture.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <platform/BuildSettings.h>
#include <platform/FloatingTextField.h>
#include <platform/LinearLayout.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>
#include <platform/Switch.h>
#include <platform/Window.h>

#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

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
            return page && page->isVisible();
        });
        return page;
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
        QTest::mouseClick(phones->btn_more(), Qt::LeftButton);
        VCProductsByCat *list = nullptr;
        waitUntil([&] {
            list =
                qobject_cast<VCProductsByCat *>(page->navigationController()->topViewController());
            return list && list->isVisible();
        });
        return list;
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
    QPointer<PreviewReturnButton> back = preview->returnButton();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    realinput::click(back, back->rect().center());
    ASSERT_EQ(preview->presentedViewController(), nullptr);
    QTest::mouseClick(preview->btnModules(), Qt::LeftButton);
    auto *modules = qobject_cast<VCTestActiveModules *>(preview->presentedViewController());
    ASSERT_NE(modules, nullptr);
    platform::Switch *filter = modules->switchFor("m_filter");
    modules->scroolV()->ensureWidgetVisible(filter);
    QTest::mouseClick(filter, Qt::LeftButton);
    modules->scroolV()->ensureWidgetVisible(modules->btnSave());
    QTest::mouseClick(modules->btnSave(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return preview->presentedViewController() == nullptr; }));

    // Signing in again opens the same shop at once, now with the filter on its lists.
    QTest::mouseClick(preview->btnTest(), Qt::LeftButton);
    page = shownMainPage();
    ASSERT_NE(page, nullptr);
    list = openPhoneList(page);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->btnFilter()->isVisible());
    EXPECT_EQ(shop().requestCount("/panel/api/geturl"), 2);
}
