#pragma once

#include "orderedjson.h"
#include "readresult.h"
#include "repositories/querytime.h"
#include "textform.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pelvo {

// One entry of the audit log, newest first in a page; its creation time is the cursor of the next page.
class ActivityEntry
{
public:
    ActivityEntry() = default;
    ActivityEntry(QString id, QString action, QDateTime createdAt, std::optional<QString> actorId, QString actorRole,
                  std::optional<QString> branchId, QString ip, OrderedJson before = {}, OrderedJson after = {}, std::optional<PreciseTime> cursor = std::nullopt)
        : m_id(std::move(id)), m_action(std::move(action)), m_createdAt(std::move(createdAt)), m_actorId(std::move(actorId)),
          m_actorRole(std::move(actorRole)), m_branchId(std::move(branchId)), m_ip(std::move(ip)),
          m_before(std::move(before)), m_after(std::move(after)),
          m_cursor(cursor.value_or(PreciseTime{m_createdAt, 0})) {}
    // "before" and "after" must be objects (or absent, or null); "entity" and "entity_id" must be
    // texts when present. Read from a QJsonObject, "before" and "after" have their keys sorted.
    [[nodiscard]] static ReadResult<ActivityEntry> fromJson(const QJsonObject &json);
    // The same from the order-keeping reader: "before" and "after" keep the service's key order.
    [[nodiscard]] static ReadResult<ActivityEntry> fromOrderedJson(const OrderedJson &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &action() const { return m_action; }
    [[nodiscard]] const QDateTime &createdAt() const { return m_createdAt; }
    // None: the system acted.
    [[nodiscard]] const std::optional<QString> &actorId() const { return m_actorId; }
    [[nodiscard]] const QString &actorRole() const { return m_actorRole; }
    [[nodiscard]] const std::optional<QString> &branchId() const { return m_branchId; }
    [[nodiscard]] const QString &ip() const { return m_ip; }
    // The record's fields before and after the action, in the service's order: an object, or
    // null for none.
    [[nodiscard]] const OrderedJson &before() const { return m_before; }
    [[nodiscard]] const OrderedJson &after() const { return m_after; }
    // The creation time to the microsecond the service wrote: the cursor of the next page.
    // (`createdAt` is as Qt reads it, rounded to the millisecond.)
    [[nodiscard]] const PreciseTime &cursor() const { return m_cursor; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"ActivityEntry")
            .field(u"id", m_id)
            .field(u"action", m_action)
            .field(u"createdAt", m_createdAt)
            .field(u"actorId", m_actorId)
            .field(u"actorRole", m_actorRole)
            .field(u"branchId", m_branchId)
            .field(u"ip", m_ip)
            .field(u"before", m_before)
            .field(u"after", m_after)
            .done();
    }
    bool operator==(const ActivityEntry &) const = default;
    friend size_t qHash(const ActivityEntry &r, size_t seed = 0)
    {
        return hashing::Fold(u"ActivityEntry", seed).all(r.m_id, r.m_action, r.m_createdAt, r.m_actorId, r.m_actorRole, r.m_branchId, r.m_ip,
                                                        r.m_before, r.m_after, r.m_cursor.at, r.m_cursor.extraMicros);
    }

private:
    QString m_id;
    QString m_action;
    QDateTime m_createdAt;
    std::optional<QString> m_actorId;
    QString m_actorRole;
    std::optional<QString> m_branchId;
    QString m_ip;
    OrderedJson m_before;
    OrderedJson m_after;
    PreciseTime m_cursor;
};

// What the activity log shows: the entries in the order received, whether a next page may
// exist, and whether one is loading.
class ActivityPageState
{
public:
    ActivityPageState() = default;
    ActivityPageState(QList<ActivityEntry> items, bool hasMore, bool loadingMore)
        : m_items(std::move(items)), m_hasMore(hasMore), m_loadingMore(loadingMore) {}

    [[nodiscard]] const QList<ActivityEntry> &items() const { return m_items; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }

    [[nodiscard]] ActivityPageState withLoading(bool loadingMore) const { return {m_items, m_hasMore, loadingMore}; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"ActivityPageState")
            .field(u"items", m_items)
            .field(u"hasMore", m_hasMore)
            .field(u"loadingMore", m_loadingMore)
            .done();
    }
    bool operator==(const ActivityPageState &) const = default;
    friend size_t qHash(const ActivityPageState &r, size_t seed = 0)
    {
        return hashing::Fold(u"ActivityPageState", seed).all(r.m_items, r.m_hasMore, r.m_loadingMore);
    }

private:
    QList<ActivityEntry> m_items;
    bool m_hasMore = false;
    bool m_loadingMore = false;
};

// A copy with `loadingMore` replaced; items and hasMore are kept.
[[nodiscard]] inline ActivityPageState activityPageWithLoading(const ActivityPageState &state, bool loadingMore)
{
    return state.withLoading(loadingMore);
}

} // namespace pelvo
