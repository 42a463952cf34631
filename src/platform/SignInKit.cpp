#include "SignInKit.h"

#include "BuildSettings.h"
#include "Http.h"
#include "Log.h"
#include "SystemOpener.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>

namespace platform {

namespace {

constexpr auto Base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
const QString DefaultScope = QStringLiteral("openid email profile");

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
        while (shop.endsWith(u'/'))
            shop.chop(1);
        return QUrl(shop + address, QUrl::StrictMode);
    }
    return QUrl(address, QUrl::StrictMode);
}

bool isUsableAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

// The loopback listener. Qt's handler says nothing when the token request fails (an HTTP
// error such as 400 "invalid_grant"), so this one reports it.
class LoopbackReplyHandler final : public QOAuthHttpServerReplyHandler
{
    Q_OBJECT
public:
    using QOAuthHttpServerReplyHandler::QOAuthHttpServerReplyHandler;

    void networkReplyFinished(QNetworkReply *reply) override
    {
        if (reply->error() != QNetworkReply::NoError) {
            const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
            QString reason = body.value(QStringLiteral("error")).toString();
            if (reason.isEmpty())
                reason = reply->errorString();
            emit tokenRequestFailed(reason);
            return;
        }
        QOAuthHttpServerReplyHandler::networkReplyFinished(reply);
    }

signals:
    void tokenRequestFailed(const QString &reason);
};

// The claims of an ID token (its middle part); an empty object when it is not a JWT.
QJsonObject claimsOf(const QString &idToken)
{
    const QStringList parts = idToken.split(u'.');
    if (parts.size() != 3)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromBase64(parts[1].toLatin1(), Base64Url))
        .object();
}

bool hasAudience(const QJsonObject &claims, const QString &clientId)
{
    const QJsonValue audience = claims.value(QStringLiteral("aud"));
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
    if (const QRegularExpressionMatch match = sizeSuffix.match(path); match.hasMatch()) {
        path.replace(match.capturedStart(), match.capturedLength(),
                     QStringLiteral("=s%1%2").arg(dimension).arg(match.captured(1)));
        url.setPath(path);
    } else {
        QUrlQuery query(url);
        query.removeAllQueryItems(QStringLiteral("sz"));
        query.addQueryItem(QStringLiteral("sz"), QString::number(dimension));
        url.setQuery(query);
    }
    return url.toString(QUrl::FullyEncoded);
}

struct SignInKit::Session
{
    QPointer<QOAuth2AuthorizationCodeFlow> flow;
    QPointer<LoopbackReplyHandler> handler;
    QByteArray codeVerifier;
    QString nonce;

    ~Session()
    {
        if (flow)
            flow->deleteLater(); // it may be reporting right now
    }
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
    return m_session && m_session->handler ? m_session->handler->callback() : QString();
}

void SignInKit::signIn()
{
    endSession();
    SignInKitRecorder::record({SignInKitEvent::Kind::SignIn});

    const QUrl authorization = providerAddress(QStringLiteral("SIGNIN_AUTHORIZATION_URL"));
    const QUrl token = providerAddress(QStringLiteral("SIGNIN_TOKEN_URL"));
    if (m_clientId.isEmpty() || !isUsableAddress(authorization) || !isUsableAddress(token)) {
        finish({}, QStringLiteral("The sign-in is not set up in this build"));
        return;
    }

    auto session = std::make_unique<Session>();
    session->codeVerifier = randomText(32); // 43 characters
    session->nonce = QString::fromLatin1(randomText(16));
    auto *flow = new QOAuth2AuthorizationCodeFlow(&Http::networkManager());
    session->flow = flow;
    auto *handler = new LoopbackReplyHandler(QHostAddress::LocalHost, 0, flow);
    session->handler = handler;
    if (!handler->isListening()) {
        finish({}, QStringLiteral("Cannot listen on the loopback address"));
        return;
    }
    handler->setCallbackText(QStringLiteral("ورود انجام شد. به برنامه برگردید."));

    flow->setReplyHandler(handler);
    flow->setClientIdentifier(m_clientId);
    flow->setAuthorizationUrl(authorization);
    flow->setAccessTokenUrl(token);
    const QString scope = BuildSettings::current().string(QStringLiteral("SIGNIN_SCOPE"));
    flow->setScope(scope.isEmpty() ? DefaultScope : scope);

    const QByteArray challenge =
        QCryptographicHash::hash(session->codeVerifier, QCryptographicHash::Sha256)
            .toBase64(Base64Url);
    const QByteArray verifier = session->codeVerifier;
    const QString nonce = session->nonce;
    flow->setModifyParametersFunction([challenge, verifier,
                                       nonce](QAbstractOAuth::Stage stage,
                                              QMultiMap<QString, QVariant> *parameters) {
        if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
            parameters->insert(QStringLiteral("code_challenge"), challenge);
            parameters->insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
            parameters->insert(QStringLiteral("nonce"), nonce);
        } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
            parameters->insert(QStringLiteral("code_verifier"), verifier);
        }
    });

    connect(flow, &QAbstractOAuth::authorizeWithBrowser, this, [](const QUrl &url) {
        Log::write(QStringLiteral("Sign-in: the provider's page opens in the browser"));
        SystemOpener::open(url.toString(QUrl::FullyEncoded));
    });
    connect(flow, &QAbstractOAuth::granted, this, [this, flow] {
        if (m_session && m_session->flow == flow)
            tokensGranted();
    });
    connect(flow, &QAbstractOAuth2::error, this,
            [this, flow](const QString &error, const QString &description, const QUrl &) {
                if (m_session && m_session->flow == flow)
                    finish({}, description.isEmpty() ? error
                                                     : error + QStringLiteral(": ") + description);
            });
    connect(handler, &LoopbackReplyHandler::tokenRequestFailed, this,
            [this, flow](const QString &reason) {
                if (m_session && m_session->flow == flow)
                    finish({}, QStringLiteral("The token request failed: ") + reason);
            });

    m_session = std::move(session);
    flow->grant();
}

void SignInKit::tokensGranted()
{
    const QString idToken =
        m_session->flow->extraTokens().value(QStringLiteral("id_token")).toString();
    const QJsonObject claims = claimsOf(idToken);
    const qint64 expiry = claims.value(QStringLiteral("exp")).toInteger();
    QString problem;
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
    endSession();
    if (error.isEmpty())
        m_user = user;
    else
        Log::write(QStringLiteral("Sign-in failed: %1").arg(error));
    emit didSignIn(user, error);
}

void SignInKit::endSession()
{
    if (m_session && m_session->handler)
        m_session->handler->close(); // the browser's late return goes nowhere
    m_session.reset();
}

void SignInKit::signOut()
{
    endSession();
    m_user.reset();
    SignInKitRecorder::record({SignInKitEvent::Kind::SignOut});
}

void SignInKit::disconnectAccount()
{
    const SignInUser user = m_user.value_or(SignInUser());
    endSession();
    m_user.reset();
    emit didDisconnect(user, {});
}

} // namespace platform

#include "SignInKit.moc"
