/*
 * Prepares the closed-bill history for display: its state, summary, day groups and the details of
 * a single bill. attached() connects the holders, the signed-in user and the translator to
 * rebuild(), which works everything out again from the holders and ends with changed(); the text
 * getters and detail() use what it stored. A chosen period or range goes the other way, into the
 * shared filter, whose signal restarts the list and also comes back here as a rebuild.
 */
#include "historyviewmodel.h"

#include "container/appcontainer.h"
#include "format/datetext.h"
#include "format/money.h"
#include "historyholder.h"
#include "historyfilterholder.h"
#include "historyservices.h"
#include "i18n/translator.h"
#include "providers/branchlistholder.h"
#include "providers/clockholder.h"
#include "providers/selectedbranchholder.h"
#include "rules/billrules.h"
#include "session/access.h"


namespace pelvo {

using namespace Qt::StringLiterals;

HistoryViewModel::HistoryViewModel(QObject *parent)
    : ViewModelBase(parent)
{
}

void HistoryViewModel::attached(AppContainer *container)
{
    // Null until this runs, which is why the methods below test m_services before using it.
    m_services = HistoryServices::of(container);
    HistoryHolder *list = m_services->history();
    connect(list, &StateHolder::dataChanged, this, &HistoryViewModel::rebuild);
    connect(list, &StateHolder::statusChanged, this, &HistoryViewModel::rebuild);
    connect(list, &StateHolder::errorMessageChanged, this, &HistoryViewModel::rebuild);
    // Names may arrive after the bills; the rows already built then need their waiters filled in.
    connect(m_services->staffNames(), &StateHolder::dataChanged, this, &HistoryViewModel::rebuild);
    connect(m_services->filter(), &HistoryFilterHolder::filterChanged, this, &HistoryViewModel::rebuild);
    connect(container->branchList(), &StateHolder::dataChanged, this, &HistoryViewModel::rebuild);
    connect(container->branchList(), &StateHolder::statusChanged, this, &HistoryViewModel::rebuild);
    connect(container->selectedBranch(), &SelectedBranchHolder::branchIdChanged, this, &HistoryViewModel::rebuild);
    connect(container, &AppContainer::currentUserChanged, this, &HistoryViewModel::rebuild);
    // Rows and messages are stored already translated, so a change of texts has to build them
    // again.
    if (Translator *tr = container->translator())
        connect(tr, &Translator::revisionChanged, this, &HistoryViewModel::rebuild);
    // The holders are shared and may already have their data, in which case no signal would come
    // to fill the screen.
    rebuild();
}

const Translator *HistoryViewModel::translator() const
{
    return m_container ? m_container->translator() : nullptr;
}

int HistoryViewModel::period() const
{
    return m_services ? int(m_services->filter()->period()) : 0;
}

bool HistoryViewModel::hasCustomRange() const
{
    return m_services && m_services->filter()->hasCustomRange();
}

QString HistoryViewModel::customText() const
{
    if (!hasCustomRange()) {
        const Translator *tr = translator();
        return tr ? tr->t(u"history.custom"_s) : u"history.custom"_s;
    }
    // hasCustomRange() is true only with services present, so m_services needs no test of its own
    // here.
    const HistoryFilterHolder *f = m_services->filter();
    return history::rangeText(f->fromDate(), f->toDate(), QString());
}

QString HistoryViewModel::avgText() const
{
    // The dash means that no loaded bill had a measurable stay, which differs from an average of 0
    // minutes.
    return m_summary.avgMinutes ? history::durationText(*m_summary.avgMinutes, translator()) : u"\u2014"_s;
}

QStringList HistoryViewModel::methodChips() const
{
    QStringList out;
    for (const auto &[method, amount] : m_summary.byMethod)
        out.append(history::methodLabel(method, translator()) + u" · "_s + formatMoney(m_container, amount));
    return out;
}

void HistoryViewModel::choosePeriod(int period)
{
    // The number is checked before it becomes an enum value. The custom period is refused because
    // it needs dates, which come through applyCustomRange().
    if (m_services && period >= int(HistoryPeriod::all) && period < int(HistoryPeriod::custom))
        m_services->filter()->setPeriod(HistoryPeriod(period));
}

QVariant HistoryViewModel::pickerSetup() const
{
    // The same clock dates the list's span, so the picker's last day and the list agree on what
    // today is.
    const QDateTime now = m_services ? m_services->clock()->now() : QDateTime::currentDateTime();
    const QDate today = now.toLocalTime().date();
    // Days from three years back up to today can be picked. From 29 February 2024 the earliest is
    // 28 February 2021, as addYears() falls back to the month's last valid day.
    QVariantMap out{{u"current"_s, today}, {u"min"_s, today.addYears(-3)}, {u"max"_s, today}};
    if (hasCustomRange()) {
        const HistoryFilterHolder *f = m_services->filter();
        out.insert(u"first"_s, f->fromDate());
        // A range stored without a last day means the first day alone, so the picker gets that day
        // for both ends.
        out.insert(u"last"_s, f->toDate().isValid() ? f->toDate() : f->fromDate());
    }
    return out;
}

void HistoryViewModel::applyCustomRange(QDate first, QDate last)
{
    // Without a first day there is no range; the filter in force stays as it is.
    if (!m_services || !first.isValid())
        return;
    // The days may be picked in either order: the 12th and then the 5th becomes the 5th to the
    // 12th. A missing last day is not swapped, as it stands for a single day.
    if (last.isValid() && last < first)
        std::swap(first, last);
    m_services->filter()->setCustomRange(first, last);
}

void HistoryViewModel::retry()
{
    // Only the list is asked again; StaffNameMapHolder::load() answers ok even when the staff list
    // failed.
    if (m_services)
        m_services->history()->invalidate();
}

void HistoryViewModel::rebuild()
{
    const Translator *tr = translator();
    auto t = [tr](const QString &key) { return tr ? tr->t(key) : key; };
    // Everything is cleared first, so that a state other than the list leaves no rows, figures or
    // error text of the previous one behind.
    m_errorText.clear();
    m_days.clear();
    m_entries.clear();
    m_summary = {};
    m_truncated = false;
    m_loadingMore = false;
    m_branchName.clear();

    const bool hasBranch = m_container && m_container->selectedBranch()->hasBranch();
    // The selection holds just an id, so the name is looked up in the branch list and stays empty
    // while that list is not loaded or lacks the id.
    if (m_container && m_container->branchList()->data()) {
        const std::optional<QString> id = m_container->selectedBranch()->branchId();
        for (const ManagedBranch &b : *m_container->branchList()->data())
            if (id && b.id() == *id)
                m_branchName = b.name();
    }
    HistoryHolder *list = m_services ? m_services->history() : nullptr;
    const QHash<QString, QString> names =
        m_services ? m_services->staffNames()->data().value_or(QHash<QString, QString>()) : QHash<QString, QString>();

    // The order of these cases matters. A missing branch is tested before the list's own state
    // because HistoryHolder::load() answers it with an empty list, which would pass for a branch
    // without bills; it is reported only once the branch list has stopped loading. The error comes
    // before hasData(), since a failed first load has no data either and would look as if it were
    // still loading.
    if (!list) {
        m_state = State::loading;
    } else if (!hasBranch && m_container && !m_container->branchList()->isLoading()) {
        m_state = State::noBranch;
    } else if (list->isError()) {
        m_state = State::error;
        m_errorText = list->errorMessage();
    } else if (!list->hasData()) {
        m_state = State::loading;
    } else if (list->state().items().isEmpty()) {
        m_state = State::empty;
    } else {
        m_state = State::list;
        m_entries = list->state().items();
        m_truncated = list->state().truncated();
        m_loadingMore = list->state().loadingMore();
        // The figures cover the pages loaded so far and change as further pages arrive.
        m_summary = history::summarize(m_entries);
        for (const auto &[day, entries] : history::groupByDay(m_entries)) {
            QVariantList rows;
            for (const ClosedBillEntry &e : entries) {
                const Bill &bill = e.bill();
                const bool voided = bill.status() == BillStatus::voided;
                // The same fallback to the opening time as in groupByDay(), so the time shown
                // belongs to the day the row stands under.
                const QDateTime when = (e.closedAt() && e.closedAt()->isValid() ? *e.closedAt() : bill.openedAt()).toLocalTime();
                QStringList meta{formatDateTimeSkeleton(when, u"Hm"_s)};
                if (const std::optional<qint64> stay = history::stayMinutes(e))
                    meta.append(history::durationText(*stay, tr));
                // Ids without a known name yield nothing, and the part is then left out rather
                // than showing a raw id.
                const QString waiters = history::personNames(history::waiterIds(e), names);
                if (!waiters.isEmpty())
                    meta.append(waiters);
                QStringList methods;
                // Each method comes once here: two card payments and one in cash give two labels,
                // joined by a plus sign.
                for (const auto &[method, amount] : history::paymentsByMethod(bill))
                    methods.append(history::methodLabel(method, tr));
                const QString status = t(voided ? u"history.status_void"_s : u"history.status_closed"_s);
                const QString metaText = meta.join(u" · "_s);
                const QString methodsText = methods.join(u" + "_s);
                // One text for screen readers, holding the same facts as the row. The payment
                // methods are added only when there are some, to avoid an empty piece between
                // commas.
                QStringList spoken{bill.tableName(), status, metaText};
                if (!methodsText.isEmpty())
                    spoken.append(methodsText);
                spoken.append(formatMoney(m_container, bill.total()));
                // Amounts leave as double, the number type of QML's JavaScript, which holds whole
                // numbers exactly up to 2^53.
                rows.append(QVariantMap{{u"billId"_s, bill.id()}, {u"table"_s, bill.tableName()}, {u"voided"_s, voided},
                                        {u"status"_s, status}, {u"meta"_s, metaText}, {u"methods"_s, methodsText},
                                        {u"total"_s, double(bill.total())}, {u"accessibleName"_s, spoken.join(u", "_s)}});
            }
            // The ISO date identifies the group independently of language, while the label is the
            // text to read.
            m_days.append(QVariantMap{{u"day"_s, day.toString(Qt::ISODate)},
                                      {u"label"_s, formatDateSkeleton(day, u"yMMMMEEEEd"_s)}, {u"rows"_s, rows}});
        }
    }
    m_emptyMessage = period() == int(HistoryPeriod::all) ? QString() : t(u"history.empty_period"_s);
    // Emitted once, after all fields are filled, so whoever reads them in response never meets a
    // half-built state.
    emit changed();
}

QVariant HistoryViewModel::detail(const QString &billId) const
{
    // Searches the entries of the last rebuild() without a request, so a bill that a reload has
    // removed gives an empty map.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const ClosedBillEntry &e) { return e.bill().id() == billId; });
    if (it == m_entries.end())
        return QVariantMap();
    const ClosedBillEntry &e = *it;
    const Bill &bill = e.bill();
    const Translator *tr = translator();
    auto t = [tr](const QString &key, const QVariantMap &args = {}) { return tr ? tr->t(key, args) : key; };
    const QHash<QString, QString> names =
        m_services ? m_services->staffNames()->data().value_or(QHash<QString, QString>()) : QHash<QString, QString>();
    auto when = [](const QDateTime &dt) { return formatDateTimeSkeleton(dt.toLocalTime(), u"yMMMdHm"_s); };
    auto row = [](const QString &label, const QString &value) { return QVariantMap{{u"label"_s, label}, {u"value"_s, value}}; };
    const bool voided = bill.status() == BillStatus::voided;

    QVariantList info{row(t(u"history.opened_at"_s), when(bill.openedAt()))};
    // The duration sits inside this test but can still be missing: stayMinutes() also needs a
    // valid opening time.
    if (e.closedAt() && e.closedAt()->isValid()) {
        info.append(row(t(u"history.closed_at"_s), when(*e.closedAt())));
        if (const std::optional<qint64> stay = history::stayMinutes(e))
            info.append(row(t(u"history.duration"_s), history::durationText(*stay, tr)));
    }
    if (bill.guestCount())
        info.append(row(t(u"history.guests"_s), QString::number(*bill.guestCount())));
    const QString waiters = history::personNames(history::waiterIds(e), names);
    if (!waiters.isEmpty())
        info.append(row(t(u"history.waiter"_s), waiters));
    if (e.closedBy()) {
        // A closer whose name is not known gets no row at all.
        const QString closer = history::personNames({*e.closedBy()}, names);
        if (!closer.isEmpty())
            info.append(row(t(u"history.closed_by"_s), closer));
    }

    QVariantList items;
    for (const BillItem &item : bill.items()) {
        QStringList sub;
        // A cancelled item keeps its note, and the reason follows it in the same line of text.
        if (!item.note().isEmpty())
            sub.append(item.note());
        if (item.cancelled())
            sub.append(t(u"bill.cancelled_reason"_s, QVariantMap{{u"reason"_s, item.cancelReason().value_or(QString())}}));
        QString prep;
        QString prepTone;
        // Served and cancelled items get no preparation label. A status other than the two named
        // below, unknown ones included, is shown as queued and carries no colour of its own.
        if (!item.cancelled() && item.prepStatus() != u"served"_s) {
            if (item.prepStatus() == u"preparing"_s) {
                prep = t(u"kitchen.status_preparing"_s);
                prepTone = u"#F2A93B"_s;
            } else if (item.prepStatus() == u"ready"_s) {
                prep = t(u"kitchen.status_ready"_s);
                prepTone = u"#2FB67C"_s;
            } else {
                prep = t(u"kitchen.status_queued"_s);
            }
        }
        // The amount is worked out from the line, 3 pieces at 250 giving 750, and is filled in for
        // cancelled items too; the cancelled flag tells them apart.
        items.append(QVariantMap{{u"quantity"_s, QString::number(item.quantity()) + u"\u00D7"_s}, {u"name"_s, item.productName()},
                                 {u"cancelled"_s, item.cancelled()}, {u"sub"_s, sub.join(u" · "_s)}, {u"prep"_s, prep},
                                 {u"prepTone"_s, prepTone}, {u"amount"_s, double(item.quantity() * item.unitPrice())}});
    }

    QVariantList lines;
    const int cancelled = billrules::cancelledLines(bill);
    const QString cancelledText = cancelled > 0 ? t(u"bill.cancelled_summary"_s, QVariantMap{{u"n"_s, cancelled},
                                                                                   {u"amount"_s, formatMoney(m_container, billrules::billItemsSubtotal(bill))}})
                                                : QString();
    // The table fixes both the order of the lines and their signs. A discount of 500 is shown as a
    // minus sign before the formatted 500, and an adjustment of 0 gets no line.
    const std::pair<const char16_t *, std::pair<qint64, const char16_t *>> adjustments[] = {
        {u"bill.comps", {bill.compTotal(), u"\u2212"}},          {u"bill.discounts", {bill.discountTotal(), u"\u2212"}},
        {u"bill.service_charge_line", {bill.serviceCharge(), u"+"}}, {u"bill.writeoff", {bill.writeoff(), u"\u2212"}},
        {u"bill.tip", {bill.tip(), u"+"}}};
    for (const auto &[key, amount] : adjustments)
        if (amount.first > 0)
            lines.append(row(t(QString::fromUtf16(key)), QString::fromUtf16(amount.second) + formatMoney(m_container, amount.first)));

    QVariantList payments;
    // Payments are listed singly here, not summed per method as in the rows, so a reversal stays
    // visible beside the payment it belongs to.
    for (const Payment &p : bill.payments()) {
        QString label = history::methodLabel(p.method(), tr);
        if (p.reversalOf())
            label += u" · "_s + t(u"bill.reversal"_s);
        payments.append(QVariantMap{{u"label"_s, label}, {u"amount"_s, double(p.amount())}});
    }

    // Read from the current user at each call. The permission alone is not enough for showReopen
    // below: the bill must also be closed, so a voided one does not offer it.
    const bool mayReopen = m_container && hasPermission(m_container->currentUser(), Permission::billsReopen);
    // The branch id goes along because HistoryOperations::reopenClosedBill() takes it together
    // with the bill id.
    return QVariantMap{{u"billId"_s, bill.id()},
            {u"branchId"_s, bill.branchId()},
            {u"table"_s, bill.tableName()},
            {u"voided"_s, voided},
            {u"status"_s, t(voided ? u"history.status_void"_s : u"history.status_closed"_s)},
            {u"info"_s, info},
            {u"items"_s, items},
            {u"total"_s, double(bill.total())},
            {u"cancelledText"_s, cancelledText},
            {u"lines"_s, lines},
            {u"payments"_s, payments},
            {u"voidHint"_s, voided && bill.payments().isEmpty()},
            {u"showReopen"_s, mayReopen && bill.status() == BillStatus::closed}};
}

} // namespace pelvo
