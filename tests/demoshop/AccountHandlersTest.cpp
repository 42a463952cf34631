// The shop's account endpoints and its stand-in Google sign-in service, spoken to the way the
// storefront speaks (its own address and body builders), over real HTTP.
#include "support/DemoShop.h"

#include <core/LInkMaker.h>
#include <demoshop/Customers.h>
#include <demoshop/Database.h>
#include <demoshop/LoginAttempts.h>
#include <demoshop/Server.h>

#include <platform/BuildSettings.h>

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <httplib.h>

#include <gtest/gtest.h>

namespace {

// Unpadded URL-safe Base64, the form of the code challenge and of each part of an ID token.
constexpr auto Base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
const std::string ClientId = "demo-client-id.apps.example";
// The verifier sent when codes are redeemed; authorizeQuery sends the challenge derived from it.
const std::string Verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";

// S256 challenge: SHA-256 of the verifier, in unpadded URL-safe Base64.
std::string challengeOf(const std::string &verifier)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(verifier),
                                    QCryptographicHash::Sha256)
        .toBase64(Base64Url)
        .toStdString();
}

class AccountHandlers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A non-positive result from start stops the test before any request is made.
        ASSERT_GT(shop.start(), 0);
        base = QString::fromStdString(shop.baseUrl());
        // From here on, the addresses LInkMaker builds begin with base, which get and post cut
        // off.
        platform::BuildSettings::setCurrent(testsupport::DemoShop::buildSettings(base));
    }

    [[nodiscard]] httplib::Client client() const
    {
        httplib::Client c(shop.baseUrl());
        // URL encoding is off, so query text the app has already encoded reaches the server
        // unchanged.
        c.set_url_encode(false);
        c.set_read_timeout(10, 0);
        return c;
    }
    // The reply text of an address the app builds (GET).
    std::string get(const QString &address)
    {
        // Only the path and query after base are sent; the client already holds the host.
        auto reply = client().Get(address.mid(base.size()).toStdString());
        EXPECT_TRUE(reply);
        return reply ? reply->body : std::string();
    }
    // The reply of a POST the app sends.
    QJsonObject post(const QString &address, const QString &body)
    {
        auto reply = client().Post(address.mid(base.size()).toStdString(), body.toStdString(),
                                   "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply);
        // A failed request, or a body that is not a JSON object, gives an empty object, whose
        // error then reads as 0.
        return reply ? QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object()
                     : QJsonObject();
    }
    QJsonObject login(const QString &user, const QString &password)
    {
        return QJsonDocument::fromJson(
                   QByteArray::fromStdString(get(LInkMaker().getLogin(user, password))))
            .object();
    }
    QJsonObject registerCustomer(const QString &email, const QString &password)
    {
        const LInkMaker links;
        // The detail fields are fixed; the tests check that first name, state and postcode come
        // back as sent.
        return post(links.getRegisterURL(),
                    links.getRegisterPostParms(email, password, "علی", "رضایی", "09121234567",
                                               "خیابان آزادی، پلاک ۱۰", "1234567890", "تهران",
                                               "تهران"));
    }

    // The authorization code the sign-in service sends the browser back with.
    std::string authorize(const std::string &query)
    {
        auto reply = client().Get("/oauth/authorize?" + query);
        EXPECT_TRUE(reply);
        // Only a 302 redirect carries a code; any other reply gives an empty code, and redeeming
        // that fails.
        if (!reply || reply->status != 302)
            return {};
        // The code is read from the query of the Location header.
        return QUrlQuery(QUrl(QString::fromStdString(reply->get_header_value("Location"))))
            .queryItemValue("code")
            .toStdString();
    }
    static std::string authorizeQuery(const std::string &extra = {})
    {
        // Fixed client id, loopback redirect, state and nonce, plus the S256 challenge of
        // Verifier; any extra parameters are appended at the end.
        return "client_id=" + ClientId +
               "&redirect_uri=http%3A%2F%2F127.0.0.1%3A4321%2F&response_type=code"
               "&scope=openid%20email&state=s1&nonce=n1&code_challenge_method=S256"
               "&code_challenge=" +
               challengeOf(Verifier) + extra;
    }
    httplib::Result redeem(const std::string &code, const std::string &verifier = Verifier)
    {
        return client().Post("/oauth/token",
                             "grant_type=authorization_code&client_id=" + ClientId +
                                 "&redirect_uri=http%3A%2F%2F127.0.0.1%3A4321%2F&code=" + code +
                                 "&code_verifier=" + verifier,
                             "application/x-www-form-urlencoded");
    }
    // An ID token of the service's account (its first one, or the one named by e-mail).
    QString idToken(const std::string &email = {})
    {
        // login_hint picks the service's account by e-mail; without it the service's first account
        // is used.
        const std::string code =
            authorize(authorizeQuery(email.empty() ? "" : "&login_hint=" + email));
        auto reply = redeem(code);
        EXPECT_TRUE(reply && reply->status == 200);
        // A failed reply gives an empty token string.
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply ? reply->body : ""))
            .object()
            .value("id_token")
            .toString();
    }
    QJsonObject googleSignIn(const QString &token)
    {
        const LInkMaker links;
        return post(links.getLoginWithGoogleURL(), links.getLoginWithGoogleParms(token));
    }

    QTemporaryDir dir;
    const std::string dbPath = dir.filePath("shop.sqlite").toStdString();
    // dir is declared before dbPath and shop, so the temporary directory exists when its path is
    // taken and when the server opens the file; each test gets a fresh database.
    demoshop::Server shop{demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, dbPath, ""}};
    QString base;
};

} // namespace

