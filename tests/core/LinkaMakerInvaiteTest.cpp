/*
 * Checks the form bodies that LinkaMakerInvaite builds. Each body is "in=" followed by compact
 * JSON. The customer id is sent as a string of digits rather than a number. The apply body carries
 * the user name, password and invitor code unchanged through percent-encoding, whatever characters
 * they hold.
 */
#include <core/LinkaMakerInvaite.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The JSON of a body as the shop's form decoding reads it.
QJsonObject decoded(const QString &body)
{
    // A body without the prefix fails the test, but it is still parsed from its fourth character
    // on.
    EXPECT_TRUE(body.startsWith("in="));
    return QJsonDocument::fromJson(QUrl::fromPercentEncoding(body.mid(3).toUtf8()).toUtf8())
        .object();
}

} // namespace

TEST(LinkaMakerInvaite, TheCustomerIdGoesAsATextOfDigits)
{
    EXPECT_EQ(LinkaMakerInvaite().getMyCodeParm(42), R"(in={"uid":"42"})");
    EXPECT_EQ(LinkaMakerInvaite().getMakeCodeParm(7), R"(in={"uid":"7"})");
}

TEST(LinkaMakerInvaite, EveryValueOfTheApplyBodyReachesTheShopUnchanged)
{
    const struct
    {
        QString user;
        QString password;
        QString code;
    } cases[] = {
        {"PS@shop.ir", "INV", "PS"},
        {"a\"b", "p+w&d=%", "SN\\12"},
        {"مریم", "رمز عبور", " sn12 "},
    };
    for (const auto &c : cases) {
        const QString body = LinkaMakerInvaite().getApplayCodeParm(c.user, c.password, c.code);
        // The body must be a single line, which shows the JSON is written in compact form.
        EXPECT_FALSE(body.contains('\n')) << "compact";
        EXPECT_EQ(
            decoded(body),
            (QJsonObject{{"username", c.user}, {"password", c.password}, {"invitor", c.code}}))
            << body.toStdString();
    }
}
