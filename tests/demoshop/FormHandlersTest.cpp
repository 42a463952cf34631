// The shop's own forms at the demo shop: the form documents, the SMS check, registration,
// profile edit and the module's login, spoken to over real HTTP as the storefront speaks.
#include "DemoShopFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// An empty object when the request failed, and also when the body is not a JSON object, so callers
// can read fields without checking the reply first.
QJsonObject objectOf(const httplib::Result &reply)
{
    return reply ? QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object()
                 : QJsonObject();
}

// "in=" and the JSON, escaped as a query value.
std::string body(const QJsonObject &in)
{
    // toPercentEncoding escapes everything but unreserved characters, so a "&" or "+" in a value
    // (the password "p&ss+1") reaches the server whole instead of splitting the body or turning
    // into a blank.
    return "in=" + QUrl::toPercentEncoding(
                       QString::fromUtf8(QJsonDocument(in).toJson(QJsonDocument::Compact)))
                       .toStdString();
}

class FormHandlers : public DemoShopFixture
{
protected:
    QJsonObject post(const std::string &path, const QJsonObject &in)
    {
        return objectOf(client().Post(path, body(in), "application/x-www-form-urlencoded"));
    }
    // Reads the test outbox, a JSON object keyed by mobile number; -1 when that number has no code
    // waiting.
    int smsCodeOf(const QString &mobile)
    {
        return objectOf(client().Get("/demo/sms_outbox")).value(mobile).toInt(-1);
    }
    // Sends a code to the number and types it back, as a customer does.
    void confirmMobile(const QString &mobile)
    {
        // The first post asks for a code, and the second sends back the one the outbox shows,
        // which is what makes the number count as confirmed.
        post("/dravik/register_sms", {{"mobile", mobile}});
        post("/dravik/register_sms",
             {{"mobile", mobile}, {"code", QString::number(smsCodeOf(mobile))}});
    }
    // The user name "sara" and this password are what the login and recovery tests use afterwards,
    // so they must stay in step with them.
    QJsonObject registration(const QString &mobile) const
    {
        return {{"user_login", "sara"},        {"user_pass", "p&ss+1"},
                {"user_email", "sara@a.ir"},   {"first_name", "سارا"},
                {"billing_phone", mobile},     {"national_id", "0012345678"},
                {"home_location", "35.7,51.4"}};
    }
};

} // namespace

TEST_F(FormHandlers, TheFormDocumentsAreServedWhole)
{
    const QJsonObject order = objectOf(client().Get("/dravik/get_order_form"));
    const QJsonObject registration = objectOf(client().Get("/dravik/get_register_form"));
    EXPECT_FALSE(order.value("order_form").toArray().isEmpty());
    EXPECT_FALSE(registration.value("register_form").toArray().isEmpty());
    EXPECT_EQ(registration.value("dravik_sms").toObject().value("field"), "billing_phone");
    QStringList kinds;
    for (const QJsonValue &e : registration.value("register_form").toArray())
        kinds.append(e.toObject().value("type").toString());
    // Each of these kinds must appear at least once among the registration form's fields.
    for (const char *kind : {"text", "paragraph", "list", "radio_button", "map"})
        EXPECT_TRUE(kinds.contains(kind)) << kind;
}

TEST_F(FormHandlers, ARegistrationNeedsTheCodeSentToItsMobileNumberBack)
{
    // Nothing was sent to the number yet, so registration is refused with the unconfirmed-mobile
    // message.
    QJsonObject refused = post("/dravik?register", registration("09121112233"));
    EXPECT_FALSE(refused.value("result").toObject().value("status").toBool());
    EXPECT_EQ(refused.value("result").toObject().value("msg"), "شماره موبایل تایید نشده است");

    // A malformed number gets no code.
    EXPECT_EQ(post("/dravik/register_sms", {{"mobile", "0912"}}).value("result"), QJsonArray());

    // The reply says the code was sent, never what it is.
    const QJsonObject sent = post("/dravik/register_sms", {{"mobile", "09121112233"}});
    EXPECT_EQ(sent.value("result").toObject(), QJsonObject({{"status", true}}));
    const int code = smsCodeOf("09121112233");
    EXPECT_GE(code, 10000);
    // A code that was only sent, not typed back, still leaves the number unconfirmed.
    EXPECT_FALSE(post("/dravik?register", registration("09121112233"))
                     .value("result")
                     .toObject()
                     .value("status")
                     .toBool())
        << "sent, not yet confirmed";

    // code + 1 is sure to be wrong, and it must not confirm the number.
    const QJsonObject wrong = post(
        "/dravik/register_sms", {{"mobile", "09121112233"}, {"code", QString::number(code + 1)}});
    EXPECT_FALSE(wrong.value("result").toObject().value("status").toBool());
    const QJsonObject right =
        post("/dravik/register_sms", {{"mobile", "09121112233"}, {"code", QString::number(code)}});
    EXPECT_TRUE(right.value("result").toObject().value("status").toBool());

    const QJsonObject accepted = post("/dravik?register", registration("09121112233"));
    EXPECT_TRUE(accepted.value("result").toObject().value("status").toBool());
    // The same user name again is refused.
    EXPECT_FALSE(post("/dravik?register", registration("09121112233"))
                     .value("result")
                     .toObject()
                     .value("status")
                     .toBool());
}

