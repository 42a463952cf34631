#pragma once

#include "ImageDiskCache.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QThreadPool>
#include <QUrl>

#include <functional>

class QNetworkReply;
class QThread;

namespace platform {

// Loads pictures by address for the whole process.
// - Transfers go through the process's one network access manager (see Http), at a lower
//   priority than requests; loads of the same address share one transfer.
// - Pictures are decoded on worker threads, at the size they are shown (see ImageDecoder),
//   and handed back to the main thread as values.
// - A memory cache keeps decoded pictures at the size they were asked for; a disk cache keeps
//   the transferred files by address whatever the server's cache headers say (see
//   ImageDiskCache). A picture found on disk is shown at once and, once per run, revalidated
//   with the server's validators (If-None-Match, If-Modified-Since): a changed picture
//   replaces the stored one for the next time it is asked for.
class ImageLoader final : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(const QImage &)>;

    static ImageLoader &instance();
    ~ImageLoader() override;

    // Calls done on the main thread with the picture, or with a null image when the address is
    // not loadable (see isLoadable), the transfer fails or the reply is not a picture. When
    // context is given, done is called only while it is alive. A picture in the memory cache, and
    // an address that cannot be loaded, answer at once; everything else answers later. pixels and
    // aspect give the size in device pixels as ImageDecoder reads them; the first form decodes the
    // picture at its own size.
    void load(const QUrl &address, QObject *context, Callback done);
    void load(const QUrl &address, const QSize &pixels, Qt::AspectRatioMode aspect,
              QObject *context, Callback done);
    // Fetches pictures into the disk cache (those not there yet), without decoding them.
    void prefetch(const QList<QUrl> &addresses);

    void clearMemoryCache();
    [[nodiscard]] qsizetype memoryCacheBytes() const { return m_memory.totalCost(); }
    [[nodiscard]] qsizetype memoryCachePictures() const { return m_memory.count(); }

    // The disk cache folder (default: "images" in the application's cache folder; empty turns
    // the disk cache off). Setting it reads the folder's index again, as a new start does.
    void setDiskCacheDirectory(const QString &path);
    [[nodiscard]] QString diskCacheDirectory() const { return m_disk.directory(); }
    void setDiskCacheLimit(qint64 bytes);
    [[nodiscard]] qint64 diskCacheLimit() const { return m_disk.maximumSize(); }
    [[nodiscard]] qint64 diskCacheSize() const { return m_disk.size(); }
    // The picture of that address is kept on disk (its file written whole).
    [[nodiscard]] bool isOnDisk(const QUrl &address) const { return m_disk.contains(address); }

    // The thread that decoded the last picture handed back (for tests).
    [[nodiscard]] const QThread *lastDecodingThread() const { return m_lastDecodingThread; }

    // Only pictures on the web are loaded: an http or https address with a host. Any other
    // address (a local file, a resource, "data:") is never opened, whoever named it; the
    // application's own pictures are read as resources (see ImageView's placeholder).
    [[nodiscard]] static bool isLoadable(const QUrl &address);
    // isLoadable, with a log line for an address of another scheme (a text without a scheme,
    // such as "NULL", is refused without one).
    [[nodiscard]] static bool checkLoadable(const QUrl &address);

private:
    explicit ImageLoader(QObject *parent);

    struct Waiter
    {
        bool guarded = false;
        QPointer<QObject> context;
        Callback done;
    };
    // One picture at one size, with everyone waiting for it.
    struct Request
    {
        QUrl address;
        QSize pixels;
        Qt::AspectRatioMode aspect = Qt::KeepAspectRatio;
        QList<Waiter> waiters;
    };
    // One transfer of an address, and the requests waiting for its bytes.
    struct Transfer
    {
        QStringList requests;
        bool revalidation = false;
    };
    struct Validators
    {
        QByteArray etag;
        QByteArray lastModified;
    };

    void readFromDisk(const QString &key);
    void readFinished(const QString &key, const QImage &image, const Validators &validators,
                      const QThread *thread, quint64 diskGeneration);
    void fetch(const QUrl &address, const QString &key, const Validators *revalidate = nullptr);
    void transferFinished(QNetworkReply *reply, const QString &addressKey, const QUrl &address);
    void finish(const QString &key, const QImage &image);
    void forgetDecoded(const QString &addressKey);
    void diskCacheReady();

    QThreadPool m_pool;
    ImageDiskCache m_disk;
    quint64 m_diskGeneration = 0;
    QCache<QString, QImage> m_memory;
    QHash<QString, Request> m_requests;   // by memory key
    QHash<QString, Transfer> m_transfers; // by address
    QSet<QString> m_checked;              // addresses fetched or revalidated in this run
    QList<QString> m_waitingForDisk;      // requests that wait for the disk cache's index
    QList<QUrl> m_prefetchWaiting;
    const QThread *m_lastDecodingThread = nullptr;
};

} // namespace platform
