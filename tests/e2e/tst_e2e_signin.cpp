#include "config/remoteconfignotifier.h"
#include "router/approuter.h"
#include "e2ehost.h"
#include "api/apiclient.h"
#include "i18n/dates.h"
#include "session/authcontroller.h"
#include "settle.h"
#include "startup/appstartup.h"
#include "store/securestore.h"
#include "theme/theme.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace pelvo;

namespace {
QString demoPassword()
{
    return demo::owner().password;
}
} // namespace

class TestE2ESignIn : public QObject
{
    Q_OBJECT

    E2EHost m_host;
    QHash<QString, QString> m_keptSecrets;

    std::unique_ptr<AppStartup> start(bool keepSecrets = false)
    {
        E2EHost::Launch launch;
        if (keepSecrets)
            launch.secrets = m_keptSecrets;
        return m_host.launch(launch);
    }

    void keepSecrets() { m_keptSecrets = m_host.sessionSecrets(); }

    static AppRouter *router(AppStartup &app) { return app.window()->findChild<AppRouter *>(QStringLiteral("appRouter")); }

    static QQuickItem *currentPage(AppStartup &app) { return e2e::currentPage(app); }

    static QString pageName(AppStartup &app)
    {
        QQuickItem *p = currentPage(app);
        return p ? p->objectName() : QString();
    }

    static QQuickItem *item(AppStartup &app, const QString &name)
    {
        QQuickItem *page = currentPage(app);
        return page ? page->findChild<QQuickItem *>(name) : nullptr;
    }

    static QQuickItem *shown(QQuickItem *at, const QString &name) { return e2e::shown(at, name); }
    static QQuickItem *shown(AppStartup &app, const QString &name) { return e2e::shown(currentPage(app), name); }

    static void type(AppStartup &app, const QString &field, const QString &text)
    {
        QQuickItem *input = item(app, field + QStringLiteral("Input"));
        QVERIFY2(input, qPrintable(field));
        input->forceActiveFocus();
        QTRY_VERIFY(input->hasActiveFocus());
        const QString before = input->property("text").toString();
        for (const QChar c : text)
            QTest::keyClick(app.window(), c.toLatin1());
        // Every key landed (the code field keeps only digits, so it is checked by its screen).
        if (!field.startsWith(QLatin1String("totp")))
            QTRY_COMPARE(input->property("text").toString(), before + text);
    }

    static void click(AppStartup &app, const QString &name)
    {
        QQuickItem *target = item(app, name);
        QVERIFY2(target, qPrintable(name));
        QVERIFY2(e2e::click(target), qPrintable(name + QStringLiteral(" is not there to press")));
    }

    void signInWithPassword(AppStartup &app, const QString &email)
    {
        QTRY_COMPARE(pageName(app), QStringLiteral("loginScreen"));
        type(app, QStringLiteral("tenantField"), QStringLiteral("  Demo "));
        type(app, QStringLiteral("emailField"), email);
        type(app, QStringLiteral("passwordField"), demoPassword());
        click(app, QStringLiteral("loginSubmit"));
    }

