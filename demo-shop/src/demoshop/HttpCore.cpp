#include "HttpCore.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace demoshop {

namespace {

using Clock = std::chrono::steady_clock;

// A line of a chunked body: the chunk's size and its extensions, or a trailer field.
constexpr std::size_t MaxChunkLineSize = 8 * 1024;
// How long a connection closed after a refusal lets the rest of the request arrive (and drops
// it), so that the client reads the refusal before the connection ends.
constexpr auto LingerTime = std::chrono::seconds(2);
constexpr int StopPollMs = 50;
// As Apache's defaults: a connection serves up to 100 requests and may sit idle for 5 s.
constexpr std::size_t KeepAliveMaxRequests = 100;
constexpr time_t KeepAliveTimeoutSec = 5;
// How long the rest of a request body (each wait for more of it) or a reply's write may take.
constexpr time_t ReadWriteTimeoutSec = 5;
// A body after which the memory the request took is given back to the system.
constexpr std::size_t LargeBodySize = 1024 * 1024;
// Connections waiting for a head at once; past it a new one is closed at once.
constexpr std::size_t MaxWaitingConnections = 4096;

bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd entry{fd, events, 0};
    for (;;) {
        const int result = ::poll(&entry, 1, timeoutMs);
        if (result < 0 && errno == EINTR)
            continue;
        // POLLHUP and POLLERR count as ready: the next read or write tells what happened.
        return result > 0;
    }
}

int toMilliseconds(time_t sec, time_t usec)
{
    return static_cast<int>(sec * 1000 + usec / 1000);
}

void addressOf(int sock, bool peer, std::string &ip, int &port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    auto *raw = reinterpret_cast<sockaddr *>(&address);
    if ((peer ? ::getpeername(sock, raw, &length) : ::getsockname(sock, raw, &length)) != 0)
        return;
    char host[NI_MAXHOST] = {};
    if (::getnameinfo(raw, length, host, sizeof(host), nullptr, 0, NI_NUMERICHOST) == 0)
        ip = host;
    if (address.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<sockaddr_in *>(&address)->sin_port);
    else if (address.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port);
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// A whole number of the given base, and nothing else.
std::optional<std::uint64_t> number(std::string_view text, int base)
{
    std::uint64_t value = 0;
    const char *end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc() || last != end)
        return std::nullopt;
    return value;
}

const char *reasonPhrase(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

const std::string TooLargeReason =
    "request body over " + std::to_string(HttpCore::MaxBodySize) + " bytes";

// How far the head at the start of the text has arrived.
struct HeadScan
{
    enum State {
        Incomplete,
        Complete,
        TooLarge, // past MaxHeadSize bytes or MaxHeaderFields fields
    };
    State state = Incomplete;
    std::size_t length = 0; // of a complete head, its blank line included
};

HeadScan scanHead(std::string_view text)
{
    std::size_t lines = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos || end >= HttpCore::MaxHeadSize) {
            const bool over =
                text.size() > HttpCore::MaxHeadSize || lines > HttpCore::MaxHeaderFields + 1;
            return {over ? HeadScan::TooLarge : HeadScan::Incomplete, 0};
        }
        const std::string_view line = text.substr(start, end - start);
        if (line.empty() || line == "\r") {
            if (lines > HttpCore::MaxHeaderFields + 1)
                return {HeadScan::TooLarge, 0};
            return {HeadScan::Complete, end + 1};
        }
        ++lines;
        start = end + 1;
    }
}

enum class Body {
    Read,
    TooLarge,
    Unreadable,
};

// The body's length as the head declares it: 0 without a Content-Length, nothing when it is
// not a number.
std::optional<std::uint64_t> declaredLength(const httplib::Request &request)
{
    if (!request.has_header("Content-Length"))
        return 0;
    return number(trimmed(request.get_header_value("Content-Length")), 10);
}

