/*
 * Lets a running instance take push payloads from later launches over a local socket. start
 * derives a name from the app id, user, home and data folder, listens on it, and keeps the server
 * and handler in file-scope globals. handToRunningInstance, in the second process, sends one
 * frame: a four-byte big-endian length, then the JSON. The receiver buffers each connection until
 * the frame is complete, brings the app forward and passes the payload through openNotification to
 * the stored handler. start calls stop first, so only one server lives at a time.
 */
#include "PushClient.h"

#include "Application.h"
#include "Log.h"
#include "Timer.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>

#include <memory>

namespace platform {

namespace {

constexpr int kFrameHeader = 4; // payload length, big-endian
constexpr int kConnectTimeoutMs = 1000;
constexpr int kIdleConnectionMs = 5000;

QPointer<QLocalServer> g_server;
PushClient::Handler g_handler;

QString serverName(const QString &applicationId)
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    // The newlines between fields keep two different sets of fields from joining into the same
    // seed text.
    const QByteArray seed = (applicationId + QLatin1Char('\n') + user + QLatin1Char('\n') +
                             QDir::homePath() + QLatin1Char('\n') + UserDefaults::dataDirectory())
                                .toUtf8();
    const QByteArray digest = QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex();
    // The 24 hex characters are the first 96 bits of the SHA-256 digest.
    return QStringLiteral("storefront-push-") + QString::fromLatin1(digest.left(24));
}

bool someoneListens(const QString &name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    // Waits at most 200 ms. A connection means a live instance owns the name.
    const bool connected = probe.waitForConnected(200);
    probe.abort();
    return connected;
}

// Takes what has arrived of a framed payload; hands it on once it is complete.
void consume(QLocalSocket *socket, QByteArray &buffer)
{
    buffer.append(socket->readAll());
    if (buffer.size() < kFrameHeader)
        return;
    // The length is checked as soon as four bytes are in, so an oversized frame is refused before
    // its payload arrives.
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > PushClient::MaxPayloadBytes) {
        Log::write(QStringLiteral("Push hand-over refused: payload too large"));
        buffer.clear();
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (buffer.size() < kFrameHeader + qsizetype(length))
        return;
    // Bytes past the frame are dropped with the buffer: a connection carries a single payload.
    const QByteArray payload = buffer.mid(kFrameHeader, length);
    buffer.clear();
    socket->disconnectFromServer();
    socket->deleteLater();
    // The customer opened the notification: the application comes to the front and opens it.
    Application::bringToFront();
    PushClient::openNotification(payload);
}

// Reads one payload from a connection of a second instance.
void serve(QLocalSocket *socket)
{
    // The buffer is captured by the readyRead lambda and lives as long as that connection.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket,
                     [socket, buffer] { consume(socket, *buffer); });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that never finishes its payload is dropped.
    Timer::singleShot(kIdleConnectionMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    // Data can already be waiting when the connection is taken, before readyRead was connected, so
    // it is read at once.
    if (socket->bytesAvailable() > 0)
        consume(socket, *buffer);
}

} // namespace

void PushClient::start(const QString &applicationId, Handler openedHandler)
{
    stop();
    g_handler = std::move(openedHandler);

    const QString name = serverName(applicationId);
    // Owned by the application object, so that the socket goes away with the process.
    auto *server = new QLocalServer(QCoreApplication::instance());
    // UserAccessOption limits who may connect to the same user.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    bool listening = server->listen(name);
    // The name is in use, but nobody answers on it, so the name is stale. It is removed, and
    // listening is tried once more.
    if (!listening && server->serverError() == QAbstractSocket::AddressInUseError &&
        !someoneListens(name)) {
        // Left over by an instance that ended without closing it.
        QLocalServer::removeServer(name);
        listening = server->listen(name);
    }
    if (!listening) {
        Log::write(QStringLiteral("Push client could not listen: %1").arg(server->errorString()));
        delete server;
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        // One newConnection signal can stand for several pending connections, so all of them are
        // drained.
        while (QLocalSocket *socket = server->nextPendingConnection())
            serve(socket);
    });
    g_server = server;
}

bool PushClient::handToRunningInstance(const QString &applicationId, const QByteArray &payloadJson)
{
    // This is the same limit the receiving side enforces when it reads the header.
    if (payloadJson.size() > MaxPayloadBytes)
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName(applicationId));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    QByteArray frame(kFrameHeader, '\0');
    // A 10-byte payload goes out as 00 00 00 0A followed by its ten bytes.
    qToBigEndian<quint32>(quint32(payloadJson.size()), frame.data());
    frame.append(payloadJson);
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        // Each wait blocks for up to a second. A timeout returns false even if part of the frame
        // was already sent.
        if (!socket.waitForBytesWritten(kConnectTimeoutMs))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}

void PushClient::openNotification(const QByteArray &payloadJson)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(payloadJson, &error);
    // A parse error or a top-level array drops the payload before the handler is consulted.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        Log::write(QStringLiteral("Push payload dropped: not a JSON object"));
        return;
    }
    const QJsonObject root = doc.object();
    PushNotification note;
    note.title = root.value(QLatin1String("title")).toString();
    note.body = root.value(QLatin1String("body")).toString();
    const QJsonValue data = root.value(QLatin1String("additionalData"));
    // additionalData stays unset unless it is a JSON object.
    if (data.isObject())
        note.additionalData = data.toObject();
    if (!g_handler)
        return;
    // The handler may stop or restart the client: call a copy.
    const Handler handler = g_handler;
    handler(note);
}

void PushClient::stop()
{
    if (g_server) {
        g_server->close();
        // Deleting the server also turns the QPointer g_server null.
        delete g_server.data();
    }
    g_handler = nullptr;
}

} // namespace platform
