#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Pictures kept on disk by address, whatever the server's cache headers say, so that a start
// without a network still shows the pictures seen before. One file per address holds the
// picture's bytes and the server's validators (ETag, Last-Modified) for revalidation. The
// total size is capped: the least recently used pictures go first.
//
// The index lives on the main thread; it is read from the folder on a worker thread, and the
// cache is ready once it has arrived (onReady). Reading and writing the files are pure functions
// on a path, done on worker threads; a file removed meanwhile simply reads as missing.
class ImageDiskCache final
{
public:
    struct Entry
    {
        QByteArray bytes;
        QByteArray etag;
        QByteArray lastModified;
    };

    // An empty path turns the disk cache off. The index is read from the folder's files (made
    // when missing), the least recently used first, on a worker thread: until it has arrived
    // the cache is not ready and knows no file.
    void setDirectory(const QString &path);
    [[nodiscard]] bool isReady() const { return !m_indexing; }
    // Told on the main thread when the index of the folder set last has arrived.
    std::function<void()> onReady;
    [[nodiscard]] QString directory() const { return m_directory; }
    void setMaximumSize(qint64 bytes);
    [[nodiscard]] qint64 maximumSize() const { return m_maximumSize; }
    [[nodiscard]] qint64 size() const { return m_size; }

    [[nodiscard]] bool contains(const QUrl &address) const;
    // The file that holds (or will hold) the address; empty when the cache is off.
    [[nodiscard]] QString pathOf(const QUrl &address) const;
    // The address was used: it is the last to go.
    void touch(const QUrl &address);
    // A file written with write() for the address now holds `bytes` bytes; the least recently
    // used files go until the total is within the cap again.
    void added(const QUrl &address, qint64 bytes);
    void remove(const QUrl &address);

    // A stored file opened for its picture: `picture` stands at the picture's first byte, so
    // that the decoder reads the picture from the file as it goes.
    struct Stored
    {
        std::unique_ptr<QFile> picture;
        QByteArray etag;
        QByteArray lastModified;
    };

    // For worker threads. open() also marks the file as used, so the order of use outlives
    // the process; write() replaces the file whole or not at all and gives its size (-1 when
    // it could not be written).
    [[nodiscard]] static std::optional<Stored> open(const QString &path);
    [[nodiscard]] static qint64 write(const QString &path, const Entry &entry);

private:
    struct Item
    {
        qint64 bytes = 0;
        quint64 lastUse = 0;
    };
    struct File
    {
        QString name;
        qint64 bytes = 0;
    };

    // The folder's pictures, the least recently used first; nothing when it cannot be made.
    [[nodiscard]] static std::optional<std::vector<File>> list(const QString &path);
    void indexed(const std::optional<std::vector<File>> &files);

    [[nodiscard]] static QString fileNameOf(const QUrl &address);
    void forget(const QString &name);
    void evict();

    QString m_directory;
    std::shared_ptr<char> m_indexing; // the index under way; replaced when the folder changes
    qint64 m_maximumSize = 100LL * 1024 * 1024;
    qint64 m_size = 0;
    quint64 m_clock = 0;
    QHash<QString, Item> m_items;           // by file name
    std::map<quint64, QString> m_byLastUse; // the least recently used first
};

} // namespace platform
