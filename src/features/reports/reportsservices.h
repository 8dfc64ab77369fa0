#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

class AppContainer;
class ReportFilterNotifier;
class ClockHolder;

// The reports screen's holders, one set per container: made from the container's core services on first
// use and owned by it. QML reaches them as the ReportsServices singleton of Pelvo.Reports.
class ReportsServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(pelvo::ReportFilterNotifier *filter READ filter CONSTANT)
    Q_PROPERTY(pelvo::ClockHolder *clock READ clock CONSTANT)
    Q_MOC_INCLUDE("providers/clockholder.h")
    Q_MOC_INCLUDE("reportfilternotifier.h")

public:
    explicit ReportsServices(AppContainer *container);

    // The container's one, made on first use.
    static ReportsServices *of(AppContainer *container);
    static ReportsServices *create(QQmlEngine *engine, QJSEngine *);

    // The period and scope, in memory only: every run starts with today for the selected branch.
    ReportFilterNotifier *filter() const { return m_filter; }
    // Where the reports read the present time; tests pin it here.
    ClockHolder *clock() const { return m_clock; }

private:
    ReportFilterNotifier *m_filter;
    ClockHolder *m_clock;
};

} // namespace pelvo
