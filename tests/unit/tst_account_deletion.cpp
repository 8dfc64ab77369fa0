/*
 * Tests what a deletion sends and shows: the request body built from a password and an optional
 * code, the due date worked out beforehand, and when the two forms may be submitted. A slot ending
 * in _data fills a table, and Qt Test runs the slot of the same name once per row, which fetches
 * the columns by name, so names and types must match on both sides.
 */
#include "deletionviewmodels.h"
#include "session/accountrepository.h"

#include <QJsonObject>
#include <QTest>

using namespace pelvo;

class TestAccountDeletion : public QObject
{
    Q_OBJECT

private slots:
    void bodies_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QVariant>("code"); // null: none given
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("no code") << "pw" << QVariant() << QJsonObject{{"current_password", "pw"}};
        QTest::newRow("empty code is left out") << "pw" << QVariant(QString()) << QJsonObject{{"current_password", "pw"}};
        QTest::newRow("blank code is left out") << "pw" << QVariant(QStringLiteral("   ")) << QJsonObject{{"current_password", "pw"}};
        QTest::newRow("code trimmed, password as typed")
            << " p w " << QVariant(QStringLiteral(" 123456 ")) << QJsonObject{{"current_password", " p w "}, {"code", "123456"}};
        QTest::newRow("password of spaces only is sent") << "   " << QVariant() << QJsonObject{{"current_password", "   "}};
    }
    void bodies()
    {
        QFETCH(QString, password);
        QFETCH(QVariant, code);
        QFETCH(QJsonObject, body);
        // A null variant becomes no code at all, while an empty or blank text is handed over as it
        // is, so dropping or trimming it is left to deletionRequestBody.
        const std::optional<QString> given = code.isNull() ? std::nullopt : std::optional<QString>(code.toString());
        QCOMPARE(AccountRepository::deletionRequestBody(password, given), body);
    }

    void dueDateShownBeforehand_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("due");
        const QTime t(14, 5);
        // The span is 30 days, not a calendar month: 28 days lead from 31 January 2027 to 28
        // February, 2 more to 2 March, at the same clock time.
        QTest::newRow("31 January carries into March") << QDateTime(QDate(2027, 1, 31), t) << QDateTime(QDate(2027, 3, 2), t);
        QTest::newRow("in a leap year one day less") << QDateTime(QDate(2028, 1, 31), t) << QDateTime(QDate(2028, 3, 1), t);
        QTest::newRow("into the next year") << QDateTime(QDate(2026, 12, 15), t) << QDateTime(QDate(2027, 1, 14), t);
        QTest::newRow("mid month") << QDateTime(QDate(2027, 6, 1), t) << QDateTime(QDate(2027, 7, 1), t);
    }
    void dueDateShownBeforehand()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, due);
        QCOMPARE(deletionDateFromNow(now), due);
    }

    // Without a signed-in user nothing can be sent, whatever is typed.
    void nothingWithoutAUser()
    {
        DeleteCompanyViewModel vm;
        vm.setPassword(QStringLiteral("pw"));
        vm.setSlugText(QString());
        QVERIFY(!vm.canSubmit());
        DeleteAccountViewModel account;
        QVERIFY(!account.canSubmit());
        // The password alone makes the difference here: the same form refuses before it is set and
        // accepts after.
        account.setPassword(QStringLiteral("pw"));
        QVERIFY(account.canSubmit());
    }
};

QTEST_GUILESS_MAIN(TestAccountDeletion)
#include "tst_account_deletion.moc"
