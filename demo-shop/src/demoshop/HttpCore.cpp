#include "HttpCore.h"

#include <arpa/inet.h>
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

constexpr std::size_t MaxHeadSize = 64 * 1024;
// A line of a chunked body: the chunk's size and its extensions, or a trailer field.
constexpr std::size_t MaxChunkLineSize = 8 * 1024;
// How long a connection closed after a refused body lets the rest of the request arrive (and
// drops it), so that the client reads the refusal before the connection ends.
constexpr auto LingerTime = std::chrono::seconds(2);
constexpr int StopPollMs = 50;
// As Apache's defaults: a connection serves up to 100 requests and may sit idle for 5 s.
constexpr std::size_t KeepAliveMaxRequests = 100;
constexpr time_t KeepAliveTimeoutSec = 5;
// How long the rest of a request (after its first byte) or a reply's write may take.
constexpr time_t ReadWriteTimeoutSec = 5;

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

// The body's length as the head declares it: 0 without a Content-Length, nothing when it is
// not a number.
std::optional<std::uint64_t> declaredLength(const httplib::Request &request)
{
    if (!request.has_header("Content-Length"))
        return 0;
    return number(trimmed(request.get_header_value("Content-Length")), 10);
}

enum class Body {
    Read,
    TooLarge,
    Unreadable,
};

// One client connection: a buffered socket that httplib reads requests from and writes
// replies to.
class Connection final : public httplib::Stream
{
public:
    Connection(int sock, int readTimeoutMs, int writeTimeoutMs)
        : m_sock(sock)
        , m_readTimeoutMs(readTimeoutMs)
        , m_writeTimeoutMs(writeTimeoutMs)
    {
    }

    bool is_readable() const override
    {
        return pending() > 0 || waitFor(m_sock, POLLIN, m_readTimeoutMs);
    }

    bool is_writable() const override
    {
        return !m_dropped && waitFor(m_sock, POLLOUT, m_writeTimeoutMs) && isAlive();
    }

    ssize_t read(char *ptr, size_t size) override
    {
        if (m_dropped)
            return -1;
        if (m_expectHead) {
            m_expectHead = false;
            readHead();
        }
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
        std::size_t written = 0;
        while (written < size) {
            if (m_dropped || !waitFor(m_sock, POLLOUT, m_writeTimeoutMs))
                return -1;
            const ssize_t sent = ::send(m_sock, ptr + written, size - written, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return -1;
            written += static_cast<std::size_t>(sent);
        }
        return static_cast<ssize_t>(written);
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

    // The next read starts a new request: capture its head first.
    void expectHead()
    {
        m_expectHead = true;
        m_head.reset();
    }

    [[nodiscard]] const RawHead *head() const { return m_head ? &*m_head : nullptr; }
    [[nodiscard]] bool hasBufferedData() const { return pending() > 0; }
    [[nodiscard]] bool dropped() const { return m_dropped; }

    // Reads the body that follows the request's head: as many bytes as its Content-Length says,
    // or the chunks of a chunked body; a request with neither has none.
    Body readBody(const httplib::Request &request, std::size_t limit, std::string &body)
    {
        if (request.has_header("Transfer-Encoding")) {
            return equalsIgnoringCase(trimmed(request.get_header_value("Transfer-Encoding")),
                                      "chunked")
                       ? readChunks(limit, body)
                       : Body::Unreadable;
        }
        const std::optional<std::uint64_t> length = declaredLength(request);
        if (!length)
            return Body::Unreadable;
        if (*length > limit)
            return Body::TooLarge;
        body.reserve(*length);
        return take(body, *length) ? Body::Read : Body::Unreadable;
    }

    // Nothing more is read from this connection once the current reply is written.
    void closeAfterReply() { m_closeAfterReply = true; }
    [[nodiscard]] bool closesAfterReply() const { return m_closeAfterReply; }

    void drop()
    {
        if (!m_dropped) {
            m_dropped = true;
            ::shutdown(m_sock, SHUT_RDWR);
        }
    }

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

    // Buffers the request line and the header lines, remembers them as sent, and hands the
    // request line on with its extra "?" escaped. A head that does not arrive whole is left
    // to httplib untouched.
    void readHead()
    {
        std::size_t end = std::string::npos;
        for (;;) {
            end = m_buffer.find("\r\n\r\n", m_pos);
            if (end == std::string::npos)
                end = m_buffer.find("\n\n", m_pos);
            if (end != std::string::npos)
                break;
            if (pending() > MaxHeadSize || fill() <= 0)
                return;
        }
        const std::string_view headText = std::string_view(m_buffer).substr(m_pos, end - m_pos);
        const std::size_t lineEnd = std::min(headText.find('\n'), headText.size());
        const std::string_view requestLine = trimmed(headText.substr(0, lineEnd));
        const std::size_t firstBlank = requestLine.find(' ');
        const std::size_t secondBlank = requestLine.find(' ', firstBlank + 1);
        if (firstBlank == std::string_view::npos || secondBlank == std::string_view::npos)
            return;

        RawHead head;
        head.target =
            std::string(requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1));
        std::size_t lineStart = lineEnd + 1;
        while (lineStart < headText.size()) {
            const std::size_t next = std::min(headText.find('\n', lineStart), headText.size());
            const std::string_view line = headText.substr(lineStart, next - lineStart);
            lineStart = next + 1;
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos)
                continue;
            head.headers.emplace_back(std::string(trimmed(line.substr(0, colon))),
                                      std::string(trimmed(line.substr(colon + 1))));
        }

        const std::size_t query = head.target.find('?');
        if (query != std::string::npos && head.target.find('?', query + 1) != std::string::npos) {
            std::string target = head.target.substr(0, query + 1);
            for (char c : std::string_view(head.target).substr(query + 1))
                target += c == '?' ? std::string("%3F") : std::string(1, c);
            const std::size_t targetAt =
                static_cast<std::size_t>(requestLine.data() - m_buffer.data()) + firstBlank + 1;
            m_buffer.replace(targetAt, head.target.size(), target);
        }
        m_head = std::move(head);
    }

