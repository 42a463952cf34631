// The sign-in plug-in: the authorization code flow of Qt Network Auth with a loopback redirect,
// for platform::SignInKit.
#include <platform/SignInFlow.h>

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>
#include <QPointer>

#include <memory>

namespace {

using platform::SignInFlow;

// The loopback listener. Qt's handler says nothing when the token request fails (an HTTP
// error such as 400 "invalid_grant"), so this one reports it.
class LoopbackReplyHandler final : public QOAuthHttpServerReplyHandler
{
public:
    using QOAuthHttpServerReplyHandler::QOAuthHttpServerReplyHandler;

    std::function<void(const QString &reason)> tokenRequestFailed;

    // On an HTTP error the reason is the "error" field of the JSON body, so
    // {"error":"invalid_grant"} gives "invalid_grant"; a body without that field falls back to the
    // reply's error string. The base handler is then skipped, so only successful replies reach it.
    void networkReplyFinished(QNetworkReply *reply) override
    {
        if (reply->error() != QNetworkReply::NoError) {
            const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
            QString reason = body.value(QStringLiteral("error")).toString();
            if (reason.isEmpty())
                reason = reply->errorString();
            tokenRequestFailed(reason);
            return;
        }
        QOAuthHttpServerReplyHandler::networkReplyFinished(reply);
    }
};

class LoopbackSignIn final : public SignInFlow
{
public:
    // The handler listens on the local host at port 0, so the system picks a free port. It is a
    // child of the flow and is deleted with it.
    LoopbackSignIn(const Request &request, const Host &host)
        : m_host(host)
        , m_flow(new QOAuth2AuthorizationCodeFlow(request.network))
        , m_handler(new LoopbackReplyHandler(QHostAddress::LocalHost, 0, m_flow))
    {
        m_handler->setCallbackText(request.callbackText);
        m_flow->setReplyHandler(m_handler);
        m_flow->setClientIdentifier(request.clientId);
        m_flow->setAuthorizationUrl(request.authorization);
        m_flow->setAccessTokenUrl(request.token);
        m_flow->setScope(request.scope);
        // Adds the code challenge (S256) and the nonce to the authorization request, and the
        // matching code verifier to the token request. The request is captured by value, so the
        // lambda keeps its own copy.
        m_flow->setModifyParametersFunction(
            [request](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant> *parameters) {
                if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
                    parameters->insert(QStringLiteral("code_challenge"), request.codeChallenge);
                    parameters->insert(QStringLiteral("code_challenge_method"),
                                       QStringLiteral("S256"));
                    parameters->insert(QStringLiteral("nonce"), request.nonce);
                } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
                    parameters->insert(QStringLiteral("code_verifier"), request.codeVerifier);
                }
            });
        // The kit may end this sign-in in any report: the reports hold their own copies, and
        // say nothing once it has ended.
        QObject::connect(m_flow, &QAbstractOAuth::authorizeWithBrowser, m_flow,
                         [alive = m_alive, report = m_host.openBrowser](const QUrl &url) {
                             if (*alive)
                                 report(url);
                         });
        QObject::connect(
            m_flow, &QAbstractOAuth::granted, m_flow,
            [alive = m_alive, report = m_host.granted, flow = m_flow] {
                if (*alive)
                    report(flow->extraTokens().value(QStringLiteral("id_token")).toString());
            });
        QObject::connect(m_flow, &QAbstractOAuth2::error, m_flow,
                         [alive = m_alive, report = m_host.failed](
                             const QString &error, const QString &description, const QUrl &) {
                             // For example, error "access_denied" with description "denied"
                             // reports "access_denied: denied", and an empty description reports
                             // the error alone.
                             if (*alive)
                                 report(description.isEmpty()
                                            ? error
                                            : error + QStringLiteral(": ") + description);
                         });
        m_handler->tokenRequestFailed = [alive = m_alive,
                                         report = m_host.failed](const QString &reason) {
            if (*alive)
                report(QStringLiteral("The token request failed: ") + reason);
        };
    }

    ~LoopbackSignIn() override
    {
        *m_alive = false;
        // m_alive goes false first, so closing the listener and the flow's later deletion report
        // nothing.
        if (m_handler)
            m_handler->close(); // the browser's late return goes nowhere
        if (m_flow)
            m_flow->deleteLater(); // it may be reporting right now
    }

    // The factory calls this right after construction, while the handler still exists.
    [[nodiscard]] bool isListening() const { return m_handler->isListening(); }
    QString redirectAddress() const override
    {
        // The callback address carries the port the system picked.
        return m_handler ? m_handler->callback() : QString();
    }
    // Starts the flow, and the browser address reaches the host through openBrowser.
    void grant() override { m_flow->grant(); }

private:
    Host m_host;
    // Shared with every report lambda. The destructor sets it false, and the flow, deleted later,
    // may still fire a signal that reads it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QPointer<QOAuth2AuthorizationCodeFlow> m_flow;
    QPointer<LoopbackReplyHandler> m_handler;
};

} // namespace

extern "C" Q_DECL_EXPORT SignInFlow *storefront_sign_in(const SignInFlow::Request &request,
                                                        const SignInFlow::Host &host)
{
    auto *flow = new LoopbackSignIn(request, host);
    // A sign-in whose listener could not bind is destroyed at once, and the caller gets nullptr.
    if (!flow->isListening()) {
        delete flow;
        return nullptr;
    }
    return flow;
}
