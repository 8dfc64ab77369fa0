#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pelvo {

// The time the floor, bill and order screens show ages against. While someone watches it, it
// reads the clock at once and then every 30 s, so an age on screen is at most 30 s late; with
// no watcher it keeps no timer.
class FloorClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the container")
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)

public:
    static constexpr int kPeriodMs = 30'000;
    using NowFunction = std::function<QDateTime()>;

    explicit FloorClock(QObject *parent = nullptr);

    // The latest reading; the clock itself while nobody watches.
    QDateTime now() const;
    // An empty function puts the system clock back.
    void setNowFunction(NowFunction now);
    void setPeriodMs(int ms) { m_timer.setInterval(ms); }

    void watch();
    void unwatch();
    int watchers() const { return m_watchers; }
    bool isTicking() const { return m_timer.isActive(); }

public slots:
    // Reads the clock now (a test's moved clock, a return from sleep).
    void tick();

signals:
    void nowChanged();

private:
    NowFunction m_now;
    QDateTime m_latest;
    QTimer m_timer;
    int m_watchers = 0;
};

} // namespace pelvo