    const int m_sock;
    const int m_readTimeoutMs;
    const int m_writeTimeoutMs;
    std::string m_buffer;
    std::size_t m_pos = 0;
    bool m_expectHead = false;
    bool m_dropped = false;
    bool m_closeAfterReply = false;
    std::optional<RawHead> m_head;
};

thread_local Connection *currentConnection = nullptr;

// Refuses the request with the status and a small JSON body; its connection closes after the
// reply, since what is left of the request on it is not read.
void refuse(httplib::Response &response, int status, const std::string &reason)
{
    response.status = status;
    response.set_header("Connection", "close");
    response.set_content("{\"error\":\"" + reason + "\"}", "application/json; charset=utf-8");
    if (currentConnection)
        currentConnection->closeAfterReply();
}

const std::string TooLargeReason =
    "request body over " + std::to_string(HttpCore::MaxBodySize) + " bytes";

// After a refusal: says that nothing more comes from this side, then lets what the client
// still sends arrive and drops it, until the client closes too, for a short while and up to a
// body's worth at most. Closing with unread data would reset the connection, and the client
// could lose the reply before reading it.
void lingerAndClose(int sock, const std::function<bool()> &stopping)
{
    ::shutdown(sock, SHUT_WR);
    const auto deadline = std::chrono::steady_clock::now() + LingerTime;
    std::size_t dropped = 0;
    char chunk[16 * 1024];
    while (dropped < HttpCore::MaxBodySize && !stopping() &&
           std::chrono::steady_clock::now() < deadline) {
        if (!waitFor(sock, POLLIN, StopPollMs))
            continue;
        const ssize_t received = ::recv(sock, chunk, sizeof(chunk), 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
            break;
        dropped += static_cast<std::size_t>(received);
    }
    ::close(sock);
}

} // namespace

// The connections' worker threads: a job runs at once on an idle worker, or on a new one while
// there are fewer than the maximum; past that it waits for a worker to come free.
class HttpCore::Workers final : public httplib::TaskQueue
{
public:
    explicit Workers(std::size_t maxWorkers)
        : m_maxWorkers(std::max<std::size_t>(1, maxWorkers))
    {
    }

    ~Workers() override { shutdown(); }

