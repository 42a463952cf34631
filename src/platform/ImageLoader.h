#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

namespace platform {

// Loads pictures by address for the whole process, with a memory cache of decoded pictures
// and a disk cache of the transfers. Loads of the same address share one transfer.
class ImageLoader final : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(const QImage &)>;

    static ImageLoader &instance();

    // Calls done on the main thread with the picture, or with a null image when the address is
    // not valid, the transfer fails or the reply is not a picture. When context is given, done
    // is called only while it is alive. A picture in the memory cache, and an address that
    // cannot be loaded, answer at once; everything else answers later.
    void load(const QUrl &address, QObject *context, Callback done);
    // Fills the caches.
    void prefetch(const QList<QUrl> &addresses);

    void clearMemoryCache();
    // The disk cache folder (default: "images" in the application's cache folder).
    void setDiskCacheDirectory(const QString &path);
    [[nodiscard]] QString diskCacheDirectory() const;

    [[nodiscard]] static bool isLoadable(const QUrl &address);

private:
    explicit ImageLoader(QObject *parent);

    struct Waiter
    {
        bool guarded = false;
        QPointer<QObject> context;
        Callback done;
    };

    void finished(QNetworkReply *reply, const QString &key);

    QNetworkAccessManager *m_manager = nullptr;
    QNetworkDiskCache *m_diskCache = nullptr;
    QCache<QString, QImage> m_memory;
    QHash<QString, QList<Waiter>> m_waiting;
};

} // namespace platform
