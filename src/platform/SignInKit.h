#pragma once

#include "Recorder.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

struct SignInKitEvent
{
    enum class Kind { SignIn, SignOut };
    Kind kind = Kind::SignOut;
};
using SignInKitRecorder = Recorder<SignInKitEvent>;

// The account a sign-in gave: its ID token (for the shop to check), e-mail, user id and profile
// picture.
struct SignInUser
{
    QString idToken;
    QString email;
    QString userID;
    QString pictureAddress; // as the provider gave it; "" when the profile has none

    [[nodiscard]] bool hasImage() const { return !pictureAddress.isEmpty(); }
    // The profile picture's address at that many pixels square: the provider's size suffix
    // ("...=s96-c") or "sz" query item set to the dimension. "" without a picture.
    [[nodiscard]] QString imageURL(int dimension) const;
};

// The account sign-in kit: OpenID Connect sign-in with the authorization code flow and PKCE
// (S256), through the system browser (SystemOpener) and a redirect to a loopback address on
// 127.0.0.1 that the kit listens on for the length of the sign-in.
//
// The provider comes from the build settings: "SIGNIN_AUTHORIZATION_URL" and
// "SIGNIN_TOKEN_URL" (an address given as a path is taken on the shop address "SHOP_URL"),
// "SIGNIN_SCOPE" (default "openid email profile"). The client identifier is set by the screen
// that offers the sign-in.
//
// The ID token comes straight from the provider's token endpoint; the kit reads its e-mail,
// user id and picture and checks its audience, expiry and nonce, and leaves the signature to
// the shop, which checks it before it trusts the account.
//
// Main thread only.
class SignInKit final : public QObject
{
    Q_OBJECT
public:
    static SignInKit &shared();

    void setClientID(const QString &clientId);
    [[nodiscard]] QString clientID() const { return m_clientId; }

    // Starts a sign-in: listens on the loopback address and opens the provider's authorization
    // page. Reports didSignIn once, with the account or with an error (also when it cannot
    // start). A sign-in already under way is given up first (its page then leads nowhere).
    void signIn();
    [[nodiscard]] bool isSigningIn() const { return m_session != nullptr; }
    // The address the provider sends the browser back to during a sign-in ("" otherwise).
    [[nodiscard]] QString redirectAddress() const;
    // The account of the last sign-in, until signed out.
    [[nodiscard]] const std::optional<SignInUser> &currentUser() const { return m_user; }

    // Forgets the signed-in account and gives up a sign-in under way. Safe to call when nobody
    // is signed in.
    void signOut();
    // Forgets the account as when its access is withdrawn, and reports didDisconnect.
    void disconnectAccount();

signals:
    // error is empty on success; otherwise the user holds nothing.
    void didSignIn(const platform::SignInUser &user, const QString &error);
    void didDisconnect(const platform::SignInUser &user, const QString &error);

private:
    struct Session;

    SignInKit();
    ~SignInKit() override;
    void finish(const SignInUser &user, const QString &error);
    void tokensGranted(const QString &idToken);
    void endSession();

    QString m_clientId;
    std::unique_ptr<Session> m_session;
    std::optional<SignInUser> m_user;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::SignInUser)
