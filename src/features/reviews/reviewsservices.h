#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

class AppContainer;
class ReviewFilterNotifier;

// The reviews screen's holders, one set per container: made from the container's core services on first
// use and owned by it. QML reaches them as the ReviewsServices singleton of Pelvo.Reviews.
class ReviewsServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(pelvo::ReviewFilterNotifier *filter READ filter CONSTANT)
    Q_MOC_INCLUDE("reviewfilternotifier.h")

public:
    explicit ReviewsServices(AppContainer *container);

    // The container's one, made on first use.
    static ReviewsServices *of(AppContainer *container);
    static ReviewsServices *create(QQmlEngine *engine, QJSEngine *);

    // What the list shows, in memory only.
    ReviewFilterNotifier *filter() const { return m_filter; }

private:
    ReviewFilterNotifier *m_filter;
};

} // namespace pelvo
