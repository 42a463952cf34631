#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace platform {

// One authorization code sign-in, from the sign-in plug-in (Qt Network Auth), as SignInKit runs
// it: a listener on the loopback address for the provider's redirect, the authorization page in
// the browser, then the code exchanged for the tokens.
class SignInFlow
{
public:
    struct Request
    {
        QNetworkAccessManager *network = nullptr;
        QString clientId;
        QUrl authorization;
        QUrl token;
        QString scope;
        // PKCE (S256) and the nonce the ID token must carry.
        QByteArray codeVerifier;
        QByteArray codeChallenge;
        QString nonce;
        // The page the browser shows once it has come back.
        QString callbackText;
    };

    struct Host
    {
        std::function<void(const QUrl &url)> openBrowser;
        // The tokens arrived: the ID token ("" when the provider sent none).
        std::function<void(const QString &idToken)> granted;
        std::function<void(const QString &error)> failed;
    };

    // The plug-in's factory ("storefront_sign_in"): null when it cannot listen on the loopback
    // address.
    using Factory = SignInFlow *(*)(const Request &request, const Host &host);
    static constexpr const char *FactoryName = "storefront_sign_in";

    // Gives up: the browser's late return goes nowhere and nothing more is reported.
    virtual ~SignInFlow() = default;
    // The address the provider sends the browser back to.
    [[nodiscard]] virtual QString redirectAddress() const = 0;
    // Opens the authorization page (through openBrowser).
    virtual void grant() = 0;
};

} // namespace platform
