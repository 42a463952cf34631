/*
 * Checks that LinkaMakerWallet builds its balance and transaction addresses by appending the
 * wp-json path and the customer id to SHOP_URL as given, keeping its trailing slash and leaving
 * its Persian path unescaped. The scope guard puts back the previous build settings when the test
 * ends.
 */
#include <core/LinkaMakerWallet.h>

#include "support/TestSupport.h"

#include <platform/BuildSettings.h>

#include <QJsonObject>

#include <gtest/gtest.h>

TEST(LinkaMakerWallet, BuildsTheTwoRestAddressesOnTheShopBaseWithoutEscaping)
{
    const auto restore = qScopeGuard([saved = platform::BuildSettings::current().all()] {
        platform::BuildSettings::setCurrent(saved);
    });
    platform::BuildSettings::setCurrent(
        {{"SHOP_URL", "http://shop.example/فروشگاه/"}, {"TEST_MODE", false}});
    const LinkaMakerWallet wallet;
    EXPECT_EQ(wallet.getWalletBalance(42),
              QStringLiteral("http://shop.example/فروشگاه/wp-json/wp/v2/current_balance/42"));
    EXPECT_EQ(wallet.getWalletTrans(7),
              QStringLiteral("http://shop.example/فروشگاه/wp-json/wp/v2/wallet/7"));
}