    void enqueue(std::function<void()> job) override
    {
        {
            std::lock_guard guard(m_mutex);
            m_jobs.push_back(std::move(job));
            if (m_jobs.size() > m_idle && m_threads.size() < m_maxWorkers) {
                ++m_idle; // counted as idle from its start
                m_threads.emplace_back([this] { work(); });
            }
            m_crowded = m_jobs.size() > m_idle;
        }
        m_wake.notify_one();
    }

    // Runs the jobs already queued, then ends and joins every worker.
    void shutdown() override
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

    // True while a job waits for a worker.
    [[nodiscard]] bool isCrowded() const { return m_crowded; }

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
            m_crowded = m_jobs.size() > m_idle;
            guard.unlock();
            job();
            guard.lock();
            ++m_idle;
            m_crowded = m_jobs.size() > m_idle;
        }
    }

    const std::size_t m_maxWorkers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    std::size_t m_idle = 0;
    bool m_shutdown = false;
    std::atomic<bool> m_crowded = false;
};

HttpCore::HttpCore(Handler handler, std::size_t maxWorkers)
    : m_handler(std::move(handler))
{
    set_keep_alive_max_count(KeepAliveMaxRequests);
    set_keep_alive_timeout(KeepAliveTimeoutSec);
    set_read_timeout(ReadWriteTimeoutSec, 0);
    set_write_timeout(ReadWriteTimeoutSec, 0);
    new_task_queue = [this, maxWorkers] {
        auto *workers = new Workers(maxWorkers);
        m_workers = workers;
        return workers;
    };
    // httplib would read the body itself after this (whole, whatever its size).
    set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        std::string body;
        switch (currentConnection ? currentConnection->readBody(request, MaxBodySize, body)
                                  : Body::Unreadable) {
        case Body::Read:
            m_handler(request, body, response);
            break;
        case Body::TooLarge:
            refuse(response, 413, TooLargeReason);
            break;
        case Body::Unreadable:
            refuse(response, 400, "unreadable request body");
            break;
        }
        return HandlerResponse::Handled;
    });
    // A client that waits for "100 Continue" before sending a body learns at once that it is
    // too large.
    set_expect_100_continue_handler(
        [](const httplib::Request &request, httplib::Response &response) {
            const std::optional<std::uint64_t> length = declaredLength(request);
            if (request.has_header("Transfer-Encoding") || !length || *length <= MaxBodySize)
                return 100;
            refuse(response, 413, TooLargeReason);
            return 413;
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
    return currentConnection ? currentConnection->head() : nullptr;
}

void HttpCore::dropCurrentConnection()
{
    if (currentConnection)
        currentConnection->drop();
}

bool HttpCore::process_and_close_socket(socket_t sock)
{
    // Every reply goes out as soon as it is written (see the class comment).
    const int noDelay = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));

    Connection connection(sock, toMilliseconds(read_timeout_sec_, read_timeout_usec_),
                          toMilliseconds(write_timeout_sec_, write_timeout_usec_));
    currentConnection = &connection;

    // Between requests a connection waits for the next one until the keep-alive time is up,
    // the server stops, or another connection needs its worker.
    Workers *workers = m_workers;
    auto waitForRequest = [&](bool idle) {
        if (connection.hasBufferedData())
            return true;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
        while (svr_sock_ != INVALID_SOCKET) {
            if (waitFor(sock, POLLIN, StopPollMs))
                return true;
            if (std::chrono::steady_clock::now() >= deadline ||
                (idle && workers && workers->isCrowded()))
                return false;
        }
        return false;
    };

    bool ok = true;
    for (std::size_t left = keep_alive_max_count_; ok && left > 0; --left) {
        if (!waitForRequest(left != keep_alive_max_count_))
            break;
        bool closed = false;
        connection.expectHead();
        const bool last = left == 1 || svr_sock_ == INVALID_SOCKET;
        ok = process_request(connection, last, closed, [](httplib::Request &) {});
        if (closed || connection.dropped() || connection.closesAfterReply())
            break;
    }

    currentConnection = nullptr;
    if (connection.closesAfterReply() && !connection.dropped()) {
        lingerAndClose(sock, [this] { return svr_sock_ == INVALID_SOCKET; });
        return ok;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

} // namespace demoshop
