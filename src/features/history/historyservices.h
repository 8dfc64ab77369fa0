#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

class AppContainer;
class HistoryFilterHolder;
class ClockHolder;
class HistoryRepository;
class HistoryHolder;
class StaffNameMapHolder;

// The closed-bill history's holders, one set per container: made from the container's core services on first
// use and owned by it. QML reaches them as the HistoryServices singleton of Pelvo.History.
class HistoryServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(pelvo::HistoryFilterHolder *filter READ filter CONSTANT)
    Q_PROPERTY(pelvo::ClockHolder *clock READ clock CONSTANT)
    Q_MOC_INCLUDE("historyfilterholder.h")
    Q_MOC_INCLUDE("providers/clockholder.h")

public:
    explicit HistoryServices(AppContainer *container);

    // The container's one, made on first use.
    static HistoryServices *of(AppContainer *container);
    static HistoryServices *create(QQmlEngine *engine, QJSEngine *);

    // The period, in memory only.
    HistoryFilterHolder *filter() const { return m_filter; }
    // Where the history reads the present time; its own, so pinning the reports' leaves it alone.
    ClockHolder *clock() const { return m_clock; }
    // The closed-bill calls, over the container's API client.
    HistoryRepository *repository() const { return m_repository; }
    // The list of the selected branch, and the names of the people on it; made on first use.
    HistoryHolder *history();
    StaffNameMapHolder *staffNames();

private:
    HistoryFilterHolder *m_filter;
    ClockHolder *m_clock;
    HistoryRepository *m_repository;
    QPointer<AppContainer> m_container;
    HistoryHolder *m_history = nullptr;
    StaffNameMapHolder *m_staffNames = nullptr;
    // The signed-in user the list and the period belong to.
    std::optional<QString> m_userId;
};

} // namespace pelvo
