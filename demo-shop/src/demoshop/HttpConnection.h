#pragma once

// HttpCore's client connection: the socket, buffered, that the head reader (HeadReader.h)
// receives heads into and that httplib reads requests from and writes replies to.

#include "demoshop/HttpCore.h"
#include "demoshop/HttpFraming.h"

#include <httplib.h>

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

namespace demoshop {

class HttpCore::Connection final : public httplib::Stream
{
public:
    enum class Body {
        Read,
        TooLarge,
        Unreadable,
    };

    Connection(int sock, int readTimeoutMs, int writeTimeoutMs);
    ~Connection() override;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // httplib::Stream
    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return m_sock; }

    // How far the next request's head has arrived (blank lines before it do not count).
    [[nodiscard]] HeadScan scan() const;
    [[nodiscard]] bool hasBufferedData() const { return pending() > 0; }

    // Receives what has arrived, without waiting, up to a head's worth: the count, 0 at the end
    // of the stream, -1 on an error, and -1 with errno EAGAIN when nothing had arrived.
    ssize_t receiveHead();

    // Takes the whole head at the front of the buffer for the next request: remembers it as
    // sent, and hands it on to httplib with every line ending in CRLF and the target's extra
    // "?" escaped. A head that httplib must not see is refused: its status and reason.
    std::optional<Refusal> takeHead();

    [[nodiscard]] const RawHead *head() const { return m_head ? &*m_head : nullptr; }
    [[nodiscard]] bool dropped() const { return m_dropped; }

    // Reads the body that follows the request's head: as many bytes as its Content-Length says,
    // or the chunks of a chunked body; a request with neither has none. (takeHead() has
    // refused every other framing.)
    Body readBody(const httplib::Request &request, std::size_t limit, std::string &body);

    // Answers the request with the refusal, written here and now (waiting for the socket when
    // `wait`, else as far as it takes the reply at once); nothing more is read as a request
    // from this connection. Whatever httplib then writes goes nowhere.
    void refuse(const Refusal &refusal, bool wait);
    [[nodiscard]] bool closesAfterReply() const { return m_closeAfterReply; }

    // Shuts the socket down: the client sees the connection closed, and nothing more is read or
    // written.
    void drop();

    // Requests answered on this connection.
    std::size_t served = 0;
    // The size of the last request's body (as far as it was read).
    std::size_t bodyRead = 0;

private:
    [[nodiscard]] std::size_t pending() const { return m_buffer.size() - m_pos; }
    // Blank lines before a request line are ignored, as HTTP allows: also those that follow
    // a body on a kept-alive connection.
    void skipBlankLines();
    [[nodiscard]] std::size_t afterBlankLines() const;
    [[nodiscard]] bool isAlive() const;
    bool send(const char *ptr, std::size_t size, bool wait);
    // Drops what has been read; a buffer that grew large is given back.
    void compact();
    // Appends the next count bytes.
    bool take(std::string &out, std::size_t count);
    // The next line, without its line break.
    bool readLine(std::string &line);
    Body readChunks(std::size_t limit, std::string &body);
    // Waits for data and appends what one receive brings; -1 on time-out or error, 0 at the
    // end of the stream.
    ssize_t fill();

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

} // namespace demoshop
