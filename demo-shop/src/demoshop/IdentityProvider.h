#pragma once

#include "demoshop/Router.h"

#include <QByteArray>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demoshop {

// A small OpenID Connect provider that stands in for Google's sign-in, so that the app's real
// sign-in flow (authorization code with PKCE through the system browser and a loopback
// redirect) runs against the demo shop:
//   GET  /oauth/authorize  checks the client and its loopback redirect address, picks the
//                          account ("login_hint" names one by e-mail; else the first) and
//                          redirects to the app with a one-time code;
//   POST /oauth/token      redeems the code once, within ten minutes, for the client and
//                          redirect address it was given to, and only with the PKCE verifier
//                          whose S256 challenge it was given with; answers an access token and
//                          an ID token;
//   GET  /oauth/picture/<user id>?sz=N   the account's picture, N pixels square (SVG).
// ID tokens are JWTs signed with HS256 under a key of the provider's own, made at random when
// it starts and never shown; the shop checks them with verify(). Accounts and the client id
// come from <data>/identity.json. Any thread.
class IdentityProvider final
{
public:
    struct Account
    {
        std::string subject; // the account's user id
        std::string email;
        std::string givenName;
        std::string familyName;
    };

    struct Claims
    {
        std::string issuer;
        std::string audience;
        std::string subject;
        std::string email;
        bool emailVerified = false;
        std::string givenName;
        std::string familyName;
        std::string picture;
        std::string nonce;
        long long issuedAt = 0;
        long long expiresAt = 0;
    };

    enum class TokenError { None, Malformed, BadSignature, WrongIssuer, WrongAudience, Expired };
    struct Verified
    {
        TokenError error = TokenError::Malformed;
        Claims claims;
    };

    static constexpr long long TokenLifetimeSeconds = 3600;
    static constexpr long long CodeLifetimeSeconds = 600;

    IdentityProvider(std::string clientId, std::vector<Account> accounts);
    // The provider that <data>/identity.json describes ({"client_id", "accounts": [{"sub",
    // "email", "given_name", "family_name"}]}); without the file it knows no client and
    // refuses every request.
    [[nodiscard]] static std::shared_ptr<IdentityProvider>
    fromDataFile(const std::optional<std::string> &text);

    [[nodiscard]] const std::string &clientId() const { return m_clientId; }
    [[nodiscard]] const std::vector<Account> &accounts() const { return m_accounts; }

    // issuer: the provider's own address (the shop's base address).
    [[nodiscard]] Reply authorize(const ShopRequest &request, const std::string &issuer);
    [[nodiscard]] Reply token(const ShopRequest &request, const std::string &issuer);
    [[nodiscard]] Reply picture(const ShopRequest &request) const;

    // Checks the token's signature, issuer, audience (this provider's client) and expiry at
    // the given time (seconds since 1970).
    [[nodiscard]] Verified verify(std::string_view idToken, const std::string &issuer,
                                  long long now) const;
    // A signed ID token for the account, as the token endpoint gives it.
    [[nodiscard]] std::string issueIdToken(const Account &account, const std::string &nonce,
                                           const std::string &issuer, long long issuedAt) const;

    // The picture address of an account.
    [[nodiscard]] static std::string pictureAddress(const std::string &issuer,
                                                    const Account &account);

private:
    struct PendingCode
    {
        Account account;
        std::string redirectUri;
        std::string codeChallenge;
        std::string nonce;
        long long expiresAt = 0;
    };

    [[nodiscard]] QByteArray sign(const QByteArray &signingInput) const;
    [[nodiscard]] const Account *accountFor(const std::string &loginHint) const;

    std::string m_clientId;
    std::vector<Account> m_accounts;
    QByteArray m_signingKey;

    mutable std::mutex m_mutex; // the codes
    std::map<std::string, PendingCode> m_codes;
};

} // namespace demoshop
