/*
 * Hands out a reading that stands still between ticks while someone watches, and reads the clock
 * afresh on each call otherwise. The first watch() starts the timer and the last unwatch() stops
 * it, so the two must be paired.
 */
#include "providers/floorclock.h"

namespace pelvo {

FloorClock::FloorClock(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(kPeriodMs);
    connect(&m_timer, &QTimer::timeout, this, &FloorClock::tick);
}

QDateTime FloorClock::now() const
{
    if (m_watchers > 0 && m_latest.isValid())
        return m_latest;
    return m_now ? m_now() : QDateTime::currentDateTime();
}

void FloorClock::setNowFunction(NowFunction now)
{
    m_now = std::move(now);
    if (m_watchers > 0)
        tick();
}

void FloorClock::watch()
{
    if (++m_watchers == 1) {
        tick();
        m_timer.start();
    }
}

void FloorClock::unwatch()
{
    // A surplus unwatch() is ignored, which keeps the count from going below 0.
    if (m_watchers == 0)
        return;
    if (--m_watchers == 0) {
        m_timer.stop();
        m_latest = QDateTime();
    }
}

void FloorClock::tick()
{
    m_latest = m_now ? m_now() : QDateTime::currentDateTime();
    emit nowChanged();
}

} // namespace pelvo
