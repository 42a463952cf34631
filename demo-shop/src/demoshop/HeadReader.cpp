/*
 * Runs the head reader: one thread that polls a wake pipe and every connection waiting for a
 * request head, and hands each complete head to a worker. Other threads add connections through
 * admit(), which queues them in m_incoming under m_mutex and writes to the pipe. Each round, the
 * thread calls takeIncoming(), then pollWaiting(), then afterPoll(); the last two must see the
 * same waiting vector so that polled slot i+1 belongs to waiting[i]. Refused connections stay on
 * as lingering entries whose input is read and dropped, and destroying a Waiting entry closes its
 * connection.
 */
#include "HeadReader.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

namespace demoshop {

namespace {

// How long a connection closed after a refusal lets the rest of the request arrive (and drops
// it), so that the client reads the refusal before the connection ends.
constexpr auto LingerTime = std::chrono::seconds(2);
// Connections waiting for a head at once; past it a new one is closed at once.
constexpr std::size_t MaxWaitingConnections = 4096;

// EINTR counts with EAGAIN here, so an interrupted receive keeps the connection for the next round
// instead of closing it.
bool wouldBlock()
{
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

} // namespace

HttpCore::Loop::Loop(HttpCore &core, std::size_t maxWorkers)
    : m_core(core)
    , m_workers(maxWorkers)
{
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        m_wakeRead = fds[0];
        m_wakeWrite = fds[1];
    }
    m_reader = std::thread([this] { waitForHeads(); });
}

HttpCore::Loop::~Loop()
{
    // The core takes no more connections through this loop.
    Loop *self = this;
    // Clears the core's pointer only while it still names this loop, so a newer loop set by the
    // core stays in place.
    m_core.m_loop.compare_exchange_strong(self, nullptr);
    shutdown();
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
}

void HttpCore::Loop::shutdown()
{
    {
        std::lock_guard guard(m_mutex);
        if (m_stopped)
            return;
        m_stopped = true;
    }
    wake();
    if (m_reader.joinable())
        m_reader.join();
    m_workers.shutdown();
}

void HttpCore::Loop::waitForHead(std::unique_ptr<Connection> connection)
{
    admit(std::move(connection), false);
}

void HttpCore::Loop::linger(std::unique_ptr<Connection> connection)
{
    admit(std::move(connection), true);
}

void HttpCore::Loop::admit(std::unique_ptr<Connection> connection, bool lingering)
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

void HttpCore::Loop::wake()
{
    const char byte = 1;
    // A failed write is ignored: when the pipe is full, the unread bytes already in it make the
    // reader's poll() return.
    [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &byte, 1);
}

void HttpCore::Loop::dispatch(std::unique_ptr<Connection> connection)
{
    // The pointer is released because std::function needs a copyable callable, and a lambda
    // holding a unique_ptr is not copyable; the worker takes ownership back.
    m_workers.run([this, raw = connection.release()] {
        m_core.serve(std::unique_ptr<Connection>(raw), *this);
    });
}

bool HttpCore::Loop::settle(Waiting &entry, Clock::time_point now)
{
    // On Complete the connection is moved out, so the caller must not keep the entry. TooLarge
    // leaves the entry in place as a lingering one.
    switch (entry.connection->scan().state) {
    case HeadScan::Complete:
        dispatch(std::move(entry.connection));
        return true;
    case HeadScan::TooLarge:
        refuse(entry, {431, "request head too large"}, now);
        return false;
    case HeadScan::Incomplete:
        // The first buffered byte replaces the idle keep-alive deadline with HeadDeadlineMs for
        // the rest of the head; later calls keep that deadline.
        if (!entry.started && entry.connection->hasBufferedData()) {
            entry.started = true;
            entry.deadline = now + std::chrono::milliseconds(HeadDeadlineMs);
        }
        return false;
    }
    return false;
}

void HttpCore::Loop::refuse(Waiting &entry, const Refusal &refusal, Clock::time_point now)
{
    entry.connection->refuse(refusal, false);
    startLingering(entry, now);
}

void HttpCore::Loop::startLingering(Waiting &entry, Clock::time_point now)
{
    ::shutdown(entry.connection->socket(), SHUT_WR);
    entry.lingering = true;
    entry.deadline = now + LingerTime;
}

bool HttpCore::Loop::receive(Waiting &entry)
{
    if (entry.lingering) {
        char chunk[16 * 1024];
        // Lingering input is read and thrown away. End of stream or an error closes the connection
        // at once, and so does reaching MaxBodySize dropped bytes.
        const ssize_t received =
            ::recv(entry.connection->socket(), chunk, sizeof(chunk), MSG_DONTWAIT);
        if (received < 0 && wouldBlock())
            return true;
        if (received <= 0)
            return false;
        entry.dropped += static_cast<std::size_t>(received);
        return entry.dropped < MaxBodySize;
    }
    const ssize_t received = entry.connection->receiveHead();
    if (received < 0 && wouldBlock())
        return true;
    return received > 0;
}

void HttpCore::Loop::waitForHeads()
{
    std::vector<Waiting> waiting;
    std::vector<pollfd> polled;
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (!takeIncoming(waiting, now) || !pollWaiting(waiting, polled, now))
            break;
        waiting = afterPoll(std::move(waiting), polled, Clock::now());
    }
    std::lock_guard guard(m_mutex);
    m_incoming.clear();
}

