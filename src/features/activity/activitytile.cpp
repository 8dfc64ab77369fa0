/*
 * Turns an activity entry into what a list tile shows: title, subtitle, icon, colour and the list
 * of changed fields. The functions keep no state between calls; names, branches, today's date and
 * the translator come from the caller. The action string drives three of the results: its words
 * pick the tone, its part before the first dot picks the icon, and the whole of it forms the
 * translation key of the label. The before and after maps feed the field changes, where
 * formatValue chooses the text by key and type. Without a translator the keys themselves appear as
 * text.
 */
#include "activitytile.h"

#include "i18n/numbers.h"

#include "i18n/translator.h"

#include <QLocale>

#include <cmath>

namespace pelvo::activity {

namespace {

const QString kDash = QStringLiteral("\u2014");

QString tr(const Translator *translator, const QString &key)
{
    return translator ? translator->t(key) : key;
}
// The translation of `key`, or `fallback` when the tables have none.
QString trOr(const Translator *translator, const QString &key, const QString &fallback)
{
    return translator && translator->has(key) ? translator->t(key) : fallback;
}
QString language(const Translator *translator)
{
    return translator ? translator->language() : QStringLiteral("tr");
}

bool containsAny(QStringView text, std::initializer_list<const char *> words)
{
    // Matches case-sensitively and anywhere in the text, so "cancel" also finds "order.cancelled".
    // A new action that contains one of the words takes on its meaning.
    for (const char *w : words)
        if (text.contains(QLatin1String(w)))
            return true;
    return false;
}

QStringView firstSegment(QStringView action)
{
    // "order_item.cancelled" gives "order_item"; an action without a dot is returned whole.
    const qsizetype dot = action.indexOf(QLatin1Char('.'));
    return dot < 0 ? action : action.first(dot);
}

bool isMoneyField(const QString &key)
{
    // Fields whose numbers are minor units. A key added here has its value shown divided by 100,
    // so it must not hold a count or a rate.
    static const QStringList fields{QStringLiteral("price"), QStringLiteral("price_override"), QStringLiteral("unit_price"),
                                    QStringLiteral("total"), QStringLiteral("amount")};
    return fields.contains(key);
}

// Minor units as "12.50" ("12,50" in Turkish): whole numbers exactly, without going through a
// rounded double.
QString moneyText(double minor)
{
    // 9.0e15 lies just under 2^53, up to which a double holds each whole number exactly, so the
    // cast to qint64 loses nothing.
    if (std::trunc(minor) == minor && std::abs(minor) < 9.0e15)
        return amountInputText(qint64(minor));
    // Fractions and very large values come here: 1234.7 becomes 12.347 and then "12.35" before the
    // sign is swapped. NaN also lands here, as it never equals itself.
    return QString::number(minor / 100.0, 'f', 2).replace(QLatin1Char('.'), decimalSign());
}

// A value nested in a list or an object, as plain text.
QString plainText(const OrderedJson &value)
{
    switch (value.type()) {
    case OrderedJson::Type::null:
        return kDash;
    case OrderedJson::Type::boolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case OrderedJson::Type::number:
        return value.toNumberText();
    case OrderedJson::Type::text:
        return value.toText();
    case OrderedJson::Type::list:
    case OrderedJson::Type::object:
        return value.toJsonText();
    }
    return {};
}

const OrderedJson &mapOrEmpty(const OrderedJson &map)
{
    // Static because a reference to it is returned. The other result refers to the argument, so
    // the caller must keep that map alive.
    static const OrderedJson empty = OrderedJson::object({});
    return map.isObject() ? map : empty;
}

} // namespace

ActivityTone toneOfAction(QStringView action)
{
    // Failure words come before the "auth." prefix, so "auth.login_failed" is danger and not
    // neutral. They also win over the warn words when an action holds both.
    if (containsAny(action, {"failed", "locked", "reuse"}))
        return ActivityTone::danger;
    if (containsAny(action, {"cancel", "removed", "void", "archived"}))
        return ActivityTone::warn;
    if (action.startsWith(QLatin1String("auth.")))
        return ActivityTone::neutral;
    return ActivityTone::info;
}

std::optional<QString> toneColour(ActivityTone tone)
{
    switch (tone) {
    case ActivityTone::danger: return QStringLiteral("#E5484D");
    case ActivityTone::warn: return QStringLiteral("#F2A93B");
    case ActivityTone::neutral: return std::nullopt;
    case ActivityTone::info: return QStringLiteral("#3E7BFA");
    }
    return std::nullopt;
}

QString entityIcon(QStringView action)
{
    const QStringView kind = firstSegment(action);
    // The same three words as the danger tone; change both lists together or the icon and the
    // colour of a sign-in will disagree.
    if (kind == QLatin1String("auth"))
        return containsAny(action, {"failed", "locked", "reuse"}) ? QStringLiteral("gpp_maybe") : QStringLiteral("login");
    if (kind == QLatin1String("staff"))
        return QStringLiteral("badge");
    if (kind == QLatin1String("branch"))
        return QStringLiteral("storefront");
    if (kind == QLatin1String("category"))
        return QStringLiteral("category");
    if (kind == QLatin1String("product"))
        return QStringLiteral("local_cafe");
    if (kind == QLatin1String("table"))
        return QStringLiteral("table_restaurant");
    // The segment is compared whole, so "order_item" needs its own test beside "order".
    if (kind == QLatin1String("order") || kind == QLatin1String("order_item"))
        return QStringLiteral("receipt_long");
    if (kind == QLatin1String("session"))
        return QStringLiteral("point_of_sale");
    return QStringLiteral("history");
}

QString actionLabel(const ActivityEntry &entry, const Translator *translator)
{
    // "order.cancelled" looks up "activity.actions.order_cancelled". The replacement works on a
    // copy, so the fallback still shows the action with its dots.
    const QString key = QStringLiteral("activity.actions.") + QString(entry.action()).replace(QLatin1Char('.'), QLatin1Char('_'));
    return trOr(translator, key, entry.action());
}

std::optional<QString> subjectName(const ActivityEntry &entry)
{
    // After is asked first, so a renamed record goes by its new name. A blank name counts as none:
    // after "  " and before "Latte" give "Latte".
    for (const OrderedJson *map : {&entry.after(), &entry.before()}) {
        const OrderedJson *name = map->find(u"name");
        if (name && name->isText()) {
            const QString trimmed = name->toText().trimmed();
            if (!trimmed.isEmpty())
                return trimmed;
        }
    }
    return std::nullopt;
}

QString formatValue(const QString &key, const OrderedJson &value, const QList<ManagedBranch> &branches,
                    const Translator *translator)
{
    // Null is settled before the key is looked at, so an unset price or role shows the dash and
    // not a failed lookup.
    if (value.isNull())
        return kDash;
    if (value.isNumber() && isMoneyField(key))
        return moneyText(value.toNumber());
    if (value.isList()) {
        const QList<OrderedJson> &items = value.items();
        // The first item decides for the whole list: three objects show as "3". An empty list
        // passes this test and ends as an empty text.
        if (!items.isEmpty() && items.first().isObject())
            return QString::number(items.size());
        QStringList parts;
        for (const OrderedJson &item : items) {
            if (key == QLatin1String("branch_ids")) {
                // An id that matches no known branch keeps its place as a dash, so the number of
                // parts still equals the number of ids.
                QString name = kDash;
                for (const ManagedBranch &b : branches)
                    if (item.isText() && b.id() == item.toText())
                        name = b.name();
                parts.append(name);
            } else {
                parts.append(plainText(item));
            }
        }
        return parts.join(QStringLiteral(", "));
    }
    if (key == QLatin1String("role"))
        return trOr(translator, QStringLiteral("staff.roles.") + plainText(value), plainText(value));
    if (key == QLatin1String("status"))
        return trOr(translator, QStringLiteral("activity.status.") + plainText(value), plainText(value));
    // Stands after the role and status tests, so under those two keys a boolean is looked up as
    // text instead of becoming yes or no.
    if (value.isBool())
        return tr(translator, value.toBool() ? QStringLiteral("activity.yes") : QStringLiteral("activity.no"));
    // Members are written with plainText, one level deep: a price of 1250 inside an object is not
    // turned into 12.50, and a deeper object appears as JSON.
    if (value.isObject()) {
        QStringList parts;
        for (const auto &[k, v] : value.members())
            parts.append(k + QStringLiteral(": ") + plainText(v));
        return parts.join(QStringLiteral(", "));
    }
    return plainText(value);
}

QList<FieldChange> describeFieldChanges(const ActivityEntry &entry, const QList<ManagedBranch> &branches,
                                        const Translator *translator)
{
    const OrderedJson &before = mapOrEmpty(entry.before());
    const OrderedJson &after = mapOrEmpty(entry.after());
    QStringList keys;
    for (const auto &m : before.members())
        keys.append(m.first);
    // Skipping the keys that before has keeps a field present on both sides to a single row.
    for (const auto &m : after.members())
        if (!before.contains(m.first))
            keys.append(m.first);

    QList<FieldChange> out;
    for (const QString &key : keys) {
        // Drops "branch_id" but keeps "branch_ids", which formatValue can show as names.
        if (key.endsWith(QLatin1String("_id")))
            continue;
        const QString label = trOr(translator, QStringLiteral("activity.fields.") + key, key);
        const OrderedJson *old = before.find(key);
        const OrderedJson *now = after.find(key);
        QString text;
        // A price going from 1250 to 1400 reads "12.50 → 14.00" with a point as decimal sign. A
        // key found on one side only shows that value without an arrow; since each key came from
        // one of the two maps, now is set whenever old is not.
        if (old && now)
            text = formatValue(key, *old, branches, translator) + QStringLiteral(" \u2192 ") + formatValue(key, *now, branches, translator);
        else
            text = formatValue(key, old ? *old : *now, branches, translator);
        out.append({label, text});
    }
    return out;
}

bool hasRawData(const ActivityEntry &entry)
{
    return (entry.before().isObject() && !entry.before().isEmpty()) || (entry.after().isObject() && !entry.after().isEmpty());
}

bool hasDetails(const ActivityEntry &entry)
{
    // An address alone is enough to make the tile expandable, even when both maps are empty.
    return hasRawData(entry) || !entry.ip().isEmpty();
}

QString rawText(const OrderedJson &map)
{
    if (!map.isObject() || map.isEmpty())
        return kDash;
    return map.toJsonText(2);
}

QString titleOf(const ActivityEntry &entry, const Translator *translator)
{
    const QString label = actionLabel(entry, translator);
    const std::optional<QString> subject = subjectName(entry);
    return subject ? label + QStringLiteral(" · ") + *subject : label;
}

QString personName(const std::optional<QString> &id, const Names &names, const Translator *translator)
{
    // No id means the system acted; an id missing from the names is an unknown person. The two
    // must stay distinct.
    if (!id)
        return tr(translator, QStringLiteral("activity.system"));
    const auto it = names.constFind(*id);
    return it != names.constEnd() ? *it : tr(translator, QStringLiteral("activity.unknown_person"));
}

QString subtitleOf(const ActivityEntry &entry, const Names &names, const QList<ManagedBranch> &branches,
                   const Translator *translator)
{
    QStringList parts{personName(entry.actorId(), names, translator)};
    if (!entry.actorRole().isEmpty()) {
        const QString key = QStringLiteral("staff.roles.") + entry.actorRole();
        // A role without a translation is left out here, whereas formatValue falls back to its raw
        // text.
        if (translator && translator->has(key))
            parts.append(translator->t(key));
    }
    if (entry.createdAt().isValid())
        parts.append(formatTimeByPattern(entry.createdAt(), QStringLiteral("HH:mm"), language(translator)));
    if (entry.branchId())
        for (const ManagedBranch &b : branches)
            if (b.id() == *entry.branchId()) {
                parts.append(b.name());
                break;
            }
    return parts.join(QStringLiteral(" · "));
}

QList<std::pair<QDate, QList<ActivityEntry>>> groupByDay(const QList<ActivityEntry> &entries)
{
    QList<std::pair<QDate, QList<ActivityEntry>>> out;
    for (const ActivityEntry &e : entries) {
        // The day is taken in local time: an entry at 22:30 UTC on 4 March belongs to 5 March at
        // UTC+3.
        const QDate day = e.createdAt().toLocalTime().date();
        // Searches all groups, not just the last, so a day appears once even if entries come out
        // of order. The view model relies on this, as it keeps one tile model per day.
        auto it = std::find_if(out.begin(), out.end(), [&](const auto &g) { return g.first == day; });
        if (it == out.end())
            out.append({day, {e}});
        else
            it->second.append(e);
    }
    return out;
}

QString dayLabel(QDate day, QDate today, const Translator *translator)
{
    if (day == today)
        return tr(translator, QStringLiteral("activity.today"));
    // Days later than today match neither test and get the full date.
    if (day == today.addDays(-1))
        return tr(translator, QStringLiteral("activity.yesterday"));
    // The locale's long date, weekday included.
    return formatDateBySkeleton(day, QStringLiteral("yMMMMEEEEd"), language(translator));
}

} // namespace pelvo::activity