// Why a head's framing of its body is refused (400, or 413 for a body too large), or nothing.
std::optional<std::pair<int, std::string>> framingRefusal(const RawHead &head)
{
    std::vector<std::string_view> lengths;
    std::vector<std::string_view> codings;
    for (const auto &[name, value] : head.headers) {
        if (equalsIgnoringCase(name, "Content-Length"))
            lengths.push_back(trimmed(value));
        else if (equalsIgnoringCase(name, "Transfer-Encoding"))
            codings.push_back(trimmed(value));
    }
    const auto badRequest = [](const char *reason) {
        return std::optional(std::pair(400, std::string(reason)));
    };
    if (!codings.empty() && !lengths.empty())
        return badRequest("both Content-Length and Transfer-Encoding");
    if (codings.size() > 1 || (codings.size() == 1 && !equalsIgnoringCase(codings[0], "chunked")))
        return badRequest("unreadable request body");
    if (lengths.empty())
        return std::nullopt;
    for (std::string_view length : lengths) {
        if (length != lengths.front())
            return badRequest("two different Content-Length values");
    }
    const std::optional<std::uint64_t> length = number(lengths.front(), 10);
    if (!length)
        return badRequest("unreadable request body");
    if (*length > HttpCore::MaxBodySize)
        return std::pair(413, TooLargeReason);
    return std::nullopt;
}

} // namespace

// One client connection: a buffered socket that httplib reads requests from and writes
// replies to.
class HttpCore::Connection final : public httplib::Stream
{
public:
    Connection(int sock, int readTimeoutMs, int writeTimeoutMs)
        : m_sock(sock)
        , m_readTimeoutMs(readTimeoutMs)
        , m_writeTimeoutMs(writeTimeoutMs)
    {
    }
    ~Connection() override { ::close(m_sock); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool is_readable() const override
    {
        return pending() > 0 || waitFor(m_sock, POLLIN, m_readTimeoutMs);
    }

    bool is_writable() const override
    {
        return m_answered ||
               (!m_dropped && waitFor(m_sock, POLLOUT, m_writeTimeoutMs) && isAlive());
    }

    ssize_t read(char *ptr, size_t size) override
    {
        if (m_dropped)
            return -1;
        if (pending() == 0) {
            const ssize_t received = fill();
            if (received <= 0)
                return received;
        }
        const std::size_t count = std::min(size, pending());
        std::memcpy(ptr, m_buffer.data() + m_pos, count);
        m_pos += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        // After a refusal written here, what httplib writes goes nowhere.
        if (m_answered)
            return static_cast<ssize_t>(size);
        return send(ptr, size, true) ? static_cast<ssize_t>(size) : -1;
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        addressOf(m_sock, true, ip, port);
    }

    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        addressOf(m_sock, false, ip, port);
    }

    socket_t socket() const override { return m_sock; }

    // How far the next request's head has arrived.
    [[nodiscard]] HeadScan scan() const
    {
        return scanHead(std::string_view(m_buffer).substr(m_pos));
    }
    [[nodiscard]] bool hasBufferedData() const { return pending() > 0; }

    // Receives what has arrived, without waiting, up to a head's worth: the count, 0 at the end
    // of the stream, -1 on an error, and -1 with errno EAGAIN when nothing had arrived.
    ssize_t receiveHead()
    {
        compact();
        const std::size_t room = MaxHeadSize + 1 - std::min(MaxHeadSize, pending());
        char chunk[16 * 1024];
        const ssize_t received =
            ::recv(m_sock, chunk, std::min(room, sizeof(chunk)), MSG_DONTWAIT);
        if (received > 0) {
            m_buffer.append(chunk, static_cast<std::size_t>(received));
            // Blank lines before a request line are ignored, as HTTP allows.
            while (m_pos < m_buffer.size() && (m_buffer[m_pos] == '\r' || m_buffer[m_pos] == '\n'))
                ++m_pos;
        }
        return received;
    }

