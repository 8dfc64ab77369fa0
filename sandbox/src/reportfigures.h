#pragma once

#include "sandboxstate.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace sandbox {

// What a report covers: the branches, the days (local calendar, both included) and, for a
// period that ends today, the moment after which nothing counts yet.
struct ReportScope {
    QStringList branchIds;
    QDate from;
    QDate to;
    std::optional<QDateTime> until; // local time; none: the whole last day
    bool allBranches = false;
};

// The figures of the sessions closed in the scope, from their final state, as the service
// computes them. Open bills and open receivables are those of now.
QJsonObject reportFigures(SandboxState &state, const ReportScope &scope, const QString &currency);
// The same plus "from", "to", the "days" series and the comparison with the period before.
QJsonObject reportSummary(SandboxState &state, const ReportScope &scope, const QString &currency);

} // namespace sandbox
