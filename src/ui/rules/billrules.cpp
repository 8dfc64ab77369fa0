/*
 * Works out what a payment entry amounts to and whether the bill may be closed with it. Nothing is
 * kept between calls: the entry lives in the PaymentPanelState passed in. A close runs through
 * decideClose: buildPayments turns the entry into payments, closeNeedFor judges their difference
 * from the total, and the outcome is either a request or a message key. applyDifference needs
 * calling after edits, so that a reason or choice given for one difference is not carried over to
 * another.
 */
#include "billrules.h"

#include <QRegularExpression>
#include <cmath>

namespace pelvo::billrules {

using namespace Qt::StringLiterals;

// Reads the whole trimmed text or nothing: "15" gives 15, while an empty text, a sign or "12,5"
// gives none. Up to four digits pass, so 9999 is a possible result and a tighter range is the
// caller's to set.
std::optional<qint64> parsePercentText(const QString &text)
{
    QString t = text;
    t.replace(u',', u'.');
    t = t.trimmed();
    static const QRegularExpression digits(u"^[0-9]{1,4}$"_s);
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

qint64 paidBy(const QList<Payment> &payments)
{
    qint64 sum = 0;
    for (const Payment &p : payments)
        sum += p.amount();
    return sum;
}

qint64 remainingDue(qint64 total, const QList<Payment> &lines)
{
    // A negative total counts as nothing due, which also keeps the clamp's upper bound from
    // falling below its lower one, as std::clamp requires. With a total of 1000, lines of 700
    // leave 300 and lines of 1200 leave 0.
    const qint64 due = std::max<qint64>(0, total);
    return std::clamp<qint64>(due - paidBy(lines), 0, due);
}

qint64 lineAmount(const BillItem &item) { return item.unitPrice() * item.quantity(); }

qint64 billItemsSubtotal(const Bill &bill)
{
    qint64 sum = 0;
    for (const BillItem &item : bill.items())
        if (item.cancelled())
            sum += lineAmount(item);
    return sum;
}

int cancelledLines(const Bill &bill)
{
    int n = 0;
    for (const BillItem &item : bill.items())
        n += item.cancelled() ? 1 : 0;
    return n;
}

bool isComped(const Bill &bill, const QString &itemId)
{
    // An adjustment without an item id never matches, since an empty optional is unequal to any
    // string.
    for (const Adjustment &a : bill.adjustments())
        if (a.kind() == u"comp" && a.itemId() == itemId)
            return true;
    return false;
}

bool isDiscountOrComp(const Adjustment &adjustment)
{
    return adjustment.kind() == u"discount" || adjustment.kind() == u"comp";
}

// The result points into the given list, so it holds only while that list lives unchanged. Null
// means either that the adjustment names no item or that its item is not in the list.
const BillItem *adjustedItem(const Adjustment &adjustment, const QList<BillItem> &items)
{
    if (!adjustment.itemId())
        return nullptr;
    for (const BillItem &item : items)
        if (item.id() == *adjustment.itemId())
            return &item;
    return nullptr;
}

QStringList offeredPaymentMethods(const BusinessSettings &settings, bool splitFlag)
{
    QStringList offered = settings.enabledMethods();
    if (settings.splitEnabled() && splitFlag && offered.size() >= 2)
        offered.append(u"split"_s);
    return offered;
}

void keepChoicesValid(PaymentPanelState &state, const QStringList &offered, const QStringList &enabled)
{
    // An empty list leaves the choice as it is, because there is nothing to replace it with.
    if (!offered.isEmpty() && !offered.contains(state.method))
        state.method = offered.first();
    if (!enabled.isEmpty() && !enabled.contains(state.splitMethod))
        state.splitMethod = enabled.first();
}

bool needsCustomer(const PaymentPanelState &state)
{
    if (state.method == u"on_account")
        return true;
    if (state.method != u"split")
        return false;
    for (const Payment &p : state.splitLines)
        if (p.method() == u"on_account")
            return true;
    return false;
}

std::optional<Customer> validateCustomer(const QString &name, const QString &phone, const QString &note)
{
    const QString n = name.trimmed(), p = phone.trimmed(), o = note.trimmed();
    // Lengths count Unicode code points, not UTF-16 units, so an emoji stored as a surrogate pair
    // takes one place, not two. Only the name is required; phone and note may be empty.
    if (n.isEmpty() || n.toUcs4().size() > kMaxCustomerName || p.toUcs4().size() > kMaxCustomerPhone
        || o.toUcs4().size() > kMaxCustomerNote)
        return std::nullopt;
    return Customer(n, p, o);
}

std::optional<QList<Payment>> buildPayments(const PaymentPanelState &state, qint64 total)
{
    if (total < 1)
        return QList<Payment>{};
    QList<Payment> payments;
    if (state.method != u"split") {
        // An empty field means the exact total. A typed amount is kept even when it differs: 1200
        // received for 1000 gives a payment of 1200 and leaves the surplus of 200 to closeNeedFor.
        // Text that cannot be read counts as 0 and makes the entry invalid.
        std::optional<qint64> received;
        if (!state.receivedText.trimmed().isEmpty())
            received = moneyOrZero(state.receivedText);
        if (received && *received <= 0)
            return std::nullopt;
        payments.append(Payment(state.method, received.value_or(total), std::nullopt, std::nullopt));
    } else {
        if (state.splitLines.isEmpty() || state.splitLines.size() > kMaxSplitLines)
            return std::nullopt;
        for (const Payment &p : state.splitLines)
            if (p.amount() <= 0)
                return std::nullopt;
        // Split lines must meet the total exactly, so a split entry never leaves a shortfall or
        // surplus to settle.
        if (paidBy(state.splitLines) != total)
            return std::nullopt;
        payments = state.splitLines;
    }
    bool onAccount = false;
    for (const Payment &p : payments)
        onAccount = onAccount || p.method() == u"on_account";
    if (!onAccount)
        return payments;
    const auto customer = validateCustomer(state.customerNameText, state.customerPhoneText, state.customerNoteText);
    if (!customer)
        return std::nullopt;
    // Only the on_account payments get the customer. The list is a copy, so the lines in the state
    // stay without it.
    for (Payment &p : payments)
        if (p.method() == u"on_account")
            p = Payment(p.method(), p.amount(), customer, std::nullopt);
    return payments;
}

void addSplitLine(PaymentPanelState &state, qint64 total)
{
    // With 600 of 1000 covered, an empty field adds 400, and a parsed 500 is refused with 400 as
    // the amount still open. When nothing is left, an empty field yields 0 and is refused as an
    // invalid amount.
    const qint64 remaining = remainingDue(total, state.splitLines);
    const QString typed = state.splitAmountText.trimmed();
    const qint64 amount = typed.isEmpty() ? remaining : moneyOrZero(typed);
    if (amount <= 0) {
        state.splitError = SplitError{u"bill.split_amount_invalid"_s, 0};
        return;
    }
    if (amount > remaining) {
        state.splitError = SplitError{u"bill.split_over"_s, remaining};
        return;
    }
    // At the line limit the state stays untouched, the typed text and an earlier error included.
    if (state.splitLines.size() >= kMaxSplitLines)
        return;
    state.splitError.reset();
    state.splitLines.append(Payment(state.splitMethod, amount, std::nullopt, std::nullopt));
    state.splitAmountText.clear();
}

void removeSplitLine(PaymentPanelState &state, int index)
{
    if (index < 0 || index >= state.splitLines.size())
        return;
    state.splitLines.removeAt(index);
    state.splitError.reset();
}

qint64 differenceOf(const PaymentPanelState &state, qint64 total)
{
    const auto payments = buildPayments(state, total);
    return payments ? paidBy(*payments) - total : 0;
}

void applyDifference(PaymentPanelState &state, qint64 total)
{
    // An invalid entry counts as difference 0, so going from a surplus of 200 through an invalid
    // entry drops the choice made for it. An edit that leaves the difference at 200 keeps it.
    const qint64 difference = differenceOf(state, total);
    if (difference == state.lastDifference)
        return;
    state.lastDifference = difference;
    state.shortReason.reset();
    state.overpayChoice.reset();
}

CloseNeed closeNeedFor(const PaymentPanelState &state, const QList<Payment> &payments, qint64 total, const BillRules &rules,
                       bool mayWriteoff)
{
    const qint64 difference = paidBy(payments) - total;
    if (difference == 0)
        return CloseNeed::none;
    if (difference < 0) {
        // A shortfall up to the automatic limit needs neither permission nor reason: with a limit
        // of 50, 30 short passes and 80 short goes on to the checks below.
        if (-difference <= rules.autoWriteoffUpTo())
            return CloseNeed::none;
        if (!mayWriteoff || !rules.writeoffsEnabled())
            return CloseNeed::shortForbidden;
        return state.shortReason ? CloseNeed::none : CloseNeed::shortReason;
    }
    // A tip picked before tips were switched off is no choice any more.
    const bool tip = state.overpayChoice == u"tip" && rules.tipsEnabled();
    const bool change = state.overpayChoice == u"change";
    if (!tip && !change)
        return CloseNeed::overpay;
    if (change) {
        // Change is covered by cash alone: 1500 in cash for 1200 covers the 300 back, while the
        // same sum by another method does not.
        qint64 cash = 0;
        for (const Payment &p : payments)
            if (p.method() == u"cash")
                cash += p.amount();
        return cash < difference ? CloseNeed::changeNeedsCash : CloseNeed::none;
    }
    return CloseNeed::none;
}

QString closeNeedMessage(CloseNeed need)
{
    switch (need) {
    case CloseNeed::none:
        return {};
    case CloseNeed::overpay:
        return u"bill.overpay_needed"_s;
    case CloseNeed::shortReason:
        return u"bill.short_reason_needed"_s;
    case CloseNeed::shortForbidden:
        return u"bill.short_forbidden"_s;
    case CloseNeed::changeNeedsCash:
        return u"bill.change_needs_cash"_s;
    }
    return {};
}

QString invalidPaymentsMessage(const PaymentPanelState &state, qint64 total)
{
    // Lines that would do but for the customer; eleven lines are not that, nor lines above a
    // total that another terminal lowered meanwhile.
    if (!state.splitLines.isEmpty() && state.splitLines.size() <= kMaxSplitLines && paidBy(state.splitLines) == total)
        return u"bill.customer_required"_s;
    return u"bill.split_invalid"_s;
}

CloseDecision decideClose(const PaymentPanelState &state, qint64 total, const BillRules &rules, bool mayWriteoff)
{
    const auto payments = buildPayments(state, total);
    if (!payments) {
        if (needsCustomer(state) && state.method != u"split")
            return {std::nullopt, u"bill.customer_required"_s};
        return {std::nullopt, invalidPaymentsMessage(state, total)};
    }
    const CloseNeed need = closeNeedFor(state, *payments, total, rules, mayWriteoff);
    if (need != CloseNeed::none)
        return {std::nullopt, closeNeedMessage(need)};
    CloseRequest request{*payments, std::nullopt, std::nullopt};
    // closeNeedFor has passed by now, so a surplus comes with a valid tip or change choice, while
    // a shortfall within the automatic limit may have no reason.
    const qint64 difference = paidBy(*payments) - total;
    if (difference < 0 && state.shortReason)
        request.acceptShort = state.shortReason;
    if (difference > 0)
        request.overpay = state.overpayChoice;
    return {request, {}};
}

} // namespace pelvo::billrules