    // Takes the whole head at the front of the buffer for the next request: remembers it as
    // sent, and hands it on to httplib with every line ending in CRLF and the target's extra
    // "?" escaped. A head that httplib must not see is refused: its status and reason.
    std::optional<std::pair<int, std::string>> takeHead()
    {
        m_head.reset();
        m_answered = false;
        const HeadScan scanned = scan();
        if (scanned.state != HeadScan::Complete)
            return std::pair(431, std::string("request head too large"));
        const std::string_view headText = std::string_view(m_buffer).substr(m_pos, scanned.length);

        std::vector<std::string_view> lines;
        for (std::size_t start = 0; start < headText.size();) {
            const std::size_t end = headText.find('\n', start);
            std::string_view line = headText.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line.empty())
                break;
            lines.push_back(line);
            start = end + 1;
        }
        const std::string_view requestLine = trimmed(lines.front());
        const std::size_t firstBlank = requestLine.find(' ');
        const std::size_t secondBlank = requestLine.find(' ', firstBlank + 1);

        std::string normalized;
        normalized.reserve(headText.size() + lines.size() + 16);
        std::optional<RawHead> head;
        if (firstBlank == std::string_view::npos || secondBlank == std::string_view::npos) {
            normalized.append(requestLine); // httplib refuses it
        } else {
            head.emplace();
            head->target =
                std::string(requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1));
            normalized.append(requestLine.substr(0, firstBlank + 1));
            const std::size_t query = head->target.find('?');
            for (std::size_t i = 0; i < head->target.size(); ++i) {
                if (head->target[i] == '?' && i != query)
                    normalized.append("%3F");
                else
                    normalized.push_back(head->target[i]);
            }
            normalized.append(requestLine.substr(secondBlank));
        }
        normalized.append("\r\n");
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string_view line = lines[i];
            normalized.append(line).append("\r\n");
            const std::size_t colon = line.find(':');
            if (head && colon != std::string_view::npos) {
                head->headers.emplace_back(std::string(trimmed(line.substr(0, colon))),
                                           std::string(trimmed(line.substr(colon + 1))));
            }
        }
        normalized.append("\r\n");
        if (head) {
            if (auto refusal = framingRefusal(*head))
                return refusal;
        }
        m_buffer.replace(m_pos, scanned.length, normalized);
        m_head = std::move(head);
        return std::nullopt;
    }

    [[nodiscard]] const RawHead *head() const { return m_head ? &*m_head : nullptr; }
    [[nodiscard]] bool dropped() const { return m_dropped; }

    // Reads the body that follows the request's head: as many bytes as its Content-Length says,
    // or the chunks of a chunked body; a request with neither has none. (takeHead() has
    // refused every other framing.)
    Body readBody(const httplib::Request &request, std::size_t limit, std::string &body)
    {
        if (request.has_header("Transfer-Encoding"))
            return readChunks(limit, body);
        const std::optional<std::uint64_t> length = declaredLength(request);
        if (!length)
            return Body::Unreadable;
        if (*length > limit)
            return Body::TooLarge;
        body.reserve(*length);
        bodyRead = *length;
        return take(body, *length) ? Body::Read : Body::Unreadable;
    }

    // Answers the request with the status and a small JSON body, written here and now (waiting
    // for the socket when `wait`, else as far as it takes the reply at once); nothing more is
    // read as a request from this connection. Whatever httplib then writes goes nowhere.
    void refuse(int status, const std::string &reason, bool wait)
    {
        const std::string body = "{\"error\":\"" + reason + "\"}";
        const std::string reply = "HTTP/1.1 " + std::to_string(status) + " " +
                                  reasonPhrase(status) +
                                  "\r\nConnection: close\r\n"
                                  "Content-Type: application/json; charset=utf-8\r\n"
                                  "Content-Length: " +
                                  std::to_string(body.size()) + "\r\n\r\n" + body;
        send(reply.data(), reply.size(), wait);
        m_answered = true;
        m_closeAfterReply = true;
    }
    [[nodiscard]] bool closesAfterReply() const { return m_closeAfterReply; }

    void drop()
    {
        if (!m_dropped) {
            m_dropped = true;
            ::shutdown(m_sock, SHUT_RDWR);
        }
    }

    // Requests answered on this connection.
    std::size_t served = 0;
    // The size of the last request's body (as far as it was read).
    std::size_t bodyRead = 0;

