/*
 * Runs one OpenID Connect sign-in at a time and keeps the account it gave. signIn reads the
 * provider addresses from the build settings, makes the PKCE verifier, challenge and nonce, and
 * hands them to a flow made by the sign-in plug-in's factory. The flow reports back through the
 * Host callbacks: granted leads to tokensGranted, which checks the ID token's claims, and failed
 * leads straight to finish. Each outcome passes through finish, which drops the session before
 * didSignIn is emitted.
 */
#include "SignInKit.h"

#include "BuildSettings.h"
#include "Http.h"
#include "Kits.h"
#include "Log.h"
#include "SignInFlow.h"
#include "SystemOpener.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>

namespace platform {

namespace {

// URL-safe Base64 with no '=' padding, as PKCE and JWT parts use.
constexpr auto Base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
const QString DefaultScope = QStringLiteral("openid email profile");

// Fills bytes/4 random 32-bit words, then encodes them: 32 bytes give 43 characters and 16 bytes
// give 22.
QByteArray randomText(int bytes)
{
    QByteArray data(bytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(data.data()),
                                          bytes / int(sizeof(quint32)));
    return data.toBase64(Base64Url);
}

// A provider address of the build settings; a path is taken on the shop address.
QUrl providerAddress(const QString &key)
{
    const BuildSettings &settings = BuildSettings::current();
    const QString address = settings.string(key).trimmed();
    if (address.startsWith(u'/')) {
        QString shop = settings.string(QStringLiteral("SHOP_URL")).trimmed();
        // Trailing slashes go so that the path, which starts with '/', does not produce a double
        // slash.
        while (shop.endsWith(u'/'))
            shop.chop(1);
        return QUrl(shop + address, QUrl::StrictMode);
    }
    return QUrl(address, QUrl::StrictMode);
}

// Needs a valid http or https address with a host; a missing setting yields an empty QUrl, which
// fails here.
bool isUsableAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

// The claims of an ID token (its middle part); an empty object when it is not a JWT.
QJsonObject claimsOf(const QString &idToken)
{
    const QStringList parts = idToken.split(u'.');
    // A JWT has three dot-separated parts; anything else yields no claims, which tokensGranted
    // reports as no ID token.
    if (parts.size() != 3)
        return {};
    // Invalid JSON, or JSON that is not an object, also yields an empty object.
    return QJsonDocument::fromJson(QByteArray::fromBase64(parts[1].toLatin1(), Base64Url))
        .object();
}

bool hasAudience(const QJsonObject &claims, const QString &clientId)
{
    const QJsonValue audience = claims.value(QStringLiteral("aud"));
    // "aud" may be a single string or an array of client ids.
    if (audience.isArray())
        return audience.toArray().contains(QJsonValue(clientId));
    return audience.toString() == clientId;
}

} // namespace

QString SignInUser::imageURL(int dimension) const
{
    if (pictureAddress.isEmpty())
        return {};
    QUrl url(pictureAddress);
    static const QRegularExpression sizeSuffix(QStringLiteral("=s\\d+(-c)?$"));
    QString path = url.path();
    // A path ending "=s96-c" with dimension 200 becomes "=s200-c"; "-c" is kept only when present.
    if (const QRegularExpressionMatch match = sizeSuffix.match(path); match.hasMatch()) {
        path.replace(match.capturedStart(), match.capturedLength(),
                     QStringLiteral("=s%1%2").arg(dimension).arg(match.captured(1)));
        url.setPath(path);
    } else {
        QUrlQuery query(url);
        // Without that suffix, any existing "sz" items are removed first, so the result carries
        // exactly one.
        query.removeAllQueryItems(QStringLiteral("sz"));
        query.addQueryItem(QStringLiteral("sz"), QString::number(dimension));
        url.setQuery(query);
    }
    return url.toString(QUrl::FullyEncoded);
}

struct SignInKit::Session
{
    std::unique_ptr<SignInFlow> flow;
    QString nonce;
};

SignInKit::SignInKit()
{
    qRegisterMetaType<SignInUser>();
}

SignInKit::~SignInKit() = default;

SignInKit &SignInKit::shared()
{
    static SignInKit kit;
    return kit;
}

void SignInKit::setClientID(const QString &clientId)
{
    m_clientId = clientId;
}

QString SignInKit::redirectAddress() const
{
    return m_session ? m_session->flow->redirectAddress() : QString();
}

void SignInKit::signIn()
{
    // Any earlier sign-in is dropped before anything else, including before a setup error is
    // reported.
    endSession();
    SignInKitRecorder::record({SignInKitEvent::Kind::SignIn});

    const QUrl authorization = providerAddress(QStringLiteral("SIGNIN_AUTHORIZATION_URL"));
    const QUrl token = providerAddress(QStringLiteral("SIGNIN_TOKEN_URL"));
    // A missing client id or an unusable address is reported through didSignIn rather than
    // started.
    if (m_clientId.isEmpty() || !isUsableAddress(authorization) || !isUsableAddress(token)) {
        finish({}, QStringLiteral("The sign-in is not set up in this build"));
        return;
    }

    const auto factory =
        Kits::factory<SignInFlow::Factory>(QStringLiteral("signin"), SignInFlow::FactoryName);
    if (!factory) {
        finish({}, QStringLiteral("The sign-in kit is not installed"));
        return;
    }
    SignInFlow::Request request;
    request.network = &Http::networkManager();
    request.clientId = m_clientId;
    request.authorization = authorization;
    request.token = token;
    const QString scope = BuildSettings::current().string(QStringLiteral("SIGNIN_SCOPE"));
    request.scope = scope.isEmpty() ? DefaultScope : scope;
    // The challenge is the SHA-256 of the verifier's Base64 text, encoded the same URL-safe way
    // (S256).
    request.codeVerifier = randomText(32); // 43 characters
    request.codeChallenge =
        QCryptographicHash::hash(request.codeVerifier, QCryptographicHash::Sha256)
            .toBase64(Base64Url);
    request.nonce = QString::fromLatin1(randomText(16));
    request.callbackText = QStringLiteral("ورود انجام شد. به برنامه برگردید.");

    // A report of a sign-in given up since never arrives (the flow goes with its session).
    SignInFlow *flow = factory(
        request,
        {[](const QUrl &url) {
             Log::write(QStringLiteral("Sign-in: the provider's page opens in the browser"));
             SystemOpener::open(url.toString(QUrl::FullyEncoded));
         },
         [this](const QString &idToken) { tokensGranted(idToken); },
         [this](const QString &error) { finish({}, error); }});
    // The factory returns null when it cannot listen on the loopback address.
    if (!flow) {
        finish({}, QStringLiteral("Cannot listen on the loopback address"));
        return;
    }
    // The session stores the nonce so that tokensGranted can match it against the ID token.
    m_session = std::make_unique<Session>();
    m_session->flow.reset(flow);
    m_session->nonce = request.nonce;
    flow->grant();
}

void SignInKit::tokensGranted(const QString &idToken)
{
    const QJsonObject claims = claimsOf(idToken);
    // A missing "exp" reads as 0, so such a token counts as expired.
    const qint64 expiry = claims.value(QStringLiteral("exp")).toInteger();
    QString problem;
    // Checks run in order and only the first problem found is reported.
    if (claims.isEmpty())
        problem = QStringLiteral("The provider sent no ID token");
    else if (!hasAudience(claims, m_clientId))
        problem = QStringLiteral("The ID token is for another application");
    else if (claims.value(QStringLiteral("nonce")).toString() != m_session->nonce)
        problem = QStringLiteral("The ID token belongs to another sign-in");
    else if (expiry <= QDateTime::currentSecsSinceEpoch())
        problem = QStringLiteral("The ID token has expired");
    else if (claims.value(QStringLiteral("sub")).toString().isEmpty())
        problem = QStringLiteral("The ID token names no account");
    if (!problem.isEmpty()) {
        finish({}, problem);
        return;
    }
    SignInUser user;
    user.idToken = idToken;
    user.email = claims.value(QStringLiteral("email")).toString();
    user.userID = claims.value(QStringLiteral("sub")).toString();
    user.pictureAddress = claims.value(QStringLiteral("picture")).toString();
    finish(user, {});
}

void SignInKit::finish(const SignInUser &user, const QString &error)
{
    // The session ends before the signal is emitted, so receivers already see isSigningIn() false
    // and may start a new sign-in.
    endSession();
    // Only a success replaces the stored account; a failure leaves any earlier account as it was.
    if (error.isEmpty())
        m_user = user;
    else
        Log::write(QStringLiteral("Sign-in failed: %1").arg(error));
    emit didSignIn(user, error);
}

void SignInKit::endSession()
{
    m_session.reset(); // the browser's late return goes nowhere
}

void SignInKit::signOut()
{
    endSession();
    m_user.reset();
    SignInKitRecorder::record({SignInKitEvent::Kind::SignOut});
}

void SignInKit::disconnectAccount()
{
    // Copied before the reset, so the signal carries the account that was forgotten, or an empty
    // one when nobody was signed in.
    const SignInUser user = m_user.value_or(SignInUser());
    endSession();
    m_user.reset();
    emit didDisconnect(user, {});
}

} // namespace platform
