#include "Http.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#if QT_CONFIG(ssl)
#include <QSslError>
#endif
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {

int g_timeoutMs = 60000;
constexpr const char *UntrustedProperty = "sf_untrusted";

void failLater(const QString &why, Http::Callback done)
{
    QTimer::singleShot(0, qApp, [why, done = std::move(done)] {
        HttpResponse r;
        r.error = why;
        done(r);
    });
}

// Network-layer failures (1..199) mean no reply arrived; higher codes are HTTP answers with a
// status and a body (404, 500, ...), which are replies.
bool isReply(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return false;
    const auto err = reply->error();
    return err == QNetworkReply::NoError || int(err) >= 200;
}

// Failures after which nothing of the request can have reached the server.
bool neverConnected(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return true;
    default:
        return false;
    }
}

void send(const QString &address, const QByteArray *body, Http::Callback done,
          const Http::Headers &headers = {})
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        failLater(QStringLiteral("invalid address"), std::move(done));
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(g_timeoutMs);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply *reply = nullptr;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = Http::networkManager().post(request, *body);
    } else {
        reply = Http::networkManager().get(request);
    }
#if QT_CONFIG(ssl)
    // A certificate that is not trusted ends the transfer: told apart from a lost connection.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply](const QList<QSslError> &) {
        reply->setProperty(UntrustedProperty, true);
    });
#endif
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        HttpResponse r;
        r.received = isReply(reply);
        r.mayHaveArrived = r.received || !neverConnected(reply->error());
        if (r.received) {
            r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            r.body = reply->readAll();
        } else {
            r.error = reply->errorString();
            r.untrusted = reply->property(UntrustedProperty).toBool();
        }
        reply->deleteLater();
        done(r);
    });
}

} // namespace

void Http::get(const QString &address, Callback done, const Headers &headers)
{
    send(address, nullptr, std::move(done), headers);
}

void Http::post(const QString &address, const QByteArray &body, Callback done,
                const Headers &headers)
{
    send(address, &body, std::move(done), headers);
}

void Http::abortAll()
{
    const QList<QNetworkReply *> replies = networkManager().findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        if (reply->isRunning())
            reply->abort();
    }
}

void Http::setTimeoutMs(int ms)
{
    g_timeoutMs = ms;
}

int Http::timeoutMs()
{
    return g_timeoutMs;
}

QNetworkAccessManager &Http::networkManager()
{
    // One for the life of the program, never deleted: a request still under way as the program
    // ends then never meets a manager being taken apart (and nothing of it is left unreachable).
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager;
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *manager;
}

} // namespace platform
