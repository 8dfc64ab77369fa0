#pragma once

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pelvo {

// Where a part of the app reads "now" from. Ranges such as "today" and "the last 7 days" are
// worked out from it, so a test can pin the time without touching the system clock.
class ClockHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the container")

public:
    using NowFunction = std::function<QDateTime()>;

    explicit ClockHolder(QObject *parent = nullptr);

    // The current local date-time.
    Q_INVOKABLE QDateTime now() const { return m_now(); }
    const NowFunction &nowFunction() const { return m_now; }
    // An empty function puts the system clock back.
    void setNowFunction(NowFunction now);

private:
    NowFunction m_now;
};

} // namespace pelvo
