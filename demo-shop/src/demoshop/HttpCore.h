#pragma once

#include <httplib.h>

#include <atomic>
#include <cstddef>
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

    explicit HttpCore(std::size_t maxWorkers = DefaultMaxWorkers);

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

    // The workers of the running listen loop (it owns them); nullptr while not listening.
    std::atomic<Workers *> m_workers = nullptr;
};

} // namespace demoshop
