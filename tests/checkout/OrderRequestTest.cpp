/*
 * Builds order requests from the basket, the login and the modules that the fixture sets up, and
 * checks the fields they produce. The last test passes the encoded body through the demo shop's
 * form decoder to show that it comes back equal.
 */
#include "CheckoutFixture.h"

#include <checkout/OrderRequest.h>
#include <core/ModulesManager.h>
#include <demoshop/FormData.h>

#include <platform/BuildSettings.h>

#include <QJsonArray>

using checkouttest::CheckoutTest;

namespace {

// Province id 8, with the e-mail and post code empty unless given, so the defaults for empty
// fields can be checked.
QJsonObject tehranAddress(const QString &email = {}, const QString &postcode = {})
{
    return OrderRequest::address(
        {"سارا", "احمدی", "خیابان آزادی", "تهران", 8, "09121234567", postcode, email});
}

class OrderRequestTest : public CheckoutTest
{
};

} // namespace

// A guest is customer -1 with no credentials. The items follow the basket's order, and shipping
// and billing are the same address. An empty e-mail becomes GuestEmail and an empty post code
// becomes "0". The country is IR, and address_2 and company are empty.
TEST_F(OrderRequestTest, AGuestsRequestHasNoLoginAndTheBasketInItsOrder)
{
    fillBasket({{101, 1012, 2}, {114, 0, 1}});
    const QJsonObject request = OrderRequest::build(tehranAddress(), "زنگ بزنید");
    EXPECT_EQ(request["customer_id"].toInt(), -1);
    EXPECT_FALSE(request.contains("username"));
    EXPECT_FALSE(request.contains("password"));
    EXPECT_EQ(
        request["items"].toArray(),
        (QJsonArray{QJsonObject{{"product_id", 101}, {"variation_id", 1012}, {"quantity", 2}},
                    QJsonObject{{"product_id", 114}, {"variation_id", 0}, {"quantity", 1}}}));
    EXPECT_EQ(request["shipping"], request["billing"]);
    EXPECT_EQ(request["customer_note"].toString(), "زنگ بزنید");
    EXPECT_FALSE(request["discount_module"].toBool());
    EXPECT_FALSE(request["dokan"].toBool());

    const QJsonObject address = request["shipping"].toObject();
    EXPECT_EQ(address["email"].toString(), OrderRequest::GuestEmail) << "an empty e-mail";
    EXPECT_EQ(address["postcode"].toString(), "0") << "an empty post code";
    EXPECT_EQ(address["state"].toInt(), 8) << "the province's id as the settings give it";
    EXPECT_EQ(address["country"].toString(), "IR");
    EXPECT_EQ(address["address_2"].toString(), "");
    EXPECT_EQ(address["company"].toString(), "");
}

// The username and password come from what logIn stored, while the address keeps the e-mail and
// post code it was given. Both module flags follow the modules switched on.
TEST_F(OrderRequestTest, ALoggedInCustomersRequestCarriesTheLoginAndTheModules)
{
    logIn(41);
    setModules({{ModulesManager::DiscountModule, true}, {ModulesManager::DokanModule, true}});
    fillBasket({{114, 0, 1}});
    const QJsonObject request =
        OrderRequest::build(tehranAddress("sara@example.com", "1234567890"), "");
    EXPECT_EQ(request["customer_id"].toInt(), 41);
    EXPECT_EQ(request["username"].toString(), "maryam@example.com");
    EXPECT_EQ(request["password"].toString(), "p@ss+w&rd");
    EXPECT_TRUE(request["discount_module"].toBool());
    EXPECT_TRUE(request["dokan"].toBool());
    EXPECT_EQ(request["shipping"]["email"].toString(), "sara@example.com");
    EXPECT_EQ(request["shipping"]["postcode"].toString(), "1234567890");
}

// The note holds &, +, %, = and quotes, and any of these could break form encoding if it were left
// unescaped.
TEST_F(OrderRequestTest, TheBodyComesBackWholeThroughTheShopsFormDecoding)
{
    QJsonObject request =
        OrderRequest::build(tehranAddress(), "کوچه ۵ & ۶ + پلاک ۱۰٪ = 100% \"خوب\"");
    const QString body = OrderRequest::body(request);
    ASSERT_TRUE(body.startsWith("in="));
    const demoshop::FormData form = demoshop::FormData::parse(body.toStdString());
    ASSERT_EQ(form.items().size(), 1u) << "an \"&\" in the note would split the body";
    const QJsonObject decoded =
        QJsonDocument::fromJson(QByteArray::fromStdString(form.value("in"))).object();
    // The whole request, the note included, must come back equal after the escaping and the
    // decoding.
    EXPECT_EQ(decoded, request);
}
