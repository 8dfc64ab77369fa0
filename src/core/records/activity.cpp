/*
 * Builds audit entries from JSON through one reader shared by two entry points. The typed fields
 * come from the plain object in both cases; the ordered form, when given, serves only to keep the
 * key order inside "before" and "after".
 */
#include "activity.h"
#include "jsonreader.h"

namespace pelvo {

using namespace Qt::StringLiterals;

namespace {
// `before` and `after` given: they come from the order-keeping reader of the same entry.
ReadResult<ActivityEntry> readEntry(const QJsonObject &json, const OrderedJson *ordered)
{
    JsonReader r(json, u"ActivityEntry");
    QString id = r.text("id"_L1);
    QString action = r.textOr("action"_L1);
    QDateTime createdAt = r.dateTime("created_at"_L1);
    std::optional<QString> actorId = r.optText("actor_id"_L1);
    QString actorRole = r.textOr("actor_role"_L1);
    std::optional<QString> branchId = r.optText("branch_id"_L1);
    QString ip = r.textOr("ip"_L1);
    // The same field is read a second time as text, because the QDateTime keeps only milliseconds
    // and the page cursor needs the microseconds.
    const PreciseTime cursor = preciseTimeOf(r.textIfText("created_at"_L1).value_or(QString()));
    OrderedJson changes[2];
    int n = 0;
    for (const auto key : {"before"_L1, "after"_L1}) {
        const QJsonValue v = r.raw(key);
        if (!v.isUndefined() && !v.isNull() && !v.isObject())
            r.wrongType(key, u"an object");
        else if (v.isObject())
            changes[n] = ordered && ordered->find(QString(key)) ? *ordered->find(QString(key)) : OrderedJson::fromJsonValue(v);
        // Advances for an absent or null key too, so "after" lands in the second slot even when
        // there is no "before".
        ++n;
    }
    // The service never sends null here; a null means a reply we do not understand.
    for (const auto key : {"entity"_L1, "entity_id"_L1}) {
        // These two are only checked; the entry does not store them.
        const QJsonValue v = r.raw(key);
        if (!v.isUndefined() && !v.isString())
            r.wrongType(key, u"a text");
    }
    return r.finish(ActivityEntry(std::move(id), std::move(action), std::move(createdAt), std::move(actorId),
                                  std::move(actorRole), std::move(branchId), std::move(ip), std::move(changes[0]),
                                  std::move(changes[1]), cursor));
}
} // namespace

ReadResult<ActivityEntry> ActivityEntry::fromJson(const QJsonObject &json)
{
    return readEntry(json, nullptr);
}

ReadResult<ActivityEntry> ActivityEntry::fromOrderedJson(const OrderedJson &json)
{
    if (!json.isObject())
        return ReadResult<ActivityEntry>::failure(QStringLiteral("ActivityEntry: must be an object"));
    // The plain copy feeds the typed reads, and the original goes along for its key order.
    return readEntry(json.toJsonObject(), &json);
}

} // namespace pelvo
