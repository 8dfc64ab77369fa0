#pragma once

#include "forms/viewmodelbase.h"

#include "records/enums.h"
#include "records/filters.h"
#include "records/report.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pelvo {

class AppContainer;
class ReportsServices;
class ReportHolder;

// The reports screen's texts and figures, made from the report holder, the filter and the branch
// list; QML lays them out. Charts keep their selection here, apart from the rest, so hovering
// rebuilds nothing but the headline.
class ReportsViewModel : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    // "loading", "error" or "report".
    Q_PROPERTY(QString bodyState READ bodyState NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool showScopeChips READ showScopeChips NOTIFY changed)
    Q_PROPERTY(QString customChipLabel READ customChipLabel NOTIFY changed)
    Q_PROPERTY(bool customChipSelected READ customChipSelected NOTIFY changed)
    Q_PROPERTY(bool canDownload READ canDownload NOTIFY changed)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
    Q_PROPERTY(bool oneDay READ oneDay NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(QVariant overview READ overviewValue NOTIFY changed)
    Q_PROPERTY(QVariant products READ productsValue NOTIFY changed)
    Q_PROPERTY(QVariant staff READ staffValue NOTIFY changed)
    Q_PROPERTY(QVariant hours READ hoursValue NOTIFY changed)
    Q_PROPERTY(QVariant payments READ paymentsValue NOTIFY changed)
    Q_PROPERTY(QString productQuery READ productQuery WRITE setProductQuery NOTIFY changed)
    // The daily chart.
    Q_PROPERTY(QList<qreal> chartValues READ chartValueList NOTIFY changed)
    Q_PROPERTY(int chartBestIndex READ chartBestIndex NOTIFY changed)
    Q_PROPERTY(bool chartHasSales READ chartHasSales NOTIFY changed)
    Q_PROPERTY(QString chartStart READ chartStart NOTIFY changed)
    Q_PROPERTY(QString chartEnd READ chartEnd NOTIFY changed)
    Q_PROPERTY(QString chartSummary READ chartSummary NOTIFY changed)
    Q_PROPERTY(int chartSelectedIndex READ chartSelectedIndex NOTIFY chartSelectionChanged)
    Q_PROPERTY(QString chartHeader READ chartHeader NOTIFY chartSelectionChanged)
    // The busiest-hours grid: row keys are weekdays, column keys hours, cells "weekday:hour".
    Q_PROPERTY(QVariantList heatRows READ heatRows NOTIFY changed)
    Q_PROPERTY(QVariantList heatColumns READ heatColumns NOTIFY changed)
    Q_PROPERTY(QVariantMap heatCounts READ heatCounts NOTIFY changed)
    Q_PROPERTY(QStringList heatRowLabels READ heatRowLabels NOTIFY changed)
    // {text, column} for each hour label shown.
    Q_PROPERTY(QVariantList heatHourLabels READ heatHourLabels NOTIFY changed)
    Q_PROPERTY(QString heatBusiest READ heatBusiest NOTIFY changed)
    Q_PROPERTY(QString heatSelectedKey READ heatSelectedKey NOTIFY heatSelectionChanged)
    Q_PROPERTY(QString heatHeadline READ heatHeadline NOTIFY heatSelectionChanged)

public:
    explicit ReportsViewModel(QObject *parent = nullptr);
    // Outside QML (tests, benchmarks).
    ReportsViewModel(AppContainer *container, QObject *parent);
    ~ReportsViewModel() override;


    QString bodyState() const { return m_bodyState; }
    QString errorText() const { return m_errorText; }
    QString subtitle() const { return m_subtitle; }
    bool showScopeChips() const { return m_showScope; }
    QString customChipLabel() const { return m_customLabel; }
    bool customChipSelected() const { return m_customSelected; }
    bool canDownload() const { return m_canDownload; }
    bool exporting() const { return m_exporting; }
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

    QList<qint64> chartValues() const { return m_chartValues; }
    QList<qreal> chartValueList() const { return {m_chartValues.begin(), m_chartValues.end()}; }
    int chartBestIndex() const { return m_chartBest; }
    bool chartHasSales() const { return m_chartHasSales; }
    QString chartStart() const { return m_chartStart; }
    QString chartEnd() const { return m_chartEnd; }
    QString chartSummary() const { return m_chartSummary; }
    int chartSelectedIndex() const { return m_chartSelected.value_or(-1); }
    QString chartHeader() const;

    QVariantList heatRows() const { return m_heatRows; }
    QVariantList heatColumns() const { return m_heatColumns; }
    QVariantMap heatCounts() const { return m_heatCounts; }
    QStringList heatRowLabels() const { return m_heatRowLabels; }
    QVariantList heatHourLabels() const { return m_heatHourLabels; }
    QString heatBusiest() const { return m_heatBusiest; }
    QString heatSelectedKey() const;
    QString heatHeadline() const;

    // The chart: the day under x (from the start side) of a chart `width` wide; none clears.
    Q_INVOKABLE void selectChartAt(qreal x, qreal width);
    Q_INVOKABLE void clearChartSelection();
    // Arrow keys: one day on from the selection, or from the best day.
    Q_INVOKABLE void stepChart(int delta);
    // The grid: the cell under a point (x from the start side); outside does nothing.
    Q_INVOKABLE void selectHeatAt(qreal x, qreal y, qreal width);
    Q_INVOKABLE void stepHeat(int rows, int columns);

    Q_INVOKABLE void toggleShowAllProducts();
    Q_INVOKABLE void setPreset(int preset);
    Q_INVOKABLE void setAllBranches(bool all);
    // The picker's bounds and first range: {current, min, max, first, last}.
    Q_INVOKABLE QVariant customPickerSetup() const;
    // Checks a picked range; a refused one is told as a toast and changes nothing.
    Q_INVOKABLE bool applyCustomRange(QDate first, QDate last);
    Q_INVOKABLE void refresh();
    // The export menu's entries: {kind, label, icon, enabled}; and its hint ("" for one day).
    Q_INVOKABLE QVariantList exportEntries() const;
    Q_INVOKABLE QString exportHint() const;
    // Asks for the file of the period shown and writes it; `anchor` is where the button sits.
    Q_INVOKABLE void download(int kind, QRectF anchor);

    // Sets the holder read outside QML; QML gets the services' one.
    ReportHolder *holder() const { return m_holder; }

signals:
    // Each chart its own, so pointing at one repaints nothing of the other.
    void chartSelectionChanged();
    void heatSelectionChanged();
    void exportingChanged();
    void toast(const QString &message, bool isError);
    // A download ended: the path written, or "" when it failed.
    void downloadFinished(const QString &path);

protected:
    void attached(AppContainer *container) override;

private:
    void rebuild();
    void buildOverview(const ReportResult &result);
    void buildProducts(const DailyReport &report);
    void buildStaff(const DailyReport &report);
    void buildHours(const ReportResult &result);
    void buildPayments(const DailyReport &report);
    QString t(const QString &key, const QVariantMap &args = {}) const;
    QString money(qint64 amount) const;
    QString heatTime(int weekday, int hour) const;
    QString adjustmentKindText(const QString &kind) const;
    QString stationText(const QString &station) const;
    DateRange currentRange() const;
    QCoro::Task<void> runDownload(ReportExport kind, QRectF anchor);

    QPointer<ReportsServices> m_services;
    QPointer<ReportHolder> m_holder;
    QString m_currency;

    QString m_bodyState = QStringLiteral("loading");
    QString m_errorText, m_subtitle, m_customLabel;
    bool m_showScope = false, m_customSelected = false, m_canDownload = false, m_exporting = false, m_oneDay = true,
         m_refreshing = false;
    QVariantMap m_overview, m_products, m_staff, m_hours, m_payments;
    QString m_productQuery;
    bool m_showAllProducts = false;

    QList<ReportDay> m_days;
    QList<qint64> m_chartValues;
    int m_chartBest = -1;
    bool m_chartHasSales = false;
    QString m_chartStart, m_chartEnd, m_chartSummary;
    std::optional<int> m_chartSelected;

    QList<int> m_heatWeekdays, m_heatHours;
    QHash<QPair<int, int>, HourStat> m_heatCells;
    std::optional<QPair<int, int>> m_heatBusiestCell;
    std::optional<QPair<int, int>> m_heatSelected;
    QVariantList m_heatRows, m_heatColumns, m_heatHourLabels;
    QVariantMap m_heatCounts;
    QStringList m_heatRowLabels;
    QString m_heatBusiest;
};

// The range's name on screen: one date, or both joined by an en dash, with the given skeleton.
[[nodiscard]] QString formatReportRange(QDate first, QDate last, const QString &skeleton = QStringLiteral("yMMMd"));

} // namespace pelvo