TEST_F(FormHandlers, TooManyWrongCodesVoidTheCodeSent)
{
    post("/dravik/register_sms", {{"mobile", "09121112233"}});
    const int code = smsCodeOf("09121112233");
    // Codes code + 1 to code + 5 are all wrong; after the fifth, the code itself no longer
    // confirms the number.
    for (int i = 1; i <= 5; ++i)
        post("/dravik/register_sms",
             {{"mobile", "09121112233"}, {"code", QString::number(code + i)}});
    EXPECT_FALSE(
        post("/dravik/register_sms", {{"mobile", "09121112233"}, {"code", QString::number(code)}})
            .value("result")
            .toObject()
            .value("status")
            .toBool())
        << "the right code after five wrong ones";
}

// A server built from plain Options rather than the fixture's testShopOptions, where the outbox
// must be absent.
TEST(FormHandlersOutsideTests, TheOutboxExistsOnlyForTests)
{
    demoshop::Server shipped(demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""});
    const int port = shipped.start();
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    auto sent = client.Post("/dravik/register_sms", body({{"mobile", "09121112233"}}),
                            "application/x-www-form-urlencoded");
    ASSERT_TRUE(sent);
    // The reply to a send request must not carry the text "rand" in any form.
    EXPECT_EQ(sent->body.find("rand"), std::string::npos) << sent->body;
    auto outbox = client.Get("/demo/sms_outbox");
    ASSERT_TRUE(outbox);
    EXPECT_EQ(outbox->status, 404);
}

TEST_F(FormHandlers, TheModuleLoginCarriesTheFormsAnswersAsMeta)
{
    confirmMobile("09121112233");
    post("/dravik?register", registration("09121112233"));

    // The path starts with two slashes; a wrong password gives error -3, and the right one error
    // 1.
    const QJsonObject wrong =
        post("//dravik/login_register_form", {{"user_name", "sara"}, {"password", "nope"}});
    EXPECT_EQ(wrong.value("error").toInt(), -3);
    const QJsonObject login =
        post("//dravik/login_register_form", {{"user_name", "sara"}, {"password", "p&ss+1"}});
    ASSERT_EQ(login.value("error").toInt(), 1);
    EXPECT_FALSE(login.value("msg").toString().isEmpty());
    // Meta holds the answers given at registration, but never the password.
    const QJsonObject meta = login.value("meta").toObject();
    EXPECT_EQ(meta.value("national_id"), "0012345678");
    EXPECT_EQ(meta.value("billing_phone"), "09121112233");
    EXPECT_FALSE(meta.contains("user_pass"));

    // Profile edit: only with the customer's own password.
    const qint64 id = login.value("customer").toObject().value("id").toInteger();
    QJsonObject edit{{"ID", id}, {"user_pass", "wrong"}, {"billing_city", "کاشان"}};
    EXPECT_FALSE(
        post("/dravik?user_edit", edit).value("result").toObject().value("status").toBool());
    edit.insert("user_pass", "p&ss+1");
    const QJsonObject edited = post("/dravik?user_edit", edit).value("result").toObject();
    EXPECT_TRUE(edited.value("status").toBool());
    // The reply's meta shows the changed city and still keeps fields that the edit did not send.
    EXPECT_EQ(edited.value("meta").toObject().value("billing_city"), "کاشان");
    EXPECT_EQ(edited.value("meta").toObject().value("national_id"), "0012345678");
}

TEST_F(FormHandlers, RecoveryBySmsKnowsOnlyItsCustomers)
{
    // Sends the user name as percent-escaped JSON in the "in" query value of a GET.
    const auto recover = [this](const char *name) {
        return objectOf(
            client().Get("/dravik/generate_password?in=" +
                         QUrl::toPercentEncoding(QStringLiteral(R"({"username":"%1"})").arg(name))
                             .toStdString()));
    };
    // Before anyone has registered, recovery for a user name is refused; once "sara" is
    // registered, it is accepted.
    EXPECT_FALSE(recover("nobody").value("result").toObject().value("status").toBool());
    confirmMobile("09121112233");
    post("/dravik?register", registration("09121112233"));
    EXPECT_TRUE(recover("sara").value("result").toObject().value("status").toBool());
}
