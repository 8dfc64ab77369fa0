#pragma once

#include "config/notices.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

class RealtimeService;
class RemoteConfigHolder;

// What the notice views bind to: the gate's rules and whether the realtime channel is offline.
class AppNotices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(pelvo::NoticeCenter *center READ center CONSTANT)
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged)
    Q_PROPERTY(bool retrying READ retrying NOTIFY retryingChanged)

public:
    AppNotices(NoticeCenter *center, RemoteConfigHolder *config, RealtimeService *realtime,
               QObject *parent = nullptr);

    static AppNotices *create(QQmlEngine *, QJSEngine *);

    NoticeCenter *center() const { return m_center; }
    // Only a reported offline status counts: before the first status the strip stays hidden.
    bool offline() const { return m_offline; }

    // The maintenance page's retry; retrying until that fetch has answered.
    Q_INVOKABLE void refresh();
    bool retrying() const { return m_retrying; }

signals:
    void offlineChanged();
    void retryingChanged();

private:
    void followRealtime();

    QPointer<NoticeCenter> m_center;
    QPointer<RemoteConfigHolder> m_config;
    QPointer<RealtimeService> m_realtime;
    bool m_offline = false;
    bool m_retrying = false;
};

} // namespace pelvo
