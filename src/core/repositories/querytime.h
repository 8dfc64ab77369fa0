#pragma once

#include <QDateTime>
#include <QString>
#include <QUrlQuery>

#include <optional>

namespace pelvo {

// A date-time as the service reads it in a query: UTC, ISO-8601 with milliseconds and "Z"
// ("2025-03-01T21:00:00.000Z"), whatever zone or offset the value carries.
[[nodiscard]] QString queryDateTime(const QDateTime &moment);

// Adds `key` with the moment in that form; nothing when there is no valid moment.
void addQueryDateTime(QUrlQuery &query, const QString &key, const std::optional<QDateTime> &moment);

} // namespace pelvo
