/*
 * Queues jobs in a deque shared under one mutex and runs them on worker threads started on demand.
 * Workers sleep on the condition variable, run each job with the lock released, and on shutdown
 * empty the queue before they exit.
 */
#include "WorkerPool.h"

#include <algorithm>
#include <utility>

namespace demoshop {

WorkerPool::WorkerPool(std::size_t maxWorkers)
    : m_maxWorkers(std::max<std::size_t>(1, maxWorkers))
{
}

WorkerPool::~WorkerPool()
{
    shutdown();
}

void WorkerPool::run(std::function<void()> job)
{
    {
        std::lock_guard guard(m_mutex);
        m_jobs.push_back(std::move(job));
        // A thread starts only when queued jobs outnumber idle workers and the cap allows; with a
        // cap of 2, a third queued job waits.
        if (m_jobs.size() > m_idle && m_threads.size() < m_maxWorkers) {
            ++m_idle; // counted as idle from its start
            m_threads.emplace_back([this] { work(); });
        }
    }
    m_wake.notify_one();
}

void WorkerPool::shutdown()
{
    {
        std::lock_guard guard(m_mutex);
        m_shutdown = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void WorkerPool::work()
{
    std::unique_lock guard(m_mutex);
    for (;;) {
        m_wake.wait(guard, [this] { return !m_jobs.empty() || m_shutdown; });
        --m_idle;
        if (m_jobs.empty())
            return; // shutting down
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        guard.unlock();
        job();
        guard.lock();
        ++m_idle;
    }
}

} // namespace demoshop
