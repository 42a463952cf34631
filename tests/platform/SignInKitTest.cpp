// The sign-in kit against the demo shop's sign-in service, over real HTTP: the kit opens the
// provider's page, a browser follows it back to the kit's loopback address, and the kit
// redeems the code for the account.
#include "account/SignInBrowser.h"
#include "support/DemoShop.h"
#include "support/TestSupport.h"

#include <platform/BuildSettings.h>
#include <platform/SignInKit.h>
#include <platform/SystemOpener.h>

#include <QCryptographicHash>
#include <QUrlQuery>

#include <httplib.h>

#include <gtest/gtest.h>

#include <optional>

using platform::SignInKit;
using platform::SignInUser;
using testsupport::waitUntil;

namespace {

// URL-safe base64 without trailing '=': the test hashes the verifier and encodes it this way to
// compare it with the page's code_challenge.
constexpr auto Base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// One didSignIn emission; error is empty on success.
struct Report
{
    SignInUser user;
    QString error;
};

// The kit is one shared instance, so each test sets the client, listens for reports, and in
// TearDown disconnects and signs out so no state or handler outlives the fixture.
class SignInKitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit().setClientID(QStringLiteral("demo-client-id.apps.example"));
        connection = QObject::connect(&kit(), &SignInKit::didSignIn,
                                      [this](const SignInUser &user, const QString &error) {
                                          reports.push_back({user, error});
                                      });
    }
    void TearDown() override
    {
        // Without disconnecting, the lambda that captures this would outlive the fixture on the
        // shared kit.
        QObject::disconnect(connection);
        kit().signOut();
    }

    static SignInKit &kit() { return SignInKit::shared(); }
    bool waitForReport()
    {
        // True once any report has arrived.
        return waitUntil([this] { return !reports.empty(); });
    }
    static QString queryItem(const QUrl &url, const QString &key)
    {
        // Fully decoded, so an encoded redirect_uri comes back as a usable URL.
        return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
    }

    testsupport::DemoShop shop{signin::demoShopSettings()};
    platform::OpenedAddressRecorder opened;
    std::vector<Report> reports;
    QMetaObject::Connection connection;
};

} // namespace

TEST_F(SignInKitTest, SignsInThroughTheBrowserAndALoopbackRedirectWithPkce)
{
    kit().signIn();
    ASSERT_EQ(opened.entries().size(), 1u);
    const QUrl page = signin::openedPage(opened);
    EXPECT_TRUE(page.toString().startsWith(shop.baseUrl() + "/oauth/authorize?"));
    EXPECT_EQ(queryItem(page, "client_id"), "demo-client-id.apps.example");
    EXPECT_EQ(queryItem(page, "response_type"), "code");
    EXPECT_EQ(queryItem(page, "code_challenge_method"), "S256");
    const QUrl redirect(queryItem(page, "redirect_uri"));
    EXPECT_EQ(redirect.scheme(), "http");
    EXPECT_EQ(redirect.host(), "127.0.0.1");
    // The loopback address in the page matches the one the kit reports.
    EXPECT_EQ(kit().redirectAddress(), redirect.toString());

    const signin::Page returned = signin::signInOnOpenedPage(opened, "reza.karimi@gmail.example");
    EXPECT_EQ(returned.status, 200); // the kit's own page in the browser
    ASSERT_TRUE(waitForReport());
    ASSERT_EQ(reports.size(), 1u);
    const Report &report = reports.front();
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(report.user.email, "reza.karimi@gmail.example");
    EXPECT_EQ(report.user.userID, "104729305518216640002");
    // An ID token has three dot-separated parts.
    EXPECT_EQ(report.user.idToken.count(u'.'), 2);
    EXPECT_TRUE(report.user.hasImage());
    EXPECT_EQ(report.user.imageURL(512),
              shop.baseUrl() + "/oauth/picture/104729305518216640002?sz=512");
    EXPECT_FALSE(kit().isSigningIn());
    ASSERT_TRUE(kit().currentUser().has_value());
    EXPECT_EQ(kit().currentUser()->userID, report.user.userID);

    // The code was redeemed with the verifier whose S256 hash the page carried.
    const auto tokenRequests = shop.server().requestsTo("/oauth/token");
    ASSERT_EQ(tokenRequests.size(), 1u);
    // The token request body is a form, parsed here as a query.
    const QUrlQuery form(QString::fromStdString(tokenRequests[0].body));
    const QByteArray verifier = form.queryItemValue("code_verifier").toLatin1();
    EXPECT_GE(verifier.size(), 43);
    // The challenge the page carried must equal base64url(SHA-256(verifier)).
    EXPECT_EQ(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256).toBase64(Base64Url),
              queryItem(page, "code_challenge").toLatin1());
}

