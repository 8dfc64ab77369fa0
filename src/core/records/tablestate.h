#pragma once

#include "enums.h"
#include "floor.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>

#include <chrono>

namespace pelvo {

// Used whenever the configured attention time is missing or unusable.
inline constexpr std::chrono::microseconds kDefaultAttentionThreshold = std::chrono::minutes(45);

// How long a bill has been open at `now`; negative when the bill's clock is ahead of ours, and
// zero when either time is missing (the bill counts as just opened, so it never turns late).
// Saturates instead of overflowing for dates centuries apart.
[[nodiscard]] std::chrono::microseconds billElapsed(const OpenBillSummary &bill, const QDateTime &now);

// Free without a bill; attention once the bill has been open for `threshold` or longer;
// occupied otherwise, including a bill opened "in the future".
[[nodiscard]] TableState tableStateOf(const TableInfo &table, const QDateTime &now, std::chrono::microseconds threshold);

// The tile's status for a table state (same member).
[[nodiscard]] TableStatus tableStatusOf(TableState state);

// Whole minutes, truncated toward zero.
[[nodiscard]] qint64 minutesOpen(std::chrono::microseconds elapsed);

// The floor header's figures over one branch's tables. Inactive tables count in `busy`, `all`
// and `openTotal` but never in `attention`.
struct FloorFigures
{
    qsizetype busy = 0;
    qsizetype all = 0;
    // Minor units; clamped to the qint64 range should the sum leave it.
    qint64 openTotal = 0;
    qsizetype attention = 0;

    bool operator==(const FloorFigures &) const = default;
};

[[nodiscard]] FloorFigures floorFigures(const QList<TableInfo> &tables, const QDateTime &now, std::chrono::microseconds threshold);

// "attention_minutes" of the configuration's floor section: a number from 5 to 600 is that
// many whole minutes; anything else (absent, text, out of range) is the default.
[[nodiscard]] std::chrono::microseconds attentionThreshold(const QJsonObject &floorSection);

} // namespace pelvo
