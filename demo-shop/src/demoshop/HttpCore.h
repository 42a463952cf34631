#pragma once

#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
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
// - reads every request head itself, on one thread for all connections, and hands a
//   connection to a worker only once a whole head has arrived: a client that sends its head
//   slowly (or nothing at all) holds no worker, so slow heads cannot keep anyone else waiting.
//   A head must arrive whole within HeadDeadline of its first byte (else 408 and the
//   connection closes), and one past MaxHeaderFields fields or MaxHeadSize bytes in all is
//   refused with 431 as soon as it gets there, before anything more is read;
// - keeps the raw request head (httplib only offers a decoded view with headers of its own
//   added),
// - lets a handler close its connection so that the client gets no reply at all,
// - accepts targets holding more than one "?", as Apache and PHP do (httplib 0.11 answers
//   them with 400): every "?" after the first reaches httplib as "%3F", while the raw head
//   keeps the target as sent.
// - reads every request body itself (Content-Length or chunked) and hands it to the one
//   handler, which answers every request whatever its method and path. A body over
//   MaxBodySize is refused with 413 before any of it is read (httplib reads any body whole, and
//   refuses form bodies over 8 KB), and its connection closes. A head that frames its body in
//   two ways (Content-Length and Transfer-Encoding, or two different lengths), another
//   transfer coding or a length that is no number is refused with 400 and its connection
//   closes: nothing after it on the connection is taken for a request.
// - sends every reply at once (TCP_NODELAY on each connection): a reply is written as its head
//   and then its body, and without it the body waits for the client's delayed acknowledgement
//   of the head (about 40 ms) on every request after the first of a kept-alive connection.
// Keep-alive and stopping follow the server's own settings; the read and write time-outs
// bound each wait for the rest of a request and for a reply's write.
//
// Workers: a connection with a whole head runs on a worker thread, made when no idle one is
// left (up to maxWorkers), until its reply is written; between requests it goes back to the
// head reader. Only a handler that takes long (a delayed fault) holds its worker.
class HttpCore final : public httplib::Server
{
public:
    static constexpr std::size_t DefaultMaxWorkers = 256;
    // The largest request body taken, of any type: PHP's default post_max_size (8 MB).
    static constexpr std::size_t MaxBodySize = 8 * 1024 * 1024;
    // The largest request head: its request line and header lines, in bytes and in fields.
    static constexpr std::size_t MaxHeadSize = 64 * 1024;
    static constexpr std::size_t MaxHeaderFields = 100;
    // How long a request head may take from its first byte to its end.
    static constexpr int HeadDeadlineMs = 10 * 1000;

    // Answers a request; the body has been read whole (and is the handler's to keep).
    using Handler = std::function<void(const httplib::Request &request, std::string body,
                                       httplib::Response &response)>;

    explicit HttpCore(Handler handler, std::size_t maxWorkers = DefaultMaxWorkers);

    // Binds to the port (0: a free one) with a listen queue that holds a burst of connections
    // (httplib's own holds 5, so that of a client opening more at once some wait a second or
    // more to connect). The bound port, or -1.
    [[nodiscard]] int bindTo(const std::string &host, int port);

    // The head of the request that the calling worker thread is handling; nullptr outside a
    // handler.
    [[nodiscard]] static const RawHead *currentHead();
    // Shuts down the connection of the request that the calling thread is handling: nothing
    // more is written to it, and the client sees the connection closed without a reply.
    static void dropCurrentConnection();

private:
    class Connection;
    class Loop;

    bool process_and_close_socket(socket_t sock) override;
    // Reads the body of the request on the calling worker's connection and has the handler
    // answer it; a body too large or unreadable is refused, and its connection closes.
    void answer(const httplib::Request &request, httplib::Response &response);
    // Answers the requests whose heads have arrived whole on the connection, on a worker; then
    // hands it back to the loop (to wait for its next head, or to close).
    void serve(std::unique_ptr<Connection> connection, Loop &loop);
    [[nodiscard]] bool stopping() const { return svr_sock_ == INVALID_SOCKET; }

    // The connection whose request the calling worker thread is answering.
    static thread_local Connection *t_connection;

    const Handler m_handler;
    const std::size_t m_maxWorkers;

    // The loop of the running listen loop (it owns it, and clears this as it ends); nullptr
    // while not listening.
    std::atomic<Loop *> m_loop = nullptr;
};

} // namespace demoshop
