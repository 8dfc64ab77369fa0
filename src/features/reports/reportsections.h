#pragma once

#include "records/enums.h"
#include "records/report.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace pelvo {

// The change against the previous period in whole percent, half away from zero; none when there
// was nothing before.
[[nodiscard]] std::optional<qint64> percentChange(qint64 current, qint64 previous);
// A part of a total in whole percent, half away from zero; 0 of a total that is not above 0.
[[nodiscard]] qint64 sharePercent(qint64 part, qint64 total);

// Text for search: Turkish capitals lowered the Turkish way, then folded to plain Latin letters.
[[nodiscard]] QString foldSearchText(const QString &text);
// The products whose name or category holds the folded, trimmed query; an empty query keeps all.
[[nodiscard]] QList<TopProduct> filterProducts(const QList<TopProduct> &products, const QString &query);

// The payment methods the dashboard shows, in their order.
struct PaymentMethod {
    const char *key;
    const char *labelKey;
    const char *colour; // "" is the palette's accent
};
[[nodiscard]] const QList<PaymentMethod> &paymentMethods();

// One bar per calendar day from the result's first to its last day (zero for a day the reply
// lacks), the best day (the earliest of the highest), and whether anything was sold.
struct DailySeries {
    QList<ReportDay> days;
    int bestIndex = -1;
    bool hasSales = false;
};
// No range is walked further than this many days, whatever the reply says.
inline constexpr int kMaxSeriesDays = 400;
[[nodiscard]] DailySeries dailySeries(const ReportResult &result);
// The bar under a pointer at x of a chart w wide with n bars (x from the start side); none when
// there are no bars or no width.
[[nodiscard]] std::optional<int> seriesIndexAt(qreal x, qreal width, int count);

// The busiest-hours grid: the weekdays the range covers (1 = Monday), the hours from the first to
// the last hour with sales, and the cells with sales.
struct HeatGrid {
    QList<int> weekdays;
    QList<int> hours;
    QHash<QPair<int, int>, HourStat> cells;
    std::optional<QPair<int, int>> busiest;
};
[[nodiscard]] HeatGrid heatGrid(const QList<HourStat> &rows, QDate from, QDate to);
// Every how many columns an hour label is written.
[[nodiscard]] int heatLabelStep(int columns);
inline constexpr qreal kHeatGutter = 36;
inline constexpr qreal kHeatRowHeight = 24;
// The (row, column) under a point of a grid `width` wide (x from the start side); none outside.
[[nodiscard]] std::optional<QPair<int, int>> heatCellAt(qreal x, qreal y, qreal width, int rows, int columns);

// A file name from a reply made safe to write (`safeFileName`); "report" with the kind's extension
// when nothing usable is left.
[[nodiscard]] QString safeReportFileName(const QString &suggested, ReportExport kind);
[[nodiscard]] QString reportExportExtension(ReportExport kind);

} // namespace pelvo
