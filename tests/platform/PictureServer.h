#pragma once

// A tiny HTTP server for picture tests. It answers
//   "/red.png", "/blue.png"   small PNG pictures of one colour,
//   "/photo.jpg"              a 1600x1600 JPEG photo,
//   "/slow.png"               a green PNG after a delay,
//   "/text"                   an HTML page,
// anything else 404, and whatever setPicture() puts in place. Pictures carry an ETag and a
// Last-Modified date, and cache headers that forbid keeping them; a request whose
// If-None-Match names the current ETag is answered 304. It counts, per path, the pictures it
// has sent whole and the 304 answers.

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QHash>
#include <QHostAddress>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace platformtest {

inline QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QByteArray pngOf(const QColor &color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    return encoded(image, "PNG");
}

// A square photo of a product: a soft backdrop and a shaded disc.
inline QImage photo(int side = 1600)
{
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient backdrop(0, 0, 0, side);
    backdrop.setColorAt(0, QColor(0xf4, 0xf1, 0xea));
    backdrop.setColorAt(1, QColor(0xc9, 0xc2, 0xb3));
    painter.fillRect(image.rect(), backdrop);
    QRadialGradient shade(side * 0.4, side * 0.4, side * 0.45);
    shade.setColorAt(0, QColor(0xe8, 0x5d, 0x4a));
    shade.setColorAt(1, QColor(0x7a, 0x1f, 0x14));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(QPointF(side / 2.0, side / 2.0), side * 0.35, side * 0.35);
    return image;
}

inline const QByteArray &photoJpeg()
{
    static const QByteArray bytes = encoded(photo(), "JPEG");
    return bytes;
}

class PictureServer final : public QTcpServer
{
public:
    static constexpr int SlowDelayMs = 400;

    PictureServer()
    {
        setPicture(QStringLiteral("/red.png"), pngOf(Qt::red));
        setPicture(QStringLiteral("/blue.png"), pngOf(Qt::blue));
        setPicture(QStringLiteral("/slow.png"), pngOf(Qt::green));
        setPicture(QStringLiteral("/photo.jpg"), photoJpeg(), "image/jpeg");
        listen(QHostAddress::LocalHost, 0);
        m_port = serverPort();
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }

    [[nodiscard]] QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    // Pictures sent whole, and 304 answers, for a path.
    [[nodiscard]] int served(const QString &path) const { return m_served.value(path); }
    [[nodiscard]] int notModified(const QString &path) const { return m_notModified.value(path); }

    void setPicture(const QString &path, const QByteArray &bytes,
                    const QByteArray &type = "image/png")
    {
        m_pictures.insert(path, Picture{bytes, type});
    }
    // No more connections are taken, as when the network is gone.
    void stop() { close(); }

private:
    struct Picture
    {
        QByteArray bytes;
        QByteArray type;
    };

    static QByteArray etagOf(const QByteArray &bytes)
    {
        return '"' + QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex() + '"';
    }

    void read(QTcpSocket *socket)
    {
        QByteArray &request = m_pending[socket];
        request.append(socket->readAll());
        if (!request.contains("\r\n\r\n"))
            return;
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        QByteArray ifNoneMatch;
        for (const QByteArray &line : request.split('\n')) {
            if (line.toLower().startsWith("if-none-match:"))
                ifNoneMatch = line.mid(line.indexOf(':') + 1).trimmed();
        }
        m_pending.remove(socket);

        if (path == QLatin1String("/text")) {
            answer(socket, "200 OK", "text/html", "<html><body>no picture</body></html>");
            return;
        }
        const auto picture = m_pictures.constFind(path);
        if (picture == m_pictures.cend()) {
            answer(socket, "404 Not Found", "text/plain", "not found");
            return;
        }
        const QByteArray etag = etagOf(picture->bytes);
        if (ifNoneMatch == etag) {
            ++m_notModified[path];
            answer(socket, "304 Not Modified", {}, {}, etag);
            return;
        }
        ++m_served[path];
        const Picture sent = *picture;
        if (path != QLatin1String("/slow.png")) {
            answer(socket, "200 OK", sent.type, sent.bytes, etag);
            return;
        }
        QTimer::singleShot(SlowDelayMs, this, [this, guard = QPointer(socket), sent, etag] {
            if (guard)
                answer(guard, "200 OK", sent.type, sent.bytes, etag);
        });
    }

    void answer(QTcpSocket *socket, const QByteArray &status, const QByteArray &type,
                const QByteArray &body, const QByteArray &etag = {})
    {
        QByteArray head = "HTTP/1.1 " + status +
                          "\r\nConnection: close\r\nCache-Control: no-store, max-age=0\r\n";
        if (!type.isEmpty())
            head += "Content-Type: " + type + "\r\n";
        if (!etag.isEmpty())
            head += "ETag: " + etag + "\r\nLast-Modified: Tue, 02 Jan 2024 10:00:00 GMT\r\n";
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
        socket->write(head + body);
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    quint16 m_port = 0;
    QHash<QString, Picture> m_pictures;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QHash<QString, int> m_served;
    QHash<QString, int> m_notModified;
};

} // namespace platformtest