TEST_F(SignInKitTest, AProviderThatRefusesEndsTheSignInWithAnError)
{
    kit().signIn();
    const QString state = queryItem(signin::openedPage(opened), "state");
    QUrl refused(kit().redirectAddress());
    // The refusal carries the state from the opened page, as a provider's redirect would.
    refused.setQuery("error=access_denied&state=" + state);
    signin::browse(refused);
    // The failure reaches the report handler like a success.
    ASSERT_TRUE(waitForReport());
    EXPECT_TRUE(reports.front().error.contains("access_denied"));
    EXPECT_FALSE(kit().currentUser().has_value());
    EXPECT_FALSE(kit().isSigningIn());
}

TEST_F(SignInKitTest, ACodeTheProviderNoLongerHonoursEndsTheSignInWithAnError)
{
    kit().signIn();
    // The browser gets the code, but someone else has tried it first: codes are good once.
    const signin::Page authorized = signin::browse(signin::openedPage(opened), false);
    ASSERT_EQ(authorized.status, 302);
    const QString code = queryItem(authorized.location, "code");
    auto client = httplib::Client(shop.baseUrl().toStdString());
    // Spends the code with a 43-character verifier that is not the kit's; the kit's own exchange
    // afterwards is expected to fail with invalid_grant.
    client.Post("/oauth/token",
                "grant_type=authorization_code&client_id=demo-client-id.apps.example&code=" +
                    code.toStdString() + "&code_verifier=" + std::string(43, 'x'),
                "application/x-www-form-urlencoded");
    signin::browse(authorized.location);
    ASSERT_TRUE(waitForReport());
    EXPECT_TRUE(reports.front().error.contains("invalid_grant"));
    EXPECT_FALSE(kit().currentUser().has_value());
}

TEST_F(SignInKitTest, SigningOutGivesUpASignInUnderWay)
{
    kit().signIn();
    const signin::Page authorized = signin::browse(signin::openedPage(opened), false);
    ASSERT_EQ(authorized.status, 302);
    // Signing out while the browser holds the code stops the kit from listening at its loopback
    // address.
    kit().signOut();
    EXPECT_FALSE(kit().isSigningIn());
    EXPECT_FALSE(signin::browse(authorized.location).received); // nobody listens any more
    // Events are processed so that any late report would have arrived.
    testsupport::pump(100);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SignInKitTest, WithoutAClientOrProviderItReportsAnErrorAndOpensNothing)
{
    kit().setClientID({});
    kit().signIn();
    // The error is reported within signIn itself, since nothing is waited for before the check.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports.front().error.isEmpty());
    EXPECT_TRUE(opened.entries().empty());
}

TEST(SignInUser, PictureAddressesAskForTheDimension)
{
    // A size suffix such as =s96 or =s96-c, or an sz=96 query, is rewritten to 512; an address
    // with neither gets ?sz=512 appended, and an empty one stays empty.
    const struct
    {
        const char *picture;
        const char *at512;
    } cases[] = {
        {"https://lh3.example/a/ACg8ocK=s96-c", "https://lh3.example/a/ACg8ocK=s512-c"},
        {"https://lh3.example/a/ACg8ocK=s96", "https://lh3.example/a/ACg8ocK=s512"},
        {"http://127.0.0.1:1/oauth/picture/7?sz=96", "http://127.0.0.1:1/oauth/picture/7?sz=512"},
        {"https://pics.example/u/7.png", "https://pics.example/u/7.png?sz=512"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SignInUser user;
        user.pictureAddress = QString::fromLatin1(c.picture);
        EXPECT_EQ(user.imageURL(512), QString::fromLatin1(c.at512)) << c.picture;
    }
}
