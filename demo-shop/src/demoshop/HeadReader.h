#pragma once

// HttpCore's loop: the head reader, one thread that waits for the request heads of all
// connections at once (and lets refused ones linger), and the workers that answer them.

#include "demoshop/HttpConnection.h"
#include "demoshop/HttpCore.h"
#include "demoshop/WorkerPool.h"

#include <httplib.h>

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace demoshop {

// What the listen loop hands its connections to. httplib's listen loop calls enqueue() with
// each new connection's job, which only hands the connection over, so it runs at once on the
// listen loop's thread. While it lives it is the core's loop (HttpCore::m_loop).
class HttpCore::Loop final : public httplib::TaskQueue
{
public:
    Loop(HttpCore &core, std::size_t maxWorkers);
    ~Loop() override;
    Loop(const Loop &) = delete;
    Loop &operator=(const Loop &) = delete;

    void enqueue(std::function<void()> job) override { job(); }

    // Ends the head reader (closing the connections it holds), then lets the workers finish.
    void shutdown() override;

    // The connection waits for its next head (a new one, or one kept alive).
    void waitForHead(std::unique_ptr<Connection> connection);

    // The connection was refused: what the client still sends is dropped for a short while,
    // then it closes.
    void linger(std::unique_ptr<Connection> connection);

private:
    using Clock = std::chrono::steady_clock;

    struct Waiting
    {
        std::unique_ptr<Connection> connection;
        bool lingering = false;
        bool started = false; // a byte of the head has arrived
        Clock::time_point deadline;
        std::size_t dropped = 0;
    };

    void admit(std::unique_ptr<Connection> connection, bool lingering);
    void wake();
    void dispatch(std::unique_ptr<Connection> connection);
    // A connection whose buffer holds something: a whole head goes to a worker (true), a head
    // too large is refused.
    bool settle(Waiting &entry, Clock::time_point now);
    static void refuse(Waiting &entry, const Refusal &refusal, Clock::time_point now);
    static void startLingering(Waiting &entry, Clock::time_point now);
    // Reads what arrived on the connection; false when it is to close.
    static bool receive(Waiting &entry);

    // The head reader's thread.
    void waitForHeads();
    // Takes the connections handed over since the last round; false once stopped.
    bool takeIncoming(std::vector<Waiting> &waiting, Clock::time_point now);
    // Waits until a connection has something, one's deadline comes, or the loop is woken
    // (polled: the wake pipe, then one entry per connection); false on an error.
    bool pollWaiting(const std::vector<Waiting> &waiting, std::vector<pollfd> &polled,
                     Clock::time_point now);
    // Reads what the poll found and ends what is past its deadline: the connections that still
    // wait.
    std::vector<Waiting> afterPoll(std::vector<Waiting> waiting, const std::vector<pollfd> &polled,
                                   Clock::time_point now);

    HttpCore &m_core;
    WorkerPool m_workers;
    std::thread m_reader;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::mutex m_mutex; // the two below
    std::vector<Waiting> m_incoming;
    bool m_stopped = false;
};

} // namespace demoshop
