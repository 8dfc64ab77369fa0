#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>

#include <exception>
#include <optional>

// Waits for a task while the event loop runs, also when it has already finished. A task that
// does not finish in time ends the test run.
template <typename T>
T settle(QCoro::Task<T> task, int timeoutMs = 20000)
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<void> {
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    auto running = runner();
    QDeadlineTimer deadline(timeoutMs);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!done)
        qFatal("task did not finish");
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

// The tests' one fixed wait, for what must not happen where nothing can be awaited instead (no
// reply, event or signal marks its absence): runs the event loop for `ms` and tells whether
// `holds` stayed true all along. Each caller says why its bound is long enough for the unwanted
// thing to have shown.
template <typename F>
[[nodiscard]] bool holdsFor(int ms, F holds)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (!holds())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDeadlineTimer slice(qMin<qint64>(5, deadline.remainingTime()));
        while (!slice.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(qMax<qint64>(1, slice.remainingTime())));
    }
    return holds();
}
