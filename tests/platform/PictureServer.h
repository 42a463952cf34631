#pragma once

// A tiny HTTP server for picture tests: "/red.png" and "/blue.png" answer PNG pictures,
// "/slow.png" answers a green PNG after a delay, "/text" answers an HTML page, anything else
// 404. It counts the requests it has answered, per path.

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QHostAddress>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace platformtest {

inline QByteArray pngOf(const QColor &color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PictureServer final : public QTcpServer
{
public:
    static constexpr int SlowDelayMs = 400;

    PictureServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }

    [[nodiscard]] QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }
    [[nodiscard]] int served(const QString &path) const { return m_served.value(path); }

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &request = m_pending[socket];
        request.append(socket->readAll());
        if (!request.contains("\r\n\r\n"))
            return;
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        m_pending.remove(socket);
        if (path == QLatin1String("/slow.png")) {
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(SlowDelayMs, this, [this, guard, path] {
                if (guard)
                    answer(guard, path, "200 OK", "image/png", pngOf(Qt::green));
            });
        } else if (path == QLatin1String("/red.png")) {
            answer(socket, path, "200 OK", "image/png", pngOf(Qt::red));
        } else if (path == QLatin1String("/blue.png")) {
            answer(socket, path, "200 OK", "image/png", pngOf(Qt::blue));
        } else if (path == QLatin1String("/text")) {
            answer(socket, path, "200 OK", "text/html", "<html><body>no picture</body></html>");
        } else {
            answer(socket, path, "404 Not Found", "text/plain", "not found");
        }
    }

    void answer(QTcpSocket *socket, const QString &path, const QByteArray &status,
                const QByteArray &type, const QByteArray &body)
    {
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type
                      + "\r\nCache-Control: max-age=3600\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        ++m_served[path];
    }

    QHash<QTcpSocket *, QByteArray> m_pending;
    QHash<QString, int> m_served;
};

} // namespace platformtest