private:
    [[nodiscard]] std::size_t pending() const { return m_buffer.size() - m_pos; }

    [[nodiscard]] bool isAlive() const
    {
        pollfd entry{m_sock, POLLIN, 0};
        if (::poll(&entry, 1, 0) <= 0)
            return true;
        char byte = 0;
        return ::recv(m_sock, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }

    bool send(const char *ptr, std::size_t size, bool wait)
    {
        std::size_t written = 0;
        while (written < size) {
            if (m_dropped || (wait && !waitFor(m_sock, POLLOUT, m_writeTimeoutMs)))
                return false;
            const ssize_t sent = ::send(m_sock, ptr + written, size - written,
                                        MSG_NOSIGNAL | (wait ? 0 : MSG_DONTWAIT));
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            written += static_cast<std::size_t>(sent);
        }
        return true;
    }

    // Drops what has been read; a buffer that grew large is given back.
    void compact()
    {
        if (m_pos == 0)
            return;
        m_buffer.erase(0, m_pos);
        m_pos = 0;
        if (m_buffer.capacity() > MaxHeadSize * 2 && m_buffer.size() <= MaxHeadSize)
            m_buffer.shrink_to_fit();
    }

    // Appends the next count bytes.
    bool take(std::string &out, std::size_t count)
    {
        while (count > 0) {
            if (pending() == 0 && fill() <= 0)
                return false;
            const std::size_t part = std::min(count, pending());
            out.append(m_buffer, m_pos, part);
            m_pos += part;
            count -= part;
        }
        return true;
    }

    // The next line, without its line break.
    bool readLine(std::string &line)
    {
        for (;;) {
            const std::size_t end = m_buffer.find('\n', m_pos);
            if (end != std::string::npos) {
                line.assign(m_buffer, m_pos, end - m_pos);
                m_pos = end + 1;
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                return true;
            }
            if (pending() > MaxChunkLineSize || fill() <= 0)
                return false;
        }
    }

    Body readChunks(std::size_t limit, std::string &body)
    {
        bodyRead = 0;
        std::string line;
        for (;;) {
            if (!readLine(line))
                return Body::Unreadable;
            const std::optional<std::uint64_t> size =
                number(trimmed(std::string_view(line).substr(0, line.find(';'))), 16);
            if (!size)
                return Body::Unreadable;
            if (*size == 0)
                break;
            if (*size > limit - body.size())
                return Body::TooLarge;
            bodyRead += *size;
            if (!take(body, *size) || !readLine(line) || !line.empty())
                return Body::Unreadable;
        }
        // The trailer ends with an empty line.
        do {
            if (!readLine(line))
                return Body::Unreadable;
        } while (!line.empty());
        return Body::Read;
    }

    // Waits for data and appends what one receive brings; -1 on time-out or error, 0 at the
    // end of the stream.
    ssize_t fill()
    {
        if (pending() == 0) {
            m_buffer.clear();
            m_pos = 0;
        }
        if (!waitFor(m_sock, POLLIN, m_readTimeoutMs))
            return -1;
        char chunk[16 * 1024];
        for (;;) {
            const ssize_t received = ::recv(m_sock, chunk, sizeof(chunk), 0);
            if (received < 0 && errno == EINTR)
                continue;
            if (received > 0)
                m_buffer.append(chunk, static_cast<std::size_t>(received));
            return received;
        }
    }

    const int m_sock;
    const int m_readTimeoutMs;
    const int m_writeTimeoutMs;
    std::string m_buffer;
    std::size_t m_pos = 0;
    bool m_dropped = false;
    bool m_answered = false;
    bool m_closeAfterReply = false;
    std::optional<RawHead> m_head;
};

