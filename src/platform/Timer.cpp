/*
 * Timers that call onTimeout once or repeatedly. They run either on an inner QTimer or, while a
 * TestClock exists, on a shared list that advance() scans for the earliest due timer. start()
 * always stops first, so a timer is in that list at most once. fire() settles the timer's own
 * state before calling back, so the callback may restart, stop or delete it.
 */
#include "Timer.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace platform {

namespace {
TestClock *g_clock = nullptr;
std::vector<Timer *> &clockTimers()
{
    static std::vector<Timer *> timers;
    return timers;
}
} // namespace

Timer::Timer(QObject *parent)
    : QObject(parent)
{
    connect(&m_qtimer, &QTimer::timeout, this, [this] { fire(); });
}

Timer::~Timer()
{
    std::erase(clockTimers(), this);
}

void Timer::start(int intervalMs, bool repeating)
{
    stop();
    m_interval = std::max(0, intervalMs);
    m_repeating = repeating;
    m_active = true;
    if (g_clock) {
        // The due time is on the test clock: a timer started at now 100 with 30 ms is due at 130
        // and fires in the first advance that reaches 130.
        m_due = g_clock->m_now + m_interval;
        clockTimers().push_back(this);
    } else {
        m_qtimer.setSingleShot(!repeating);
        m_qtimer.start(m_interval);
    }
}

void Timer::stop()
{
    m_active = false;
    m_qtimer.stop();
    std::erase(clockTimers(), this);
}

void Timer::fire()
{
    if (!m_active)
        return;
    if (!m_repeating) {
        m_active = false;
        std::erase(clockTimers(), this);
    } else if (g_clock) {
        // A zero interval still moves on by 1 ms, so advance() ends: from due 0 to a target of 10,
        // such a timer fires 11 times.
        m_due += std::max(1, m_interval);
    }
    if (onTimeout)
        onTimeout(); // may delete this timer: nothing after this line
}

void Timer::singleShot(int delayMs, QObject *context, std::function<void()> fn)
{
    auto *timer = new Timer(context);
    // The timer is a child of context, so destroying context deletes the timer before it fires and
    // fn never runs; otherwise the timer deletes itself after firing.
    timer->onTimeout = [timer, fn = std::move(fn)] {
        timer->deleteLater();
        fn();
    };
    timer->start(delayMs, false);
}

TestClock::TestClock()
{
    g_clock = this;
}

TestClock::~TestClock()
{
    g_clock = nullptr;
    // Timers that were waiting on this clock continue on the real one.
    const auto timers = clockTimers();
    // The loop works on the copy because start() edits the shared list; each active timer restarts
    // on the real clock with its full interval, not the time it had left.
    clockTimers().clear();
    for (Timer *t : timers) {
        if (t->m_active)
            t->start(t->m_interval, t->m_repeating);
    }
    clockTimers().clear();
}

TestClock *TestClock::current()
{
    return g_clock;
}

void TestClock::advance(int ms)
{
    const qint64 target = m_now + std::max(0, ms);
    // Fire due timers in order of their due time; a timer may start, stop or delete others.
    for (;;) {
        Timer *next = nullptr;
        for (Timer *t : clockTimers()) {
            if (t->m_active && t->m_due <= target && (!next || t->m_due < next->m_due))
                next = t;
        }
        if (!next)
            break;
        // Each callback sees the clock at its own due time, and max keeps the clock from going
        // back; after the loop the clock rests at the target even when nothing fired.
        m_now = std::max(m_now, next->m_due);
        QPointer<Timer> guard(next);
        next->fire();
    }
    m_now = target;
}

} // namespace platform
