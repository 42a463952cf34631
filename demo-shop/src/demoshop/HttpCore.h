#pragma once

#include <httplib.h>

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
class HttpCore final : public httplib::Server
{
public:
    // The head of the request that the calling worker thread is handling; nullptr outside a
    // handler or when the head could not be read whole.
    [[nodiscard]] static const RawHead *currentHead();
    // Shuts down the connection of the request that the calling thread is handling: nothing
    // more is written to it, and the client sees the connection closed without a reply.
    static void dropCurrentConnection();

private:
    bool process_and_close_socket(socket_t sock) override;
};

} // namespace demoshop