    void shot(AppStartup &app, const QString &name)
    {
        const QByteArray dir = qgetenv("PELVO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(QString::fromLocal8Bit(dir));
        app.window()->grabWindow().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private slots:
    void init()
    {
        // A fresh sandbox and settings per test.
        QVERIFY(m_host.startSandbox());
        m_host.freshSettings();
    }

    void passwordSignInReachesTheShellAndRestartKeepsIt()
    {
        {
            auto app = start();
            QVERIFY(app);
            signInWithPassword(*app, demo::owner().email);
            QTRY_COMPARE_WITH_TIMEOUT(router(*app)->currentRoute(), QStringLiteral("HomeShellRoute"), 15000);
            QTRY_COMPARE(pageName(*app), QStringLiteral("homeShellPage"));
            // The tenant went out trimmed and lower-cased, the password as typed.
            const QJsonArray logins = m_host.http().send("GET", "/_sandbox/requests?path=/v1/auth/login").json.value("items").toArray();
            QCOMPARE(logins.size(), 1);
            QCOMPARE(logins[0].toObject().value("body").toObject().value("tenant").toString(), QStringLiteral("demo"));
            for (int width : {1280, 800, 420}) {
                app->window()->resize(width, 820);
                for (auto mode : {ThemeModeNotifier::Light, ThemeModeNotifier::Dark}) {
                    Theme::instance()->setThemeMode(mode);
                    shot(*app, QStringLiteral("shell-%1-%2").arg(width).arg(mode == ThemeModeNotifier::Dark ? "dark" : "light"));
                }
            }
            Theme::instance()->setThemeMode(ThemeModeNotifier::Light);
            keepSecrets();
        }
        // A restart with the stored session lands in the shell without the sign-in page.
        auto again = start(true);
        QVERIFY(again);
        QStringList seen;
        QTRY_COMPARE_WITH_TIMEOUT(router(*again)->currentRoute(), QStringLiteral("HomeShellRoute"), 15000);
        QVERIFY(!router(*again)->stackNames().contains(QStringLiteral("LoginRoute")));
        QCOMPARE(m_host.http().send("GET", "/_sandbox/requests?path=/v1/auth/login").json.value("items").toArray().size(), 1);

        // Signing out returns to the sign-in page with the company kept.
        again->container()->authController()->logOut();
        QTRY_COMPARE(pageName(*again), QStringLiteral("loginScreen"));
        QTRY_VERIFY(item(*again, QStringLiteral("fixedTenant"))->isVisible());
    }

    void twoStepSignIn()
    {
        auto app = start();
        QVERIFY(app);
        signInWithPassword(*app, demo::managerWithTotp().email);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("totpScreen"), 15000);
        // The code field has the focus and shows its hint under the raised label.
        QQuickItem *code = item(*app, QStringLiteral("totpCodeFieldInput"));
        QVERIFY(code);
        QTRY_VERIFY(code->hasActiveFocus());
        QQuickItem *hint = item(*app, QStringLiteral("totpCodeFieldHint"));
        QVERIFY(hint && hint->isVisible());
        QCOMPARE(hint->property("text").toString(), QStringLiteral("••••••"));
        shot(*app, QStringLiteral("signin-totp"));
        // The sixth digit submits by itself; nothing to press.
        type(*app, QStringLiteral("totpCodeField"), demo::totpNow(demo::managerWithTotp().totpSecret));
        QTRY_COMPARE_WITH_TIMEOUT(router(*app)->currentRoute(), QStringLiteral("HomeShellRoute"), 15000);
    }

    void wrongCodeShowsTheErrorAndEmptiesTheField()
    {
        auto app = start();
        QVERIFY(app);
        signInWithPassword(*app, demo::managerWithTotp().email);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("totpScreen"), 15000);
        type(*app, QStringLiteral("totpCodeField"), QStringLiteral("00a0-000 0"));
        QTRY_VERIFY_WITH_TIMEOUT(item(*app, QStringLiteral("totpError"))->isVisible(), 15000);
        QCOMPARE(item(*app, QStringLiteral("totpCodeFieldInput"))->property("text").toString(), QString());
    }

