/*
 * Checks two sets of sign-in rules: what PasswordPolicy accepts as a new password, and where
 * navigateOnAuthState sends the user when the sign-in state changes. The policy is worked out from
 * the password and the e-mail address alone. The navigation reaches the outside only through the
 * three functions in AuthNavigation, which the test replaces with recorders, so it can count stack
 * changes and configuration refreshes without a router.
 */
#include "session/authnavigation.h"
#include "session/signinservices.h"

#include <QTest>

using namespace pelvo;

namespace {
// n code points, each outside the Basic Multilingual Plane (two UTF-16 units).
QString astral(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QString::fromUcs4(U"\U0001F37D");
    return s;
}

// The id also serves as the name and the first part of the address, so users with different ids
// differ in all three.
AppUser user(const QString &id)
{
    return AppUser(id, id + "@demo.pelvo.test", id, Role::waiter, TenantInfo("tn_1", "demo", "Demo", std::nullopt), {},
                   QDateTime::currentDateTimeUtc(), {});
}
} // namespace

// QTest::addColumn and QFETCH pass values through Qt's metatype system, so the optional state is
// declared to it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<pelvo::AuthState>)

class TestSigninRules : public QObject
{
    Q_OBJECT

private slots:
    void passwordPolicy_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("lengthOk");
        QTest::addColumn<bool>("withinMaximum");
        QTest::addColumn<bool>("emailRuleOk");

