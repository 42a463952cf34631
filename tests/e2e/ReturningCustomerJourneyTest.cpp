// A customer comes back to the app: what they left at one run (their login, their basket, their
// favourites) is there at the next one, and the shop's face is the one the shop has now. While
// a slow shop sends its new settings the start shows the stored ones.
#include "JourneyFixture.h"

#include <core/AppSetting.h>
#include <core/Favourites.h>
#include <core/AppDelegate.h>
#include <core/PrefSetting.h>
#include <core/UserSetting.h>
#include <home/VCRightMenu.h>

#include <platform/AlertView.h>
#include <platform/NavigationBar.h>
#include <platform/PushClient.h>
#include <platform/Spinner.h>
#include <platform/Storyboard.h>

#include <QLabel>
#include <QPushButton>

using mainpagetest::demoDocument;
using testsupport::waitUntil;

namespace {

class ReturningCustomerJourney : public journeytest::JourneyTest
{
protected:
    // Ends the run (the window and every screen in it go) and starts the next one: a new
    // start-up screen over the same stored preferences.
    void startNextRun()
    {
        window.reset();
        testsupport::pump(10);
        window = std::make_unique<platform::Window>();
        splash = static_cast<VCSplash *>(
            platform::Storyboard::named(QStringLiteral("Main")).instantiate("VCSplash"));
        window->setRootViewController(splash);
        window->show();
    }

    // The login a login screen leaves behind.
    static void logIn()
    {
        UserSetting user;
        user.setCustomer(QJsonObject{{"id", 7},
                                     {"email", "nasrin@shop.example"},
                                     {"first_name", "نسرین"},
                                     {"last_name", "کاظمی"}});
        user.setUsername("nasrin");
        user.setPassword("a secret");
        user.setLogin(true);
    }

    static QColor settingColor(const QJsonObject &document, const QString &key)
    {
        for (const QJsonValue &entry : document.value("shop_setting").toArray()) {
            if (entry["key"].toString() == key)
                return QColor(u'#' + entry["value"].toString());
        }
        return {};
    }
};

} // namespace

TEST_F(ReturningCustomerJourney, TheNextRunKeepsTheCustomerAndShowsTheShopsNewFace)
{
    const QJsonObject before = demoDocument();
    ASSERT_NE(start(before), nullptr);
    // What the customer leaves at the first run: a login, a basket line, a favourite.
    logIn();
    AppSetting().ChangeBasket(1, 11, 0);
    Favourites::Fav(11);

    // The shop has changed its colours and is slow to say so.
    const QJsonObject after = demoDocument(QStringLiteral("settings-alt.json"));
    shop().server().setSettingsDocument(mainpagetest::documentText(after));
    shop().server().setFault("GET_setting", demoshop::Fault{1500, 0, false, std::nullopt});
    startNextRun();
    platform::Application::postBecameActive();
    testsupport::pump(50);
    // The stored face while the new one loads.
    EXPECT_TRUE(splash->loading()->isAnimating());
    EXPECT_EQ(splash->loading()->color(), settingColor(before, "COLOR_GENERAL_ACTIONBAR_BG"));
    ASSERT_TRUE(waitUntil(
        [&] { return page() && page()->isViewLoaded() && !page()->isBuildingBlocks(); }));
    shop().server().clearFaults();

    EXPECT_EQ(navigation()->navigationBar()->backgroundColor(),
              settingColor(after, "COLOR_GENERAL_ACTIONBAR_BG"));
    EXPECT_EQ(page()->btn_basket_count()->text(), "1");
    EXPECT_TRUE(UserSetting().hasLogin());
    EXPECT_EQ(UserSetting().getPassword(), "a secret");
    EXPECT_TRUE(Favourites::isFaved(11));
    auto *menu = qobject_cast<VCRightMenu *>(page()->rightView());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->palette().color(QPalette::Window), settingColor(after, "COLOR_MENU_BG"));
}

TEST_F(ReturningCustomerJourney, ACustomerWhoLoggedOutIsStillLoggedOutAtTheNextRun)
{
    logIn();
    ASSERT_NE(start(demoDocument()), nullptr);
    auto *menu = qobject_cast<VCRightMenu *>(page()->rightView());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->lbl_login()->text(), "نسرین کاظمی");

    // Logged out through the account dialog.
    journeytest::tapMenuRow(journeytest::openSideMenu(page()), "حساب کاربری");
    platform::AlertView *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = platform::AlertView::current()); }));
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == "خروج از حساب") {
            journeytest::tap(button);
            break;
        }
    }
    ASSERT_TRUE(waitUntil([&] { return !UserSetting().hasLogin(); }));

    startNextRun();
    ASSERT_NE(start(demoDocument()), nullptr);
    menu = qobject_cast<VCRightMenu *>(page()->rightView());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->lbl_login()->text(), "ورود / ثبت نام");
    EXPECT_EQ(UserSetting().getPassword(), "");
    EXPECT_EQ(UserSetting().getUsername(), "");
}

namespace {
class NotificationAtAStartThatWaitsForTheShop : public ReturningCustomerJourney,
                                                public ::testing::WithParamInterface<const char *>
{
};
} // namespace

TEST_P(NotificationAtAStartThatWaitsForTheShop, OpensItsLinkOnceTheShopIsReached)
{
    QJsonObject document = demoDocument();
    mainpagetest::setSetting(document, "NAVIGATION_BUTTON", GetParam());
    shop().server().setSettingsDocument(mainpagetest::documentText(document));
    shop().server().setFault("GET_setting", demoshop::Fault{0, 0, true, std::nullopt});
    platform::PushNotification note;
    note.additionalData = QJsonObject{{"action", "4"}, {"value", "12"}};
    AppDelegate::handleOpenedNotification(note);
    platform::Application::postBecameActive();
    QPushButton *retry = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        retry = splash->findChild<QPushButton *>("btnRetry");
        return retry && retry->isVisible();
    }));

    shop().server().clearFaults();
    journeytest::tap(retry);
    ASSERT_TRUE(waitUntil([&] { return openedScreen() != nullptr; }));
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), "VCPostShow");
    EXPECT_EQ(openedScreen()->property("post_id"), QVariant(12));
    EXPECT_EQ(PrefSetting().ReadKey("next_view"), QJsonValue(""));
}

INSTANTIATE_TEST_SUITE_P(Styles, NotificationAtAStartThatWaitsForTheShop,
                         ::testing::Values("0", "1"), [](const auto &testInfo) {
                             return std::string(*testInfo.param == '0' ? "SideMenus" : "Tabs");
                         });
