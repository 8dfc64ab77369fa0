#pragma once

#include <QDateTime>
#include <QString>
#include <QUrlQuery>
#include <optional>

namespace sandbox {

// The "limit" of a page request: absent, unreadable or 0 and less count as 50, more than 100 as 100.
int pageLimit(const QUrlQuery &query);

// A date-time query value ("from", "to", "before"): none when absent; `ok` false when present
// but not an ISO-8601 date-time.
std::optional<QDateTime> queryTime(const QUrlQuery &query, const QString &key, bool *ok);

// The caller may act in the branch: the owner, and members without branch ids, act in all.
bool inBranchScope(const QJsonObject &user, const QString &branchId);

} // namespace sandbox
