/*
 * Keeps an index of the cache folder on the main thread, holding each file's size and a use
 * counter, and deletes the least recently used files once the total passes the cap. A file is
 * named by the SHA-1 hex of the encoded address plus ".pic" and holds a magic line, an ETag line
 * and a Last-Modified line, followed by the picture bytes. setDirectory lists the folder on the
 * global thread pool and posts the result back to indexed(), which seeds the index and calls
 * onReady. open() and write() are static and touch only the file at the path given.
 */
#include "ImageDiskCache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>

#include <algorithm>

namespace platform {

namespace {

const QByteArray Magic = QByteArrayLiteral("picture 1\n");
const QString Suffix = QStringLiteral(".pic");

// One header line: the value without line breaks.
QByteArray line(QByteArray value)
{
    // A line break inside a validator would shift the header lines that open() reads back, so each
    // one becomes a space.
    value.replace('\r', ' ');
    value.replace('\n', ' ');
    return value + '\n';
}

QByteArray readValue(QFile &file)
{
    QByteArray value = file.readLine();
    if (value.endsWith('\n'))
        value.chop(1);
    return value;
}

} // namespace

QString ImageDiskCache::fileNameOf(const QUrl &address)
{
    // Every address gives 40 hex characters plus ".pic", so addresses that encode alike share one
    // file.
    return QString::fromLatin1(
               QCryptographicHash::hash(address.toEncoded(), QCryptographicHash::Sha1).toHex()) +
           Suffix;
}

void ImageDiskCache::setDirectory(const QString &path)
{
    m_directory = path;
    m_items.clear();
    m_byLastUse.clear();
    m_size = 0;
    m_clock = 0;
    // Dropping the shared pointer expires the weak copy held by a listing already under way, so
    // its result is ignored.
    m_indexing.reset();
    if (path.isEmpty()) {
        indexed(std::vector<File>()); // off: ready at once, with nothing in it
        return;
    }
    // Without an application object there is nothing to post the result back to, so the folder is
    // listed at once on this thread.
    if (!QCoreApplication::instance()) {
        indexed(list(path));
        return;
    }
    m_indexing = std::make_shared<char>();
    // The result is posted to the application object's thread and applied only while the weak
    // pointer has not expired, that is while no later setDirectory has replaced it.
    QThreadPool::globalInstance()->start([this, path, indexing = std::weak_ptr<char>(m_indexing)] {
        const std::optional<std::vector<File>> files = list(path);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, indexing, files] {
                // The cache is gone, or it moved to another folder meanwhile.
                if (!indexing.expired())
                    indexed(files);
            },
            Qt::QueuedConnection);
    });
}

std::optional<std::vector<ImageDiskCache::File>> ImageDiskCache::list(const QString &path)
{
    QDir dir(path);
    // mkpath makes the folder when it is missing. When that fails, nullopt makes indexed() turn
    // the cache off.
    if (!dir.mkpath(QStringLiteral(".")))
        return std::nullopt;
    // The oldest first, so that the order of use carries over from the last run.
    // The suffix is compared here: a name filter would compile a pattern per listing.
    const QFileInfoList infos = dir.entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    std::vector<File> files;
    files.reserve(size_t(infos.size()));
    for (const QFileInfo &info : infos) {
        if (info.fileName().endsWith(Suffix))
            files.push_back({info.fileName(), info.size()});
    }
    return files;
}

void ImageDiskCache::indexed(const std::optional<std::vector<File>> &files)
{
    // With no index under way, isReady() is true from here on.
    m_indexing.reset();
    if (!files)
        m_directory.clear();
    for (const File &file : files.value_or(std::vector<File>())) {
        // A file that added() entered while the listing ran is newer than the listed one, so it
        // keeps its size and place.
        if (m_items.contains(file.name))
            continue; // written meanwhile
        // Listed files get rising clock values in modification-time order, so the oldest file is
        // the first that evict() deletes.
        const Item item{file.bytes, ++m_clock};
        m_items.insert(file.name, item);
        m_byLastUse.emplace(item.lastUse, file.name);
        m_size += item.bytes;
    }
    // The folder may already be over the cap, for example after the cap was lowered.
    evict();
    if (onReady)
        onReady();
}

void ImageDiskCache::setMaximumSize(qint64 bytes)
{
    // A negative cap counts as 0, which evicts every file.
    m_maximumSize = std::max<qint64>(0, bytes);
    evict();
}

bool ImageDiskCache::contains(const QUrl &address) const
{
    return !m_directory.isEmpty() && m_items.contains(fileNameOf(address));
}

QString ImageDiskCache::pathOf(const QUrl &address) const
{
    return m_directory.isEmpty() ? QString() : QDir(m_directory).filePath(fileNameOf(address));
}

void ImageDiskCache::touch(const QUrl &address)
{
    const auto it = m_items.find(fileNameOf(address));
    if (it == m_items.end())
        return;
    // The clock only rises, so each use key is unique: the old key is erased and the new one added
    // in its place.
    m_byLastUse.erase(it->lastUse);
    it->lastUse = ++m_clock;
    m_byLastUse.emplace(it->lastUse, it.key());
}

void ImageDiskCache::added(const QUrl &address, qint64 bytes)
{
    if (m_directory.isEmpty() || bytes < 0)
        return;
    const QString name = fileNameOf(address);
    // A file written again replaces its old entry, so its bytes are not counted twice.
    forget(name);
    const Item item{bytes, ++m_clock};
    m_items.insert(name, item);
    m_byLastUse.emplace(item.lastUse, name);
    m_size += bytes;
    evict();
}

void ImageDiskCache::remove(const QUrl &address)
{
    if (m_directory.isEmpty())
        return;
    const QString name = fileNameOf(address);
    forget(name);
    // The file is deleted even when the index did not list it.
    QFile::remove(QDir(m_directory).filePath(name));
}

void ImageDiskCache::forget(const QString &name)
{
    const auto it = m_items.find(name);
    if (it == m_items.end())
        return;
    m_byLastUse.erase(it->lastUse);
    m_size -= it->bytes;
    m_items.erase(it);
}

void ImageDiskCache::evict()
{
    const QDir dir(m_directory);
    // With a cap of 100 MB, a total of 105 MB and oldest files of 3 and 4 MB, both go and the
    // total is 98 MB. The loop also stops once the index is empty.
    while (m_size > m_maximumSize && !m_byLastUse.empty()) {
        const QString name = m_byLastUse.begin()->second;
        forget(name);
        QFile::remove(dir.filePath(name));
    }
}

std::optional<ImageDiskCache::Stored> ImageDiskCache::open(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return std::nullopt;
    // QFile::readLine with this limit reads at most Magic.size() bytes, so only an exact magic
    // line passes. A file of any other layout counts as missing.
    if (file->readLine(Magic.size() + 1) != Magic)
        return std::nullopt;
    Stored stored;
    stored.etag = readValue(*file);
    stored.lastModified = readValue(*file);
    // A file that ends after its headers holds no picture.
    if (file->atEnd())
        return std::nullopt;
    // A modification time of now puts this file last in list()'s order on the next run.
    file->setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    stored.picture = std::move(file);
    return stored;
}

qint64 ImageDiskCache::write(const QString &path, const Entry &entry)
{
    if (path.isEmpty())
        return -1;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    const QByteArray head = Magic + line(entry.etag) + line(entry.lastModified);
    file.write(head);
    file.write(entry.bytes);
    // The size counts the header too, matching the file on disk. QSaveFile replaces the file only
    // on a successful commit.
    return file.commit() ? head.size() + entry.bytes.size() : -1;
}

} // namespace platform
