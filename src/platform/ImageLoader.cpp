/*
 * Loads http and https pictures for the UI through one instance parented to the application. A
 * request is keyed by address, shown size and aspect; the memory cache answers first, and callers
 * of a key already under way join its waiters. Otherwise the picture is decoded from the disk
 * cache on a private two-thread pool, or fetched once per address over the shared network manager.
 * Results return by queued calls and reach waiters through finish(). A disk hit whose file has
 * validators is revalidated with one conditional GET per address per cache folder.
 */
#include "ImageLoader.h"

#include "Http.h"
#include "ImageDecoder.h"
#include "Log.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

#include <algorithm>

namespace platform {

namespace {

// The memory cache's cost is each image's size in bytes, so it holds about 64 MiB of decoded
// pixels.
constexpr qsizetype MemoryCacheBytes = 64 * 1024 * 1024;

// In the application's data folder, so that each run's data folder has its own pictures.
QString defaultDiskCacheDirectory()
{
    return QDir(UserDefaults::dataDirectory()).filePath(QStringLiteral("images"));
}

QString addressKey(const QUrl &address)
{
    return address.toString(QUrl::FullyEncoded);
}

QString memoryKey(const QUrl &address, const QSize &pixels, Qt::AspectRatioMode aspect)
{
    // The line break ends the address part, so forgetDecoded() can drop every size of an address
    // by prefix. An unsized load is "address\n"; 120×80 with KeepAspectRatio adds "120x80/1".
    QString key = addressKey(address) + QLatin1Char('\n');
    if (!pixels.isEmpty())
        key += QStringLiteral("%1x%2/%3").arg(pixels.width()).arg(pixels.height()).arg(aspect);
    return key;
}

bool isRemote(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

ImageLoader &ImageLoader::instance()
{
    // QPointer reads null once the loader has been destroyed along with qApp, and a later call
    // then makes a new one.
    static QPointer<ImageLoader> loader;
    if (!loader)
        loader = new ImageLoader(qApp);
    return *loader;
}

ImageLoader::ImageLoader(QObject *parent)
    : QObject(parent)
{
    // Decoding at the shown size is short work: two threads keep the main page's pictures
    // coming, started when the first picture is read (none before) and below the UI thread's
    // priority, so that they neither take the start's time nor keep stacks and memory arenas
    // for long once the pictures are in.
    m_pool.setMaxThreadCount(std::min(QThread::idealThreadCount(), 2));
    m_pool.setThreadPriority(QThread::LowPriority);
    // Idle threads end after 5 s.
    m_pool.setExpiryTimeout(5000);
    m_memory.setMaxCost(MemoryCacheBytes);
    // onReady is set before setDirectory, which calls indexed() at once when the cache is off or
    // there is no application object.
    m_disk.onReady = [this] { diskCacheReady(); };
    setDiskCacheDirectory(defaultDiskCacheDirectory());
}

ImageLoader::~ImageLoader()
{
    // Workers hand their results to this object: none may be left running.
    m_pool.clear();
    m_pool.waitForDone();
}

bool ImageLoader::isLoadable(const QUrl &address)
{
    // Needs a valid address with an http or https scheme and a host.
    return address.isValid() && isRemote(address) && !address.host().isEmpty();
}

bool ImageLoader::checkLoadable(const QUrl &address)
{
    if (isLoadable(address))
        return true;
    // A text that names no address at all ("NULL", a missing setting) is not worth a line.
    if (!address.isEmpty() && (!address.isValid() || !address.scheme().isEmpty())) {
        Log::write(QStringLiteral("Picture refused: only http and https addresses are loaded (%1)")
                       .arg(address.toString()));
    }
    return false;
}

void ImageLoader::setDiskCacheDirectory(const QString &path)
{
    // The bumped generation makes results of work started under the old folder leave the new index
    // alone. Clearing m_checked lets every address be revalidated again.
    ++m_diskGeneration;
    m_checked.clear();
    // What waited for the index goes on once the cache is ready (at once when it is off).
    m_disk.setDirectory(path);
}

void ImageLoader::setDiskCacheLimit(qint64 bytes)
{
    m_disk.setMaximumSize(bytes);
}

void ImageLoader::load(const QUrl &address, QObject *context, Callback done)
{
    load(address, QSize(), Qt::KeepAspectRatio, context, std::move(done));
}

void ImageLoader::load(const QUrl &address, const QSize &pixels, Qt::AspectRatioMode aspect,
                       QObject *context, Callback done)
{
    // An empty callback is replaced, so finish() can call every waiter without a check.
    if (!done)
        done = [](const QImage &) {};
    if (!checkLoadable(address)) {
        done(QImage());
        return;
    }
    const QString key = memoryKey(address, pixels, aspect);
    if (const QImage *cached = m_memory.object(key)) {
        // A memory hit still counts as a use of the disk file, so the file stays recent.
        m_disk.touch(address);
        done(*cached);
        return;
    }

    auto it = m_requests.find(key);
    const bool underWay = it != m_requests.end();
    if (!underWay)
        it = m_requests.insert(key, Request{address, pixels, aspect, {}});
    // A waiter given a context is skipped in finish() when that context reads null by then. A
    // waiter with no context is always called.
    it->waiters.append(Waiter{context != nullptr, context, std::move(done)});
    if (underWay)
        return;
    // Until the index arrives, contains() knows no file, so the key waits for diskCacheReady().
    if (!m_disk.isReady()) {
        m_waitingForDisk.append(key); // the disk cache's index is being read
        return;
    }
    if (m_disk.contains(address))
        readFromDisk(key);
    else
        fetch(address, key);
}

void ImageLoader::readFromDisk(const QString &key)
{
    const Request &request = m_requests.value(key);
    m_disk.touch(request.address);
    // The path, size, aspect and generation are copied into the task, so the worker reads no
    // member of the loader.
    m_pool.start([this, key, path = m_disk.pathOf(request.address), pixels = request.pixels,
                  aspect = request.aspect, generation = m_diskGeneration] {
        QImage image;
        Validators validators;
        if (const auto stored = ImageDiskCache::open(path)) {
            // open() leaves the file at the first picture byte, so decoding reads the picture from
            // there.
            image = ImageDecoder::decode(*stored->picture, pixels, aspect);
            validators = {stored->etag, stored->lastModified};
        }
        const QThread *thread = QThread::currentThread();
        QMetaObject::invokeMethod(
            this, [=, this] { readFinished(key, image, validators, thread, generation); },
            Qt::QueuedConnection);
    });
}

void ImageLoader::readFinished(const QString &key, const QImage &image,
                               const Validators &validators, const QThread *thread,
                               quint64 diskGeneration)
{
    const auto it = m_requests.constFind(key);
    if (it == m_requests.cend())
        return;
    const QUrl address = it->address;
    m_lastDecodingThread = thread;
    const bool sameCache = diskGeneration == m_diskGeneration;
    // A file that will not open or decode is deleted (only in the same folder) and the picture is
    // fetched instead.
    if (image.isNull()) {
        // Gone or damaged on disk: the network has it.
        if (sameCache)
            m_disk.remove(address);
        fetch(address, key);
        return;
    }
    // The picture is shown first. The revalidation that may follow carries an empty key, so no
    // request waits for it.
    finish(key, image);
    if (sameCache && !m_checked.contains(addressKey(address)) &&
        !(validators.etag.isEmpty() && validators.lastModified.isEmpty()))
        fetch(address, QString(), &validators);
}

void ImageLoader::fetch(const QUrl &address, const QString &key, const Validators *revalidate)
{
    const QString where = addressKey(address);
    // The address counts as checked even when it joins a transfer already under way.
    m_checked.insert(where);
    auto it = m_transfers.find(where);
    if (it != m_transfers.end()) {
        // An empty key comes from a prefetch or a revalidation: such a transfer has no request to
        // finish.
        if (!key.isEmpty())
            it->requests.append(key);
        return;
    }
    Transfer transfer;
    if (!key.isEmpty())
        transfer.requests.append(key);
    // Only the transfer's starter sets the flag; a plain fetch that joins a revalidation does not
    // clear it.
    transfer.revalidation = revalidate != nullptr;
    m_transfers.insert(where, transfer);

    QNetworkRequest request(address);
    // Requests for the shop's data go first in the shared pool of connections.
    request.setPriority(QNetworkRequest::LowPriority);
    request.setTransferTimeout(Http::timeoutMs());
    if (revalidate) {
        if (!revalidate->etag.isEmpty())
            request.setRawHeader("If-None-Match", revalidate->etag);
        if (!revalidate->lastModified.isEmpty())
            request.setRawHeader("If-Modified-Since", revalidate->lastModified);
    }
    QNetworkReply *reply = Http::networkManager().get(request);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, where, address] { transferFinished(reply, where, address); });
}

void ImageLoader::transferFinished(QNetworkReply *reply, const QString &addressKey,
                                   const QUrl &address)
{
    reply->deleteLater();
    const Transfer transfer = m_transfers.take(addressKey);
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply without a status attribute counts as 200, so only its network error can fail it.
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 200;

    // This is checked before the error test. Each waiting request is read from disk again, or
    // finished empty if the file has been evicted meanwhile. A revalidation with no requests
    // changes nothing.
    if (status == 304) {
        // Unchanged: what the disk holds is current.
        for (const QString &key : transfer.requests) {
            if (m_disk.contains(address))
                readFromDisk(key);
            else
                finish(key, QImage());
        }
        return;
    }
    // On failure the waiters get a null image and the disk file, if any, is kept.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        for (const QString &key : transfer.requests)
            finish(key, QImage());
        return;
    }

