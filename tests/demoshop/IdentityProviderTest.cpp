/*
 * Issues id tokens from an IdentityProvider and verifies them, once with every claim checked and
 * then for each kind of refusal: another provider's key, a different issuer, the end of the
 * token's lifetime, a token issued long ago, and text that is not a token.
 */
#include <demoshop/IdentityProvider.h>

#include <QDateTime>

#include <gtest/gtest.h>

using demoshop::IdentityProvider;

namespace {

// The issuer is given both when issuing and when verifying, and the two must match.
const std::string Issuer = "http://127.0.0.1:8088";

// Each call builds a new provider with one account; "app-client" comes back as the token's
// audience.
IdentityProvider provider()
{
    return IdentityProvider("app-client", {{"1001", "sara@mail.example", "سارا", "احمدی"}});
}

} // namespace

TEST(IdentityProvider, VerifiesItsOwnTokensAndRefusesStaleOrForeignOnes)
{
    const IdentityProvider service = provider();
    const IdentityProvider other = provider(); // a key of its own
    const long long now = QDateTime::currentSecsSinceEpoch();
    const IdentityProvider::Account &account = service.accounts().front();
    const std::string fresh = service.issueIdToken(account, "n1", Issuer, now);

    const IdentityProvider::Verified good = service.verify(fresh, Issuer, now);
    ASSERT_EQ(good.error, IdentityProvider::TokenError::None);
    EXPECT_EQ(good.claims.subject, "1001");
    EXPECT_EQ(good.claims.email, "sara@mail.example");
    EXPECT_EQ(good.claims.audience, "app-client");
    EXPECT_EQ(good.claims.nonce, "n1");
    EXPECT_TRUE(good.claims.emailVerified);
    EXPECT_EQ(good.claims.picture, Issuer + "/oauth/picture/1001?sz=96");

    using Error = IdentityProvider::TokenError;
    EXPECT_EQ(other.verify(fresh, Issuer, now).error, Error::BadSignature);
    EXPECT_EQ(service.verify(fresh, "http://127.0.0.1:9999", now).error, Error::WrongIssuer);
    // A token is already expired exactly TokenLifetimeSeconds after the time it was issued at.
    EXPECT_EQ(service.verify(fresh, Issuer, now + IdentityProvider::TokenLifetimeSeconds).error,
              Error::Expired);
    const std::string old = service.issueIdToken(account, "n1", Issuer,
                                                 now - 2 * IdentityProvider::TokenLifetimeSeconds);
    EXPECT_EQ(service.verify(old, Issuer, now).error, Error::Expired);
    // Only two dot-separated parts, so verify reports Malformed.
    EXPECT_EQ(service.verify("a.b", Issuer, now).error, Error::Malformed);
}
