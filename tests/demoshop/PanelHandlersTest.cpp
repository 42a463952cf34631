/*
 * Tests the panel API the app uses to find demo shops: the demo list, the sign-in that trades an
 * email and app key for a shop address, and the sub-site placeholders in the settings document.
 * The sub-site addresses are set on the fixture shop before each request that depends on them.
 */
#include "DemoShopFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class PanelHandlersTest : public DemoShopFixture
{
protected:
    // Posts a raw form body and returns the JSON reply. If there is no reply, it returns an empty
    // object, so the caller's check on url fails. EXPECT is used because ASSERT only compiles in
    // void functions.
    QJsonObject signIn(const std::string &body)
    {
        auto reply = client().Post("/panel/api/geturl", body, "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply);
        if (!reply)
            return {};
        EXPECT_EQ(reply->status, 200);
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object();
    }
};

} // namespace

TEST_F(PanelHandlersTest, TheDemoListNamesEachDemoShopWithItsSignInPair)
{
    shop.setSubSites({"http://127.0.0.1:1", "http://127.0.0.1:2"});
    auto reply = client().Get("/panel/api/get_ios_demo");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    const QJsonArray demos =
        QJsonDocument::fromJson(QByteArray::fromStdString(reply->body))["ios_demo"].toArray();
    // The main shop plus the two sub-sites make three demos.
    ASSERT_EQ(demos.size(), 3);
    for (const QJsonValue &demo : demos) {
        for (const char *key : {"name", "pic", "email", "key"})
            EXPECT_FALSE(demo[key].toString().isEmpty()) << key;
        EXPECT_TRUE(demo["pic"].toString().startsWith(QString::fromStdString(shop.baseUrl())));
    }
}

TEST_F(PanelHandlersTest, ARightPairAnswersTheOwnersShopAddress)
{
    shop.setSubSites({"http://127.0.0.1:1", "http://127.0.0.1:2"});
    // The email is accepted with "@" either escaped or raw, and in any case ("Gaming@"). The
    // second sub-site's pair answers that sub-site's own address.
    EXPECT_EQ(signIn("email=owner%40setarehno.example&app_key=246810")["url"].toString(),
              QString::fromStdString(shop.baseUrl()));
    EXPECT_EQ(signIn("email=Gaming@setarehno.example&app_key=975310")["url"].toString(),
              "http://127.0.0.1:2");
}

TEST_F(PanelHandlersTest, AWrongOrMissingPairAnswersNoAddressAndAReason)
{
    // The trailing "+" decodes as a blank, so the key becomes "246810 " and must not match; the
    // key is not trimmed.
    for (const char *body : {"email=owner%40setarehno.example&app_key=111111",
                             "email=owner%40setarehno.example&app_key=246810+",
                             "email=owner%40setarehno.example", ""}) {
        const QJsonObject reply = signIn(body);
        EXPECT_EQ(reply["url"].toString(), "") << body;
        EXPECT_FALSE(reply["error"].toString().isEmpty()) << body;
    }
}

TEST_F(PanelHandlersTest, SigningInTakesAPostOnly)
{
    auto reply = client().Get("/panel/api/geturl?email=owner%40setarehno.example&app_key=246810");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 405);
}

TEST_F(PanelHandlersTest, AMainDomainNamesItsSubSitesByTheirAddresses)
{
    shop.setSubSites({"http://127.0.0.1:1"});
    shop.setSettingsDocument(R"({"subdomains": [{"subdomain": "{{SUBSITE_1}}"},
                                                {"subdomain": "{{SUBSITE_2}}"}]})");
    auto reply = client().Get("/?GET_setting");
    ASSERT_TRUE(reply);
    const QJsonArray subSites =
        QJsonDocument::fromJson(QByteArray::fromStdString(reply->body))["subdomains"].toArray();
    ASSERT_EQ(subSites.size(), 2);
    EXPECT_EQ(subSites[0]["subdomain"].toString(), "http://127.0.0.1:1");
    // A placeholder numbered beyond the list of sub-sites becomes an empty address.
    EXPECT_EQ(subSites[1]["subdomain"].toString(), ""); // no such shop
}
