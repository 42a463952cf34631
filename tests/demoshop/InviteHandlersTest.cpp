// Invite codes: the own code and score, the code made for a new customer, and naming the
// customer who invited one, once and never oneself.
#include "DemoShopFixture.h"

#include <core/LInkMaker.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

class InviteHandlersTest : public DemoShopFixture
{
protected:
    // The JSON is put after "in=" without escaping, which works because the fixture's client sends
    // targets and bodies as given.
    QJsonObject post(const std::string &path, const QString &in)
    {
        auto reply =
            client().Post(path, "in=" + in.toStdString(), "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply);
        return reply ? QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object()
                     : QJsonObject();
    }
    // The uid is sent as a JSON string.
    QJsonObject mine(qint64 id)
    {
        return post("/dravik/get_icode", QStringLiteral("{\"uid\":\"%1\"}").arg(id));
    }
    QJsonObject apply(const QString &user, const QString &password, const QString &code)
    {
        return post("/dravik/apply_icode",
                    QString::fromUtf8(QJsonDocument(QJsonObject{{"username", user},
                                                                {"password", password},
                                                                {"invitor", code}})
                                          .toJson(QJsonDocument::Compact)));
    }
};

} // namespace

// A code is "SN" plus six of A–Z and 2–9; asking again, with the uid as a number this time,
// returns the same code.
TEST_F(InviteHandlersTest, ACustomersCodeIsMadeOnceAndShownWithTheScore)
{
    const qint64 sara = registerCustomer("sara@shop.example");
    const QJsonObject made =
        post("/dravik/make_icode", QStringLiteral("{\"uid\":\"%1\"}").arg(sara));
    EXPECT_TRUE(made["status"].toBool());
    const QString code = made["my_invitecode"].toString();
    EXPECT_TRUE(QRegularExpression("^SN[A-Z2-9]{6}$").match(code).hasMatch())
        << code.toStdString();
    EXPECT_EQ(
        post("/dravik/make_icode", QStringLiteral("{\"uid\":%1}").arg(sara))["my_invitecode"],
        code);
    // A new code shows a score of 0, and a uid with no customer gets no code.
    EXPECT_EQ(mine(sara), (QJsonObject{{"my_score", 0}, {"my_invitecode", code}}));
    EXPECT_FALSE(post("/dravik/make_icode", "{\"uid\":\"999\"}")["status"].toBool());
}

TEST_F(InviteHandlersTest, AnInviterIsNamedOnceAndNeverOneself)
{
    const qint64 sara = registerCustomer("sara@shop.example");
    registerCustomer("reza@shop.example");
    const QString code = mine(sara)["my_invitecode"].toString();

    // The cases run in order and each relies on the state the earlier ones leave behind.
    const struct
    {
        const char *user;
        const char *password;
        QString code;
        bool status;
        const char *msg;
    } cases[] = {
        {"reza@shop.example", "wrong", code, false, "ابتدا وارد حساب کاربری خود شوید"},
        {"reza@shop.example", "secret", "SNNOPE00", false, "کد معرف «SNNOPE00» پیدا نشد"},
        {"sara@shop.example", "secret", code, false,
         "کد معرف خودتان را نمی‌توانید وارد کنید"},
        {"reza@shop.example", "secret", " " + code.toLower() + " ", true, "معرف شما ثبت شد"},
        {"reza@shop.example", "secret", code, false, "معرف شما پیش از این ثبت شده است"},
    };
    for (const auto &c : cases) {
        const QJsonObject reply = apply(c.user, c.password, c.code);
        EXPECT_EQ(reply["status"].toBool(), c.status) << c.user << " " << c.code.toStdString();
        EXPECT_EQ(reply["msg"].toString(), QString::fromUtf8(c.msg));
    }
    // One accepted invite gives the inviter a score of 10.
    EXPECT_EQ(mine(sara)["my_score"].toInteger(), 10);
}

TEST_F(InviteHandlersTest, StrictModeShowsACodeAndScoreOnlyToTheirCustomer)
{
    // The "+" and "&" in the password test both the form registration and Basic credentials, where
    // base64 carries them unchanged.
    const qint64 sara = registerCustomer("sara@shop.example", "p+ss&word");
    ASSERT_GT(registerCustomer("reza@shop.example", "secret"), 0);
    shop.setStrict(true);
    const std::string in = QStringLiteral("in={\"uid\":\"%1\"}").arg(sara).toStdString();
    const struct
    {
        const char *user;
        const char *password;
        int status;
    } cases[] = {
        {"", "", 401},
        {"sara@shop.example", "wrong", 401},
        {"reza@shop.example", "secret", 401},
        {"sara@shop.example", "p+ss&word", 200},
    };
    // Both paths must refuse no credentials, a wrong password, and another customer with 401, and
    // only the owner gets the code in the body.
    for (const char *path : {"/dravik/get_icode", "/dravik/make_icode"}) {
        for (const auto &c : cases) {
            auto reply = client().Post(path, basicAuthorization(c.user, c.password), in,
                                       "application/x-www-form-urlencoded");
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, c.status) << path << " as " << c.user;
            const QJsonObject body =
                QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object();
            EXPECT_EQ(body.contains("my_invitecode"), c.status == 200) << path << " " << c.user;
        }
    }
    // Strict mode is left on the shop until switched off, so the test turns it back off and checks
    // open access works again.
    shop.setStrict(false);
    EXPECT_FALSE(mine(sara)["my_invitecode"].toString().isEmpty()) << "open again";
}
