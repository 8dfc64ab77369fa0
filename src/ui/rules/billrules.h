#pragma once

#include "records/enums.h"
#include "records/floor.h"
#include "records/settings.h"
#include "format/money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelvo::billrules {

using pelvo::kMaxMoneyMinor;
inline constexpr int kMaxSplitLines = 10;
inline constexpr int kMaxCustomerName = 80;
inline constexpr int kMaxCustomerPhone = 32;
inline constexpr int kMaxCustomerNote = 200;

// The one reader of typed amounts lives with the money format.
using pelvo::parseMoneyText;
// The same as a count: what does not read counts as 0.
[[nodiscard]] inline qint64 moneyOrZero(const QString &text) { return parseMoneyText(text).value_or(0); }
// A typed whole percent; none for anything but digits.
[[nodiscard]] std::optional<qint64> parsePercentText(const QString &text);

// What the split lines still leave open, within 0..total.
[[nodiscard]] qint64 remainingDue(qint64 total, const QList<Payment> &lines);
// The value of the bill's cancelled items, and how many such lines it has.
[[nodiscard]] qint64 billItemsSubtotal(const Bill &bill);
[[nodiscard]] int cancelledLines(const Bill &bill);
[[nodiscard]] qint64 lineAmount(const BillItem &item);
[[nodiscard]] bool isComped(const Bill &bill, const QString &itemId);
[[nodiscard]] bool isDiscountOrComp(const Adjustment &adjustment);
[[nodiscard]] const BillItem *adjustedItem(const Adjustment &adjustment, const QList<BillItem> &items);

// The method selector's choices: the enabled methods, then "split" when the settings and the
// flag allow it and at least two methods are enabled.
[[nodiscard]] QStringList offeredPaymentMethods(const BusinessSettings &settings, bool splitFlag);

struct SplitError {
    QString key;       // "bill.split_amount_invalid" or "bill.split_over"
    qint64 amount = 0; // the remaining amount, for "bill.split_over"
    bool operator==(const SplitError &) const = default;
};

// What the payment panel holds while it is shown.
struct PaymentPanelState {
    QString method = QStringLiteral("cash");
    QList<Payment> splitLines;
    QString splitMethod = QStringLiteral("cash");
    std::optional<SplitError> splitError;
    QString splitAmountText;
    QString customerNameText;
    QString customerPhoneText;
    QString customerNoteText;
    QString receivedText;
    std::optional<AdjustReason> shortReason;
    std::optional<QString> overpayChoice;
    qint64 lastDifference = 0;
    bool busy = false;
};

// The method and the split method stay among what is offered and enabled.
void keepChoicesValid(PaymentPanelState &state, const QStringList &offered, const QStringList &enabled);
[[nodiscard]] bool needsCustomer(const PaymentPanelState &state);
[[nodiscard]] std::optional<Customer> validateCustomer(const QString &name, const QString &phone, const QString &note);
// The payments the entry makes for the total; none when the entry is invalid. An empty list
// is valid: nothing is due.
[[nodiscard]] std::optional<QList<Payment>> buildPayments(const PaymentPanelState &state, qint64 total);
[[nodiscard]] qint64 paidBy(const QList<Payment> &payments);
// Adds a line from the split amount (an empty field takes the whole remaining amount), or sets
// the split error.
void addSplitLine(PaymentPanelState &state, qint64 total);
void removeSplitLine(PaymentPanelState &state, int index);
// A changed difference asks again for the short reason and the tip/change choice.
void applyDifference(PaymentPanelState &state, qint64 total);
// The difference of the entry as it stands (0 for an invalid one).
[[nodiscard]] qint64 differenceOf(const PaymentPanelState &state, qint64 total);
// `tipsEnabled` off: a tip chosen earlier no longer counts as a choice.
[[nodiscard]] CloseNeed closeNeedFor(const PaymentPanelState &state, const QList<Payment> &payments, qint64 total,
                                     const BillRules &rules, bool mayWriteoff);
[[nodiscard]] QString closeNeedMessage(CloseNeed need);
[[nodiscard]] QString invalidPaymentsMessage(const PaymentPanelState &state, qint64 total);

// What a close sends.
struct CloseRequest {
    QList<Payment> payments;
    std::optional<AdjustReason> acceptShort;
    std::optional<QString> overpay;
    bool operator==(const CloseRequest &) const = default;
};
// The request the close button sends, or the message key that stops it.
struct CloseDecision {
    std::optional<CloseRequest> request;
    QString refusalKey;
};
[[nodiscard]] CloseDecision decideClose(const PaymentPanelState &state, qint64 total, const BillRules &rules, bool mayWriteoff);

} // namespace pelvo::billrules
