/*
 * Wraps one client socket in a read buffer, m_buffer from m_pos on, that two users share in turn.
 * The head reader calls receiveHead() and scan() without blocking until a whole head has arrived.
 * A worker then calls takeHead(), which rewrites that head in place so httplib's read() sees the
 * rewritten form, and readBody() pulls the body from the same buffer, waiting for more through
 * fill(). refuse() writes a reply directly and makes later writes vanish; drop() shuts the socket,
 * and the descriptor stays open until the destructor.
 */
#include "HttpConnection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace demoshop {

namespace {

// A line of a chunked body: the chunk's size and its extensions, or a trailer field.
constexpr std::size_t MaxChunkLineSize = 8 * 1024;

bool socketReady(int fd, short events, int timeoutMs)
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

void addressOf(int sock, bool peer, std::string &ip, int &port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    auto *raw = reinterpret_cast<sockaddr *>(&address);
    // On failure, ip and port keep what the caller passed. NI_NUMERICHOST gives the address as
    // text without any name lookup, and the port is set only for IPv4 and IPv6.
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

} // namespace

HttpCore::Connection::Connection(int sock, int readTimeoutMs, int writeTimeoutMs)
    : m_sock(sock)
    , m_readTimeoutMs(readTimeoutMs)
    , m_writeTimeoutMs(writeTimeoutMs)
{
}

HttpCore::Connection::~Connection()
{
    ::close(m_sock);
}

bool HttpCore::Connection::is_readable() const
{
    return pending() > 0 || socketReady(m_sock, POLLIN, m_readTimeoutMs);
}

bool HttpCore::Connection::is_writable() const
{
    // After a refusal, writes are swallowed, so httplib is told it may write. Otherwise the socket
    // must accept data within the write timeout and the peer must not have closed.
    return m_answered ||
           (!m_dropped && socketReady(m_sock, POLLOUT, m_writeTimeoutMs) && isAlive());
}

ssize_t HttpCore::Connection::read(char *ptr, size_t size)
{
    if (m_dropped)
        return -1;
    // The buffer is refilled only once it is empty, so one call returns at most what one receive
    // brought. A 0 or -1 from fill() passes straight to httplib.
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

ssize_t HttpCore::Connection::write(const char *ptr, size_t size)
{
    // After a refusal written here, what httplib writes goes nowhere.
    if (m_answered)
        return static_cast<ssize_t>(size);
    return send(ptr, size, true) ? static_cast<ssize_t>(size) : -1;
}

void HttpCore::Connection::get_remote_ip_and_port(std::string &ip, int &port) const
{
    addressOf(m_sock, true, ip, port);
}

void HttpCore::Connection::get_local_ip_and_port(std::string &ip, int &port) const
{
    addressOf(m_sock, false, ip, port);
}

HeadScan HttpCore::Connection::scan() const
{
    return scanHead(std::string_view(m_buffer).substr(afterBlankLines()));
}

ssize_t HttpCore::Connection::receiveHead()
{
    compact();
    // Room tops the buffer up to MaxHeadSize + 1 bytes and never falls below 1. With MaxHeadSize
    // or more bytes pending, only one byte is received per call.
    const std::size_t room = MaxHeadSize + 1 - std::min(MaxHeadSize, pending());
    char chunk[16 * 1024];
    const ssize_t received = ::recv(m_sock, chunk, std::min(room, sizeof(chunk)), MSG_DONTWAIT);
    if (received > 0) {
        m_buffer.append(chunk, static_cast<std::size_t>(received));
        skipBlankLines();
    }
    return received;
}

void HttpCore::Connection::skipBlankLines()
{
    m_pos = afterBlankLines();
}

std::size_t HttpCore::Connection::afterBlankLines() const
{
    std::size_t at = m_pos;
    while (at < m_buffer.size() && (m_buffer[at] == '\r' || m_buffer[at] == '\n'))
        ++at;
    return at;
}

std::optional<Refusal> HttpCore::Connection::takeHead()
{
    m_head.reset();
    m_answered = false;
    skipBlankLines();
    const HeadScan scanned = scan();
    // Anything short of a complete head is refused with 431, Incomplete included.
    if (scanned.state != HeadScan::Complete)
        return Refusal{431, "request head too large"};
    ParsedHead parsed = parseHead(std::string_view(m_buffer).substr(m_pos, scanned.length));
    if (parsed.raw) {
        if (std::optional<Refusal> refusal = framingRefusal(*parsed.raw))
            return refusal;
    }
    // The head's bytes are replaced in place by the form httplib is to read, so read() delivers it
    // followed by the body bytes already buffered behind it.
    m_buffer.replace(m_pos, scanned.length, parsed.forHttplib);
    m_head = std::move(parsed.raw);
    return std::nullopt;
}

HttpCore::Connection::Body HttpCore::Connection::readBody(const httplib::Request &request,
                                                          std::size_t limit, std::string &body)
{
    if (request.has_header("Transfer-Encoding"))
        return readChunks(limit, body);
    const std::optional<std::uint64_t> length = declaredBodyLength(request);
    if (!length)
        return Body::Unreadable;
    if (*length > limit)
        return Body::TooLarge;
    body.reserve(*length);
    // bodyRead is set to the declared length before reading, so it holds that size even when the
    // body stops short.
    bodyRead = *length;
    return take(body, *length) ? Body::Read : Body::Unreadable;
}

void HttpCore::Connection::refuse(const Refusal &refusal, bool wait)
{
    const std::string reply = refusalReply(refusal);
    send(reply.data(), reply.size(), wait);
    m_answered = true;
    m_closeAfterReply = true;
}

void HttpCore::Connection::drop()
{
    if (!m_dropped) {
        // The socket is shut down rather than closed, so this object keeps the descriptor until
        // its destructor; the flag makes a second call do nothing.
        m_dropped = true;
        ::shutdown(m_sock, SHUT_RDWR);
    }
}

bool HttpCore::Connection::isAlive() const
{
    pollfd entry{m_sock, POLLIN, 0};
    // Nothing readable means no end of stream is pending. If data is readable, peeking at one byte
    // tells data (alive) apart from end of stream or an error, without consuming it.
    if (::poll(&entry, 1, 0) <= 0)
        return true;
    char byte = 0;
    return ::recv(m_sock, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

bool HttpCore::Connection::send(const char *ptr, std::size_t size, bool wait)
{
    std::size_t written = 0;
    while (written < size) {
        if (m_dropped || (wait && !socketReady(m_sock, POLLOUT, m_writeTimeoutMs)))
            return false;
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. Without wait, MSG_DONTWAIT makes
        // a full socket buffer fail the send and end the loop.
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

void HttpCore::Connection::compact()
{
    if (m_pos == 0)
        return;
    m_buffer.erase(0, m_pos);
    m_pos = 0;
    // The capacity is given back only when it exceeds twice MaxHeadSize and what remains fits in
    // one head.
    if (m_buffer.capacity() > MaxHeadSize * 2 && m_buffer.size() <= MaxHeadSize)
        m_buffer.shrink_to_fit();
}

bool HttpCore::Connection::take(std::string &out, std::size_t count)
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

bool HttpCore::Connection::readLine(std::string &line)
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
        // A line may not grow past MaxChunkLineSize while its newline is missing. The search
        // restarts from m_pos because fill() may have moved the unread bytes to the front.
        if (pending() > MaxChunkLineSize || fill() <= 0)
            return false;
    }
}

HttpCore::Connection::Body HttpCore::Connection::readChunks(std::size_t limit, std::string &body)
{
    bodyRead = 0;
    std::string line;
    for (;;) {
        if (!readLine(line))
            return Body::Unreadable;
        const std::optional<std::uint64_t> size = chunkSize(line);
        if (!size)
            return Body::Unreadable;
        if (*size == 0)
            break;
        // The check is made against the room left, so the sum cannot overflow: with a limit of 10
        // and 6 bytes read, a chunk of 5 is refused (5 > 4).
        if (*size > limit - body.size())
            return Body::TooLarge;
        bodyRead += *size;
        // Each chunk's data must be followed by an empty line, which is the chunk's CRLF.
        if (!take(body, *size) || !readLine(line) || !line.empty())
            return Body::Unreadable;
    }
    // The trailer ends with an empty line; it holds no more fields than a head.
    for (std::size_t fields = 0; fields <= MaxHeaderFields; ++fields) {
        // The loop allows MaxHeaderFields field lines plus the final empty line; one more line
        // makes the body unreadable.
        if (!readLine(line))
            return Body::Unreadable;
        if (line.empty())
            return Body::Read;
    }
    return Body::Unreadable;
}

ssize_t HttpCore::Connection::fill()
{
    // What was read goes first: a body of many small chunks must not pile up in the buffer.
    compact();
    if (!socketReady(m_sock, POLLIN, m_readTimeoutMs))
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

} // namespace demoshop
