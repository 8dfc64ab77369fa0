/*
 * Keeps the payment entry for one open bill and turns it, together with the bill and the business
 * settings, into the texts, flags and rows a QML panel binds to. show() hands in the holder and
 * the bill; the setters store an edit in m_state, and most of them go through refresh(), which
 * fits that state to the bill and the settings before it emits changed(). The getters compute from
 * m_state and m_open when read, so apart from the split rows nothing derived is kept. closeBill()
 * lets the billing rules turn the entry into a request and sends it through the holder.
 */
#include "billpaymentviewmodel.h"

#include "providers/billholder.h"

#include <QCoroTask>

namespace pelvo {

using namespace Qt::StringLiterals;
using namespace billrules;

// The same id serves as a role and, through the last function, as the key of a row. The model is a
// child of this object, so it goes away with it.
BillPaymentViewModel::BillPaymentViewModel(QObject *parent)
    : ViewModelBase(parent)
    , m_splitLines(new RecordListModel<SplitLineRow>({{"id", [](const SplitLineRow &r) { return r.id; }},
                                                      {"label", [](const SplitLineRow &r) { return r.label; }}},
                                                     this, [](const SplitLineRow &r) { return r.id; }))
{
}

void BillPaymentViewModel::attached(AppContainer *container)
{
    m_context = BillContext(container);
}

void BillPaymentViewModel::show(BillHolder *holder, const std::optional<Bill> &open)
{
    m_holder = holder;
    // The bill counts as the same one while its id stays, so a fresh copy with a new total keeps
    // what was typed. No bill compares as an empty id, so losing the bill clears the entry too.
    const QString before = m_open ? m_open->id() : QString();
    const QString after = open ? open->id() : QString();
    m_open = open;
    // Another open bill (a reopen, a new bill after a close elsewhere): its panel starts empty.
    if (before != after)
        m_state = {};
    refresh();
}

void BillPaymentViewModel::refresh()
{
    // Both rule calls work on m_state itself, so they come before the ids and rows are made from
    // it. Without an open bill there is no total to measure against, and they are skipped.
    if (m_open) {
        const BusinessSettings s = m_context.settings();
        keepChoicesValid(m_state, offeredPaymentMethods(s, m_context.splitEnabled()), s.enabledMethods());
        applyDifference(m_state, m_open->total());
    }
    // The rules add and remove lines by index; the ids follow them.
    while (m_splitIds.size() > m_state.splitLines.size())
        m_splitIds.removeLast();
    // The counter is not reset with the entry, so a new line gets an id that no earlier line of
    // this panel had, and can't pass for a removed one.
    while (m_splitIds.size() < m_state.splitLines.size())
        m_splitIds.append(QString::number(m_nextSplitId++));
    QList<SplitLineRow> rows;
    // When split is not shown the model is emptied, while the lines in m_state and their ids are
    // left alone here.
    if (showSplit())
        for (qsizetype i = 0; i < m_state.splitLines.size(); ++i) {
            const Payment &p = m_state.splitLines.at(i);
            rows.append({m_splitIds.at(i), m_context.tr(u"bill.split_line"_s, {{u"method"_s, m_context.methodLabel(p.method())},
                                                                              {u"amount"_s, m_context.money(p.amount())}})});
        }
    m_splitLines->setRows(rows);
    emit changed();
}

QString BillPaymentViewModel::cancelledSummary() const
{
    if (!m_open || cancelledLines(*m_open) == 0)
        return {};
    return m_context.tr(u"bill.cancelled_summary"_s,
                        {{u"n"_s, cancelledLines(*m_open)}, {u"amount"_s, m_context.money(billItemsSubtotal(*m_open))}});
}

QVariantList BillPaymentViewModel::totalsRows() const
{
    QVariantList rows;
    if (!m_open)
        return rows;
    const Bill &b = *m_open;
    const auto tr = [this](const QString &key, const QVariantMap &args = {}) { return m_context.tr(key, args); };
    const auto money = [this](qint64 amount) { return m_context.money(amount); };
    // A waived charge is still listed, so that it can be restored, but just when the current rules
    // have a service rate. If waived is all that applies and that rate is 0, the subtotal row
    // stands alone.
    const bool serviceShown = b.serviceCharge() > 0 || (b.serviceWaived() && m_context.rules().servicePct() > 0);
    if (!(b.compTotal() > 0 || b.discountTotal() > 0 || b.serviceCharge() > 0 || b.serviceWaived()))
        return rows;
    // A bill that carries no subtotal shows its total in this row instead.
    rows.append(QVariantMap{{u"key"_s, u"subtotal"_s}, {u"label"_s, tr(u"bill.subtotal"_s)},
                            {u"value"_s, money(b.subtotal().value_or(b.total()))}, {u"toggle"_s, QString()}});
    if (b.compTotal() > 0)
        rows.append(QVariantMap{{u"key"_s, u"comps"_s}, {u"label"_s, tr(u"bill.comps"_s)},
                                {u"value"_s, u"−"_s + money(b.compTotal())}, {u"toggle"_s, QString()}});
    if (b.discountTotal() > 0)
        rows.append(QVariantMap{{u"key"_s, u"discounts"_s}, {u"label"_s, tr(u"bill.discounts"_s)},
                                {u"value"_s, u"−"_s + money(b.discountTotal())}, {u"toggle"_s, QString()}});
    if (serviceShown) {
        // An empty toggle means that the row offers no action, as for a user who may not close
        // bills.
        const QString toggle = mayClose() ? (b.serviceWaived() ? u"restore"_s : u"remove"_s) : QString();
        if (b.serviceWaived())
            rows.append(QVariantMap{{u"key"_s, u"service"_s}, {u"label"_s, tr(u"bill.service_waived"_s)},
                                    {u"value"_s, u"—"_s}, {u"toggle"_s, toggle}});
        else
            rows.append(QVariantMap{{u"key"_s, u"service"_s}, {u"label"_s, tr(u"bill.service_charge"_s, {{u"pct"_s, b.servicePct()}})},
                                    {u"value"_s, u"+"_s + money(b.serviceCharge())}, {u"toggle"_s, toggle}});
    }
    return rows;
}

QVariantList BillPaymentViewModel::adjustmentChips() const
{
    QVariantList chips;
    if (!m_open)
        return chips;
    for (const Adjustment &a : m_open->adjustments()) {
        if (!isDiscountOrComp(a))
            continue;
        // The parts are what was adjusted, how, and why. A 10 percent discount on one item gives
        // its name, "%10" and the reason, joined by dots and followed by the amount with a minus
        // sign. A part that has no value is left out.
        QStringList parts;
        if (const BillItem *item = adjustedItem(a, m_open->items()))
            parts << item->productName();
        if (a.kind() == u"comp")
            parts << m_context.tr(u"bill.comped"_s);
        else if (a.valueType() == u"percent")
            parts << u"%"_s + QString::number(a.value());
        else
            parts << m_context.tr(u"bill.discount"_s);
        if (!a.reason().isEmpty())
            parts << a.reason();
        const bool removable = a.kind() == u"comp" ? m_context.mayComp() : m_context.mayDiscount();
        // A product name in Latin letters would set the chip reading from the left.
        chips.append(QVariantMap{{u"id"_s, a.id()},
                                 {u"text"_s, m_context.lineStart() + parts.join(u" · "_s) + u" −"_s + m_context.money(a.amount())},
                                 {u"removable"_s, removable}});
    }
    return chips;
}

bool BillPaymentViewModel::showDiscountBill() const
{
    if (!m_open || !m_context.mayDiscount())
        return false;
    // The subtotal decides when there is one: with a subtotal of 5000 and a total of 0 the
    // discount is still offered. Without it the total has to be at least 1.
    return m_open->subtotal() ? *m_open->subtotal() > 0 : m_open->total() >= 1;
}

QString BillPaymentViewModel::zeroHint() const
{
    if (!m_open || !mayClose() || m_open->total() != 0)
        return {};
    // A total of 0 has two readings. With a subtotal of 3000 the bill was brought down to nothing
    // and gets the free hint; with no subtotal, or one below 1, it gets the void hint.
    return !m_open->subtotal() || *m_open->subtotal() < 1 ? m_context.tr(u"bill.void_hint"_s) : m_context.tr(u"bill.free_hint"_s);
}

QVariantList BillPaymentViewModel::methods() const
{
    QVariantList out;
    if (!payable())
        return out;
    for (const QString &m : offeredPaymentMethods(m_context.settings(), m_context.splitEnabled()))
        out.append(QVariantMap{{u"value"_s, m}, {u"label"_s, m_context.methodLabel(m)}});
    return out;
}

// True implies an open bill with a total of at least 1, because payable() checks both. The split
// getters below rely on this when they read m_open without a check of their own.
bool BillPaymentViewModel::showSplit() const { return payable() && m_state.method == u"split"; }

bool BillPaymentViewModel::splitComplete() const
{
    // The sum has to match exactly. For a total of 1000, lines of 600 and 400 are complete, 600
    // and 300 are not yet, and 600 and 500 count as over.
    return showSplit() && paidBy(m_state.splitLines) == m_open->total();
}

bool BillPaymentViewModel::splitOver() const
{
    return showSplit() && paidBy(m_state.splitLines) > m_open->total();
}

QString BillPaymentViewModel::splitRemaining() const
{
    if (!showSplit())
        return {};
    // The total went below the lines (another terminal changed the bill): they are not complete.
    if (splitOver())
        return m_context.tr(u"bill.split_invalid"_s);
    return m_context.tr(u"bill.split_remaining"_s,
                        {{u"amount"_s, m_context.money(remainingDue(m_open->total(), m_state.splitLines))}});
}

bool BillPaymentViewModel::showSplitEntry() const
{
    return showSplit() && remainingDue(m_open->total(), m_state.splitLines) > 0 && m_state.splitLines.size() < kMaxSplitLines;
}

QVariantList BillPaymentViewModel::splitMethods() const
{
    QVariantList out;
    if (!showSplitEntry())
        return out;
    // The settings are a copy: iterating the methods of the temporary would read freed memory.
    const BusinessSettings settings = m_context.settings();
    for (const QString &m : settings.enabledMethods())
        out.append(QVariantMap{{u"value"_s, m}, {u"label"_s, m_context.methodLabel(m)}, {u"selected"_s, m == m_state.splitMethod}});
    return out;
}

QString BillPaymentViewModel::splitError() const
{
    if (!m_state.splitError)
        return {};
    return m_context.tr(m_state.splitError->key, {{u"amount"_s, m_context.money(m_state.splitError->amount)}});
}

// The counterpart of showSplit(): for a payable bill exactly one of the two is true, and for any
// other bill both are false.
bool BillPaymentViewModel::showReceived() const { return payable() && m_state.method != u"split"; }

QString BillPaymentViewModel::shortText() const
{
    if (!payable())
        return {};
    // A negative difference means too little was entered. A difference of -1200 is shown as 1200,
    // since the wording already says that it is missing; zero or more gives an empty text.
    const qint64 d = differenceOf(m_state, m_open->total());
    return d < 0 ? m_context.tr(u"bill.short"_s, {{u"amount"_s, m_context.money(-d)}}) : QString();
}

BillPaymentViewModel::ShortState BillPaymentViewModel::shortState() const
{
    // A text here also proves that the bill is payable, so m_open can be read below.
    if (shortText().isEmpty())
        return ShortState::None;
    const auto payments = buildPayments(m_state, m_open->total());
    if (!payments)
        return ShortState::None;
    const CloseNeed need = closeNeedFor(m_state, *payments, m_open->total(), m_context.rules(), m_context.can(Permission::billsWriteoff));
    if (need == CloseNeed::shortForbidden)
        return ShortState::Forbidden;
    if (need == CloseNeed::shortReason)
        return ShortState::Accept;
    // Reached when the rules neither forbid the short close nor ask for a reason. It counts as
    // accepted if a reason is stored.
    return m_state.shortReason ? ShortState::Accepted : ShortState::None;
}

QString BillPaymentViewModel::shortAccepted() const
{
    return m_state.shortReason ? m_context.tr(u"bill.short_accepted"_s, {{u"reason"_s, m_state.shortReason->reason()}}) : QString();
}

QString BillPaymentViewModel::overText() const
{
    if (!payable())
        return {};
    const qint64 d = differenceOf(m_state, m_open->total());
    return d > 0 ? m_context.tr(u"bill.over"_s, {{u"amount"_s, m_context.money(d)}}) : QString();
}

bool BillPaymentViewModel::showCustomer() const { return payable() && needsCustomer(m_state); }

QString BillPaymentViewModel::closeLabel() const
{
    if (!m_open)
        return {};
    // The subtotal decides rather than the total: a bill of 3000 reduced to 0 is still closed,
    // while one with a subtotal of 0 is voided.
    return m_open->subtotal().value_or(m_open->total()) != 0 ? m_context.tr(u"bill.close"_s) : m_context.tr(u"bill.void"_s);
}

// Two sources: the flag covers a close started from this panel, settling() whatever the holder
// itself is working on.
bool BillPaymentViewModel::busy() const { return m_state.busy || (m_holder && m_holder->settling()); }

void BillPaymentViewModel::setMethod(const QString &method)
{
    m_state.method = method;
    refresh();
}

void BillPaymentViewModel::setSplitMethod(const QString &method)
{
    m_state.splitMethod = method;
    refresh();
}

void BillPaymentViewModel::setSplitAmountText(const QString &text)
{
    if (text == m_state.splitAmountText)
        return;
    m_state.splitAmountText = text;
    // The split rows don't depend on the amount being typed, so a signal is enough and the rows
    // are not rebuilt on each keystroke.
    emit changed();
}

void BillPaymentViewModel::addSplitLine()
{
    if (!m_open || !showSplitEntry())
        return;
    // The namespace is needed, because the plain name would find this member function. refresh()
    // then gives the new line its id.
    billrules::addSplitLine(m_state, m_open->total());
    refresh();
}

void BillPaymentViewModel::removeSplitLine(int index)
{
    if (index >= 0 && index < m_splitIds.size() && index < m_state.splitLines.size()) {
        billrules::removeSplitLine(m_state, index);
        // The id goes just when the rules really dropped a line. With ids 0, 1, 2 and index 1 this
        // leaves 0 and 2; left to refresh(), the last id would go instead, and the remaining rows
        // would carry the wrong keys.
        if (m_splitIds.size() > m_state.splitLines.size())
            m_splitIds.removeAt(index);
    }
    refresh();
}

void BillPaymentViewModel::setReceivedText(const QString &text)
{
    if (text == m_state.receivedText)
        return;
    m_state.receivedText = text;
    refresh();
}

void BillPaymentViewModel::setCustomerName(const QString &text)
{
    if (text == m_state.customerNameText)
        return;
    m_state.customerNameText = text;
    refresh();
}

void BillPaymentViewModel::setCustomerPhone(const QString &text)
{
    if (text == m_state.customerPhoneText)
        return;
    m_state.customerPhoneText = text;
    refresh();
}

void BillPaymentViewModel::setCustomerNote(const QString &text)
{
    if (text == m_state.customerNoteText)
        return;
    m_state.customerNoteText = text;
    refresh();
}

void BillPaymentViewModel::setOverpayChoice(const QString &choice)
{
    if (choice == u"tip" && !m_context.rules().tipsEnabled())
        return;
    // An empty choice clears the earlier one, which overpayChoice() reports as an empty string
    // again.
    m_state.overpayChoice = choice.isEmpty() ? std::nullopt : std::optional<QString>(choice);
    refresh();
}

void BillPaymentViewModel::acceptShort(const QString &reason, const QString &note)
{
    if (reason.trimmed().isEmpty())
        return;
    m_state.shortReason = AdjustReason(reason.trimmed(), note.trimmed());
    emit changed();
}

namespace {
// A coroutine outlives the call that started it, so its parameters are taken by value and kept in
// its frame. References to the caller's locals would dangle after the first suspension.
QCoro::Task<void> closeFlow(QPointer<BillPaymentViewModel> panel, QPointer<BillHolder> holder, billrules::CloseRequest request,
                            std::function<void(const std::optional<ApiError> &)> done)
{
    auto task = holder->closeOpenBill(request.payments, request.acceptShort, request.overpay);
    const std::optional<ApiError> error = co_await std::move(task);
    // The panel may have been destroyed during the wait. The callback uses its pointer unchecked
    // and depends on this test.
    if (panel)
        done(error);
}
} // namespace

void BillPaymentViewModel::closeBill()
{
    if (!m_open || !m_holder || !mayClose() || busy())
        return;
    const CloseDecision decision = decideClose(m_state, m_open->total(), m_context.rules(), m_context.can(Permission::billsWriteoff));
    // A refusal leaves the entry as it was, so the user can correct it and try again.
    if (!decision.request) {
        emit toast(m_context.tr(decision.refusalKey), true);
        return;
    }
    // Set before the request starts, so that a second press is turned away by busy().
    m_state.busy = true;
    emit changed();
    QPointer<BillPaymentViewModel> self(this);
    closeFlow(this, m_holder, *decision.request, [self](const std::optional<ApiError> &error) {
        if (error)
            emit self->toast(self->m_context.errorText(*error), true);
        // The flag is cleared before closed() is emitted, so a receiver of that signal finds it
        // already down. After an error the entry stays for another attempt.
        self->m_state.busy = false;
        emit self->changed();
        if (!error) {
            emit self->toast(self->m_context.tr(u"bill.closed"_s), false);
            emit self->closed();
        }
    });
}

} // namespace pelvo