    void forcedPasswordChange()
    {
        auto app = start();
        QVERIFY(app);
        signInWithPassword(*app, demo::mustChangePassword().email);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("changePasswordScreen"), 15000);
        QVERIFY(item(*app, QStringLiteral("changeBack"))->isVisible());
        type(*app, QStringLiteral("currentPasswordField"), demoPassword());
        type(*app, QStringLiteral("newPasswordField"), QStringLiteral("Bahar-Sabahi-77"));
        QVERIFY(!item(*app, QStringLiteral("changeSubmit"))->property("interactive").toBool()); // repeat missing
        type(*app, QStringLiteral("repeatPasswordField"), QStringLiteral("Bahar-Sabahi-77"));
        shot(*app, QStringLiteral("signin-change"));
        click(*app, QStringLiteral("changeSubmit"));
        QTRY_COMPARE_WITH_TIMEOUT(router(*app)->currentRoute(), QStringLiteral("HomeShellRoute"), 15000);
    }

    void wrongPasswordStaysWithTheError()
    {
        auto app = start();
        QVERIFY(app);
        QTRY_COMPARE(pageName(*app), QStringLiteral("loginScreen"));
        type(*app, QStringLiteral("tenantField"), QStringLiteral("demo"));
        type(*app, QStringLiteral("emailField"), demo::owner().email);
        type(*app, QStringLiteral("passwordField"), QStringLiteral("nope-nope-nope"));
        click(*app, QStringLiteral("loginSubmit"));
        QTRY_VERIFY_WITH_TIMEOUT(item(*app, QStringLiteral("loginError"))->isVisible(), 15000);
        QCOMPARE(pageName(*app), QStringLiteral("loginScreen"));
        QCOMPARE(item(*app, QStringLiteral("passwordFieldInput"))->property("text").toString(), QString());
        for (int width : {1280, 800, 420}) {
            app->window()->resize(width, 820);
            for (auto mode : {ThemeModeNotifier::Light, ThemeModeNotifier::Dark}) {
                Theme::instance()->setThemeMode(mode);
                shot(*app, QStringLiteral("signin-error-%1-%2").arg(width).arg(mode == ThemeModeNotifier::Dark ? "dark" : "light"));
            }
        }
        Theme::instance()->setThemeMode(ThemeModeNotifier::Light);
    }

    void shellKeepsItsPagesAndShowsTheOfflineStrip()
    {
        auto app = start();
        QVERIFY(app);
        signInWithPassword(*app, demo::owner().email);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("homeShellPage"), 15000);
        QTRY_VERIFY(shown(*app, QStringLiteral("navItem_ReportsRoute")));
        QQuickItem *nav = shown(*app, QStringLiteral("navItem_ProfileRoute"));
        QVERIFY(nav);
        QVERIFY(e2e::click(nav));
        QQuickItem *profile = nullptr;
        QTRY_VERIFY((profile = shown(*app, QStringLiteral("sectionPage_ProfileRoute"))));
        const auto *profilePage = profile->property("item").value<QQuickItem *>();
        QVERIFY(profilePage);

        // The reports section goes away with its flag; the page that was open stays the same one.
        QCOMPARE(m_host.http().sendJson("PUT", "/_sandbox/config", {{"flags", QJsonObject{{"reports.tab", false}}}}).status, 200);
        app->container()->remoteConfig()->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(!shown(*app, QStringLiteral("navItem_ReportsRoute")), 5000);
        QCOMPARE(shown(*app, QStringLiteral("sectionPage_ProfileRoute")), profile);
        QCOMPARE(profile->property("item").value<QQuickItem *>(), profilePage);
        QVERIFY(profile->isVisible());

        // A dropped realtime channel shows the strip above the sections until it is back.
        QQuickItem *strip = shown(*app, QStringLiteral("shellOfflineBanner"));
        QVERIFY(strip);
        QTRY_VERIFY_WITH_TIMEOUT(!m_host.http().send("GET", "/_sandbox/realtime/sockets").json.value("items").toArray().isEmpty(), 15000);
        QCOMPARE(strip->height(), 0.0);
        m_host.http().sendJson("POST", "/_sandbox/realtime/close", {{"code", 1001}});
        QTRY_VERIFY_WITH_TIMEOUT(strip->height() > 20, 5000);
        QCOMPARE(strip->width(), shown(*app, QStringLiteral("homeShellPage"))->width());
        shot(*app, QStringLiteral("shell-offline"));
        QTRY_COMPARE_WITH_TIMEOUT(strip->height(), 0.0, 15000);
    }

    void ownerCancelsAScheduledDeletionFromTheBanner()
    {
        auto app = start();
        QVERIFY(app);
        signInWithPassword(*app, demo::owner().email);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("homeShellPage"), 15000);
        QQuickItem *banner = shown(*app, QStringLiteral("homeShellPage"))->findChild<QQuickItem *>(QStringLiteral("companyDeletionBanner"));
        QVERIFY(banner);
        QCOMPARE(banner->height(), 0.0);

        // Scheduled elsewhere (the deletion page is not part of the shell); the user is reloaded.
        const QJsonObject reply = settle(app->container()->apiClient()->deleteJson(
            QStringLiteral("/me/company"), QJsonObject{{"current_password", demoPassword()}, {"confirm_slug", "DEMO "}}));
        const QDateTime due = QDateTime::fromString(reply.value("deletion_due_at").toString(), Qt::ISODateWithMs);
        QVERIFY(due.isValid());
        QVERIFY(!settle(app->container()->authController()->refreshCurrentUser()).has_value());
        // The banner has finished growing before anything in it is read or pressed.
        QTRY_VERIFY(banner->height() > 40);
        QTRY_COMPARE(banner->height(), banner->implicitHeight());
        QQuickItem *text = banner->findChild<QQuickItem *>(QStringLiteral("companyDeletionBannerText"));
        QVERIFY(text->property("text").toString().contains(formatLongDate(due, QStringLiteral("en"))));
        shot(*app, QStringLiteral("shell-deletion-banner"));

        QQuickItem *cancel = banner->findChild<QQuickItem *>(QStringLiteral("companyDeletionCancel"));
        QVERIFY(cancel);
        QVERIFY(e2e::click(cancel));
        QTRY_COMPARE_WITH_TIMEOUT(banner->height(), 0.0, 5000);
        QCOMPARE(m_host.http().send("GET", "/_sandbox/requests?path=/v1/me/company/restore").json.value("items").toArray().size(), 1);
    }

    void revokedSocketSignsOutWithANotice()
    {
        auto app = start();
        QVERIFY(app);
        signInWithPassword(*app, demo::waiter().email);
        QTRY_COMPARE_WITH_TIMEOUT(router(*app)->currentRoute(), QStringLiteral("HomeShellRoute"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_host.http().send("GET", "/_sandbox/realtime/sockets").json.value("items").toArray().isEmpty(), 15000);
        m_host.http().sendJson("POST", "/_sandbox/realtime/close", {{"code", 4401}});
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("loginScreen"), 15000);
        QQuickItem *error = item(*app, QStringLiteral("loginError"));
        QTRY_VERIFY(error && error->isVisible());
        QCOMPARE(error->property("text").toString(), app->container()->translator()->t(QStringLiteral("auth.notice.access_revoked")));
        shot(*app, QStringLiteral("signin-revoked"));
    }
};

QTEST_MAIN(TestE2ESignIn)
#include "tst_e2e_signin.moc"
