#pragma once

#include "api/apiresult.h"
#include "records/report.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

class AppContainer;
class ReportFilterHolder;
class ReportHolder;
class ClockHolder;

// The reports screen's holders, one set per container: made from the container's core services on first
// use and owned by it. QML reaches them as the ReportsServices singleton of Pelvo.Reports.
class ReportsServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(pelvo::ReportFilterHolder *filter READ filter CONSTANT)
    Q_PROPERTY(pelvo::ClockHolder *clock READ clock CONSTANT)
    Q_PROPERTY(pelvo::ReportHolder *report READ report CONSTANT)
    Q_MOC_INCLUDE("providers/clockholder.h")
    Q_MOC_INCLUDE("reportfilterholder.h")
    Q_MOC_INCLUDE("reportholder.h")

public:
    explicit ReportsServices(AppContainer *container);

    // The container's one, made on first use.
    static ReportsServices *of(AppContainer *container);
    static ReportsServices *create(QQmlEngine *engine, QJSEngine *);

    // The period and scope, in memory only: every run starts with today for the selected branch;
    // a sign-out or another user starts it over.
    ReportFilterHolder *filter() const { return m_filter; }
    // Where the reports read the present time; tests pin it here.
    ClockHolder *clock() const { return m_clock; }
    // The report of the filter, made (and first loaded) when first asked for.
    ReportHolder *report();

    // Tests answer the summary themselves; set before the report is first asked for.
    void setReportFetch(std::function<QCoro::Task<ApiResult<ReportResult>>(std::optional<QString>, QDate, std::optional<QString>, QDate)> fetch)
    {
        m_fetch = std::move(fetch);
    }

private:
    QPointer<AppContainer> m_container;
    ReportFilterHolder *m_filter;
    ClockHolder *m_clock;
    ReportHolder *m_report = nullptr;
    std::function<QCoro::Task<ApiResult<ReportResult>>(std::optional<QString>, QDate, std::optional<QString>, QDate)> m_fetch;
    std::optional<QString> m_userId;
};

} // namespace pelvo
