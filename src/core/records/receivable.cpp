/*
 * Reads receivables from the API's JSON. readReceivableList hands each item to
 * Receivable::fromJson, which reads the fields through one JsonReader and lets finish() give the
 * value or the fault. The collections pass through CollectionEntry, whose readings are thrown
 * away.
 */
#include "receivable.h"

#include "jsonreader.h"

namespace pelvo {

using namespace Qt::StringLiterals;

namespace {

// A text date: absent, null or malformed is none; another JSON type is a fault.
std::optional<QDateTime> lenientDate(JsonReader &r, QLatin1StringView key)
{
    // The absent case has to be settled first, because further down a missing text is reported as
    // a wrong type.
    if (r.isAbsent(key))
        return std::nullopt;
    const std::optional<QString> text = r.textIfText(key);
    if (!text) {
        r.wrongType(key, u"a text");
        return std::nullopt;
    }
    return tryParseDateTime(*text);
}

// One collection against the receivable: only checked.
struct CollectionEntry {
    static ReadResult<CollectionEntry> fromJson(const QJsonObject &json)
    {
        JsonReader r(json, u"CollectionEntry");
        (void)r.text("method"_L1);
        (void)r.integer("amount"_L1);
        (void)lenientDate(r, "created_at"_L1);
        // The entry itself is empty; what counts is whether the reads above met a fault.
        return r.finish(CollectionEntry{});
    }
};

} // namespace

ReadResult<Receivable> Receivable::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"Receivable");
    QString id = r.text("id"_L1);
    QString name = r.textOr("customer_name"_L1);
    QString phone = r.textOr("customer_phone"_L1);
    QString note = r.textOr("note"_L1);
    QString table = r.textOr("table_name"_L1);
    const qint64 amount = r.integerOr("amount"_L1, 0, Fraction::drop);
    const qint64 outstanding = r.integerOr("outstanding"_L1, 0, Fraction::drop);
    // A missing status, or one that is not a text, gives an empty optional. That equals no text,
    // so the receivable counts as not settled.
    const bool settled = r.textIfText("status"_L1) == u"settled"_s;
    std::optional<QDateTime> createdAt = lenientDate(r, "created_at"_L1);
    std::optional<QDateTime> settledAt = lenientDate(r, "settled_at"_L1);
    (void)r.list<CollectionEntry>("collections"_L1, &CollectionEntry::fromJson);
    return r.finish(Receivable(std::move(id), std::move(name), std::move(phone), std::move(note), std::move(table), amount,
                               outstanding, settled, std::move(createdAt), std::move(settledAt)));
}

ReadResult<QList<Receivable>> readReceivableList(const QJsonObject &json)
{
    JsonReader r(json, u"Receivables");
    QList<Receivable> items = r.list<Receivable>("items"_L1, &Receivable::fromJson);
    return r.finish(std::move(items));
}

} // namespace pelvo
