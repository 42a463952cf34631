#pragma once

// Tells whether anything in the process (or on the machine) opened or read a file while the
// watch lived: Linux inotify on the file itself.

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

namespace platformtest {

class FileOpenWatch final
{
public:
    explicit FileOpenWatch(const QString &path)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch =
                inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
    }
    ~FileOpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileOpenWatch(const FileOpenWatch &) = delete;
    FileOpenWatch &operator=(const FileOpenWatch &) = delete;

    [[nodiscard]] bool isWatching() const { return m_fd >= 0 && m_watch >= 0; }

    // True once the file has been opened or read since the watch began.
    [[nodiscard]] bool opened()
    {
        alignas(inotify_event) char events[4096];
        while (m_fd >= 0 && ::read(m_fd, events, sizeof events) > 0)
            m_opened = true;
        return m_opened;
    }

private:
    int m_fd;
    int m_watch = -1;
    bool m_opened = false;
};

} // namespace platformtest
