#pragma once

// The wallet and invite screens against the demo shop, for a customer registered there and
// logged in as the login screen leaves one, with the wallet and invite modules on.

#include "checkout/CheckoutFixture.h"

#include <core/ModulesManager.h>
#include <core/WalletSetting.h>

#include <platform/ShareSheet.h>
#include <platform/Spinner.h>
#include <platform/SystemOpener.h>

#include <QJsonDocument>

namespace wallettest {

using testsupport::waitUntil;

class WalletTest : public checkouttest::CheckoutTest
{
protected:
    void SetUp() override
    {
        CheckoutTest::SetUp();
        setModules({{ModulesManager::WalletModule, true}, {ModulesManager::InviteModule, true}});
    }

    // A customer registered at the shop with the login CheckoutTest::logIn stores, logged in.
    qint64 registerAndLogIn(const QString &email = QStringLiteral("maryam@example.com"))
    {
        const LInkMaker links;
        httplib::Client client("127.0.0.1", shop().server().port());
        client.set_url_encode(false);
        auto reply =
            client.Post(links.getRegisterURL().mid(shop().baseUrl().size()).toStdString(),
                        links
                            .getRegisterPostParms(email, "p@ss+w&rd", "مریم", "رضایی",
                                                  "09121112233", "خیابان ولیعصر", "", "تهران", "8")
                            .toStdString(),
                        "application/x-www-form-urlencoded");
        const qint64 id =
            QJsonDocument::fromJson(QByteArray::fromStdString(reply ? reply->body : ""))
                .object()
                .value("customer")["id"]
                .toInteger();
        EXPECT_GT(id, 0);
        logIn(id);
        UserSetting().setUsername(email);
        return id;
    }

    // A top-up of the logged-in customer placed and paid at the shop, as the top-up screen
    // and the payment page do it.
    void topUpAtShop(qint64 amount)
    {
        const WalletSetting wallet;
        httplib::Client client("127.0.0.1", shop().server().port());
        client.set_url_encode(false);
        auto placed = client.Post(
            "/?POST_order",
            wallet.getSubmitParms(wallet.getItemsWallet(amount), "zarinpal", "زرین‌پال")
                .toStdString(),
            "application/x-www-form-urlencoded");
        const QJsonObject order =
            QJsonDocument::fromJson(QByteArray::fromStdString(placed ? placed->body : ""))
                .object();
        ASSERT_EQ(order.value("error").toInt(), 1) << (placed ? placed->body : "");
        auto paid = client.Get(
            "/?GET_orderpay&order_id=" + std::to_string(order.value("order_id").toInteger()) +
            "&order_key=" + order.value("order_key").toString().toStdString() + "&demo_pay=1");
        ASSERT_TRUE(paid);
    }

    // The wallet's balance at the shop, as its REST path answers it.
    std::string shopBalance(qint64 id)
    {
        httplib::Client client("127.0.0.1", shop().server().port());
        auto reply = client.Get("/wp-json/wp/v2/current_balance/" + std::to_string(id));
        return reply ? reply->body : std::string();
    }

    static bool waitIdle(platform::Spinner *spinner)
    {
        QPointer<platform::Spinner> watched(spinner);
        return waitUntil([watched] { return !watched || !watched->isAnimating(); });
    }
};

} // namespace wallettest
