/*
 * Drives the sign-in flow and the shell behind it through real windows against a sandbox server:
 * password, second step, forced change, restart, languages, layouts and lost connections. A test
 * starts an app through the host, types and clicks on items found by object name in the current
 * page, and waits for the page or route that must follow. The sandbox also serves as witness and
 * troublemaker: it lists the requests it got, delays answers and closes sockets. Faults have to be
 * set before the step they are meant to hit. Secrets saved from one launch can be handed to the
 * next to act out a restart.
 */
#include "config/remoteconfigholder.h"
#include "router/approuter.h"
#include "e2ehost.h"
#include "api/apiclient.h"
#include "i18n/dates.h"
#include "session/authcontroller.h"
#include "settle.h"
#include "startup/appstartup.h"
#include "store/securestore.h"
#include "theme/theme.h"
#include "theme/apppalette.h"
#include "i18n/translator.h"

#include <QAccessible>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

using namespace pelvo;

namespace {
// The demo accounts used here share one password, so the owner's also signs in the manager, the
// waiter and the user who must change it.
QString demoPassword()
{
    return demo::owner().password;
}
} // namespace

class TestE2ESignIn : public QObject
{
    Q_OBJECT

    E2EHost m_host;
    // Carries a stored session from one launch to the next. Qt Test uses one object for all the
    // tests, so the value outlives the test that set it; a plain start() leaves it out.
    QHash<QString, QString> m_keptSecrets;

    // The caller owns the app, and leaving the scope ends it. Tests check the pointer before they
    // touch the window.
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

    // Gives an empty name while there is no page, so a waiting comparison can poll during startup
    // without touching null.
    static QString pageName(AppStartup &app)
    {
        QQuickItem *p = currentPage(app);
        return p ? p->objectName() : QString();
    }

    // Searches by object tree whether or not the item is visible. That is what lets a test fetch a
    // hidden error or spinner and then ask isVisible(); use shown() when being on screen is part
    // of the question.
    static QQuickItem *item(AppStartup &app, const QString &name)
    {
        QQuickItem *page = currentPage(app);
        return page ? page->findChild<QQuickItem *>(name) : nullptr;
    }

    static QQuickItem *shown(QQuickItem *at, const QString &name) { return e2e::shown(at, name); }
    static QQuickItem *shown(AppStartup &app, const QString &name) { return e2e::shown(currentPage(app), name); }

    // An invisible item cuts off its whole branch, so labels inside a hidden switcher are not
    // collected. A match is still searched for further matches, and parents come before their
    // children.
    static void collect(QQuickItem *at, const QString &prefix, QList<QQuickItem *> &out)
    {
        if (!at->isVisible())
            return;
        if (at->objectName().startsWith(prefix))
            out.append(at);
        for (QQuickItem *child : at->childItems())
            collect(child, prefix, out);
    }

    static void type(AppStartup &app, const QString &field, const QString &text)
    {
        // Fields are named by their outer item; the editor inside carries the same name with
        // "Input" added, so "emailField" types into "emailFieldInput".
        QQuickItem *input = item(app, field + QStringLiteral("Input"));
        QVERIFY2(input, qPrintable(field));
        input->forceActiveFocus();
        QTRY_VERIFY(input->hasActiveFocus());
        // Typing adds to what is there and does not clear it: "abc" typed after "x" must read
        // "xabc". A test that wants a fresh value has to begin with an empty field.
        const QString before = input->property("text").toString();
        // Keys go out one by one as Latin-1 characters, so the text passed in must stay within
        // that set.
        for (const QChar c : text)
            QTest::keyClick(app.window(), c.toLatin1());
        // Every key landed (the code field keeps only digits, so it is checked by its screen).
        if (!field.startsWith(QLatin1String("totp")))
            QTRY_COMPARE(input->property("text").toString(), before + text);
    }

    // True once the item stands where it stood at the last call: QTRY polls every 50 ms, which
    // no running animation outlasts unmoved.
    static bool settled(QQuickItem *at, QRectF &last)
    {
        const QRectF now = at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
        // Stores the new place and compares it with the old one in a single step. With a fresh
        // QRectF the first call normally gives false and the second true if nothing moved, so the
        // caller must keep the same variable across polls.
        return std::exchange(last, now) == now;
    }

    static void click(AppStartup &app, const QString &name)
    {
        QQuickItem *target = item(app, name);
        QVERIFY2(target, qPrintable(name));
        QVERIFY2(e2e::click(target), qPrintable(name + QStringLiteral(" is not there to press")));
    }

    // Stops after the press and does not wait for the outcome, because that depends on the
    // account: the shell, the code page or the password change. Each caller waits for its own.
    void signInWithPassword(AppStartup &app, const QString &email)
    {
        QTRY_COMPARE(pageName(app), QStringLiteral("loginScreen"));
        // Blanks and a capital on purpose: the server must still receive "demo". Since the tests
        // that sign in successfully share this helper, they all depend on that clean-up.
        type(app, QStringLiteral("tenantField"), QStringLiteral("  Demo "));
        type(app, QStringLiteral("emailField"), email);
        type(app, QStringLiteral("passwordField"), demoPassword());
        click(app, QStringLiteral("loginSubmit"));
    }

