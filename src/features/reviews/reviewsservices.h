#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class QQmlEngine;
class QJSEngine;
class QQuickItem;

namespace pelvo {

class AppContainer;
class ReviewFilterHolder;
class ReviewsHolder;
class ReviewsRepository;

// The reviews screen's holders, one set per container: made from the container's core services on first
// use and owned by it. QML reaches them as the ReviewsServices singleton of Pelvo.Reviews.
class ReviewsServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(pelvo::ReviewFilterHolder *filter READ filter CONSTANT)
    Q_MOC_INCLUDE("reviewfilterholder.h")

public:
    explicit ReviewsServices(AppContainer *container);

    // The container's one, made on first use.
    static ReviewsServices *of(AppContainer *container);
    static ReviewsServices *create(QQmlEngine *engine, QJSEngine *);

    // What the list shows, in memory only.
    ReviewFilterHolder *filter() const { return m_filter; }
    ReviewsRepository *repository() const { return m_repository; }
    // The reviews of the selected branch for the filter; made, and its first page asked for, on
    // first use. It follows the selected branch, the filter and the signed-in user.
    ReviewsHolder *reviews();
    // Null until something asked for reviews().
    ReviewsHolder *peekReviews() const { return m_reviews; }

private:
    QPointer<AppContainer> m_container;
    ReviewFilterHolder *m_filter;
    ReviewsRepository *m_repository;
    ReviewsHolder *m_reviews = nullptr;
};

} // namespace pelvo
