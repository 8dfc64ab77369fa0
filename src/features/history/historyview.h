#pragma once

#include "records/floor.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace pelvo {

class Translator;

namespace history {

// The figures of the loaded bills; voided bills only count as voided.
struct HistorySummary {
    qint64 revenue = 0;
    int closedCount = 0;
    int voidCount = 0;
    QList<std::pair<QString, qint64>> byMethod; // in order of first appearance
    std::optional<qint64> avgMinutes;
    bool operator==(const HistorySummary &) const = default;
};

[[nodiscard]] HistorySummary summarize(const QList<ClosedBillEntry> &entries);

// The local calendar day of each bill (closing, else opening), in order of its first bill.
[[nodiscard]] QList<std::pair<QDate, QList<ClosedBillEntry>>> groupByDay(const QList<ClosedBillEntry> &entries);

// The bill's payments summed per method, reversals with the amounts they carry.
[[nodiscard]] QList<std::pair<QString, qint64>> paymentsByMethod(const Bill &bill);

// Closing minus opening in whole minutes; none without a closing time (it may be negative).
[[nodiscard]] std::optional<qint64> stayMinutes(const ClosedBillEntry &entry);
[[nodiscard]] QString durationText(qint64 minutes, const Translator *tr);
[[nodiscard]] QString methodLabel(const QString &method, const Translator *tr);

// The waiters of the items in order, once each; the opener when no item names one.
[[nodiscard]] QStringList waiterIds(const ClosedBillEntry &entry);
// Known names joined by ", ", unknown ones left out.
[[nodiscard]] QString personNames(const QStringList &ids, const QHash<QString, QString> &names);

// "MMMd", one day or "first – last".
[[nodiscard]] QString rangeText(QDate first, QDate last, const QString &localeName);

} // namespace history
} // namespace pelvo
