#pragma once

#include "sandboxstate.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace sandbox {

// A table's fields as its editor shows them: what its audit entries record.
inline const QStringList kTableFields{QStringLiteral("name"), QStringLiteral("area"), QStringLiteral("capacity"),
                                      QStringLiteral("is_active")};

// The branch's tables in their floor order.
QList<QJsonObject> tablesOf(SandboxState &state, const QString &branchId);
// A table as the table calls answer it, with its open bill's summary.
QJsonObject tableReply(SandboxState &state, const QJsonObject &table);
// A QR token of 8 letters and digits that no table of the tenant has yet.
QString newQrCode(SandboxState &state);
// Length as people count characters: a non-BMP emoji is one.
inline qsizetype codePoints(const QString &s) { return s.toUcs4().size(); }

} // namespace sandbox
