/*
 * Turns changes to records into stored audit entries, and stored entries into reply text. Callers
 * gather field lists with fieldsOf or changedFields and pass them in an Entry to record, which
 * stores them as arrays of [key, value] pairs. listBody later writes those pairs out as JSON
 * objects, so the order chosen by the caller survives both storage and reply.
 */
#include "audittrail.h"

#include "sandboxstate.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>

namespace sandbox::audit {

namespace {

// A name field "A" is stored as ["name","A"] inside the outer array; objectText reads this same
// shape back.
QJsonArray pairs(const Fields &fields)
{
    QJsonArray out;
    for (const auto &[key, value] : fields)
        out.append(QJsonArray{key, value});
    return out;
}

// One JSON value as compact text.
QByteArray valueText(const QJsonValue &value)
{
    // QJsonDocument takes an array or object at the top, not a bare value. The value is wrapped in
    // an array, so "a" prints as ["a"], and cutting the outer brackets leaves the quoted, escaped
    // text.
    QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QByteArray objectText(const QJsonArray &pairs)
{
    QByteArray out = "{";
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QJsonArray pair = pairs.at(i).toArray();
        if (i > 0)
            out += ',';
        out += valueText(pair.at(0)) + ':' + valueText(pair.at(1));
    }
    return out + '}';
}

} // namespace

// A key holding null is kept, since contains() is true for it; a key the record lacks is skipped.
Fields fieldsOf(const QJsonObject &record, const QStringList &keys)
{
    Fields out;
    for (const QString &key : keys)
        if (record.contains(key))
            out.append({key, record.value(key)});
    return out;
}

QPair<Fields, Fields> changedFields(const QJsonObject &before, const QJsonObject &after, const QStringList &keys)
{
    QPair<Fields, Fields> out;
    for (const QString &key : keys) {
        // value() gives undefined for a missing key, which differs from null, so a key going from
        // missing to null counts as changed. With before {a:1, b:2} and after {a:1, c:3}, `first`
        // gets b and `second` gets c.
        if (before.value(key) == after.value(key))
            continue;
        if (before.contains(key))
            out.first.append({key, before.value(key)});
        if (after.contains(key))
            out.second.append({key, after.value(key)});
    }
    return out;
}

void record(SandboxState &state, const Entry &entry)
{
    QJsonObject stored{{QStringLiteral("id"), state.nextId(QStringLiteral("al"))},
                       {QStringLiteral("action"), entry.action},
                       {QStringLiteral("entity"), entry.action.section(QLatin1Char('.'), 0, 0)},
                       {QStringLiteral("entity_id"), entry.entityId},
                       {QStringLiteral("created_at"), state.stamp()}};
    // Empty optional parts are left out of the stored object rather than written as empty values.
    if (!entry.actorId.isEmpty())
        stored.insert(QStringLiteral("actor_id"), entry.actorId);
    if (!entry.branchId.isEmpty())
        stored.insert(QStringLiteral("branch_id"), entry.branchId);
    if (!entry.before.isEmpty())
        stored.insert(QStringLiteral("before_fields"), pairs(entry.before));
    if (!entry.after.isEmpty())
        stored.insert(QStringLiteral("after_fields"), pairs(entry.after));
    QHostAddress peer = entry.peer;
    // An IPv4 peer on a dual-stack socket arrives as "::ffff:127.0.0.1"; the service writes it plainly.
    bool v4 = false;
    const quint32 ipv4 = peer.toIPv4Address(&v4);
    if (v4)
        peer = QHostAddress(ipv4);
    // A default-made address is null, so an entry without a peer gets no "ip".
    if (!peer.isNull())
        stored.insert(QStringLiteral("ip"), peer.toString());
    state.collection(QStringLiteral("audit_logs")).put(stored);
}

// Entries are written in the order given, so the caller does the sorting and paging. An empty list
// gives {"items":[]}.
QByteArray listBody(const QList<QJsonObject> &entries, const std::function<QString(const QString &)> &role)
{
    QByteArray out = "{\"items\":[";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject &e = entries.at(i);
        if (i > 0)
            out += ',';
        QJsonArray item;
        for (const char *key : {"id", "action", "created_at", "actor_id", "branch_id", "ip", "entity", "entity_id"}) {
            const QJsonValue v = e.value(QLatin1String(key));
            if (!v.isUndefined() && !v.isNull())
                item.append(QJsonArray{QLatin1String(key), v});
        }
        // The role is looked up when the page is built and is not part of the stored entry. For a
        // system entry `role` is called with an empty id.
        item.append(QJsonArray{QStringLiteral("actor_role"), role(e.value(QStringLiteral("actor_id")).toString())});
        QByteArray text = objectText(item);
        // Drops the closing brace so that "before" and "after" can be added to the same object.
        // The comma in front of them is right because actor_role has already been written.
        text.chop(1);
        for (const char *key : {"before", "after"}) {
            const QJsonValue fields = e.value(QLatin1String(key) + QStringLiteral("_fields"));
            if (fields.isArray())
                text += ",\"" + QByteArray(key) + "\":" + objectText(fields.toArray());
        }
        out += text + '}';
    }
    return out + "]}";
}

} // namespace sandbox::audit