TEST_F(AccountHandlers, ARegisteredCustomerLogsInWithThePasswordAndOnlyWithIt)
{
    // Characters that form decoding would change arrive whole.
    const QString password = "p+a&s%s word";
    const QJsonObject registered = registerCustomer("Ali@Shop.example", password);
    // error 1 marks success in these replies.
    ASSERT_EQ(registered.value("error").toInt(), 1);
    const QJsonObject customer = registered.value("customer").toObject();
    EXPECT_EQ(customer.value("email").toString(), "Ali@Shop.example");
    EXPECT_EQ(customer.value("first_name").toString(), "علی");
    EXPECT_EQ(customer.value("state").toString(), "تهران");
    EXPECT_EQ(customer.value("postcode").toString(), "1234567890");

    const struct
    {
        const char *user;
        QString password;
        int error;
    } cases[] = {
        {"Ali@Shop.example", password, 1},
        {"ali@shop.example", password, 1}, // e-mails match whatever their case
        {"Ali@Shop.example", "p a&s%s word", -3},
        {"Ali@Shop.example", "", -3},
        {"nobody@shop.example", password, -2},
        {"", password, -2},
    };
    for (const auto &c : cases) {
        const QJsonObject reply = login(c.user, c.password);
        EXPECT_EQ(reply.value("error").toInt(), c.error) << c.user;
        // A failed login must carry no customer object.
        if (c.error == 1)
            EXPECT_EQ(reply.value("customer").toObject().value("id"), customer.value("id"));
        else
            EXPECT_FALSE(reply.contains("customer")) << c.user;
    }
}

TEST_F(AccountHandlers, RegistrationRefusesATakenOrMalformedEmailAndAnEmptyPassword)
{
    ASSERT_EQ(registerCustomer("sara@shop.example", "secret").value("error").toInt(), 1);
    // An e-mail already registered under other letter case counts as taken, and a domain without a
    // dot is refused; both give -2.
    EXPECT_EQ(registerCustomer("SARA@shop.example", "other").value("error").toInt(), -2);
    EXPECT_EQ(registerCustomer("sara@shop", "secret").value("error").toInt(), -2);
    const QJsonObject empty = registerCustomer("reza@shop.example", "");
    // An empty password gives error 0 with a message rather than -2.
    EXPECT_EQ(empty.value("error").toInt(), 0);
    EXPECT_FALSE(empty.value("msg").toString().isEmpty());
    // A body whose in field is not JSON gives error 0.
    EXPECT_EQ(post(LInkMaker().getRegisterURL(), "in=not json").value("error").toInt(), 0);
}

TEST_F(AccountHandlers, TheForgottenPasswordRequestAnswersOneOnlyForAKnownCustomer)
{
    const qint64 id = registerCustomer("sara@shop.example", "secret")
                          .value("customer")
                          .toObject()
                          .value("id")
                          .toInteger();
    // The reply is the bare text 1 or 0, not JSON.
    EXPECT_EQ(get(LInkMaker().getForgetPass("sara@shop.example")), "1");
    EXPECT_EQ(get(LInkMaker().getForgetPass("nobody@shop.example")), "0");
    // A second handle on the same database file reads the pending reset the request recorded.
    demoshop::Database database(dbPath);
    EXPECT_EQ(demoshop::Customers(database).pendingPasswordResets(id), 1);
    // The request changes nothing by itself.
    EXPECT_EQ(login("sara@shop.example", "secret").value("error").toInt(), 1);
}

