#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

class AppContainer;
class ActivityActorFilter;

// The activity log's holders, one set per container: made from the container's core services on first
// use and owned by it. QML reaches them as the ActivityServices singleton of Pelvo.Activity.
class ActivityServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(pelvo::ActivityActorFilter *actorFilter READ actorFilter CONSTANT)
    Q_MOC_INCLUDE("activityactorfilter.h")

public:
    explicit ActivityServices(AppContainer *container);

    // The container's one, made on first use.
    static ActivityServices *of(AppContainer *container);
    static ActivityServices *create(QQmlEngine *engine, QJSEngine *);

    // Whose actions the log lists, in memory only.
    ActivityActorFilter *actorFilter() const { return m_actorFilter; }

private:
    ActivityActorFilter *m_actorFilter;
};

} // namespace pelvo