bool HttpCore::Loop::takeIncoming(std::vector<Waiting> &waiting, Clock::time_point now)
{
    std::vector<Waiting> incoming;
    {
        std::lock_guard guard(m_mutex);
        if (m_stopped)
            return false;
        incoming.swap(m_incoming);
    }
    for (Waiting &entry : incoming) {
        if (waiting.size() >= MaxWaitingConnections)
            continue; // closes it
        if (entry.lingering) {
            startLingering(entry, now);
        } else {
            // A new or kept-alive connection first gets the idle keep-alive deadline; settle()
            // replaces it at once when part of a head is already buffered.
            entry.deadline = now + std::chrono::seconds(m_core.keep_alive_timeout_sec_);
            if (settle(entry, now))
                continue;
        }
        waiting.push_back(std::move(entry));
    }
    return true;
}

bool HttpCore::Loop::pollWaiting(const std::vector<Waiting> &waiting, std::vector<pollfd> &polled,
                                 Clock::time_point now)
{
    polled.assign(1, pollfd{m_wakeRead, POLLIN, 0});
    auto nearest = now + std::chrono::seconds(1);
    for (const Waiting &entry : waiting) {
        polled.push_back(pollfd{entry.connection->socket(), POLLIN, 0});
        nearest = std::min(nearest, entry.deadline);
    }
    // The count is truncated to milliseconds, so 1 is added to wake just after the deadline rather
    // than just before it: 2.4 ms left gives a 3 ms wait. A deadline already past gives a negative
    // value, which is clamped to 0.
    const auto timeout =
        std::chrono::duration_cast<std::chrono::milliseconds>(nearest - now).count() + 1;
    if (::poll(polled.data(), polled.size(), static_cast<int>(std::max<long>(timeout, 0))) < 0 &&
        errno != EINTR) {
        return false;
    }
    if (polled[0].revents != 0) {
        char drained[64];
        while (::read(m_wakeRead, drained, sizeof(drained)) > 0) {
        }
    }
    return true;
}

std::vector<HttpCore::Loop::Waiting> HttpCore::Loop::afterPoll(std::vector<Waiting> waiting,
                                                               const std::vector<pollfd> &polled,
                                                               Clock::time_point now)
{
    std::vector<Waiting> still;
    still.reserve(waiting.size());
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        Waiting &entry = waiting[i];
        // Slot 0 is the wake pipe, so waiting[i] is polled[i + 1]. POLLHUP and POLLERR also enter
        // here, and receive() then sees the end of stream or the error.
        if (polled[i + 1].revents != 0) {
            if (!receive(entry))
                continue; // closes it
            if (!entry.lingering && settle(entry, now))
                continue;
        }
        if (now >= entry.deadline) {
            // An idle connection with no byte of a head closes silently, and so does a lingering
            // one. One holding part of a head gets a 408 and lingers.
            if (entry.lingering || !entry.started)
                continue; // closes it
            refuse(entry, {408, "request head not received in time"}, now);
        }
        still.push_back(std::move(entry));
    }
    return still;
}

} // namespace demoshop