thread_local HttpCore::Connection *HttpCore::t_connection = nullptr;

namespace {

// Threads made when a job finds none idle, up to a maximum; past that a job waits for one.
class WorkerPool final
{
public:
    explicit WorkerPool(std::size_t maxWorkers)
        : m_maxWorkers(std::max<std::size_t>(1, maxWorkers))
    {
    }
    ~WorkerPool() { shutdown(); }

    void run(std::function<void()> job)
    {
        {
            std::lock_guard guard(m_mutex);
            m_jobs.push_back(std::move(job));
            if (m_jobs.size() > m_idle && m_threads.size() < m_maxWorkers) {
                ++m_idle; // counted as idle from its start
                m_threads.emplace_back([this] { work(); });
            }
        }
        m_wake.notify_one();
    }

    // Runs the jobs already queued, then ends and joins every worker.
    void shutdown()
    {
        {
            std::lock_guard guard(m_mutex);
            m_shutdown = true;
        }
        m_wake.notify_all();
        for (std::thread &thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
    }

private:
    void work()
    {
        std::unique_lock guard(m_mutex);
        for (;;) {
            m_wake.wait(guard, [this] { return !m_jobs.empty() || m_shutdown; });
            --m_idle;
            if (m_jobs.empty())
                return; // shutting down
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            guard.unlock();
            job();
            guard.lock();
            ++m_idle;
        }
    }

    const std::size_t m_maxWorkers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    std::size_t m_idle = 0;
    bool m_shutdown = false;
};

} // namespace

// What the listen loop hands its connections to: one thread that waits for the heads of all
// connections at once (and lets refused ones linger), and the workers that answer them.
// httplib's listen loop calls enqueue() with each new connection's job, which only hands the
// connection over, so it runs at once on the listen loop's thread.
class HttpCore::Loop final : public httplib::TaskQueue
{
public:
    Loop(HttpCore &core, std::size_t maxWorkers)
        : m_core(core)
        , m_workers(maxWorkers)
    {
        int fds[2] = {-1, -1};
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
            m_wakeRead = fds[0];
            m_wakeWrite = fds[1];
        }
        m_waiter = std::thread([this] { waitForHeads(); });
    }

    ~Loop() override
    {
        shutdown();
        ::close(m_wakeRead);
        ::close(m_wakeWrite);
    }

    void enqueue(std::function<void()> job) override { job(); }

    // Ends the head waiter (closing the connections it holds), then lets the workers finish.
    void shutdown() override
    {
        {
            std::lock_guard guard(m_mutex);
            if (m_stopped)
                return;
            m_stopped = true;
        }
        wake();
        if (m_waiter.joinable())
            m_waiter.join();
        m_workers.shutdown();
    }

    // The connection waits for its next head (a new one, or one kept alive).
    void waitForHead(std::unique_ptr<Connection> connection)
    {
        admit(std::move(connection), false);
    }

    // The connection was refused: what the client still sends is dropped for a short while,
    // then it closes.
    void linger(std::unique_ptr<Connection> connection) { admit(std::move(connection), true); }

private:
    struct Waiting
    {
        std::unique_ptr<Connection> connection;
        bool lingering = false;
        bool started = false; // a byte of the head has arrived
        Clock::time_point deadline;
        std::size_t dropped = 0;
    };

    void admit(std::unique_ptr<Connection> connection, bool lingering)
    {
        {
            std::lock_guard guard(m_mutex);
            if (m_stopped)
                return; // closes it
            Waiting entry;
            entry.connection = std::move(connection);
            entry.lingering = lingering;
            m_incoming.push_back(std::move(entry));
        }
        wake();
    }

