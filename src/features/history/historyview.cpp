/*
 * Turns loaded closed bills into the figures, day groups and texts of the history, keeping no
 * state between calls. summarize() takes each bill's sums from paymentsByMethod() and its length
 * from stayMinutes(), then merges the sums through addTo(). Amounts stay plain qint64 values here,
 * and the functions that take a translator also work with a null one.
 */
#include "historyview.h"

#include "format/datetext.h"
#include "i18n/translator.h"

#include <QSet>

#include <cmath>

namespace pelvo::history {

using namespace Qt::StringLiterals;

namespace {
// Searches the list itself, since a hash would lose the order of first appearance.
void addTo(QList<std::pair<QString, qint64>> &sums, const QString &method, qint64 amount)
{
    for (auto &[m, sum] : sums)
        if (m == method) {
            sum += amount;
            return;
        }
    sums.append({method, amount});
}
} // namespace

QList<std::pair<QString, qint64>> paymentsByMethod(const Bill &bill)
{
    QList<std::pair<QString, qint64>> out;
    for (const Payment &p : bill.payments())
        addTo(out, p.method(), p.amount());
    return out;
}

// Truncation means 119 seconds give 1, and a closing 30 seconds before the opening gives 0 rather
// than a negative stay.
std::optional<qint64> stayMinutes(const ClosedBillEntry &entry)
{
    if (!entry.closedAt() || !entry.closedAt()->isValid() || !entry.bill().openedAt().isValid())
        return std::nullopt;
    // Whole minutes, truncated toward zero.
    return entry.bill().openedAt().secsTo(*entry.closedAt()) / 60;
}

HistorySummary summarize(const QList<ClosedBillEntry> &entries)
{
    HistorySummary s;
    qint64 minutes = 0;
    qint64 stays = 0;
    for (const ClosedBillEntry &e : entries) {
        if (e.bill().status() == BillStatus::voided) {
            ++s.voidCount;
            continue;
        }
        s.revenue += e.bill().total();
        ++s.closedCount;
        for (const auto &[method, amount] : paymentsByMethod(e.bill()))
            addTo(s.byMethod, method, amount);
        const std::optional<qint64> stay = stayMinutes(e);
        // Stays are counted apart from closedCount, so a bill without a usable stay still adds
        // revenue but does not pull the average down. Stays of 30 and 45 minutes plus one unknown
        // give 75 / 2 = 37.5, rounded to 38.
        if (stay && *stay >= 0) {
            minutes += *stay;
            ++stays;
        }
    }
    if (stays > 0)
        s.avgMinutes = qint64(std::llround(double(minutes) / double(stays)));
    return s;
}

QList<std::pair<QDate, QList<ClosedBillEntry>>> groupByDay(const QList<ClosedBillEntry> &entries)
{
    QList<std::pair<QDate, QList<ClosedBillEntry>>> out;
    // Maps a day to its index in the result. The indexes stay valid because groups are only
    // appended, and a day met again later joins its first group.
    QHash<QDate, qsizetype> at;
    for (const ClosedBillEntry &e : entries) {
        const QDateTime when = e.closedAt() && e.closedAt()->isValid() ? *e.closedAt() : e.bill().openedAt();
        // The local date decides: a closing at 23:30 UTC belongs to the next day where local time
        // is two hours ahead.
        const QDate day = when.toLocalTime().date();
        const auto it = at.constFind(day);
        if (it == at.constEnd()) {
            at.insert(day, out.size());
            out.append({day, {e}});
        } else {
            out[*it].second.append(e);
        }
    }
    return out;
}

QString durationText(qint64 minutes, const Translator *tr)
{
    auto t = [tr](const QString &key, const QVariantMap &args) { return tr ? tr->t(key, args) : Translator::fill(key, args); };
    // Negative values take this branch too. From an hour on the minutes are padded: 125 gives h 2
    // and m "05".
    if (minutes < 60)
        return t(u"history.minutes"_s, {{u"n"_s, minutes}});
    return t(u"history.hours_minutes"_s,
             {{u"h"_s, minutes / 60}, {u"m"_s, QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'))}});
}

QString methodLabel(const QString &method, const Translator *tr)
{
    // Other methods share one general label, although paymentsByMethod() keeps their sums apart.
    static const QSet<QString> known{u"cash"_s, u"card"_s, u"meal_voucher"_s, u"on_account"_s};
    const QString key = known.contains(method) ? u"bill."_s + method : u"history.method_other"_s;
    return tr ? tr->t(key) : key;
}

QStringList waiterIds(const ClosedBillEntry &entry)
{
    QStringList out;
    for (const BillItem &item : entry.bill().items())
        if (!item.waiterId().isEmpty() && !out.contains(item.waiterId()))
            out.append(item.waiterId());
    if (out.isEmpty())
        out.append(entry.openedBy());
    return out;
}

QString personNames(const QStringList &ids, const QHash<QString, QString> &names)
{
    QStringList out;
    for (const QString &id : ids) {
        const QString name = names.value(id);
        if (!name.isEmpty())
            out.append(name);
    }
    return out.join(u", "_s);
}

QString rangeText(QDate first, QDate last, const QString &localeName)
{
    const QString a = formatDateSkeleton(first, u"MMMd"_s, localeName);
    if (!last.isValid() || last == first)
        return a;
    return a + u" \u2013 "_s + formatDateSkeleton(last, u"MMMd"_s, localeName);
}

} // namespace pelvo::history
