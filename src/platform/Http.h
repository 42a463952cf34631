#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QNetworkAccessManager;

namespace platform {

struct HttpResponse
{
    // True when the server answered (whatever its status); false when no reply arrived:
    // no connection, a time-out, a dropped connection or an address that is not valid.
    bool received = false;
    int status = 0; // HTTP status, 0 without a reply
    QByteArray body;
    QString error; // what went wrong when nothing was received
    // The request may have reached the server: always with a reply; without one, unless the
    // connection was never made (refused, unknown host, failed TLS handshake, bad address).
    // A POST lost after it went out may have been carried out.
    bool mayHaveArrived = false;
    // Nothing was received because the server's certificate was not trusted.
    bool untrusted = false;
};

// URL loading. Addresses are taken exactly as built (strict mode, never re-encoded). Results
// arrive on the main thread, in the order the transfers finish, always asynchronously and
// exactly once per request.
class Http final
{
public:
    using Callback = std::function<void(const HttpResponse &)>;
    // Further request headers (name, value), sent as they are.
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    static void get(const QString &address, Callback done, const Headers &headers = {});
    // POST with the body as given and the form content type that the shop server expects.
    static void post(const QString &address, const QByteArray &body, Callback done,
                     const Headers &headers = {});

    // 60 seconds unless changed (tests shorten it).
    static void setTimeoutMs(int ms);
    [[nodiscard]] static int timeoutMs();
    // Ends every transfer in flight, requests and pictures, as failed (tests: nothing of one
    // test is still on its way when the next begins).
    static void abortAll();

    // The one network access manager of the process: requests and pictures share its pool of
    // connections per host.
    [[nodiscard]] static QNetworkAccessManager &networkManager();
};

} // namespace platform