    void wake()
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &byte, 1);
    }

    void dispatch(std::unique_ptr<Connection> connection)
    {
        m_workers.run([this, raw = connection.release()] {
            m_core.serve(std::unique_ptr<Connection>(raw), *this);
        });
    }

    // A connection whose buffer holds something: a whole head goes to a worker (true), a head
    // too large is refused.
    bool settle(Waiting &entry, Clock::time_point now)
    {
        switch (entry.connection->scan().state) {
        case HeadScan::Complete:
            dispatch(std::move(entry.connection));
            return true;
        case HeadScan::TooLarge:
            refuse(entry, 431, "request head too large", now);
            return false;
        case HeadScan::Incomplete:
            if (!entry.started && entry.connection->hasBufferedData()) {
                entry.started = true;
                entry.deadline = now + std::chrono::milliseconds(HeadDeadlineMs);
            }
            return false;
        }
        return false;
    }

    static void refuse(Waiting &entry, int status, const std::string &reason,
                       Clock::time_point now)
    {
        entry.connection->refuse(status, reason, false);
        startLingering(entry, now);
    }

    static void startLingering(Waiting &entry, Clock::time_point now)
    {
        ::shutdown(entry.connection->socket(), SHUT_WR);
        entry.lingering = true;
        entry.deadline = now + LingerTime;
    }

    // Reads what arrived on the connection; false when it is to close.
    bool receive(Waiting &entry)
    {
        if (entry.lingering) {
            char chunk[16 * 1024];
            const ssize_t received =
                ::recv(entry.connection->socket(), chunk, sizeof(chunk), MSG_DONTWAIT);
            if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return true;
            if (received <= 0)
                return false;
            entry.dropped += static_cast<std::size_t>(received);
            return entry.dropped < MaxBodySize;
        }
        const ssize_t received = entry.connection->receiveHead();
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return true;
        return received > 0;
    }

    void waitForHeads()
    {
        std::vector<Waiting> waiting;
        std::vector<pollfd> polled;
        for (;;) {
            std::vector<Waiting> incoming;
            {
                std::lock_guard guard(m_mutex);
                if (m_stopped)
                    break;
                incoming.swap(m_incoming);
            }
            auto now = Clock::now();
            for (Waiting &entry : incoming) {
                if (waiting.size() >= MaxWaitingConnections)
                    continue; // closes it
                if (entry.lingering) {
                    startLingering(entry, now);
                } else {
                    entry.deadline = now + std::chrono::seconds(m_core.keep_alive_timeout_sec_);
                    if (settle(entry, now))
                        continue;
                }
                waiting.push_back(std::move(entry));
            }

            polled.assign(1, pollfd{m_wakeRead, POLLIN, 0});
            auto nearest = now + std::chrono::seconds(1);
            for (const Waiting &entry : waiting) {
                polled.push_back(pollfd{entry.connection->socket(), POLLIN, 0});
                nearest = std::min(nearest, entry.deadline);
            }
            const auto timeout =
                std::chrono::duration_cast<std::chrono::milliseconds>(nearest - now).count() + 1;
            if (::poll(polled.data(), polled.size(),
                       static_cast<int>(std::max<long>(timeout, 0))) < 0 &&
                errno != EINTR) {
                break;
            }
            if (polled[0].revents != 0) {
                char drained[64];
                while (::read(m_wakeRead, drained, sizeof(drained)) > 0) {
                }
            }

            now = Clock::now();
            std::vector<Waiting> still;
            still.reserve(waiting.size());
            for (std::size_t i = 0; i < waiting.size(); ++i) {
                Waiting &entry = waiting[i];
                if (polled[i + 1].revents != 0) {
                    if (!receive(entry))
                        continue; // closes it
                    if (!entry.lingering && settle(entry, now))
                        continue;
                }
                if (now >= entry.deadline) {
                    if (entry.lingering || !entry.started)
                        continue; // closes it
                    refuse(entry, 408, "request head not received in time", now);
                }
                still.push_back(std::move(entry));
            }
            waiting.swap(still);
        }
        std::lock_guard guard(m_mutex);
        m_incoming.clear();
    }

    HttpCore &m_core;
    WorkerPool m_workers;
    std::thread m_waiter;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::mutex m_mutex; // the two below
    std::vector<Waiting> m_incoming;
    bool m_stopped = false;
};

