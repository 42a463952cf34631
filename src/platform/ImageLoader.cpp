#include "ImageLoader.h"

#include "Http.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

namespace platform {

namespace {
constexpr int kMemoryCacheKiB = 64 * 1024;
constexpr qint64 kDiskCacheBytes = 100LL * 1024 * 1024;

QString defaultDiskCacheDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("images"));
}
} // namespace

ImageLoader &ImageLoader::instance()
{
    static QPointer<ImageLoader> loader;
    if (!loader)
        loader = new ImageLoader(qApp);
    return *loader;
}

ImageLoader::ImageLoader(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_memory.setMaxCost(kMemoryCacheKiB);
    setDiskCacheDirectory(defaultDiskCacheDirectory());
}

void ImageLoader::setDiskCacheDirectory(const QString &path)
{
    if (path.isEmpty()) {
        m_manager->setCache(nullptr); // deletes the old cache
        m_diskCache = nullptr;
        return;
    }
    auto *cache = new QNetworkDiskCache(this);
    cache->setCacheDirectory(path);
    cache->setMaximumCacheSize(kDiskCacheBytes);
    m_manager->setCache(cache);
    m_diskCache = cache;
}

QString ImageLoader::diskCacheDirectory() const
{
    return m_diskCache ? m_diskCache->cacheDirectory() : QString();
}

bool ImageLoader::isLoadable(const QUrl &address)
{
    if (!address.isValid())
        return false;
    const QString scheme = address.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !address.host().isEmpty();
    return scheme == QLatin1String("file") || scheme == QLatin1String("qrc");
}

void ImageLoader::load(const QUrl &address, QObject *context, Callback done)
{
    if (!done)
        done = [](const QImage &) {};
    if (!isLoadable(address)) {
        done(QImage());
        return;
    }
    const QString key = address.toString(QUrl::FullyEncoded);
    if (const QImage *cached = m_memory.object(key)) {
        done(*cached);
        return;
    }

    QList<Waiter> &waiters = m_waiting[key];
    waiters.append(Waiter{context != nullptr, context, std::move(done)});
    if (waiters.size() > 1)
        return; // the transfer is under way

    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::PreferCache);
    request.setTransferTimeout(Http::timeoutMs());
    QNetworkReply *reply = m_manager->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] { finished(reply, key); });
}

void ImageLoader::finished(QNetworkReply *reply, const QString &key)
{
    reply->deleteLater();
    QImage image;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool ok = reply->error() == QNetworkReply::NoError
                    && (!status.isValid() || (status.toInt() >= 200 && status.toInt() < 300));
    if (ok) {
        const QByteArray bytes = reply->readAll();
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        image = reader.read();
    }
    if (!image.isNull()) {
        const int cost = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
        m_memory.insert(key, new QImage(image), cost);
    }

    const QList<Waiter> waiters = m_waiting.take(key);
    for (const Waiter &w : waiters) {
        if (w.guarded && !w.context)
            continue;
        w.done(image);
    }
}

void ImageLoader::prefetch(const QList<QUrl> &addresses)
{
    for (const QUrl &address : addresses)
        load(address, nullptr, {});
}

void ImageLoader::clearMemoryCache()
{
    m_memory.clear();
}

} // namespace platform