    static void shot(AppStartup &app, const QString &name) { QVERIFY2(e2e::saveShot(app, name), qPrintable(name)); }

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
            // The inner block destroys this app before the second one starts, so the two never run
            // side by side and the restart is a real one.
            auto app = start();
            QVERIFY(app);
            signInWithPassword(*app, demo::owner().email);
            QTRY_COMPARE_WITH_TIMEOUT(router(*app)->currentRoute(), QStringLiteral("HomeShellRoute"), 15000);
            QTRY_COMPARE(pageName(*app), QStringLiteral("homeShellPage"));
            // The tenant went out trimmed and lower-cased, the password as typed.
            const QJsonArray logins = m_host.http().send("GET", "/_sandbox/requests?path=/v1/auth/login").json.value("items").toArray();
            QCOMPARE(logins.size(), 1);
            QCOMPARE(logins[0].toObject().value("body").toObject().value("tenant").toString(), QStringLiteral("demo"));
            {
                e2e::Shots shots(*app, QStringLiteral("shell"));
                QVERIFY2(shots.takeAll(), qPrintable(shots.error()));
            }
            // Taken while the signed-in app still runs; the block's end destroys it.
            keepSecrets();
        }
        // A restart with the stored session lands in the shell without the sign-in page.
        auto again = start(true);
        QVERIFY(again);
        QStringList seen;
        QTRY_COMPARE_WITH_TIMEOUT(router(*again)->currentRoute(), QStringLiteral("HomeShellRoute"), 15000);
        // Looks through the whole stack, so a sign-in page left underneath the shell would fail
        // too, not just one on top.
        QVERIFY(!router(*again)->stackNames().contains(QStringLiteral("LoginRoute")));
        // Still the one login from the first launch: the second got in with the stored session and
        // sent no password.
        QCOMPARE(m_host.http().send("GET", "/_sandbox/requests?path=/v1/auth/login").json.value("items").toArray().size(), 1);

        // Signing out returns to the sign-in page with the company kept.
        again->container()->authController()->logOut();
        QTRY_COMPARE(pageName(*again), QStringLiteral("loginScreen"));
        QTRY_VERIFY(item(*again, QStringLiteral("fixedTenant"))->isVisible());
    }

    // The window waits for nothing it does not need. Signed out, it shows with the sign-in page
    // already in it, not an empty frame first. With a stored session whose refresh is slow, it is
    // up before the server answers, and the shell follows the answer.
    void windowShowsWithItsFirstPage()
    {
        E2EHost::Launch launch;
        launch.storeReadsAtOnce = true;
        {
            auto app = m_host.startApp(launch);
            QVERIFY(app);
            // Stays in place if the signal never fires, so a failed comparison tells a window that
            // never reported itself from one shown without a page.
            QString atShow = QStringLiteral("(not shown)");
            // Connected before the event loop runs again, since the page has to be read at the
            // very moment the window turns visible. Reading it after the exposure wait would also
            // accept a page that came later. The single shot keeps a later hide and show from
            // overwriting the first answer.
            connect(app->window(), &QWindow::visibleChanged, app->window(), [&](bool visible) {
                if (visible)
                    atShow = pageName(*app);
            }, Qt::SingleShotConnection);
            QVERIFY(QTest::qWaitForWindowExposed(app->window()));
            QCOMPARE(atShow, QStringLiteral("loginScreen"));
            signInWithPassword(*app, demo::owner().email);
            QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("homeShellPage"), 15000);
            keepSecrets();
        }
        // Set after the first app has gone and before the second starts, so it hits the refresh of
        // the stored session and nothing earlier.
        QVERIFY(m_host.http().fault({{"method", "POST"}, {"path", "/v1/auth/refresh"}, {"action", "delay"}, {"delay_ms", 3000}}));
        launch.secrets = m_keptSecrets;
        auto app = m_host.startApp(launch);
        QVERIFY(app);
        // The limit lies below the 3000 ms delay: a window that waited for the server's answer
        // could not be exposed within 2000 ms.
        QVERIFY(QTest::qWaitForWindowExposed(app->window(), 2000));
        // The answer is still held back here, so a shell already on screen would mean it was
        // opened without one.
        QVERIFY(pageName(*app) != QStringLiteral("homeShellPage"));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("homeShellPage"), 15000);
        // A slow answer must not bring a second refresh; the sandbox has to have seen exactly one.
        QCOMPARE(m_host.http().requests(QStringLiteral("/v1/auth/refresh")).size(), 1);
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
        // The letter and the dash must not count as digits. The sixth zero stands just before the
        // blank and submits the code; the blank and a seventh zero follow while that step is under
        // way.
        type(*app, QStringLiteral("totpCodeField"), QStringLiteral("00a0-000 0"));
        QTRY_VERIFY_WITH_TIMEOUT(item(*app, QStringLiteral("totpError"))->isVisible(), 15000);
        // Empty means the late seventh zero is gone as well, so the next attempt starts from
        // nothing.
        QCOMPARE(item(*app, QStringLiteral("totpCodeFieldInput"))->property("text").toString(), QString());
    }

    void forcedPasswordChange()
    {
        auto app = start();
        QVERIFY(app);
        signInWithPassword(*app, demo::mustChangePassword().email);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("changePasswordScreen"), 15000);
        // A forced change is no dead end: the way back has to be offered from the start.
        QVERIFY(item(*app, QStringLiteral("changeBack"))->isVisible());
        type(*app, QStringLiteral("currentPasswordField"), demoPassword());
        type(*app, QStringLiteral("newPasswordField"), QStringLiteral("Bahar-Sabahi-77"));
        QVERIFY(!item(*app, QStringLiteral("changeSubmit"))->property("interactive").toBool()); // repeat missing
        type(*app, QStringLiteral("repeatPasswordField"), QStringLiteral("Bahar-Sabahi-77"));
        shot(*app, QStringLiteral("signin-change"));
        click(*app, QStringLiteral("changeSubmit"));
        // The new password leads straight into the shell, without another round through the
        // sign-in page.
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
        // Only the password goes; the company and the e-mail stay as typed.
        QCOMPARE(item(*app, QStringLiteral("passwordFieldInput"))->property("text").toString(), QString());
        QCOMPARE(item(*app, QStringLiteral("tenantFieldInput"))->property("text").toString(), QStringLiteral("demo"));
        QCOMPARE(item(*app, QStringLiteral("emailFieldInput"))->property("text").toString(), QStringLiteral("owner@demo.pelvo.test"));
        // The error on screen follows a language switch.
        Translator *tr = app->container()->translator();
        QCOMPARE(item(*app, QStringLiteral("loginError"))->property("text").toString(), tr->t(QStringLiteral("errors.invalid_credentials")));
        tr->setLanguage(QStringLiteral("de"));
        // Compared with the written-out sentence and not with t(), so a missing German entry
        // cannot pass by matching itself.
        QTRY_COMPARE(item(*app, QStringLiteral("loginError"))->property("text").toString(),
                     QStringLiteral("Betriebscode, E-Mail oder Passwort ist falsch."));
        tr->setLanguage(QStringLiteral("en"));
        e2e::Shots shots(*app, QStringLiteral("signin-error"));
        QVERIFY2(shots.takeAll(), qPrintable(shots.error()));
    }

    // While the step runs the fields are read-only and the button spins; afterwards they edit again.
    void signInStepLocksTheForm()
    {
        auto app = start();
        QVERIFY(app);
        QTRY_COMPARE(pageName(*app), QStringLiteral("loginScreen"));
        // Has to be in place before the button is pressed. The 1.5 s hold the step open long
        // enough for the checks on the busy form.
        m_host.http().sendJson("POST", "/_sandbox/faults", {{"path", "/v1/auth/login"}, {"action", "delay"}, {"delay_ms", 1500}});
        type(*app, QStringLiteral("tenantField"), QStringLiteral("demo"));
        type(*app, QStringLiteral("emailField"), QStringLiteral("owner@demo.pelvo.test"));
        // A wrong password keeps the flow on this page, so the same fields can be examined again
        // after the step.
        type(*app, QStringLiteral("passwordField"), QStringLiteral("nope-nope-nope"));
        click(*app, QStringLiteral("loginSubmit"));
        QTRY_VERIFY(item(*app, QStringLiteral("loginSubmitSpinner"))->isVisible());
        for (const char *field : {"tenantFieldInput", "emailFieldInput", "passwordFieldInput"})
            QVERIFY2(item(*app, QString::fromLatin1(field))->property("readOnly").toBool(), field);
        QVERIFY(!item(*app, QStringLiteral("loginSubmit"))->property("interactive").toBool());
        shot(*app, QStringLiteral("signin-busy"));
        // The visible error marks the end of the step, so the spinner and the read-only state
        // below are checked at once, with no further wait.
        QTRY_VERIFY_WITH_TIMEOUT(item(*app, QStringLiteral("loginError"))->isVisible(), 15000);
        QVERIFY(!item(*app, QStringLiteral("loginSubmitSpinner"))->isVisible());
        QVERIFY(!item(*app, QStringLiteral("emailFieldInput"))->property("readOnly").toBool());
    }

    // A refused temporary password is named as such; the new password stays typed.
    void wrongTemporaryPasswordIsNamed()
    {
        auto app = start();
        QVERIFY(app);
        signInWithPassword(*app, QStringLiteral("newhire@demo.pelvo.test"));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("changePasswordScreen"), 15000);
        type(*app, QStringLiteral("currentPasswordField"), QStringLiteral("not-the-temporary-one"));
        type(*app, QStringLiteral("newPasswordField"), QStringLiteral("Bahar-Sabahi-77"));
        type(*app, QStringLiteral("repeatPasswordField"), QStringLiteral("Bahar-Sabahi-77"));
        click(*app, QStringLiteral("changeSubmit"));
        QTRY_VERIFY_WITH_TIMEOUT(item(*app, QStringLiteral("changeError"))->isVisible(), 15000);
        Translator *tr = app->container()->translator();
        QCOMPARE(item(*app, QStringLiteral("changeError"))->property("text").toString(), tr->t(QStringLiteral("auth.change.wrong_temporary")));
        // Without this the comparison above would prove little: if both keys held the same
        // sentence, the general message would pass as the special one.
        QVERIFY(tr->t(QStringLiteral("auth.change.wrong_temporary")) != tr->t(QStringLiteral("errors.invalid_credentials")));
        QCOMPARE(pageName(*app), QStringLiteral("changePasswordScreen"));
        QCOMPARE(item(*app, QStringLiteral("currentPasswordFieldInput"))->property("text").toString(), QString());
        QCOMPARE(item(*app, QStringLiteral("newPasswordFieldInput"))->property("text").toString(), QStringLiteral("Bahar-Sabahi-77"));
        QCOMPARE(item(*app, QStringLiteral("repeatPasswordFieldInput"))->property("text").toString(), QStringLiteral("Bahar-Sabahi-77"));
        shot(*app, QStringLiteral("signin-change-wrong"));
        tr->setLanguage(QStringLiteral("de"));
        QTRY_COMPARE(item(*app, QStringLiteral("changeError"))->property("text").toString(), QStringLiteral("Das vorläufige Passwort ist falsch."));
        tr->setLanguage(QStringLiteral("en"));
    }

    // The first field has the focus and its ring; Tab goes on from there. Fields are editable
    // text to assistive tools, the password one marked as such, under its label.
    void signInFocusAndAccessibility()
    {
        auto app = start();
        QVERIFY(app);
        QTRY_COMPARE(pageName(*app), QStringLiteral("loginScreen"));
        QQuickItem *tenant = item(*app, QStringLiteral("tenantFieldInput"));
        QTRY_VERIFY(tenant->hasActiveFocus());
        for (auto mode : {ThemeModeHolder::Light, ThemeModeHolder::Dark}) {
            Theme::instance()->setThemeMode(mode);
            // The palette can lag behind its target while the theme changes. Colours read before
            // the two agree would belong to neither theme.
            QTRY_VERIFY(Theme::instance()->palette() == Theme::instance()->targetPalette());
            QQuickItem *ring = item(*app, QStringLiteral("tenantFieldFocusRing"));
            QVERIFY(ring && ring->isVisible());
            // "border" is a grouped property, so its colour is reached through the object it
            // returns.
            QObject *border = ring->property("border").value<QObject *>();
            QVERIFY(border);
            QTRY_COMPARE(border->property("color").value<QColor>(), Theme::instance()->palette().accentText);
            const QColor ringColour = border->property("color").value<QColor>();
            // Measured in both themes, because the ring and the surface behind it change together
            // and a pair that reads well in light may not in dark.
            QVERIFY2(contrastRatio(ringColour, Theme::instance()->effectiveSurfaceColor()) >= 3.0, qPrintable(ringColour.name()));
        }
        Theme::instance()->setThemeMode(ThemeModeHolder::Light);
        QTest::keyClick(app->window(), Qt::Key_Tab);
        QTRY_VERIFY(item(*app, QStringLiteral("emailFieldInput"))->hasActiveFocus());
        // The ring has to leave with the focus; two visible rings would not say where typing goes.
        QVERIFY(!item(*app, QStringLiteral("tenantFieldFocusRing"))->isVisible());
        QTest::keyClick(app->window(), Qt::Key_Tab);
        QTRY_VERIFY(item(*app, QStringLiteral("passwordFieldInput"))->hasActiveFocus());
        type(*app, QStringLiteral("passwordField"), QStringLiteral("abc"));
        // A filled password field still says what it is.
        QVERIFY(item(*app, QStringLiteral("passwordFieldLabel"))->isVisible());

        Translator *tr = app->container()->translator();
        // Qt owns and caches the interface; the test must not delete it.
        QAccessibleInterface *password = QAccessible::queryAccessibleInterface(item(*app, QStringLiteral("passwordFieldInput")));
        QVERIFY(password);
        QCOMPARE(password->role(), QAccessible::EditableText);
        // Qt blanks the name of any password field; the kit gives it back.
        QCOMPARE(password->text(QAccessible::Name), tr->t(QStringLiteral("auth.login.password")));
        QVERIFY(password->state().passwordEdit);
        QVERIFY(password->state().editable);
        QAccessibleInterface *email = QAccessible::queryAccessibleInterface(item(*app, QStringLiteral("emailFieldInput")));
        QCOMPARE(email->role(), QAccessible::EditableText);
        QCOMPARE(email->text(QAccessible::Name), tr->t(QStringLiteral("auth.login.email")));
        QVERIFY(email->state().editable);
        QVERIFY(!email->state().passwordEdit);
    }

    // A section tab offers a press action, and pressing it opens the section.
    void sectionTabsArePressable()
    {
        auto app = start();
        QVERIFY(app);
        signInWithPassword(*app, QStringLiteral("owner@demo.pelvo.test"));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("homeShellPage"), 15000);
        // One width for each form of navigation: the bottom bar at 420, the rail at 800 and the
        // sidebar at 1280. Each builds its tabs in its own place, so each has to offer the press
        // action.
        for (int width : {420, 800, 1280}) {
            app->window()->resize(width, 820);
            QQuickItem *tab = nullptr;
            // Looked up afresh after each resize, and among visible items, so a tab of the form
            // just left is not taken for the current one.
            QTRY_VERIFY((tab = shown(*app, QStringLiteral("navItem_ProfileRoute"))));
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(tab);
            QVERIFY(iface);
            QCOMPARE(iface->role(), QAccessible::PageTab);
            QVERIFY(iface->actionInterface());
            QVERIFY2(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
                     qPrintable(iface->actionInterface()->actionNames().join(',')));
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QTRY_VERIFY(shown(*app, QStringLiteral("sectionPage_ProfileRoute")));
            QQuickItem *first = shown(*app, QStringLiteral("navItem_FloorRoute"));
            QVERIFY(first);
            // Goes back to the first section, so that the next width starts with the profile
            // closed. Otherwise the wait for the profile page would succeed there without any
            // press.
            QAccessible::queryAccessibleInterface(first)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QTRY_VERIFY(!shown(*app, QStringLiteral("sectionPage_ProfileRoute")));
        }
    }

    // Right to left the field's parts mirror: icon at the right, the eye at the left, the text
    // between them, and a click on it edits. The logo stays clear of the language button.
    void signInInEachDirection_data()
    {
        // Qt Test calls the function of the same name without "_data" once for each row, with
        // init() before each, so a language gets its own app.
        QTest::addColumn<QString>("language");
        QTest::newRow("ar") << QStringLiteral("ar");
        QTest::newRow("tr") << QStringLiteral("tr");
        QTest::newRow("de") << QStringLiteral("de");
    }
    void signInInEachDirection()
    {
        QFETCH(QString, language);
        const bool rtl = language == QLatin1String("ar");
        auto app = start();
        QVERIFY(app);
        QTRY_COMPARE(pageName(*app), QStringLiteral("loginScreen"));
        // Switched while the page is already up, so the mirroring is tested as a live change and
        // not just as a starting state.
        app->container()->translator()->setLanguage(language);
        e2e::Shots shots(*app, QStringLiteral("signin"));
        for (int width : {420, 800, 1280}) {
            app->window()->resize(width, 820);
            QTRY_COMPARE(app->window()->width(), width);
            QQuickItem *field = item(*app, QStringLiteral("passwordField"));
            QQuickItem *input = item(*app, QStringLiteral("passwordFieldInput"));
            QQuickItem *eye = item(*app, QStringLiteral("togglePasswordButton"));
            QQuickItem *logo = item(*app, QStringLiteral("loginLogo"));
            // Searched from the window's root because, unlike the other parts, it is not looked
            // for inside the page.
            QQuickItem *button = shown(app->window()->contentItem(), QStringLiteral("languageButton"));
            QVERIFY(field && input && eye && logo && button);
            const auto scene = [](QQuickItem *at) { return at->mapRectToScene(QRectF(0, 0, at->width(), at->height())); };
            // Positioners lay out on the next frame, so the whole picture is waited for.
            QString fault;
            // Runs on each poll and notes the first rule broken, so the failure message names what
            // was still wrong at the last try and not merely that time ran out.
            const auto laidOut = [&] {
                // All in window coordinates, so they can be compared directly. Left to right, the
                // eye starts no earlier than the text ends and the logo sits at the field's left
                // edge; right to left both are mirrored. The logo has one pixel of slack: for a
                // field starting at 20 it may start at 21, not at 22.
                const QRectF f = scene(field), i = scene(input), e = scene(eye), l = scene(logo), b = scene(button);
                if (f.width() > width)
                    fault = QStringLiteral("field wider than the window");
                else if (i.width() <= f.width() / 2)
                    fault = QStringLiteral("text area only %1 of %2").arg(i.width()).arg(f.width());
                else if (!f.contains(i))
                    fault = QStringLiteral("text area outside its field");
                else if (i.intersects(e) || (rtl ? e.right() > i.left() : e.left() < i.right()))
                    fault = QStringLiteral("eye on the wrong side of the text");
                else if (l.intersects(b))
                    fault = QStringLiteral("logo under the language button");
                else if (rtl ? l.right() < f.right() - 1 : l.left() > f.left() + 1)
                    fault = QStringLiteral("logo away from the start edge");
                else
                    return true;
                return false;
            };
            QTRY_VERIFY2(laidOut(), qPrintable(QStringLiteral("%1 at %2: %3").arg(language).arg(width).arg(fault)));
            for (bool dark : {false, true})
                QVERIFY2(shots.take({width, 820, dark, language}), qPrintable(shots.error()));
        }
        shots.restore();
        // A click on the e-mail field edits it, and what is typed stays inside it.
        QQuickItem *email = item(*app, QStringLiteral("emailFieldInput"));
        // The sandbox's announcement takes its room above the page; the form moves until it is in.
        QRectF last;
        // Until the banner is visible the second half is not evaluated, so the resting place is
        // recorded only from then on. Two polls in a row must find the field unmoved; a click
        // aimed earlier could land beside it.
        QTRY_VERIFY_WITH_TIMEOUT(shown(app->window()->contentItem(), QStringLiteral("announcementBanner")) && settled(email, last), 10000);
        // A real click at the field's centre, where type() would force the focus. It fails if
        // another item lies over the text and takes the press.
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, email->mapToScene(QPointF(email->width() / 2, email->height() / 2)).toPoint());
        QTRY_VERIFY(email->hasActiveFocus());
        for (const QChar c : QStringLiteral("owner@demo.pelvo.test"))
            QTest::keyClick(app->window(), c.toLatin1());
        QTRY_COMPARE(email->property("text").toString(), QStringLiteral("owner@demo.pelvo.test"));
        // contentWidth is the width of the text itself, so this shows the address fits without
        // running out of the field.
        QVERIFY(email->property("contentWidth").toDouble() <= email->width());
        type(*app, QStringLiteral("passwordField"), QStringLiteral("abc"));
        shot(*app, QStringLiteral("signin-%1-typed").arg(language));
        app->container()->translator()->setLanguage(QStringLiteral("en"));
    }

    void shellKeepsItsPagesAndShowsTheOfflineStrip()
    {
        auto app = start();
        QVERIFY(app);
        signInWithPassword(*app, demo::owner().email);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("homeShellPage"), 15000);
        // Seen first, so that its absence later means it was removed and not that it had yet to
        // appear.
        QTRY_VERIFY(shown(*app, QStringLiteral("navItem_ReportsRoute")));
        QQuickItem *nav = shown(*app, QStringLiteral("navItem_ProfileRoute"));
        QVERIFY(nav);
        QVERIFY(e2e::click(nav));
        QQuickItem *profile = nullptr;
        QTRY_VERIFY((profile = shown(*app, QStringLiteral("sectionPage_ProfileRoute"))));
        // Kept as a pointer to tell the same page from a rebuilt one, which would carry the same
        // name but have lost its state.
        const auto *profilePage = profile->property("item").value<QQuickItem *>();
        QVERIFY(profilePage);

        // The reports section goes away with its flag; the page that was open stays the same one.
        QCOMPARE(m_host.http().sendJson("PUT", "/_sandbox/config", {{"flags", QJsonObject{{"reports.tab", false}}}}).status, 200);
        // Asks for the new configuration at once instead of leaving the test to wait for the app
        // to fetch it.
        app->container()->remoteConfig()->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(!shown(*app, QStringLiteral("navItem_ReportsRoute")), 5000);
        QCOMPARE(shown(*app, QStringLiteral("sectionPage_ProfileRoute")), profile);
        QCOMPARE(profile->property("item").value<QQuickItem *>(), profilePage);
        QVERIFY(profile->isVisible());

        // A dropped realtime channel shows the strip above the sections until it is back.
        QQuickItem *strip = shown(*app, QStringLiteral("homeShellPage"))->findChild<QQuickItem *>(QStringLiteral("shellOfflineBanner"));
        QVERIFY(strip);
        // The connection opens some time after the shell appears. Closing before that would hit no
        // socket, and the strip would have no reason to show.
        QTRY_VERIFY_WITH_TIMEOUT(!m_host.http().send("GET", "/_sandbox/realtime/sockets").json.value("items").toArray().isEmpty(), 15000);
        QCOMPARE(strip->height(), 0.0);
        QVERIFY(!strip->isVisible()); // nor exposed to assistive tools
        // An ordinary loss: the app stays signed in and reconnects. With 4401 the same request
        // ends the session, as revokedSocketSignsOutWithANotice shows.
        m_host.http().sendJson("POST", "/_sandbox/realtime/close", {{"code", 1001}});
        QTRY_VERIFY_WITH_TIMEOUT(strip->height() > 20, 5000);
        QTRY_COMPARE(strip->width(), shown(*app, QStringLiteral("homeShellPage"))->width());
        {
            e2e::Shots shots(*app, QStringLiteral("shell-offline"));
            for (bool dark : {true, false})
                QVERIFY2(shots.take({0, 820, dark}), qPrintable(shots.error()));
        }
        // Nothing in the test reopens the channel. The strip folds away only if the app reconnects
        // by itself.
        QTRY_COMPARE_WITH_TIMEOUT(strip->height(), 0.0, 15000);
        QTRY_VERIFY(!strip->isVisible());
    }

    // A right anchor on the switcher, once dropped, left the full window width behind: the rail
    // or sidebar then covered the sections until a restart.
    void switcherKeepsItsWidthAfterANarrowWindow_data()
    {
        QTest::addColumn<int>("narrow");
        QTest::addColumn<int>("wide");
        QTest::addColumn<QString>("switcher");
        QTest::addColumn<double>("switcherWidth");
        // The tightest case: 599 still has the bottom bar and 600 already the rail, so one pixel
        // changes the form.
        QTest::newRow("599 to 600") << 599 << 600 << QStringLiteral("shellRail") << 108.0;
        QTest::newRow("420 to 800") << 420 << 800 << QStringLiteral("shellRail") << 108.0;
        QTest::newRow("420 to 1280") << 420 << 1280 << QStringLiteral("shellSidebar") << 256.0;
    }
    void switcherKeepsItsWidthAfterANarrowWindow()
    {
        QFETCH(int, narrow);
        QFETCH(int, wide);
        QFETCH(QString, switcher);
        QFETCH(double, switcherWidth);
        auto app = start();
        QVERIFY(app);
        signInWithPassword(*app, QStringLiteral("owner@demo.pelvo.test"));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("homeShellPage"), 15000);
        // Starts wide so that the switcher is laid out once, then leaves that form and returns to
        // it. Waiting for the right form at each stop makes sure that every change takes place and
        // none is skipped by a fast series of resizes.
        for (int width : {wide, narrow, wide}) {
            app->window()->resize(width, 820);
            QTRY_COMPARE(app->window()->width(), width);
            QTRY_VERIFY(shown(*app, width < 600 ? QStringLiteral("shellBottomBar") : switcher));
        }
        QQuickItem *side = shown(*app, switcher);
        QTRY_COMPARE(side->width(), switcherWidth);
        QCOMPARE(shown(*app, QStringLiteral("shellSwitcher"))->width(), switcherWidth);
        QQuickItem *content = shown(*app, QStringLiteral("shellContent"));
        // The content starts where the switcher ends and takes the rest: at 800 with the rail it
        // begins at 108 and is 692 wide, at 1280 with the sidebar it begins at 256 and is 1024
        // wide.
        QCOMPARE(content->x(), switcherWidth);
        QCOMPARE(content->width(), wide - switcherWidth);
    }

    // Labels of the rail wrap between words only, in two lines at most, and stay inside it.
    void railLabelsBreakBetweenWords_data()
    {
        QTest::addColumn<QString>("language");
        for (const char *l : {"de", "tr", "ar", "ru", "fr", "pt", "es"})
            QTest::newRow(l) << QString::fromLatin1(l);
    }
    void railLabelsBreakBetweenWords()
    {
        QFETCH(QString, language);
        auto app = start();
        QVERIFY(app);
        signInWithPassword(*app, QStringLiteral("owner@demo.pelvo.test"));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("homeShellPage"), 15000);
        app->container()->translator()->setLanguage(language);
        // A width that gives the rail, the form with the least room beside an icon for long words.
        app->window()->resize(800, 820);
        QTRY_VERIFY(shown(*app, QStringLiteral("shellRail")));
        QVERIFY(e2e::waitSettled(shown(*app, QStringLiteral("shellRail"))));
        QList<QQuickItem *> texts;
        collect(shown(*app, QStringLiteral("shellRail")), QStringLiteral("navLabel_"), texts);
        // Guards the loop below, which would pass without checking anything if no label were
        // found.
        QVERIFY(texts.size() >= 4);
        for (QQuickItem *t : texts) {
            const QString text = t->property("text").toString();
            const int lines = t->property("lineCount").toInt();
            QVERIFY2(lines <= 2, qPrintable(text));
            // A label without a blank has no place to wrap, so a second line can only come from a
            // break inside the word. A label with a blank may take two lines.
            if (!text.contains(QLatin1Char(' ')))
                QVERIFY2(lines == 1, qPrintable(text + QStringLiteral(" breaks inside the word")));
            // Catches a word too long for the rail, which keeps to one line but sticks out at the
            // side. Half a pixel is allowed for rounding.
            QVERIFY2(t->property("contentWidth").toDouble() <= t->width() + 0.5, qPrintable(text));
        }
        {
            e2e::Shots shots(*app, QStringLiteral("shell"));
            for (bool dark : {false, true})
                QVERIFY2(shots.take({800, 820, dark, language}), qPrintable(shots.error()));
        }
        app->container()->translator()->setLanguage(QStringLiteral("en"));
    }

    void ownerCancelsAScheduledDeletionFromTheBanner()
    {
        auto app = start();
        QVERIFY(app);
        signInWithPassword(*app, demo::owner().email);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("homeShellPage"), 15000);
        // Fetched by object tree because the banner has no height until a deletion is scheduled.
        // The same item is then watched as it grows and folds.
        QQuickItem *banner = shown(*app, QStringLiteral("homeShellPage"))->findChild<QQuickItem *>(QStringLiteral("companyDeletionBanner"));
        QVERIFY(banner);
        QCOMPARE(banner->height(), 0.0);

        // Scheduled elsewhere (the deletion page is not part of the shell); the user is reloaded.
        const QJsonObject reply = settle(app->container()->apiClient()->deleteJson(
            QStringLiteral("/me/company"), QJsonObject{{"current_password", demoPassword()}, {"confirm_slug", "DEMO "}}));
        // The date comes from the server's reply, so the banner is later held to what was really
        // scheduled. A date that failed to parse would make that comparison worthless, hence the
        // check.
        const QDateTime due = QDateTime::fromString(reply.value("deletion_due_at").toString(), Qt::ISODateWithMs);
        QVERIFY(due.isValid());
        // The deletion went past the app's own pages, so its user has to be loaded again before
        // the banner can know of it. settle() gives an optional error here; an empty one is
        // success.
        QVERIFY(!settle(app->container()->authController()->refreshCurrentUser()).has_value());
        // The banner has finished growing before anything in it is read or pressed.
        QTRY_VERIFY(banner->height() > 40);
        // The implicit height is what the content needs. Passing 40 shows that the banner opens;
        // equality shows it has stopped, so the cancel button no longer moves.
        QTRY_COMPARE(banner->height(), banner->implicitHeight());
        QQuickItem *text = banner->findChild<QQuickItem *>(QStringLiteral("companyDeletionBannerText"));
        QVERIFY(text->property("text").toString().contains(formatLongDate(due, QStringLiteral("en"))));
        shot(*app, QStringLiteral("shell-deletion-banner"));

        QQuickItem *cancel = banner->findChild<QQuickItem *>(QStringLiteral("companyDeletionCancel"));
        QVERIFY(cancel);
        QVERIFY(e2e::click(cancel));
        QTRY_COMPARE_WITH_TIMEOUT(banner->height(), 0.0, 5000);
        // The banner closing is not enough: the server must have been asked to restore the
        // company, and just once.
        QCOMPARE(m_host.http().send("GET", "/_sandbox/requests?path=/v1/me/company/restore").json.value("items").toArray().size(), 1);
    }

    void revokedSocketSignsOutWithANotice()
    {
        auto app = start();
        QVERIFY(app);
        signInWithPassword(*app, demo::waiter().email);
        QTRY_COMPARE_WITH_TIMEOUT(router(*app)->currentRoute(), QStringLiteral("HomeShellRoute"), 15000);
        // Without an open socket the close below would reach nobody, and the app would stay in the
        // shell.
        QTRY_VERIFY_WITH_TIMEOUT(!m_host.http().send("GET", "/_sandbox/realtime/sockets").json.value("items").toArray().isEmpty(), 15000);
        m_host.http().sendJson("POST", "/_sandbox/realtime/close", {{"code", 4401}});
        // No one presses anything: the close code alone has to bring the sign-in page back.
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("loginScreen"), 15000);
        QQuickItem *error = item(*app, QStringLiteral("loginError"));
        QTRY_VERIFY(error && error->isVisible());
        // The notice uses the same label as a failed sign-in, so its text is compared to tell the
        // two apart.
        QCOMPARE(error->property("text").toString(), app->container()->translator()->t(QStringLiteral("auth.notice.access_revoked")));
        shot(*app, QStringLiteral("signin-revoked"));
    }

    // The pictures for a look by eye show what they are named after: taken right after a resize
    // or a language switch, a stale frame made the narrow, wide, German and Arabic pictures one.
    void picturesShowTheirWidthAndLanguage()
    {
        QTemporaryDir dir;
        const QByteArray before = qgetenv("PELVO_SCREENSHOT_DIR");
        qputenv("PELVO_SCREENSHOT_DIR", dir.path().toLocal8Bit());
        // Puts the variable back on every way out, a failed check included, so that later tests do
        // not write to this folder. Declared after the folder and before the app, it runs once the
        // app is gone and while the folder still exists.
        const auto putBack = qScopeGuard([&] { qputenv("PELVO_SCREENSHOT_DIR", before); });
        auto app = start();
        QVERIFY(app);
        QTRY_COMPARE(pageName(*app), QStringLiteral("loginScreen"));
        e2e::Shots shots(*app, QStringLiteral("signin-check"));
        // Two widths in two languages make four pairs, and the eight files expected below are two
        // for each. Files are counted by name, so pictures that overwrote each other would lower
        // the number.
        QVERIFY2(shots.takeAll({1280, 420}, {QStringLiteral("de"), QStringLiteral("ar")}), qPrintable(shots.error()));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("signin-check-*.png")}).size(), 8);
    }
};

// Supplies main() and runs the private slots as tests. The generated moc code is included below
// because the class is declared in this source file and not in a header.
QTEST_MAIN(TestE2ESignIn)
#include "tst_e2e_signin.moc"