HttpCore::HttpCore(Handler handler, std::size_t maxWorkers)
    : m_handler(std::move(handler))
    , m_maxWorkers(maxWorkers)
{
    set_keep_alive_max_count(KeepAliveMaxRequests);
    set_keep_alive_timeout(KeepAliveTimeoutSec);
    set_read_timeout(ReadWriteTimeoutSec, 0);
    set_write_timeout(ReadWriteTimeoutSec, 0);
    new_task_queue = [this] {
        auto *loop = new Loop(*this, m_maxWorkers);
        m_loop = loop;
        return loop;
    };
    // httplib would read the body itself after this (whole, whatever its size).
    set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        std::string body;
        switch (t_connection ? t_connection->readBody(request, MaxBodySize, body)
                             : Body::Unreadable) {
        case Body::Read:
            m_handler(request, std::move(body), response);
            break;
        case Body::TooLarge:
            response.status = 413;
            if (t_connection)
                t_connection->refuse(413, TooLargeReason, true);
            break;
        case Body::Unreadable:
            response.status = 400;
            if (t_connection)
                t_connection->refuse(400, "unreadable request body", true);
            break;
        }
        return HandlerResponse::Handled;
    });
}

int HttpCore::bindTo(const std::string &host, int port)
{
    int bound = -1;
    if (port == 0)
        bound = bind_to_any_port(host);
    else if (bind_to_port(host, port))
        bound = port;
    if (bound <= 0)
        return -1;
    // Listening again on a listening socket only changes its queue.
    if (::listen(svr_sock_, SOMAXCONN) != 0)
        return -1;
    return bound;
}

const RawHead *HttpCore::currentHead()
{
    return t_connection ? t_connection->head() : nullptr;
}

void HttpCore::dropCurrentConnection()
{
    if (t_connection)
        t_connection->drop();
}

bool HttpCore::process_and_close_socket(socket_t sock)
{
    Loop *loop = m_loop;
    if (!loop) {
        ::close(sock);
        return false;
    }
    // Every reply goes out as soon as it is written (see the class comment).
    const int noDelay = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    loop->waitForHead(
        std::make_unique<Connection>(sock, toMilliseconds(read_timeout_sec_, read_timeout_usec_),
                                     toMilliseconds(write_timeout_sec_, write_timeout_usec_)));
    return true;
}

void HttpCore::serve(std::unique_ptr<Connection> connection, Loop &loop)
{
    t_connection = connection.get();
    bool keepAlive = true;
    for (;;) {
        if (const auto refusal = connection->takeHead()) {
            connection->refuse(refusal->first, refusal->second, true);
            break;
        }
        bool closed = false;
        const bool last = connection->served + 1 >= keep_alive_max_count_ || stopping();
        connection->bodyRead = 0;
        const bool ok = process_request(*connection, last, closed, [](httplib::Request &) {});
        ++connection->served;
        // The allocator keeps the memory of large bodies for later ones (each worker in an arena
        // of its own): it goes back to the system at once.
        if (connection->bodyRead > LargeBodySize)
            ::malloc_trim(0);
        if (!ok || closed || last || connection->dropped() || connection->closesAfterReply()) {
            keepAlive = false;
            break;
        }
        // A further request already here whole is answered at once; otherwise the connection
        // waits for it without a worker.
        if (connection->scan().state != HeadScan::Complete)
            break;
    }
    t_connection = nullptr;

    if (connection->closesAfterReply() && !connection->dropped() && !stopping()) {
        loop.linger(std::move(connection));
    } else if (keepAlive && !connection->dropped() && !stopping()) {
        loop.waitForHead(std::move(connection));
    } else {
        ::shutdown(connection->socket(), SHUT_RDWR);
    }
}

} // namespace demoshop