TEST_F(AccountHandlers, APasswordChangeNeedsTheOldPasswordAndAnswersExactlyOne)
{
    registerCustomer("sara@shop.example", "old secret");
    const LInkMaker links;
    // A wrong old password, an empty new password and an unknown customer each answer 0, and the
    // old password still logs in.
    EXPECT_EQ(get(links.getChangePass("sara@shop.example", "wrong", "new secret")), "0");
    EXPECT_EQ(get(links.getChangePass("sara@shop.example", "old secret", "")), "0");
    EXPECT_EQ(get(links.getChangePass("nobody@shop.example", "old secret", "x")), "0");
    EXPECT_EQ(login("sara@shop.example", "old secret").value("error").toInt(), 1);

    EXPECT_EQ(get(links.getChangePass("sara@shop.example", "old secret", "new secret")), "1");
    EXPECT_EQ(login("sara@shop.example", "new secret").value("error").toInt(), 1);
    // After the change only the new password works.
    EXPECT_EQ(login("sara@shop.example", "old secret").value("error").toInt(), -3);
}

TEST_F(AccountHandlers, AProfileEditNeedsTheCustomersPasswordAndChangesOnlyTheDetails)
{
    const QJsonValue id =
        registerCustomer("sara@shop.example", "secret").value("customer").toObject().value("id");
    const LInkMaker links;
    // Sends an edit with new details; the password argument must be the customer's own for it to
    // apply.
    const auto edit = [&](const QString &password) {
        return post(links.getUserEditURL(),
                    links.getUserEditParms(id, password, "سارا", "احمدی", "09350000000",
                                           "میدان انقلاب", "", "اصفهان", "کاشان"));
    };
    EXPECT_EQ(edit("not hers").value("error").toInt(), -3);
    // The refused edit left the first name as registered.
    EXPECT_EQ(login("sara@shop.example", "secret")["customer"].toObject()["first_name"].toString(),
              "علی");

    const QJsonObject edited = edit("secret");
    ASSERT_EQ(edited.value("error").toInt(), 1);
    const QJsonObject customer = edited.value("customer").toObject();
    EXPECT_EQ(customer.value("id"), id);
    EXPECT_EQ(customer.value("first_name").toString(), "سارا");
    EXPECT_EQ(customer.value("state").toString(), "اصفهان");
    EXPECT_EQ(customer.value("city").toString(), "کاشان");
    // The e-mail is not part of the edit and stays as registered.
    EXPECT_EQ(customer.value("email").toString(), "sara@shop.example");
    EXPECT_EQ(login("sara@shop.example", "secret")["customer"].toObject()["city"].toString(),
              "کاشان");
}

TEST_F(AccountHandlers, AGoogleSignInMakesTheAccountOnceAndFindsItAfterwards)
{
    // The service's first account signs in and creates a customer; new_registered is 1 only this
    // first time.
    const QJsonObject first = googleSignIn(idToken());
    ASSERT_EQ(first.value("error").toInt(), 1);
    EXPECT_EQ(first.value("new_registered").toInt(), 1);
    const QJsonObject customer = first.value("customer").toObject();
    EXPECT_EQ(customer.value("email").toString(), "sara.ahmadi@gmail.example");
    EXPECT_EQ(customer.value("first_name").toString(), "سارا");
    EXPECT_TRUE(first.value("meta").isObject());

    // A fresh token for the same account finds the same customer id and reports 0.
    const QJsonObject again = googleSignIn(idToken());
    EXPECT_EQ(again.value("new_registered").toInt(), 0);
    EXPECT_EQ(again["customer"].toObject()["id"], customer.value("id"));

    // What the app sends as the password after a Google sign-in: the Google user id.
    const QJsonObject edited =
        post(LInkMaker().getUserEditURL(),
             LInkMaker().getUserEditParms(customer.value("id"), "104729305518216640001", "سارا",
                                          "احمدی", "09120000000", "", "", "تهران", "تهران"));
    // The edit accepts the Google user id as the customer's password.
    EXPECT_EQ(edited.value("error").toInt(), 1);
    // It is no password for a password login.
    EXPECT_EQ(login("sara.ahmadi@gmail.example", "104729305518216640001").value("error").toInt(),
              -3);
}

TEST_F(AccountHandlers, AGoogleSignInWithTheEmailOfACustomerSignsInThatCustomer)
{
    const QJsonValue id = registerCustomer("reza.karimi@gmail.example", "secret")
                              .value("customer")
                              .toObject()
                              .value("id");
    // The hint picks the account whose e-mail the registered customer has, and that customer is
    // signed in rather than a new one created.
    const QJsonObject reply = googleSignIn(idToken("reza.karimi@gmail.example"));
    ASSERT_EQ(reply.value("error").toInt(), 1);
    EXPECT_EQ(reply.value("new_registered").toInt(), 0);
    EXPECT_EQ(reply["customer"].toObject()["id"], id);
}