        // The part before the @ is a single letter, too short to set an e-mail rule, so the length
        // rows change nothing but the length.
        const QString mail = "x@y.test";
        // The rows stand on both sides of each limit: 9 fails and 10 passes the minimum, 128
        // passes and 129 fails the maximum.
        QTest::newRow("9 letters") << QString(9, 'k') << mail << false << true << true;
        QTest::newRow("10 letters") << QString(10, 'k') << mail << true << true << true;
        QTest::newRow("128 letters") << QString(128, 'k') << mail << true << true << true;
        QTest::newRow("129 letters") << QString(129, 'k') << mail << true << false << true;
        // Counted in UTF-16 units these would be 18, 20, 256 and 258.
        QTest::newRow("9 astral") << astral(9) << mail << false << true << true;
        // The length is counted in code points. By UTF-16 units 9 of these characters would count
        // as 18 and pass the minimum, and 128 would count as 256 and break the maximum.
        QTest::newRow("10 astral") << astral(10) << mail << true << true << true;
        QTest::newRow("128 astral") << astral(128) << mail << true << true << true;
        QTest::newRow("129 astral") << astral(129) << mail << true << false << true;
        QTest::newRow("4-letter name inside") << "xxAnnaxxxxxx" << "anna@demo.test" << true << true << false;
        // Case is ignored on both sides: the row above has the capital in the password, this one
        // has them in the address.
        QTest::newRow("name in capitals") << "xxannaxxxxxx" << "ANNA@demo.test" << true << true << false;
        // Only the unbroken name is looked for; "an-na" doesn't contain "anna".
        QTest::newRow("name split up") << "an-na-xxxxxx" << "anna@demo.test" << true << true << true;
        // The rule starts at four letters. A shorter name such as "ann" turns up in ordinary words
        // too easily.
        QTest::newRow("3-letter name sets no rule") << "xxannxxxxxxx" << "ann@demo.test" << true << true << true;
        QTest::newRow("no @: the whole address") << "my-mehmet-pass" << "Mehmet" << true << true << false;
        // Both "demo" and "test" from the domain are in the password, and it still passes.
        QTest::newRow("domain is no part of the rule") << "demo-test-pass" << "anna@demo.test" << true << true << true;
    }
    void passwordPolicy()
    {
        QFETCH(QString, password);
        QFETCH(QString, email);
        QFETCH(bool, lengthOk);
        QFETCH(bool, withinMaximum);
        QFETCH(bool, emailRuleOk);
        const PasswordPolicy policy(password, email);
        QCOMPARE(policy.lengthOk(), lengthOk);
        QCOMPARE(policy.withinMaximum(), withinMaximum);
        QCOMPARE(policy.emailRuleOk(), emailRuleOk);
        // passes() must be exactly the three rules together, so a rule that fails alone is enough
        // to refuse the password.
        QCOMPARE(policy.passes(), lengthOk && withinMaximum && emailRuleOk);
    }

    // The checklist ticks the e-mail rule only once something is typed that keeps it.
    void emailRuleShown_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("met");
        // An empty password can't contain the name, but a tick before anything is typed would
        // mislead, so emailRuleMet is false here.
        QTest::newRow("empty") << QString() << "anna@demo.test" << false;
        QTest::newRow("empty, short name") << QString() << "ann@demo.test" << false;
        // One letter is far too short as a password, yet this tick looks only at the e-mail rule.
        QTest::newRow("one letter") << "k" << "anna@demo.test" << true;
        QTest::newRow("name inside") << "xxannaxx" << "anna@demo.test" << false;
    }
    void emailRuleShown()
    {
        QFETCH(QString, password);
        QFETCH(QString, email);
        QFETCH(bool, met);
        QCOMPARE(PasswordPolicy(password, email).emailRuleMet(), met);
    }

    void navigation_data()
    {
        QTest::addColumn<std::optional<AuthState>>("previous");
        QTest::addColumn<AuthState>("next");
        QTest::addColumn<QString>("currentRoute");
        QTest::addColumn<QStringList>("replaced"); // empty: the stack is left alone
        QTest::addColumn<bool>("configRefreshed");

        const AuthState in = AuthState::signedIn(user("us_1"));
        // The same user with a changed tenant: the state differs from in, but nobody new has
        // signed in.
        const AuthState changed = AuthState::signedIn(user("us_1").withTenant(TenantInfo("tn_1", "demo", "Demo", QDateTime::currentDateTimeUtc())));
        const AuthState out = AuthState::signedOut(QString("demo"));
        const AuthState totp = AuthState::totpRequired(user("us_2"), "t");
        const AuthState change = AuthState::mustChangePassword(user("us_6"), PasswordChangeReason::firstLogin, "c");
        const std::optional<AuthState> none;
        const QStringList home{"HomeShellRoute"};

        QTest::newRow("first state signed in") << none << in << "SplashRoute" << home << true;
        // Coming to signed-in from any other state replaces the stack with the home page and
        // refreshes the configuration; the rows down to the forced change cover each way in.
        QTest::newRow("restore signed in") << std::optional(AuthState::restoring()) << in << "SplashRoute" << home << true;
        QTest::newRow("sign-in from the form") << std::optional(out) << in << "LoginRoute" << home << true;
        QTest::newRow("after the code") << std::optional(totp) << in << "TotpRoute" << home << true;
        QTest::newRow("after a forced change") << std::optional(change) << in << "ChangePasswordRoute" << home << true;
        // From signed-in to signed-in the page decides: on the change-password page the user is
        // taken home, on any other page the stack stays as it is. Neither refreshes the
        // configuration.
        QTest::newRow("voluntary change on its page") << std::optional(in) << changed << "ChangePasswordRoute" << home << false;
        QTest::newRow("user reloaded elsewhere") << std::optional(in) << changed << "StaffRoute" << QStringList() << false;
        // Each state still short of signed-in has its own page, and none of them refreshes the
        // configuration.
        QTest::newRow("code due") << std::optional(out) << totp << "LoginRoute" << QStringList{"TotpRoute"} << false;
        QTest::newRow("change due") << std::optional(totp) << change << "TotpRoute" << QStringList{"ChangePasswordRoute"} << false;
        QTest::newRow("signed out") << std::optional(in) << out << "StaffRoute" << QStringList{"LoginRoute"} << false;
        QTest::newRow("restore found nothing") << std::optional(AuthState::restoring()) << out << "SplashRoute" << QStringList{"LoginRoute"} << false;
        // While the session is being restored the splash page simply stays; the next state decides
        // where to go.
        QTest::newRow("restoring") << none << AuthState::restoring() << "SplashRoute" << QStringList() << false;
    }
    void navigation()
    {
        QFETCH(std::optional<AuthState>, previous);
        QFETCH(AuthState, next);
        QFETCH(QString, currentRoute);
        QFETCH(QStringList, replaced);
        QFETCH(bool, configRefreshed);

        QList<QStringList> stacks;
        int refreshes = 0;
        // The three functions capture locals by reference, which works because navigateOnAuthState
        // is called and checked within this function.
        AuthNavigation nav{[&] { return currentRoute; }, [&](const QStringList &names) { stacks.append(names); },
                           [&] { ++refreshes; }};
        navigateOnAuthState(previous, next, nav);
        QCOMPARE(refreshes, configRefreshed ? 1 : 0);
        // An empty list in the row means that the stack function must not be called at all.
        // Otherwise stacks must hold exactly one entry, so a second replacement fails the test
        // too.
        if (replaced.isEmpty())
            QVERIFY(stacks.isEmpty());
        else
            QCOMPARE(stacks, QList<QStringList>{replaced});
    }
};

QTEST_GUILESS_MAIN(TestSigninRules)
#include "tst_signin_rules.moc"
