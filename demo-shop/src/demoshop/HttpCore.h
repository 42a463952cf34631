#pragma once

#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace demoshop {

// The head of a request exactly as it arrived on the socket.
struct RawHead
{
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
};

// httplib's server over a connection loop of our own. The loop
// - keeps the raw request head (httplib only offers a decoded view with headers of its own
//   added),
// - lets a handler close its connection so that the client gets no reply at all,
// - accepts targets holding more than one "?", as Apache and PHP do (httplib 0.11 answers
//   them with 400): every "?" after the first reaches httplib as "%3F", while the raw head
//   keeps the target as sent.
// - reads every request body itself (Content-Length or chunked) and hands it to the one
//   handler, which answers every request whatever its method and path. A body over
//   MaxBodySize is refused with 413 before any of it is read (httplib reads any body whole, and
//   refuses form bodies over 8 KB), and its connection closes.
// - sends every reply at once (TCP_NODELAY on each connection): a reply is written as its head
//   and then its body, and without it the body waits for the client's delayed acknowledgement
//   of the head (about 40 ms) on every request after the first of a kept-alive connection.
// Keep-alive, time-outs and stopping follow the server's own settings.
//
// Every open connection has a worker thread of its own, made when no idle one is left (up to
// maxWorkers), so a client that keeps many connections alive is never kept waiting behind its
// own idle ones. Only past maxWorkers does a new connection wait; meanwhile the connections
// that sit idle between requests close and hand their workers over.
class HttpCore final : public httplib::Server
{
public:
    static constexpr std::size_t DefaultMaxWorkers = 256;
    // The largest request body taken, of any type: PHP's default post_max_size (8 MB).
    static constexpr std::size_t MaxBodySize = 8 * 1024 * 1024;

    // Answers a request; the body has been read whole.
    using Handler = std::function<void(const httplib::Request &request, const std::string &body,
                                       httplib::Response &response)>;

    explicit HttpCore(Handler handler, std::size_t maxWorkers = DefaultMaxWorkers);

    // Binds to the port (0: a free one) with a listen queue that holds a burst of connections
    // (httplib's own holds 5, so that of a client opening more at once some wait a second or
    // more to connect). The bound port, or -1.
    [[nodiscard]] int bindTo(const std::string &host, int port);

    // The head of the request that the calling worker thread is handling; nullptr outside a
    // handler or when the head could not be read whole.
    [[nodiscard]] static const RawHead *currentHead();
    // Shuts down the connection of the request that the calling thread is handling: nothing
    // more is written to it, and the client sees the connection closed without a reply.
    static void dropCurrentConnection();

private:
    class Workers;

    bool process_and_close_socket(socket_t sock) override;

    const Handler m_handler;

    // The workers of the running listen loop (it owns them); nullptr while not listening.
    std::atomic<Workers *> m_workers = nullptr;
};

} // namespace demoshop
