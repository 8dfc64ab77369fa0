/*
 * Checks the functions that turn what is typed on the settings page into rules and lists to save.
 * rulesToSave takes the current rules and four field texts and gives either complete new rules or
 * an error for the refused field; ruleTextsFor goes the other way, and fieldsRoundTrip ties the
 * two together. The list functions take a list and return the new one, so the tests need no shared
 * state and no order.
 */
#include "settingsform.h"

#include <QTest>

using namespace pelvo;
using namespace pelvo::settingsform;

// What the settings page sends: the typed numbers as they are read, and the lists it builds.
class TestSettingsForm : public QObject
{
    Q_OBJECT

    static BillRules working()
    {
        // The numbers are service 5 %, largest discount 50 %, largest write-off 2500 and automatic
        // write-off 300, the amounts in minor units. typedNumbers starts from the same values
        // written as text.
        return BillRules(true, false, true, false, 5, 50, 2500, 300, {QStringLiteral("Müdavim"), QStringLiteral("Diğer")});
    }

private slots:
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("saved"); // -1: the field is refused and nothing is saved

        // Amounts are saved in minor units, and a comma counts as the decimal mark like a point:
        // "12,5" is 12.50, saved as 1250.
        QTest::newRow("amount with a comma") << "maxWriteoff" << "12,5" << qint64(1250);
        QTest::newRow("amount with a point") << "autoWriteoff" << "12.50" << qint64(1250);
        // An empty field is a valid zero and not an error, so clearing a limit can be saved.
        QTest::newRow("empty amount") << "maxWriteoff" << "" << qint64(0);
        QTest::newRow("blank amount") << "autoWriteoff" << "   " << qint64(0);
        // A third decimal is refused, not rounded, so the saved amount is never different from the
        // typed one.
        QTest::newRow("three decimals") << "maxWriteoff" << "1.005" << qint64(-1);
        QTest::newRow("negative amount") << "maxWriteoff" << "-5" << qint64(-1);
        QTest::newRow("inf amount") << "maxWriteoff" << "inf" << qint64(-1);
        QTest::newRow("exponent amount") << "autoWriteoff" << "1e3" << qint64(-1);
        // Thirty digits don't fit in a qint64, which ends near 9.2 × 10^18. The text has to be
        // refused and must not wrap round or be cut off.
        QTest::newRow("very long amount") << "maxWriteoff" << "123456789012345678901234567890" << qint64(-1);
        QTest::newRow("percent with spaces") << "servicePct" << " 15 " << qint64(15);
        QTest::newRow("percent with a point") << "servicePct" << "10.5" << qint64(-1);
        QTest::newRow("percent with a comma") << "maxDiscount" << "12,5" << qint64(-1);
        // Decimals in a percentage are fine as long as they are zero: "20.00" is 20, while "10.5"
        // above is refused.
        QTest::newRow("whole percent written with decimals") << "maxDiscount" << "20.00" << qint64(20);
        QTest::newRow("empty percent") << "servicePct" << "" << qint64(0);
        // Both ends of the range are allowed: 0 comes from the empty row and 100 from this one,
        // and 101 is the first value refused.
        QTest::newRow("hundred percent") << "maxDiscount" << "100" << qint64(100);
        QTest::newRow("over a hundred") << "maxDiscount" << "101" << qint64(-1);
        QTest::newRow("inf percent") << "servicePct" << "inf" << qint64(-1);
        QTest::newRow("exponent percent") << "servicePct" << "1e3" << qint64(-1);
        QTest::newRow("very long percent") << "maxDiscount" << "99999999999999999999" << qint64(-1);
        QTest::newRow("negative percent") << "servicePct" << "-1" << qint64(-1);
    }
    void typedNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(qint64, saved);

        // All four texts are valid to begin with. One is then replaced, so an error can come only
        // from the field under test.
        RuleTexts texts{QStringLiteral("50"), QStringLiteral("25.00"), QStringLiteral("3.00"), QStringLiteral("5")};
        // A pointer to member picks the field by its name in the row. servicePct is the fallback,
        // so a misspelt name would test that field without any warning.
        QString RuleTexts::*slot = field == u"maxDiscount"    ? &RuleTexts::maxDiscount
                                   : field == u"maxWriteoff"  ? &RuleTexts::maxWriteoff
                                   : field == u"autoWriteoff" ? &RuleTexts::autoWriteoff
                                                              : &RuleTexts::servicePct;
        texts.*slot = text;
        const RulesToSave out = rulesToSave(working(), texts);
        if (saved < 0) {
            // One bad field holds back the whole set: no rules come out, not even with the valid
            // fields filled in.
            QVERIFY(!out.rules);
            QString RuleFieldErrors::*error = field == u"maxDiscount"    ? &RuleFieldErrors::maxDiscount
                                                    : field == u"maxWriteoff"  ? &RuleFieldErrors::maxWriteoff
                                                    : field == u"autoWriteoff" ? &RuleFieldErrors::autoWriteoff
                                                                               : &RuleFieldErrors::servicePct;
            QVERIFY(!(out.errors.*error).isEmpty());
            // Only the refused field is marked.
            RuleFieldErrors only;
            // The message is copied from the result, so its wording is not fixed here; comparing
            // the whole struct shows that the other fields carry no error.
            only.*error = out.errors.*error;
            QCOMPARE(out.errors, only);
            return;
        }
        QVERIFY(out.rules);
        QVERIFY(!out.errors.any());
        const BillRules &r = *out.rules;
        const qint64 got = field == u"maxDiscount"    ? r.managerMaxDiscountPct()
                           : field == u"maxWriteoff"  ? r.maxWriteoff()
                           : field == u"autoWriteoff" ? r.autoWriteoffUpTo()
                                                      : r.servicePct();
        QCOMPARE(got, saved);
        // The switches and reasons go out as edited.
        QCOMPARE(r.compsEnabled(), false);
        QCOMPARE(r.tipsEnabled(), false);
        // The four texts don't contain the reasons, so these must have been carried over from the
        // rules passed to rulesToSave.
        QCOMPARE(r.reasons(), working().reasons());
    }

    // The fields as the card fills them, read back by the save, give the same rules.
    void fieldsRoundTrip_data()
    {
        QTest::addColumn<BillRules>("rules");
        QTest::addColumn<QStringList>("texts");
        // A zero amount is shown as an empty field, but a zero percentage as "0". The texts run in
        // the order discount, largest write-off, automatic write-off, service.
        QTest::newRow("defaults") << BillRules() << QStringList{"100", "", "", "0"};
        QTest::newRow("amounts") << working() << QStringList{"50", "25.00", "3.00", "5"};
        // Checks the padding of the decimals: 1205 must read 12.05, not 12.5, and 7 must read
        // 0.07.
        QTest::newRow("odd minor units") << BillRules(true, true, true, true, 0, 0, 1205, 7, defaultAdjustReasons())
                                         << QStringList{"0", "12.05", "0.07", "0"};
    }
    void fieldsRoundTrip()
    {
        QFETCH(BillRules, rules);
        QFETCH(QStringList, texts);
        const RuleTexts shown = ruleTextsFor(rules);
        QCOMPARE((QStringList{shown.maxDiscount, shown.maxWriteoff, shown.autoWriteoff, shown.servicePct}), texts);
        // Saving untouched fields must change nothing. For the default rules this also needs the
        // empty amount texts to be read back as zero.
        QCOMPARE(rulesToSave(rules, shown).rules, std::optional<BillRules>(rules));
    }

    void methods_data()
    {
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("on account after cash and card") << QStringList{"cash", "card"} << "on_account" << true
                                                        << QStringList{"cash", "card", "on_account"};
        // The new method is not simply appended: adding card to on_account and cash gives cash,
        // card, on_account.
        QTest::newRow("canonical order whatever came in") << QStringList{"on_account", "cash"} << "card" << true
                                                          << QStringList{"cash", "card", "on_account"};
        QTest::newRow("off") << QStringList{"cash", "card"} << "card" << false << QStringList{"cash"};
        // The last method may be switched off and leaves an empty list, unlike the last reason,
        // which removing expects to stay.
        QTest::newRow("last one off") << QStringList{"cash"} << "cash" << false << QStringList{};
        // The result holds known methods only, so "voucher" goes as soon as any other method is
        // switched.
        QTest::newRow("unknown texts drop out") << QStringList{"cash", "voucher"} << "card" << true << QStringList{"cash", "card"};
    }
    void methods()
    {
        QFETCH(QStringList, current);
        QFETCH(QString, method);
        QFETCH(bool, on);
        QFETCH(QStringList, result);
        QCOMPARE(toggledMethods(current, method, on), result);
    }

    void reasons_data()
    {
        // Filled up to kMaxReasons with distinct texts, R0, R1 and so on, so the "full" row
        // follows the limit if it changes.
        QStringList twenty;
        for (int i = 0; i < kMaxReasons; ++i)
            twenty.append(QStringLiteral("R%1").arg(i));
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("trimmed") << QStringList{"A"} << "  Kırık  " << QStringList{"A", "Kırık"};
        // The text is trimmed before it is compared: " B" becomes "B", which is already there, so
        // the list stays as it was.
        QTest::newRow("same text again") << QStringList{"A", "B"} << " B" << QStringList{"A", "B"};
        QTest::newRow("blank") << QStringList{"A"} << "   " << QStringList{"A"};
        QTest::newRow("full") << twenty << "New" << twenty;
        // The comparison is case-sensitive, so "a" and "A" are two reasons.
        QTest::newRow("case differs") << QStringList{"a"} << "A" << QStringList{"a", "A"};
    }
    void reasons()
    {
        QFETCH(QStringList, reasons);
        QFETCH(QString, typed);
        QFETCH(QStringList, result);
        QCOMPARE(withReason(reasons, typed), result);
    }

    void removing()
    {
        // Only the first match goes, so the second "A" stays. The extra parentheses keep the
        // preprocessor from splitting the braced list at its comma.
        QCOMPARE(withoutReason({"A", "B", "A"}, "A"), (QStringList{"B", "A"}));
        // The only reason left can't be removed; the list comes back unchanged.
        QCOMPARE(withoutReason({"A"}, "A"), QStringList{"A"});
        QCOMPARE(withoutReason({"A", "B"}, "C"), (QStringList{"A", "B"}));
    }

    void delegation()
    {
        QCOMPARE(delegationAreas(true), QStringList{"payments"});
        QCOMPARE(delegationAreas(false), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestSettingsForm)
#include "tst_settings_form.moc"
