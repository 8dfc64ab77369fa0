/*
 * Checks the billing rules and the small forms around them against tables of typed input. The
 * first half fills a PaymentPanelState, passes it with a total in minor units (12000 for a typed
 * 120) to free functions, and compares a refusal key or the request that would be sent. Some of
 * these functions change the state in place, so the order of calls within a test is part of what
 * it checks. The second half drives form objects that keep their own state through their setters.
 */
#include "billforms.h"
#include "controls/reopenform.h"
#include "rules/billrules.h"

#include <QTest>

using namespace pelvo;
using namespace pelvo::billrules;
using namespace Qt::StringLiterals;

// Makes the optional known to Qt's meta-type system, so that a test table can hold it as a column
// and QFETCH can read it back.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {
// Leaves both optional parts out. The customer of an on-account payment is expected to come from
// the panel's text fields when the request is built.
Payment pay(const QString &method, qint64 amount) { return Payment(method, amount, std::nullopt, std::nullopt); }
// Varies only the switches the rows need: write-offs, tips and the largest shortfall, in minor
// units, that is accepted without a reason. All other settings stay the same in every row.
BillRules rulesWith(bool writeoffs, bool tips, qint64 autoUpTo)
{
    return BillRules(true, true, writeoffs, tips, 0, 100, 0, autoUpTo, defaultAdjustReasons());
}
// An empty `received` means that exactly the amount due was paid, which is not the same as a typed
// "0".
PaymentPanelState single(const QString &method, const QString &received)
{
    PaymentPanelState s;
    s.method = method;
    s.receivedText = received;
    return s;
}
} // namespace