TEST_F(AccountHandlers, AGoogleSignInRefusesATokenTheServiceDidNotSign)
{
    const QString token = idToken();
    const QStringList parts = token.split('.');
    // The e-mail claim is changed and re-encoded while the original signature is kept, so header,
    // claims and signature no longer match.
    QJsonObject claims =
        QJsonDocument::fromJson(QByteArray::fromBase64(parts[1].toLatin1(), Base64Url)).object();
    claims.insert("email", "someone.else@gmail.example");
    const QString forged =
        parts[0] + '.' + QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(Base64Url) +
        '.' + parts[2];
    // Header and claims with the signature part left empty.
    const QString unsigned_ = parts[0] + '.' + parts[1] + '.';
    // Each bad token, including plain text and an empty one, gives error 0 with a message and no
    // customer.
    for (const QString &bad : {forged, unsigned_, QString("not a token"), QString()}) {
        const QJsonObject reply = googleSignIn(bad);
        EXPECT_EQ(reply.value("error").toInt(), 0) << bad.toStdString();
        EXPECT_FALSE(reply.value("msg").toString().isEmpty());
        EXPECT_FALSE(reply.contains("customer"));
    }
}

TEST_F(AccountHandlers, TheSignInServiceSendsCodesOnlyToTheClientsOwnLoopbackAddress)
{
    const auto status = [&](const std::string &query) {
        auto reply = client().Get("/oauth/authorize?" + query);
        return reply ? reply->status : 0;
    };
    // The unchanged query is accepted and redirected with a code.
    EXPECT_EQ(status(authorizeQuery()), 302);
    std::string query = authorizeQuery();
    // Another client id is refused with 400 instead of a redirect.
    EXPECT_EQ(status(query.replace(query.find(ClientId), ClientId.size(), "other-app")), 400);
    query = authorizeQuery();
    const std::string loopback = "http%3A%2F%2F127.0.0.1%3A4321%2F";
    // A redirect address other than the loopback one is refused with 400 as well, so no code is
    // sent to it.
    EXPECT_EQ(status(query.replace(query.find(loopback), loopback.size(),
                                   "https%3A%2F%2Fattacker.example%2F")),
              400);

    // Without PKCE the browser goes back with an error instead of a code.
    auto noPkce = client().Get("/oauth/authorize?client_id=" + ClientId +
                               "&redirect_uri=http%3A%2F%2F127.0.0.1%3A4321%2F"
                               "&response_type=code&scope=openid&state=s1");
    ASSERT_TRUE(noPkce);
    // The redirect address is valid here, so the service reports the missing challenge through a
    // redirect rather than with 400.
    EXPECT_EQ(noPkce->status, 302);
    EXPECT_NE(noPkce->get_header_value("Location").find("error=invalid_request"),
              std::string::npos);
}

TEST_F(AccountHandlers, ACodeIsRedeemedOnceAndOnlyWithItsVerifier)
{
    const std::string code = authorize(authorizeQuery());
    ASSERT_FALSE(code.empty());
    // A 43-character verifier that does not hash to the code's challenge is refused with 400.
    auto wrong = redeem(code, std::string(43, 'a'));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 400);
    auto late = redeem(code); // the failed try used the code up
    ASSERT_TRUE(late);
    EXPECT_EQ(late->status, 400);

    const std::string fresh = authorize(authorizeQuery());
    auto good = redeem(fresh);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
    // A code already redeemed is refused with 400 and an invalid_grant error.
    auto twice = redeem(fresh);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->status, 400);
    EXPECT_NE(twice->body.find("invalid_grant"), std::string::npos);
}

TEST_F(AccountHandlers, AClientThatFailsTooOftenIsRefusedLoginsForAWhile)
{
    ASSERT_EQ(registerCustomer("ali@shop.example", "secret").value("error").toInt(), 1);
    // Failures keep telling a wrong user name from a wrong password until the limit.
    for (std::size_t i = 0; i < demoshop::LoginAttempts::MaxFailures; ++i) {
        const bool unknown = i % 2 == 0;
        const QJsonObject reply =
            login(unknown ? "nobody@shop.example" : "ali@shop.example", "wrong");
        EXPECT_EQ(reply.value("error").toInt(), unknown ? -2 : -3) << i;
    }
    // Then even the right password is refused, by both login endpoints and the password change.
    const QJsonObject refused = login("ali@shop.example", "secret");
    // Once over the limit, even the right password gets error 0 with the lockout message and no
    // customer.
    EXPECT_EQ(refused.value("error").toInt(), 0);
    EXPECT_EQ(
        refused.value("msg").toString(),
        "تلاش‌های ناموفق ورود زیاد بود. چند دقیقه دیگر دوباره تلاش کنید");
    EXPECT_FALSE(refused.contains("customer"));
    // The module's login form takes the credentials as percent-encoded JSON in the in field, and
    // it refuses them as well.
    auto module = client().Post(
        "/dravik/login_register_form",
        "in=" + QUrl::toPercentEncoding(R"({"user_name":"ali@shop.example","password":"secret"})")
                    .toStdString(),
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(module);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(module->body))["error"].toInt(),
              0);
}
