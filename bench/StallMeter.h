#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace bench {

// The longest time the UI thread's event loop went without coming round, while the meter
// runs: a timer of no interval fires at every turn of the loop, so the gap between two of its
// ticks is the time one turn took (what a tap or a frame arriving then would have waited).
class StallMeter final : public QObject
{
public:
    StallMeter()
    {
        m_tick.setInterval(0);
        m_tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] { tick(); });
    }

    void start()
    {
        m_longestNs = 0;
        m_clock.start();
        m_tick.start();
    }
    void stop()
    {
        tick();
        m_tick.stop();
    }
    // Counts work done outside the event loop (a call the benchmark makes itself) as a turn.
    void tick()
    {
        m_longestNs = std::max(m_longestNs, m_clock.nsecsElapsed());
        m_clock.restart();
    }
    [[nodiscard]] double longestMs() const { return double(m_longestNs) / 1e6; }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_longestNs = 0;
};

} // namespace bench
