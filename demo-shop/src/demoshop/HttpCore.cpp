#include "HttpCore.h"

#include "demoshop/HeadReader.h"
#include "demoshop/HttpConnection.h"
#include "demoshop/HttpFraming.h"

#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The connection loop's rooms: HttpFraming (where a head ends, its limits, the framing of a
// body, refusals), HttpConnection (the buffered socket), HeadReader (the thread that waits for
// heads, and the workers), and here the workers' part: requests answered one after another on a
// connection, with their bodies, until it goes back to the head reader or closes.

namespace demoshop {

namespace {

// As Apache's defaults: a connection serves up to 100 requests and may sit idle for 5 s.
constexpr std::size_t KeepAliveMaxRequests = 100;
constexpr time_t KeepAliveTimeoutSec = 5;
// How long the rest of a request body (each wait for more of it) or a reply's write may take.
constexpr time_t ReadWriteTimeoutSec = 5;
// A body after which the memory the request took is given back to the system.
constexpr std::size_t LargeBodySize = 1024 * 1024;

int toMilliseconds(time_t sec, time_t usec)
{
    return static_cast<int>(sec * 1000 + usec / 1000);
}

} // namespace

thread_local HttpCore::Connection *HttpCore::t_connection = nullptr;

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
        answer(request, response);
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

void HttpCore::answer(const httplib::Request &request, httplib::Response &response)
{
    std::string body;
    switch (t_connection ? t_connection->readBody(request, MaxBodySize, body)
                         : Connection::Body::Unreadable) {
    case Connection::Body::Read:
        m_handler(request, std::move(body), response);
        break;
    case Connection::Body::TooLarge:
        response.status = 413;
        if (t_connection)
            t_connection->refuse({413, bodyTooLargeReason()}, true);
        break;
    case Connection::Body::Unreadable:
        response.status = 400;
        if (t_connection)
            t_connection->refuse({400, "unreadable request body"}, true);
        break;
    }
}

void HttpCore::serve(std::unique_ptr<Connection> connection, Loop &loop)
{
    t_connection = connection.get();
    bool keepAlive = true;
    for (;;) {
        if (const std::optional<Refusal> refusal = connection->takeHead()) {
            connection->refuse(*refusal, true);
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
