#pragma once

#include "api/apiresult.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <memory>
#include <utility>

// A load that finishes when the test says so, in any order the test chooses. Loads still open
// when the last copy of their loader goes are finished then, so no coroutine stays suspended on a
// gate for good; settleLoads() (a test's cleanup()) lets them run out once their holders are gone.
class LoadGate : public QObject
{
    Q_OBJECT
public:
    bool open = false;
    void finish() { open = true; emit opened(); }
signals:
    void opened();
};

template <typename T>
class FakeLoader
{
public:
    struct Pending {
        std::shared_ptr<LoadGate> gate = std::make_shared<LoadGate>();
        std::shared_ptr<pelvo::ApiResult<T>> result = std::make_shared<pelvo::ApiResult<T>>();
    };

    // A new pending load; the holder awaits it.
    QCoro::Task<pelvo::ApiResult<T>> next()
    {
        Pending p;
        m_pending->list.append(p);
        return wait(p.gate, p.result);
    }

    int started() const { return int(m_pending->list.size()); }
    // The index of the newest load that has not finished, or -1.
    int newestOpen() const
    {
        for (int i = int(m_pending->list.size()) - 1; i >= 0; --i)
            if (!m_pending->list[i].gate->open)
                return i;
        return -1;
    }
    void succeed(int index, T value) { resolve(index, pelvo::ApiResult<T>::ok(std::move(value))); }
    void fail(int index, pelvo::ApiError error) { resolve(index, pelvo::ApiResult<T>::err(std::move(error))); }
    // Opens every gate still closed, for a test whose awaiting side keeps a copy of this loader.
    void releaseAll()
    {
        for (const Pending &p : std::as_const(m_pending->list))
            if (!p.gate->open)
                p.gate->finish();
    }

private:
    static QCoro::Task<pelvo::ApiResult<T>> wait(std::shared_ptr<LoadGate> gate, std::shared_ptr<pelvo::ApiResult<T>> result)
    {
        co_await qCoro(gate.get(), &LoadGate::opened);
        co_return *result;
    }
    void resolve(int index, pelvo::ApiResult<T> result)
    {
        Pending &p = m_pending->list[index];
        *p.result = std::move(result);
        p.gate->finish();
        // The awaiting side resumes through a queued call.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Shared by the copies, so a copy keeps the loads of a holder that was deleted.
    struct Pendings {
        QList<Pending> list;
        ~Pendings()
        {
            // Only queues the resumption: the holder may be in the middle of its destruction.
            for (const Pending &p : std::as_const(list))
                if (!p.gate->open)
                    p.gate->finish();
        }
    };
    std::shared_ptr<Pendings> m_pending = std::make_shared<Pendings>();
};

// Runs the resumptions queued by loads finished when their loader went.
inline void settleLoads()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
