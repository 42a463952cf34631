/*
 * Checks the addresses and form bodies that LinkMakerProfRegister and LinkaMakerProfOrder build.
 * Each address is the SHOP_URL build setting followed by a fixed path or query, and each body is
 * an "in" field that carries a JSON object. The fixture installs a known shop address before each
 * test and puts back the saved settings afterwards. decoded() undoes the form and JSON encoding,
 * so bodies holding quotes, backslashes, ampersands, plus and percent signs and Persian letters
 * can be compared as objects.
 */
#include <core/LinkMakerProfRegister.h>
#include <core/LinkaMakerProfOrder.h>

#include <platform/BuildSettings.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

class LinkMakerProfRegisterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::BuildSettings::setCurrent({{"SHOP_URL", "https://shop.example"}});
    }
    void TearDown() override { platform::BuildSettings::setCurrent(m_saved); }

    // The "in" argument of a body as the shop's form decoding reads it.
    static QJsonObject decoded(const QString &body)
    {
        // Percent escapes are undone fully, so the text handed to the JSON parser is the JSON the
        // body was built from.
        const QString in = QUrlQuery(body).queryItemValue("in", QUrl::FullyDecoded);
        return QJsonDocument::fromJson(in.toUtf8()).object();
    }

private:
    // This is captured when the fixture object is constructed, before SetUp replaces the settings,
    // so TearDown restores whatever the previous test left.
    QJsonObject m_saved = platform::BuildSettings::current().all();
};

} // namespace

TEST_F(LinkMakerProfRegisterTest, AddressesStartFromTheShop)
{
    const LinkMakerProfRegister links;
    EXPECT_EQ(links.getRegisterFrom(), "https://shop.example/dravik/get_register_form");
    EXPECT_EQ(LinkaMakerProfOrder().getOrderFrom(), "https://shop.example/dravik/get_order_form");
    EXPECT_EQ(links.getLoginURL(), "https://shop.example//dravik/login_register_form");
    EXPECT_EQ(links.getSMSURL(), "https://shop.example/dravik/register_sms");
    EXPECT_EQ(links.getRegisterURL(), "https://shop.example/dravik?register");
    EXPECT_EQ(links.getEditURL(), "https://shop.example/dravik?user_edit");
    // The JSON object for the name appears percent-encoded inside the query of the address.
    EXPECT_EQ(links.getForgetURLSMS("ali"),
              "https://shop.example/dravik/generate_password?in=%7B%22username%22:%22ali%22%7D");
    EXPECT_EQ(links.getForgetURLEmail("ali"),
              "https://shop.example/?tovu_forget&in=%7B%22user_name%22:%22ali%22%7D");
}

TEST_F(LinkMakerProfRegisterTest, BodiesCarryTheTextsExactlyWhateverTheyHold)
{
    const LinkMakerProfRegister links;
    const QString tricky = R"(a"b\c&d+e%f =ژ)";
    EXPECT_EQ(decoded(links.getLoginParms(tricky, tricky)),
              QJsonObject({{"user_name", tricky}, {"password", tricky}}));
    // This pins the exact text for plain input: compact JSON whose keys come out in sorted order,
    // with "password" before "user_name".
    EXPECT_EQ(links.getLoginParms("ali", "pw"), R"(in={"password":"pw","user_name":"ali"})");
    EXPECT_EQ(decoded(links.getSMSParm(tricky)), QJsonObject({{"mobile", tricky}}));
    const QJsonObject answers{{"user_login", tricky}, {"ID", 12}, {"note", "خط\nدوم"}};
    EXPECT_EQ(decoded(links.getRegisterAndEditParms(answers)), answers);
    // StrictMode makes QUrl reject the address if any character was left unescaped, so this also
    // checks that the forget address stays a well-formed URL whatever the name holds.
    const QUrlQuery query(QUrl(links.getForgetURLSMS(tricky), QUrl::StrictMode).query());
    EXPECT_EQ(
        QJsonDocument::fromJson(query.queryItemValue("in", QUrl::FullyDecoded).toUtf8()).object(),
        QJsonObject({{"username", tricky}}));
}
