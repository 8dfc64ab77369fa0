/*
 * Implements the one-shot wait on a QTimer that is a child of the caller's owner. Wrapper and
 * owner may be destroyed in either order: once the QTimer is gone, the guarded pointer makes start
 * and cancel do nothing and isActive answer false.
 */
#include "realtime/oneshottimer.h"

#include <QPointer>
#include <QTimer>

namespace pelvo {

namespace {

class QtOneShotTimer : public OneShotTimer
{
public:
    QtOneShotTimer(QObject *owner, const QString &name, Qt::TimerType type)
        : m_timer(new QTimer(owner))
    {
        m_timer->setObjectName(name);
        m_timer->setSingleShot(true);
        m_timer->setTimerType(type);
    }
    ~QtOneShotTimer() override { delete m_timer.data(); }

    void start(int milliseconds, std::function<void()> fire) override
    {
        if (!m_timer)
            return;
        // Each start adds a connection, so the earlier callback must go first; otherwise one
        // timeout would run both.
        m_timer->disconnect();
        QObject::connect(m_timer, &QTimer::timeout, std::move(fire));
        m_timer->start(milliseconds);
    }
    void cancel() override
    {
        if (!m_timer)
            return;
        m_timer->stop();
        m_timer->disconnect();
    }
    bool isActive() const override { return m_timer && m_timer->isActive(); }

private:
    QPointer<QTimer> m_timer; // the owner may go first
};

} // namespace

std::unique_ptr<OneShotTimer> makeQtTimer(QObject *owner, const QString &name, Qt::TimerType type)
{
    return std::make_unique<QtOneShotTimer>(owner, name, type);
}

} // namespace pelvo