// The payment panel's rules: typed money, the payments an entry makes, and what a close still
// needs before it is sent, with exactly what it sends.
class TestBillRules : public QObject
{
    Q_OBJECT

private slots:
    void moneyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("minor");
        QTest::newRow("whole") << "120" << std::optional<qint64>(12000);
        QTest::newRow("decimal comma") << "150,5" << std::optional<qint64>(15050);
        // 0.29 has no exact binary form: multiplied by 100 as a double it falls just below 29 and
        // would be cut to 28, so the expected 29 catches such a conversion.
        QTest::newRow("decimal point, blanks") << "  0.29 " << std::optional<qint64>(29);
        QTest::newRow("leading comma") << ",5" << std::optional<qint64>(50);
        QTest::newRow("trailing point") << "7." << std::optional<qint64>(700);
        QTest::newRow("zero") << "0" << std::optional<qint64>(0);
        // The upper limit is inclusive: 10000000000 is accepted, and one minor unit more is
        // refused in the next row.
        QTest::newRow("the largest") << "10000000000" << std::optional<qint64>(1'000'000'000'000);
        QTest::newRow("above the largest") << "10000000000,01" << std::optional<qint64>();
        // Twenty digits do not fit a qint64, so this must be refused and not wrap round to some
        // smaller amount.
        QTest::newRow("huge") << "99999999999999999999" << std::optional<qint64>();
        // A third decimal is refused rather than rounded, so the amount is never different from
        // what was typed.
        QTest::newRow("three decimals") << "12,345" << std::optional<qint64>();
        QTest::newRow("minus") << "-5" << std::optional<qint64>();
        QTest::newRow("plus") << "+5" << std::optional<qint64>();
        QTest::newRow("exponent") << "1e3" << std::optional<qint64>();
        QTest::newRow("inf") << "inf" << std::optional<qint64>();
        QTest::newRow("nan") << "nan" << std::optional<qint64>();
        QTest::newRow("hex") << "0x10" << std::optional<qint64>();
        // No thousands separators: with two separators there is no telling which one marks the
        // decimals, so the text is refused.
        QTest::newRow("two separators") << "1.000,50" << std::optional<qint64>();
        QTest::newRow("letters") << "abc" << std::optional<qint64>();
        QTest::newRow("empty") << "   " << std::optional<qint64>();
        // Unicode counts these as digits and QChar::isDigit() is true for them, but only 0 to 9
        // are accepted.
        QTest::newRow("Arabic digits") << "١٢" << std::optional<qint64>();
    }
    void moneyText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, minor);
        QCOMPARE(parseMoneyText(text), minor);
    }

    void closing_data()
    {
        QTest::addColumn<PaymentPanelState>("state");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<BillRules>("rules");
        QTest::addColumn<bool>("mayWriteoff");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("sent"); // methods and amounts, then the extras

        // Write-offs and tips are on and the automatic limit is 0, so even the smallest shortfall
        // needs a reason under these rules.
        const BillRules plain = rulesWith(true, true, 0);
        PaymentPanelState s;
        QTest::newRow("exact, empty field") << single("cash", "") << qint64(12000) << plain << true << "" << "cash 12000";
        QTest::newRow("exact, typed") << single("card", "120") << qint64(12000) << plain << true << "" << "card 12000";
        // With a total of 0 the typed 5 is ignored: the close goes through with no payments and is
        // not treated as overpaid.
        QTest::newRow("nothing due") << single("cash", "5") << qint64(0) << plain << true << "" << "";
        QTest::newRow("zero typed") << single("cash", "0") << qint64(12000) << plain << true << "bill.split_invalid" << "";
        QTest::newRow("letters typed") << single("cash", "abc") << qint64(12000) << plain << true << "bill.split_invalid" << "";
        QTest::newRow("minus typed") << single("cash", "-5") << qint64(12000) << plain << true << "bill.split_invalid" << "";
        // Both the amount and the customer are bad here; the missing customer is what gets
        // reported.
        QTest::newRow("on account, bad amount") << single("on_account", "0") << qint64(12000) << plain << true << "bill.customer_required" << "";

        // Over: a choice is needed, change needs cash.
        QTest::newRow("over, no choice") << single("cash", "150,5") << qint64(12000) << plain << true << "bill.overpay_needed" << "";
        // 100 is 10000 against a total of 6000. The request carries the full 10000 received plus
        // the choice "change", not the 6000 due.
        s = single("cash", "100");
        s.overpayChoice = QStringLiteral("change");
        QTest::newRow("over, change from cash") << s << qint64(6000) << plain << true << "" << "cash 10000 overpay change";
        s = single("card", "60");
        s.overpayChoice = QStringLiteral("change");
        QTest::newRow("over, change from card") << s << qint64(5000) << plain << true << "bill.change_needs_cash" << "";
        // The same card payment as in the row before, 6000 against 5000: a tip is allowed on a
        // card where change is not.
        s.overpayChoice = QStringLiteral("tip");
        QTest::newRow("over, tip on card") << s << qint64(5000) << plain << true << "" << "card 6000 overpay tip";
        // The state still says "tip", but the rules no longer allow tips, so an outdated choice
        // counts as none and is asked for again.
        QTest::newRow("over, tip after tips went off") << s << qint64(5000) << rulesWith(true, false, 0) << true << "bill.overpay_needed" << "";

        // Short: within the automatic write-off, then a reason, the right and the switch.
        QTest::newRow("short within auto") << single("cash", "119") << qint64(12000) << rulesWith(true, true, 100) << false << "" << "cash 11900";
        // 118,99 is 11899, so 101 is missing against a limit of 100. In the row above exactly 100
        // is missing, which passes even without the write-off right and sends no short entry.
        QTest::newRow("short one past auto") << single("cash", "118,99") << qint64(12000) << rulesWith(true, true, 100) << true << "bill.short_reason_needed" << "";
        // No reason was given either, but the missing right is reported first, so nobody is asked
        // for a reason that could not be used.
        QTest::newRow("short without the right") << single("cash", "100") << qint64(12000) << plain << false << "bill.short_forbidden" << "";
        QTest::newRow("short, write-offs off") << single("cash", "100") << qint64(12000) << rulesWith(false, true, 0) << true << "bill.short_forbidden" << "";
        s = single("cash", "100");
        // With the right, the switch and a reason all present, the missing 2000 is accepted and
        // the reason travels with the request.
        s.shortReason = AdjustReason(QStringLiteral("Personel"), QStringLiteral("staff meal"));
        QTest::newRow("short with a reason") << s << qint64(12000) << plain << true << "" << "cash 10000 short Personel/staff meal";

        // Split lines must add up exactly, at most ten.
        s = {};
        s.method = QStringLiteral("split");
        s.splitLines = {pay("cash", 5000), pay("card", 7000)};
        QTest::newRow("split exact") << s << qint64(12000) << plain << true << "" << "cash 5000, card 7000";
        // A split has no way to be short: 5000 of 12000 is refused as invalid even though this
        // user may write off and write-offs are on.
        s.splitLines = {pay("cash", 5000)};
        QTest::newRow("split short") << s << qint64(12000) << plain << true << "bill.split_invalid" << "";
        s.splitLines = {};
        QTest::newRow("split, no lines") << s << qint64(12000) << plain << true << "bill.split_invalid" << "";
        s.splitLines = QList<Payment>(10, pay("cash", 100));
        QTest::newRow("ten lines") << s << qint64(1000) << plain << true << "" << QStringList(10, "cash 100").join(", ");
        // The eleven lines do add up to the total of 1100, so only their number can be the cause
        // of the refusal.
        s.splitLines = QList<Payment>(11, pay("cash", 100));
        QTest::newRow("eleven lines") << s << qint64(1100) << plain << true << "bill.split_invalid" << "";
        // The lines add up to 12000, so only the customer is missing; the rows below fill in the
        // name and then lower the total.
        s.splitLines = {pay("cash", 8000), pay("on_account", 4000)};
        QTest::newRow("split on account, no customer") << s << qint64(12000) << plain << true << "bill.customer_required" << "";
        // The blanks around the name are trimmed before sending. Phone and note stay empty, which
        // gives "[Ayşe||]".
        s.customerNameText = QStringLiteral("  Ayşe ");
        QTest::newRow("split on account, customer") << s << qint64(12000) << plain << true << ""
                                                    << "cash 8000, on_account 4000 [Ayşe||]";
        // Another terminal lowered the total below the lines entered: they no longer add up.
        QTest::newRow("split above a lowered total, on account") << s << qint64(10000) << plain << true << "bill.split_invalid" << "";
        s.splitLines = {pay("cash", 8000), pay("card", 4000)};
        QTest::newRow("split above a lowered total") << s << qint64(10000) << plain << true << "bill.split_invalid" << "";

        // The customer's lengths count code points.
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        s = single("on_account", "");
        s.customerNameText = emoji.repeated(80);
        s.customerPhoneText = QString(32, u'5');
        s.customerNoteText = QString(200, u'n');
        QTest::newRow("customer at the limits") << s << qint64(100) << plain << true << ""
                                                << "on_account 100 [" + emoji.repeated(80) + "|" + QString(32, u'5') + "|" + QString(200, u'n') + "]";
        s.customerNameText = emoji.repeated(81);
        QTest::newRow("name of 81") << s << qint64(100) << plain << true << "bill.customer_required" << "";
        // Back to a short name, so that the phone alone breaks its limit; the phone is then
        // cleared in the same way before the note is tried.
        s.customerNameText = QStringLiteral("Ali");
        s.customerPhoneText = QString(33, u'5');
        QTest::newRow("phone of 33") << s << qint64(100) << plain << true << "bill.customer_required" << "";
        s.customerPhoneText.clear();
        s.customerNoteText = QString(201, u'n');
        QTest::newRow("note of 201") << s << qint64(100) << plain << true << "bill.customer_required" << "";
    }
    void closing()
    {
        QFETCH(PaymentPanelState, state);
        QFETCH(qint64, total);
        QFETCH(BillRules, rules);
        QFETCH(bool, mayWriteoff);
        QFETCH(QString, refusal);
        QFETCH(QString, sent);
        const CloseDecision d = decideClose(state, total, rules, mayWriteoff);
        QCOMPARE(d.refusalKey, refusal);
        // A decision is either a refusal or a request, never both and never neither.
        QCOMPARE(d.request.has_value(), refusal.isEmpty());
        if (!d.request)
            return;
        QStringList parts;
        // Flattens the request into one line of text, so that a failed row shows all payments and
        // extras at once. The customer's name, phone and note follow the amount in brackets.
        for (const Payment &p : d.request->payments) {
            QString text = p.method() + u' ' + QString::number(p.amount());
            if (p.customer())
                text += u" ["_s + p.customer()->name() + u'|' + p.customer()->phone() + u'|' + p.customer()->note() + u']';
            parts << text;
        }
        QString text = parts.join(u", "_s);
        if (d.request->overpay)
            text += u" overpay "_s + *d.request->overpay;
        if (d.request->acceptShort)
            text += u" short "_s + d.request->acceptShort->reason() + u'/' + d.request->acceptShort->note();
        QCOMPARE(text, sent);
        // Never both extras, and none when nothing differs.
        QVERIFY(!(d.request->overpay && d.request->acceptShort));
    }

    // A changed amount asks again for the reason and the tip/change choice.
    void changedDifferenceClearsTheChoices()
    {
        // The difference is received minus total: 100 typed is 10000, and against 12000 that gives
        // -2000.
        PaymentPanelState s = single("cash", "100");
        applyDifference(s, 12000);
        QCOMPARE(s.lastDifference, qint64(-2000));
        s.shortReason = AdjustReason(QStringLiteral("Diğer"), QString());
        applyDifference(s, 12000);
        QVERIFY(s.shortReason); // the same difference keeps it
        // 101 moves the difference from -2000 to -1900, so the reason given for the earlier
        // shortfall no longer applies.
        s.receivedText = QStringLiteral("101");
        applyDifference(s, 12000);
        QVERIFY(!s.shortReason);
        s.receivedText = QStringLiteral("130");
        // The tip is chosen before the new difference of 1000 has been applied. The last one seen
        // was -1900, so applying it clears the choice.
        s.overpayChoice = QStringLiteral("tip");
        applyDifference(s, 12000);
        QVERIFY(!s.overpayChoice);
    }

    void splitLines()
    {
        PaymentPanelState s;
        s.method = QStringLiteral("split");
        s.splitAmountText = QStringLiteral("0");
        addSplitLine(s, 12000);
        // The second value is 0 for an unreadable or zero amount; for a line that is too large it
        // is the amount still due.
        QCOMPARE(s.splitError, std::optional<SplitError>(SplitError{u"bill.split_amount_invalid"_s, 0}));
        // 200 is 20000, more than the 12000 due. The line is refused whole and not cut down to the
        // rest.
        s.splitAmountText = QStringLiteral("200");
        addSplitLine(s, 12000);
        QCOMPARE(s.splitError, std::optional<SplitError>(SplitError{u"bill.split_over"_s, 12000}));
        QVERIFY(s.splitLines.isEmpty());
        s.splitAmountText = QStringLiteral("50");
        addSplitLine(s, 12000);
        QVERIFY(!s.splitError);
        // A line that was added empties the amount field, so the next one starts out as "the
        // rest".
        QVERIFY(s.splitAmountText.isEmpty());
        s.splitMethod = QStringLiteral("card");
        // An empty amount takes what is left: 12000 less the 5000 in cash gives 7000.
        addSplitLine(s, 12000); // empty: the rest
        QCOMPARE(s.splitLines, (QList<Payment>{pay("cash", 5000), pay("card", 7000)}));
        QCOMPARE(remainingDue(12000, s.splitLines), qint64(0));
        // Lines stay while another method is chosen, and count again on coming back.
        s.method = QStringLiteral("cash");
        QCOMPARE(invalidPaymentsMessage(s, 12000), QStringLiteral("bill.customer_required"));
        s.method = QStringLiteral("split");
        QVERIFY(buildPayments(s, 12000));
        // Removes the cash line by its index; the card's 7000 remains, so 5000 is due again.
        removeSplitLine(s, 0);
        QCOMPARE(remainingDue(12000, s.splitLines), qint64(5000));
        // What remains never drops below zero, neither for a negative total nor when the lines
        // exceed it, as with 500 against 100 below.
        QCOMPARE(remainingDue(-5, {}), qint64(0));
        QCOMPARE(remainingDue(100, {pay("cash", 500)}), qint64(0));
    }

    void offeredMethods_data()
    {
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<bool>("splitSetting");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("all on") << QStringList{"cash", "card"} << true << true << QStringList{"cash", "card", "split"};
        // A split needs at least two methods to choose between, so with one it is not offered
        // although both switches are on.
        QTest::newRow("one method") << QStringList{"card"} << true << true << QStringList{"card"};
        QTest::newRow("setting off") << QStringList{"cash", "card"} << false << true << QStringList{"cash", "card"};
        QTest::newRow("flag off") << QStringList{"cash", "card"} << true << false << QStringList{"cash", "card"};
    }
    void offeredMethods()
    {
        QFETCH(QStringList, enabled);
        QFETCH(bool, splitSetting);
        QFETCH(bool, flag);
        QFETCH(QStringList, offered);
        const BusinessSettings settings(enabled, splitSetting, {}, BillRules());
        QCOMPARE(offeredPaymentMethods(settings, flag), offered);
        PaymentPanelState s;
        // Starts from a fresh state, so the checks show which defaults it ends up with for each
        // offer.
        keepChoicesValid(s, offered, enabled);
        // Cash is preferred where it is offered, otherwise the first method is taken. With only
        // card enabled both the panel and the split lines use card; "split" itself is never the
        // method of a line.
        QCOMPARE(s.method, offered.contains(u"cash"_s) ? u"cash"_s : offered.first());
        QCOMPARE(s.splitMethod, enabled.first());
    }

    void adjustmentValue_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<double>("value");
        QTest::newRow("100 %") << "percent" << "100" << true << 100.0;
        // 101 is read as a number but lies outside 1 to 100, so value() returns it while
        // submitting stays blocked. Text that cannot be read gives -1 instead.
        QTest::newRow("101 %") << "percent" << "101" << false << 101.0;
        QTest::newRow("0 %") << "percent" << "0" << false << 0.0;
        // Percentages are whole numbers; the same text is valid as an amount further down, where
        // it becomes 1250 minor units.
        QTest::newRow("12,5 %") << "percent" << "12,5" << false << -1.0;
        QTest::newRow("empty %") << "percent" << "" << false << -1.0;
        QTest::newRow("12,5 amount") << "amount" << "12,5" << true << 1250.0;
        QTest::newRow("0,001 amount") << "amount" << "0,001" << false << -1.0;
        QTest::newRow("0,01 amount") << "amount" << "0,01" << true << 1.0;
    }
    void adjustmentValue()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(double, value);
        AdjustmentForm form;
        form.setWithValue(true);
        form.setKind(kind);
        form.setValueText(text);
        // Holds for every row, valid value or not, so the check after setReason() shows the effect
        // of the value alone.
        QVERIFY(!form.canSubmit()); // no reason yet
        form.setReason(QStringLiteral("Kampanya"));
        QCOMPARE(form.canSubmit(), enabled);
        QCOMPARE(form.value(), value);
    }

    void cancelForm()
    {
        CancelItemForm form;
        form.setItemQuantity(3);
        // Having three of the item does not preselect all three: the form starts at one.
        QCOMPARE(form.quantity(), 1);
        QVERIFY(!form.canConfirm());
        form.setReasonText(QStringLiteral("   "));
        QVERIFY(!form.canConfirm());
        form.chooseReason(QStringLiteral("out_of_stock"));
        QVERIFY(form.reasonChips().at(2).toMap().value("selected").toBool());
        // One more character makes the text differ from the chip's, so the chip is no longer
        // marked, but the edited reason is still good enough to confirm.
        form.setReasonText(form.reasonText() + u'!');
        QVERIFY(!form.reasonChips().at(2).toMap().value("selected").toBool());
        QVERIFY(form.canConfirm());
        form.chooseAll();
        QVERIFY(form.allChosen());
        QCOMPARE(form.quantity(), 3);
        // The quantity is capped at the item's own, so 7 becomes 3.
        form.setQuantity(7);
        QCOMPARE(form.quantity(), 3);
    }

    void reopenForm()
    {
        ReopenForm form;
        QVERIFY(!form.canSubmit());
        form.expand();
        form.setReasonText(QStringLiteral("  "));
        QVERIFY(!form.canSubmit());
        form.setReasonText(QStringLiteral(" wrong table "));
        QStringList sent;
        // The lambda runs inside submit(), since sender and receiver live in the same thread, so
        // `sent` can be compared right after the call.
        connect(&form, &ReopenForm::submitRequested, this, [&sent](const QString &r) { sent << r; });
        form.submit();
        form.submit(); // busy: not twice
        QCOMPARE(sent, QStringList{"wrong table"});
        // A failed attempt ends the busy state but keeps the form open with the text as typed,
        // blanks included, ready for another try; only the sent copy was trimmed.
        form.finish(false);
        QVERIFY(form.expanded());
        QCOMPARE(form.reasonText(), QStringLiteral(" wrong table "));
        form.submit();
        // Success folds the form and empties the reason, so the next use starts blank.
        form.finish(true);
        QVERIFY(!form.expanded());
        QVERIFY(form.reasonText().isEmpty());
    }
};

QTEST_MAIN(TestBillRules)
#include "tst_bill_rules.moc"