    struct Target
    {
        QString key;
        QSize pixels;
        Qt::AspectRatioMode aspect;
    };
    QList<Target> targets;
    // Requests that are gone by now are left out.
    for (const QString &key : transfer.requests) {
        const auto it = m_requests.constFind(key);
        if (it != m_requests.cend())
            targets.append(Target{key, it->pixels, it->aspect});
    }
    ImageDiskCache::Entry entry{reply->readAll(), reply->rawHeader("ETag"),
                                reply->rawHeader("Last-Modified")};
    const QString path = m_disk.pathOf(address);
    // With the cache off the path is empty and write() returns -1, so nothing is stored.
    m_pool.start([this, entry = std::move(entry), path, targets, address, addressKey,
                  revalidation = transfer.revalidation, generation = m_diskGeneration] {
        // Only bytes that look like a picture are stored, so a page served with status 200 in
        // place of a picture is not kept.
        const qint64 stored =
            ImageDecoder::isPicture(entry.bytes) ? ImageDiskCache::write(path, entry) : -1;
        QList<QImage> images;
        for (const Target &target : targets)
            images.append(ImageDecoder::decode(entry.bytes, target.pixels, target.aspect));
        const QThread *thread = QThread::currentThread();
        QMetaObject::invokeMethod(
            this,
            [=, this] {
                // A file written for an older folder is not entered into the current index.
                if (stored >= 0 && generation == m_diskGeneration)
                    m_disk.added(address, stored);
                // New bytes from a revalidation drop every decoded size of the address from
                // memory, so later loads decode the new file. The targets finished below are
                // inserted again afterwards.
                if (revalidation && stored >= 0)
                    forgetDecoded(addressKey);
                if (!targets.isEmpty())
                    m_lastDecodingThread = thread;
                // images holds one image per target, in the same order.
                for (qsizetype i = 0; i < targets.size(); ++i)
                    finish(targets.at(i).key, images.at(i));
            },
            Qt::QueuedConnection);
    });
}

