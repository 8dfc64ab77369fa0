#pragma once

#include "realtime/oneshottimer.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

// A clock the test moves by hand, for code that waits on a OneShotTimer (debounces, back-offs):
// hand its timers in where the code takes one, then advance(). Header-only, as its users link the
// core library and the support library does not.
class ManualClock
{
    struct Wait {
        qint64 deadline = -1;
        std::function<void()> fire;
    };
    struct State {
        qint64 now = 0;
        std::vector<std::weak_ptr<Wait>> waits;
    };

    class Timer : public pelvo::OneShotTimer
    {
    public:
        explicit Timer(std::shared_ptr<State> state) : m_state(std::move(state)) { m_state->waits.push_back(m_wait); }
        void start(int ms, std::function<void()> fire) override
        {
            m_wait->deadline = m_state->now + ms;
            m_wait->fire = std::move(fire);
        }
        void cancel() override { m_wait->fire = nullptr; }
        bool isActive() const override { return bool(m_wait->fire); }

    private:
        std::shared_ptr<State> m_state;
        std::shared_ptr<Wait> m_wait = std::make_shared<Wait>();
    };

public:
    // The clock outlives the timers it made, and they it.
    [[nodiscard]] std::unique_ptr<pelvo::OneShotTimer> timer() { return std::make_unique<Timer>(m_state); }
    qint64 now() const { return m_state->now; }
    // Moves the clock by `ms`, firing every wait that falls due on the way, earliest first (a wait
    // started by a firing one fires too when it is due by then).
    void advance(qint64 ms)
    {
        const qint64 until = m_state->now + ms;
        for (;;) {
            std::shared_ptr<Wait> next;
            for (const auto &weak : m_state->waits)
                if (auto w = weak.lock(); w && w->fire && w->deadline <= until && (!next || w->deadline < next->deadline))
                    next = w;
            if (!next)
                break;
            m_state->now = qMax(m_state->now, next->deadline);
            auto fire = std::exchange(next->fire, nullptr);
            fire();
        }
        m_state->now = until;
    }
    // Whether any wait is running.
    bool pending() const
    {
        for (const auto &weak : m_state->waits)
            if (auto w = weak.lock(); w && w->fire)
                return true;
        return false;
    }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
