#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace pelvo {

class RemoteConfigHolder;

// How long a bill may stay open before its table asks for attention: the configuration's floor
// section, read again whenever the configuration changes.
class AttentionThresholdProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the container")
    Q_PROPERTY(int minutes READ minutes NOTIFY thresholdChanged)

public:
    explicit AttentionThresholdProvider(RemoteConfigHolder *config, QObject *parent = nullptr);

    std::chrono::microseconds threshold() const { return m_threshold; }
    int minutes() const;

signals:
    void thresholdChanged();

private:
    void follow();

    QPointer<RemoteConfigHolder> m_config;
    std::chrono::microseconds m_threshold;
};

} // namespace pelvo
