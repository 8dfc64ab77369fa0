#pragma once

#include "forms/viewmodelbase.h"

#include "records/enums.h"
#include "records/filters.h"
#include "records/report.h"

#include "forms/viewmodelbase.h"
#include "reportblocks.h"
#include "reportcharts.h"
#include "reportexportviewmodel.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pelvo {

class AppContainer;
class ReportsServices;
class ReportHolder;

// The reports screen: its state, heading, period and scope chips, and the five blocks the
// builder makes from the report holder, the filter and the branch list; QML lays them out. The
// charts (`chart`, `heat`) keep their selection apart, so pointing at one rebuilds nothing else,
// and the downloads are `files`.
class ReportsViewModel : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(BodyState bodyState READ bodyState NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool showScopeChips READ showScopeChips NOTIFY changed)
    Q_PROPERTY(QString customChipLabel READ customChipLabel NOTIFY changed)
    Q_PROPERTY(bool customChipSelected READ customChipSelected NOTIFY changed)
    Q_PROPERTY(bool canDownload READ canDownload NOTIFY changed)
    Q_PROPERTY(bool oneDay READ oneDay NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(QVariant overview READ overviewValue NOTIFY changed)
    Q_PROPERTY(QVariant products READ productsValue NOTIFY changed)
    Q_PROPERTY(QVariant staff READ staffValue NOTIFY changed)
    Q_PROPERTY(QVariant hours READ hoursValue NOTIFY changed)
    Q_PROPERTY(QVariant payments READ paymentsValue NOTIFY changed)
    Q_PROPERTY(QString productQuery READ productQuery WRITE setProductQuery NOTIFY changed)
    Q_PROPERTY(pelvo::ReportChartViewModel *chart READ chart CONSTANT)
    Q_PROPERTY(pelvo::ReportHeatViewModel *heat READ heat CONSTANT)
    Q_PROPERTY(pelvo::ReportExportViewModel *files READ files CONSTANT)

public:
    enum class BodyState { Loading, Error, Report };
    Q_ENUM(BodyState)

    explicit ReportsViewModel(QObject *parent = nullptr);
    // Outside QML (tests, benchmarks).
    ReportsViewModel(AppContainer *container, QObject *parent);
    ~ReportsViewModel() override;

    BodyState bodyState() const { return m_bodyState; }
    QString errorText() const { return m_errorText; }
    QString subtitle() const { return m_subtitle; }
    bool showScopeChips() const { return m_showScope; }
    QString customChipLabel() const { return m_customLabel; }
    bool customChipSelected() const { return m_customSelected; }
    bool canDownload() const { return m_canDownload; }
    bool oneDay() const { return m_oneDay; }
    bool refreshing() const { return m_refreshing; }
    QVariantMap overview() const { return m_overview; }
    QVariant overviewValue() const { return m_overview; }
    QVariantMap products() const { return m_products; }
    QVariant productsValue() const { return m_products; }
    QVariantMap staff() const { return m_staff; }
    QVariant staffValue() const { return m_staff; }
    QVariantMap hours() const { return m_hours; }
    QVariant hoursValue() const { return m_hours; }
    QVariantMap payments() const { return m_payments; }
    QVariant paymentsValue() const { return m_payments; }
    QString productQuery() const { return m_productQuery; }
    void setProductQuery(const QString &query);
    ReportChartViewModel *chart() const { return m_chart; }
    ReportHeatViewModel *heat() const { return m_heat; }
    ReportExportViewModel *files() const { return m_files; }

    Q_INVOKABLE void toggleShowAllProducts();
    Q_INVOKABLE void setPreset(int preset);
    Q_INVOKABLE void setAllBranches(bool all);
    // The picker's bounds and first range: {current, min, max, first, last}.
    Q_INVOKABLE QVariant customPickerSetup() const;
    // Checks a picked range; a refused one is told as a toast and changes nothing.
    Q_INVOKABLE bool applyCustomRange(QDate first, QDate last);
    Q_INVOKABLE void refresh();

    ReportHolder *holder() const { return m_holder; }

signals:
    // From the page and its downloads alike.
    void toast(const QString &message, bool isError);

protected:
    void attached(AppContainer *container) override;

private:
    void rebuild();
    void rebuildProducts();
    DateRange currentRange() const;

    QPointer<ReportsServices> m_services;
    QPointer<ReportHolder> m_holder;
    ReportBlockBuilder m_builder;
    ReportChartViewModel *m_chart;
    ReportHeatViewModel *m_heat;
    ReportExportViewModel *m_files;

    BodyState m_bodyState = BodyState::Loading;
    QString m_errorText, m_subtitle, m_customLabel;
    bool m_showScope = false, m_customSelected = false, m_canDownload = false, m_oneDay = true, m_refreshing = false;
    QVariantMap m_overview, m_products, m_staff, m_hours, m_payments;
    QString m_productQuery;
    bool m_showAllProducts = false;
};

// The range's name on screen: one date, or both joined by an en dash, with the given skeleton.
[[nodiscard]] QString formatReportRange(QDate first, QDate last, const QString &skeleton = QStringLiteral("yMMMd"));

} // namespace pelvo
