#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace demoshop {

// One HTTP/1.1 connection to a server on 127.0.0.1, on a plain socket, for the demo shop's tests
// and benchmarks: what is sent is exactly what is given, and the caller sees whether the server
// answers on the same connection, closes it, or answers before the request has been sent whole.
// Every wait is bounded (timeoutMs), so that a broken server fails the caller instead of hanging
// it.
class RawConnection final
{
public:
    struct Reply
    {
        int status = 0; // 0 when the connection ended (or the time ran out) before a whole reply
        std::string head;
        std::string body;
    };

    explicit RawConnection(int port, int timeoutMs = 30000)
        : m_sock(::socket(AF_INET, SOCK_STREAM, 0))
        , m_timeoutMs(timeoutMs)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected =
            ::connect(m_sock, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    }
    ~RawConnection() { ::close(m_sock); }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    [[nodiscard]] bool connected() const { return m_connected; }

    // Sends the bytes as they are.
    bool send(const std::string &bytes)
    {
        return m_connected && ::send(m_sock, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                                  static_cast<ssize_t>(bytes.size());
    }

    bool sendGet(const std::string &target)
    {
        return send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }

    // The next reply on this connection: as long as its Content-Length says, or up to the end of
    // the connection when it has none.
    Reply receive()
    {
        std::size_t headEnd = std::string::npos;
        while ((headEnd = m_buffer.find("\r\n\r\n")) == std::string::npos) {
            if (!fill())
                return {};
        }
        Reply reply;
        reply.head = m_buffer.substr(0, headEnd);
        m_buffer.erase(0, headEnd + 4);
        const std::size_t lengthAt = reply.head.find("Content-Length: ");
        if (lengthAt == std::string::npos) {
            while (fill()) {
            }
            if (!m_ended)
                return {};
            reply.body.swap(m_buffer);
        } else {
            const std::size_t length =
                std::strtoul(reply.head.c_str() + lengthAt + 16, nullptr, 10);
            while (m_buffer.size() < length) {
                if (!fill())
                    return {};
            }
            reply.body = m_buffer.substr(0, length);
            m_buffer.erase(0, length);
        }
        reply.status = std::atoi(reply.head.c_str() + reply.head.find(' ') + 1);
        return reply;
    }

    // The status of the next reply; 0 when the connection ended first.
    int receiveStatus() { return receive().status; }
    int get(const std::string &target) { return sendGet(target) ? receiveStatus() : 0; }

    // Whether something (a reply, or the end of the connection) has arrived or arrives within
    // the time, without reading it.
    [[nodiscard]] bool answerWaiting(int timeoutMs = 0)
    {
        if (!m_buffer.empty() || m_ended)
            return true;
        pollfd entry{m_sock, POLLIN, 0};
        return m_connected && ::poll(&entry, 1, timeoutMs) > 0;
    }

    // True once the server has closed the connection (nothing more arrives).
    bool endedByServer()
    {
        while (fill()) {
        }
        return m_ended;
    }

private:
    bool fill()
    {
        if (!m_connected || m_ended)
            return false;
        pollfd entry{m_sock, POLLIN, 0};
        if (::poll(&entry, 1, m_timeoutMs) <= 0)
            return false;
        char chunk[16 * 1024];
        const ssize_t received = ::recv(m_sock, chunk, sizeof(chunk), 0);
        if (received <= 0) {
            m_ended = true;
            return false;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(received));
        return true;
    }

    int m_sock;
    int m_timeoutMs;
    bool m_connected = false;
    bool m_ended = false;
    std::string m_buffer;
};

} // namespace demoshop
