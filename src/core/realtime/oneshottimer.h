#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace pelvo {

// One single-shot wait: the reconnection, the keep-alive and the debounce of a subscription each run
// on one, so tests swap it for one they fire by hand.
class OneShotTimer
{
public:
    virtual ~OneShotTimer() = default;
    // Replaces a wait still pending.
    virtual void start(int milliseconds, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
};

// A QTimer child of owner under the given object name. Precise by default: a coarse timer may
// fire 5 % late, which swallows the jitter of a back-off of several seconds.
[[nodiscard]] std::unique_ptr<OneShotTimer> makeQtTimer(QObject *owner, const QString &name,
                                                        Qt::TimerType type = Qt::PreciseTimer);

} // namespace pelvo