void ImageLoader::finish(const QString &key, const QImage &image)
{
    // The cost is at least 1. QCache owns the new QImage.
    if (!image.isNull())
        m_memory.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
    // The request is removed before the callbacks run, so a callback that loads the same key
    // starts a new request instead of joining a finished one.
    const Request request = m_requests.take(key);
    for (const Waiter &waiter : request.waiters) {
        if (waiter.guarded && !waiter.context)
            continue;
        waiter.done(image);
    }
}

void ImageLoader::forgetDecoded(const QString &addressKey)
{
    // The separator keeps the prefix of "x" from matching the keys of "xy".
    const QString prefix = addressKey + QLatin1Char('\n');
    // The keys are copied first, so removing entries does not disturb the loop.
    const QList<QString> keys = m_memory.keys();
    for (const QString &key : keys) {
        if (key.startsWith(prefix))
            m_memory.remove(key);
    }
}

void ImageLoader::diskCacheReady()
{
    // The list is emptied before the parked keys are resumed.
    const QList<QString> keys = std::exchange(m_waitingForDisk, {});
    for (const QString &key : keys) {
        const auto it = m_requests.constFind(key);
        if (it == m_requests.constEnd())
            continue;
        if (m_disk.contains(it->address))
            readFromDisk(key);
        else
            fetch(it->address, key);
    }
    // Prefetches parked while the index was read run now.
    prefetch(std::exchange(m_prefetchWaiting, {}));
}

void ImageLoader::prefetch(const QList<QUrl> &addresses)
{
    if (!m_disk.isReady()) {
        m_prefetchWaiting += addresses;
        return;
    }
    for (const QUrl &address : addresses) {
        // A prefetch fetches only addresses that are not on disk. With no targets nothing is
        // decoded: the picture just lands in the disk cache.
        if (checkLoadable(address) && !m_disk.contains(address))
            fetch(address, QString());
    }
}

void ImageLoader::clearMemoryCache()
{
    // Only decoded images are dropped; the disk cache stays as it is.
    m_memory.clear();
}

} // namespace platform
