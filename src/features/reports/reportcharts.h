#pragma once

#include "records/report.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pelvo {

class ReportBlockBuilder;

// The daily revenue chart and the day pointed at. Pointing at a day changes the header alone.
class ReportChartViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the reports page")
    Q_PROPERTY(QList<qreal> values READ valueList NOTIFY changed)
    Q_PROPERTY(int bestIndex READ bestIndex NOTIFY changed)
    Q_PROPERTY(bool hasSales READ hasSales NOTIFY changed)
    Q_PROPERTY(QString start READ start NOTIFY changed)
    Q_PROPERTY(QString end READ end NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QString header READ header NOTIFY selectionChanged)

public:
    ReportChartViewModel(const ReportBlockBuilder *texts, QObject *parent);

    // A selection in another series does not carry over; none clears the chart.
    void show(const ReportResult *result);

    QList<qint64> values() const { return m_values; }
    QList<qreal> valueList() const { return {m_values.begin(), m_values.end()}; }
    int bestIndex() const { return m_best; }
    bool hasSales() const { return m_hasSales; }
    QString start() const { return m_start; }
    QString end() const { return m_end; }
    QString summary() const { return m_summary; }
    int selectedIndex() const { return m_selected.value_or(-1); }
    QString header() const;

    // The day under x (from the start side) of a chart `width` wide.
    Q_INVOKABLE void selectAt(qreal x, qreal width);
    Q_INVOKABLE void clearSelection();
    // Arrow keys: one day on from the selection, or from the best day.
    Q_INVOKABLE void step(int delta);

signals:
    void changed();
    void selectionChanged();

private:
    const ReportBlockBuilder *m_texts;
    QList<ReportDay> m_days;
    QList<qint64> m_values;
    int m_best = -1;
    bool m_hasSales = false;
    QString m_start, m_end, m_summary;
    std::optional<int> m_selected;
};

// The busiest-hours grid and the cell pointed at: rows are weekdays, columns hours, cells
// "weekday:hour".
class ReportHeatViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the reports page")
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariantList columns READ columns NOTIFY changed)
    Q_PROPERTY(QVariantMap counts READ counts NOTIFY changed)
    Q_PROPERTY(QStringList rowLabels READ rowLabels NOTIFY changed)
    // {text, column} for each hour label shown.
    Q_PROPERTY(QVariantList hourLabels READ hourLabels NOTIFY changed)
    Q_PROPERTY(QString busiest READ busiest NOTIFY changed)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY selectionChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY selectionChanged)

public:
    ReportHeatViewModel(const ReportBlockBuilder *texts, QObject *parent);

    void show(const ReportResult *result);

    QVariantList rows() const { return m_rows; }
    QVariantList columns() const { return m_columns; }
    QVariantMap counts() const { return m_counts; }
    QStringList rowLabels() const { return m_rowLabels; }
    QVariantList hourLabels() const { return m_hourLabels; }
    QString busiest() const { return m_busiest; }
    QString selectedKey() const;
    QString headline() const;

    // The cell under a point (x from the start side); outside does nothing.
    Q_INVOKABLE void selectAt(qreal x, qreal y, qreal width);
    Q_INVOKABLE void step(int rows, int columns);

signals:
    void changed();
    void selectionChanged();

private:
    QString timeText(int weekday, int hour) const;

    const ReportBlockBuilder *m_texts;
    QList<int> m_weekdays, m_hours;
    QHash<QPair<int, int>, HourStat> m_cells;
    std::optional<QPair<int, int>> m_busiestCell;
    std::optional<QPair<int, int>> m_selected;
    QVariantList m_rows, m_columns, m_hourLabels;
    QVariantMap m_counts;
    QStringList m_rowLabels;
    QString m_busiest;
};

} // namespace pelvo
