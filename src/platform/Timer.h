#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace platform {

class TestClock;

// Single-shot and repeating timers. While a TestClock exists, timers run on it instead of the
// real clock, and only TestClock::advance makes them fire.
class Timer final : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject *parent = nullptr);
    ~Timer() override;

    void start(int intervalMs, bool repeating);
    void stop();
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] int interval() const { return m_interval; }

    std::function<void()> onTimeout;

    // Calls fn once after delayMs, unless context is destroyed first.
    static void singleShot(int delayMs, QObject *context, std::function<void()> fn);

private:
    friend class TestClock;
    void fire();

    QTimer m_qtimer;
    bool m_active = false;
    bool m_repeating = false;
    int m_interval = 0;
    qint64 m_due = 0; // on the test clock
};

// A manual clock for tests: timers started while it exists wait for advance().
class TestClock final
{
public:
    TestClock();
    ~TestClock();
    TestClock(const TestClock &) = delete;
    TestClock &operator=(const TestClock &) = delete;

    void advance(int ms);
    [[nodiscard]] qint64 now() const { return m_now; }

    static TestClock *current();

private:
    friend class Timer;
    qint64 m_now = 0;
};

} // namespace platform
