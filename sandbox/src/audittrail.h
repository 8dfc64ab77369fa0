#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace sandbox {

class SandboxState;

// The audit log as the service keeps it. Every route that changes a record writes one entry here
// with the record's fields before and after, in the record's own key order: a QJsonObject sorts
// its keys, so the fields are kept as pairs and the reply is written out by hand.
namespace audit {

using Fields = QList<QPair<QString, QJsonValue>>;

// The keys of `record` in the order given, those it has.
[[nodiscard]] Fields fieldsOf(const QJsonObject &record, const QStringList &keys);
// Only the keys whose value changed, each side in the order given; a key one side lacks counts as changed.
[[nodiscard]] QPair<Fields, Fields> changedFields(const QJsonObject &before, const QJsonObject &after, const QStringList &keys);

struct Entry {
    QString actorId;  // empty: the system
    QString action;   // "table.updated"; its first segment is the entity
    QString entityId;
    QString branchId; // empty: none
    Fields before;    // empty: none
    Fields after;
    QHostAddress peer;
};

void record(SandboxState &state, const Entry &entry);

// The body of a page of entries, newest first: {"items": [...]} with "before" and "after" in their order.
// `role` gives an actor's role.
[[nodiscard]] QByteArray listBody(const QList<QJsonObject> &entries, const std::function<QString(const QString &)> &role);

} // namespace audit
} // namespace sandbox
