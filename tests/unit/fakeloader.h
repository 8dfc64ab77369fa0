#pragma once

#include "api/apiresult.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <memory>

// A load that finishes when the test says so, in any order the test chooses.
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
        m_pending.append(p);
        return wait(p.gate, p.result);
    }

    int started() const { return int(m_pending.size()); }
    // The index of the newest load that has not finished, or -1.
    int newestOpen() const
    {
        for (int i = int(m_pending.size()) - 1; i >= 0; --i)
            if (!m_pending[i].gate->open)
                return i;
        return -1;
    }
    void succeed(int index, T value) { resolve(index, pelvo::ApiResult<T>::ok(std::move(value))); }
    void fail(int index, pelvo::ApiError error) { resolve(index, pelvo::ApiResult<T>::err(std::move(error))); }

private:
    static QCoro::Task<pelvo::ApiResult<T>> wait(std::shared_ptr<LoadGate> gate, std::shared_ptr<pelvo::ApiResult<T>> result)
    {
        co_await qCoro(gate.get(), &LoadGate::opened);
        co_return *result;
    }
    void resolve(int index, pelvo::ApiResult<T> result)
    {
        Pending &p = m_pending[index];
        *p.result = std::move(result);
        p.gate->finish();
        // The awaiting side resumes through a queued call.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QList<Pending> m_pending;
};
