#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class QQmlEngine;
class QJSEngine;
class QQuickItem;

namespace pelvo {

class AppContainer;
class ActivityActorFilter;
class ActivityLogHolder;
class ActivityRepository;

// The activity log's holders, one set per container: made from the container's core services on first
// use and owned by it. QML reaches them as the ActivityServices singleton of Pelvo.Activity.
class ActivityServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(pelvo::ActivityActorFilter *actorFilter READ actorFilter CONSTANT)
    Q_PROPERTY(pelvo::ActivityLogHolder *log READ activityLog CONSTANT)
    Q_MOC_INCLUDE("activityactorfilter.h")
    Q_MOC_INCLUDE("activitylogholder.h")
    Q_MOC_INCLUDE(<QQuickItem>)

public:
    explicit ActivityServices(AppContainer *container);

    // The container's one, made on first use.
    static ActivityServices *of(AppContainer *container);
    static ActivityServices *create(QQmlEngine *engine, QJSEngine *);

    // Whose actions the log lists, in memory only.
    ActivityActorFilter *actorFilter() const { return m_actorFilter; }
    ActivityRepository *repository() const { return m_repository; }
    // The audit log; made, and its first page asked for, on first use.
    ActivityLogHolder *activityLog();

    // The screen's "load more": on a failure, while `view` is still shown, the generic error toast.
    Q_INVOKABLE void onLoadMoreActivity(QQuickItem *view);
    // The screen's pull to refresh: the list shown stays when the reload fails.
    Q_INVOKABLE void refreshActivityLog();

    // onLoadMoreActivity as a task, for callers that wait for it.
    QCoro::Task<void> loadMoreFrom(QPointer<QQuickItem> view);

private:
    QPointer<AppContainer> m_container;
    ActivityActorFilter *m_actorFilter;
    ActivityRepository *m_repository;
    ActivityLogHolder *m_log = nullptr;
    // The signed-in user the filter and the log belong to.
    std::optional<QString> m_userId;
};

} // namespace pelvo
