#pragma once

#include "forms/formbase.h"
#include "records/floor.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

namespace pelvo {

class AppContainer;
class TablesHolder;

// What the table administration's page, editor and QR dialog share.
namespace tablesadmin {

QString text(const AppContainer *container, const char *key, const QVariantMap &args = {});
// The floor's holder of the branch's tables, when one is alive.
TablesHolder *holderOf(AppContainer *container, const QString &branchId);
// The guest link of a table's token; "" when no valid http(s) link comes out.
QString guestLink(const AppContainer *container, const QString &branchSlug, const QString &qrCode);
// The branch's tables as the service holds them now; none when they cannot be read.
QCoro::Task<std::optional<QList<TableInfo>>> reloadTables(QPointer<AppContainer> container, QString branchId);
// After a removal of unknown outcome: done when the reloaded tables lack the table.
QCoro::Task<Settled> settleRemoved(QPointer<AppContainer> container, QString branchId, QString tableId);

} // namespace tablesadmin

} // namespace pelvo
