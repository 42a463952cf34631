#pragma once

// A customer of the in-process demo shop who logs in, pays on the shop's payment page and comes
// back to the app: the journeys of the wallet and of the money on the whole road.
#include "account/AccountFixture.h"
#include "JourneyFixture.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <checkout/VCBasket.h>
#include <checkout/VCSubmitOrder.h>
#include <checkout/VCSubmitOrders2.h>
#include <core/LInkMaker.h>
#include <core/ModulesManager.h>
#include <core/UserSetting.h>

#include <platform/Application.h>

#include <QJsonDocument>
#include <QWindow>

namespace journeytest {

class PayingCustomerJourney : public accounttest::AccountTest
{
protected:
    // The application's activation watch, started on the way back from the browser, ends with
    // the test however it ends.
    void TearDown() override
    {
        platform::Application::stop();
        accounttest::AccountTest::TearDown();
    }

    // A customer registered at the shop with the wallet on (the shop checks who pays from it),
    // logged in from the side menu: its id at the shop (0 when either failed).
    qint64 walletCustomer(const QString &user, const QString &password)
    {
        addBuildSettings({{"MODULES", QJsonObject{{ModulesManager::WalletModule, true}}}});
        shop().server().setStrictWallet(true);
        const qint64 id = registerAtShop(user, password)["id"].toInteger();
        if (id > 0)
            logIn(user, password);
        return HasFatalFailure() ? 0 : id;
    }

    // Logs in from the side menu.
    void logIn(const QString &user, const QString &password)
    {
        VCRightMenu *menu = openSideMenu(page());
        ASSERT_NE(menu, nullptr);
        tap(menu->btn_login());
        VCLogin *login = shown<VCLogin>();
        ASSERT_NE(login, nullptr);
        type(login->MFtxt_uname(), user);
        type(login->MFtxt_pass(), password);
        tap(login->btn_login());
        ASSERT_TRUE(testsupport::waitUntil(
            [this] { return UserSetting().hasLogin() && !openedScreen(); }));
    }

    // From the basket through the order form (its stored answers) to the order steps: the steps'
    // screen, or null (a failure added) when it did not come.
    VCSubmitOrders2 *openOrderSteps(VCBasket *basket)
    {
        tap(basket->btn_submit());
        auto *form = shown<VCSubmitOrder>();
        if (!form) {
            ADD_FAILURE() << "no order form";
            return nullptr;
        }
        tap(form->btn_submit());
        auto *steps = shown<VCSubmitOrders2>();
        if (!steps)
            ADD_FAILURE() << "no order steps";
        return steps;
    }

    // The shop's record of an order, by its tracking code.
    QJsonObject shopOrder(const QString &trackingCode)
    {
        auto reply = shopClient().Post(
            "/?GET_order", LInkMaker().getOrdersParms(QString(), trackingCode).toStdString(),
            "application/x-www-form-urlencoded");
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply ? reply->body : ""))
            .object()
            .value("out")["orders"]
            .toObject();
    }

    // The customer pays in the system browser (the page's test hook) and comes back.
    void payInBrowserAndComeBack(const QUrl &page)
    {
        ASSERT_TRUE(
            shopClient().Get("/?" + page.query(QUrl::FullyEncoded).toStdString() + "&demo_pay=1"));
        window->windowHandle()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        platform::Application::start();
        testsupport::pump(50);
        ASSERT_TRUE(realinput::leaveAndComeBack(window.get()));
    }
};

} // namespace journeytest
