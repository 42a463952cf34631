/*
 * Checks WalletSetting, which reads the wallet block of the stored settings document and builds
 * the wallet top-up request bodies. storeWalletBlock writes a settings document with an optional
 * wallet block under setting_data, and each WalletSetting created afterwards reads from there.
 * decoded undoes the body encoding so whole JSON objects can be compared. The balance helpers are
 * static and turn a raw reply, which may be absent, into an amount and a display text.
 */
#include "support/TestSupport.h"

#include <core/PrefSetting.h>
#include <core/UserSetting.h>
#include <core/WalletSetting.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class WalletSettingTest : public ::testing::Test
{
protected:
    // Each test starts from empty preferences, so no wallet block or login carries over between
    // tests.
    void SetUp() override { testsupport::resetPreferences(); }

    static void storeWalletBlock(const QJsonValue &block)
    {
        QJsonObject document{{"shop_setting", QJsonArray()}};
        if (!block.isUndefined())
            document.insert("wallet", block);
        PrefSetting().WriteKey("setting_data",
                               QString::fromUtf8(QJsonDocument(document).toJson()));
    }
    static QJsonObject decoded(const QString &body)
    {
        // Drops the first three characters of the body, percent-decodes the rest and parses it as
        // a JSON object.
        return QJsonDocument::fromJson(QUrl::fromPercentEncoding(body.mid(3).toUtf8()).toUtf8())
            .object();
    }
};

} // namespace

TEST_F(WalletSettingTest, TheLimitsAreWholeNumbersThatSaturate)
{
    const struct
    {
        QJsonValue min;
        QJsonValue max;
        qint64 minimum;
        qint64 maximum;
    } cases[] = {
        {"10000", 5000000, 10000, 5000000},
        {QJsonValue(), QJsonValue(), 0, 0},
        {"12abc", "99999999999999999999", 12, std::numeric_limits<qint64>::max()},
        {"5000000000", 6e9, 5000000000, 6000000000},
    };
    for (const auto &c : cases) {
        QJsonObject block{{"product_id", "990"}};
        // A null min or max in the table means that key is left out of the block.
        if (!c.min.isNull())
            block.insert("min_topup_amount", c.min);
        if (!c.max.isNull())
            block.insert("max_topup_amount", c.max);
        storeWalletBlock(block);
        EXPECT_EQ(WalletSetting().minChargeAmount(), c.minimum);
        EXPECT_EQ(WalletSetting().maxChargeAmount(), c.maximum);
    }
    // With no wallet block at all the limit is 0 and product_id is undefined.
    storeWalletBlock(QJsonValue::Undefined);
    EXPECT_EQ(WalletSetting().maxChargeAmount(), 0);
    EXPECT_TRUE(WalletSetting().getValue("product_id").isUndefined());
}

TEST_F(WalletSettingTest, TheTopUpBodiesCarryTheItemAndTheLogin)
{
    storeWalletBlock(QJsonObject{{"product_id", "990"}, {"product_title", "شارژ کیف پول"}});
    UserSetting user;
    user.setCustomer(QJsonObject{{"id", 41}});
    user.setUsername("sara@shop.ir");
    user.setPassword("p+ss&w%rd");
    user.setLogin(true);
    const WalletSetting wallet;
    // 3000000000 does not fit in 32 bits and still comes back as the item's price, a double;
    // quantity is the text 1 and variation_id is empty.
    const QJsonArray items = wallet.getItemsWallet(3000000000);
    EXPECT_EQ(items, (QJsonArray{QJsonObject{{"product_id", "990"},
                                             {"quantity", "1"},
                                             {"variation_id", ""},
                                             {"price", 3000000000.0},
                                             {"name", "شارژ کیف پول"}}}));
    // The password's plus, ampersand and percent survive the round trip through the body encoding.
    EXPECT_EQ(decoded(wallet.getPaymentParms(items)), (QJsonObject{{"items", items},
                                                                   {"username", "sara@shop.ir"},
                                                                   {"password", "p+ss&w%rd"},
                                                                   {"discount_module", ""},
                                                                   {"customer_id", 41}}));
    // The submit body differs from the payment body: discount_module is false instead of an empty
    // string, and it adds the payment method, its title and set_paid as the text false.
    EXPECT_EQ(decoded(wallet.getSubmitParms(items, "zarinpal", "زرین‌پال")),
              (QJsonObject{{"items", items},
                           {"username", "sara@shop.ir"},
                           {"password", "p+ss&w%rd"},
                           {"discount_module", false},
                           {"customer_id", 41},
                           {"payment_method", "zarinpal"},
                           {"payment_method_title", "زرین‌پال"},
                           {"set_paid", "false"}}));
}

TEST_F(WalletSettingTest, ABalanceReplyIsADecimalTextBareOrQuoted)
{
    const struct
    {
        std::optional<QString> reply;
        std::optional<qint64> amount;
        const char *text;
    } cases[] = {
        {"\"12500.00\"", 12500, "12500.00"},
        {"12500", 12500, "12500"},
        {" \"0.00\"\n", 0, "0.00"},
        {"99999999999999999999", std::numeric_limits<qint64>::max(), "99999999999999999999"},
        {"{\"code\":\"rest_forbidden\"}", std::nullopt, ""},
        {"<html>503</html>", std::nullopt, ""},
        {"\"12,500\"", std::nullopt, ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WalletSetting::balanceAmount(c.reply), c.amount)
            << c.reply.value_or("none").toStdString();
        EXPECT_EQ(WalletSetting::balanceText(c.reply), QString::fromUtf8(c.text));
    }
}
