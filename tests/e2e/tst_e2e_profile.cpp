/*
 * Drives the profile, security and deletion pages by mouse and keyboard in a program launched for
 * each test, and checks the outcome on the pages, in the container and in the sandbox's request
 * log. A test launches, goes through signIn and openProfile, then works with click and typeInto,
 * which find an item by object name, scroll it into view and act on it. Pages change
 * asynchronously, so steps wait with the QTRY macros before the next one relies on them. The
 * sandbox and the settings are set up again before every test, because some tests delete accounts
 * or switch two-factor on. beforeExit has to come last, while the window still stands.
 */
#include "e2ehost.h"
#include "i18n/translator.h"
#include "router/approuter.h"
#include "session/authcontroller.h"
#include "settle.h"
#include "startup/appstartup.h"
#include "theme/theme.h"
#include "container/appcontainer.h"
#include "providers/muteflagholder.h"

#include <QSettings>

#include <QDir>
#include <QFont>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

using namespace pelvo;

// The profile, security and deletion pages driven through the real program against the sandbox.
class TestE2EProfile : public QObject
{
    Q_OBJECT

    E2EHost m_host;

    // Looked up by object name under the window at every call; findChild gives null when there is
    // no such router.
    static AppRouter *router(AppStartup &app) { return app.window()->findChild<AppRouter *>(QStringLiteral("appRouter")); }
    static QQuickItem *page(AppStartup &app) { return e2e::currentPage(app); }
    // Empty while no page is up, so a QTRY comparison can poll it through a page change without
    // touching a null item.
    static QString pageName(AppStartup &app)
    {
        QQuickItem *p = page(app);
        return p ? p->objectName() : QString();
    }
    // Searches the current page only; an item in a sheet needs anywhere() instead.
    static QQuickItem *shown(AppStartup &app, const QString &name) { return e2e::shown(page(app), name); }
    // Anywhere in the window: sheets hang off the window's content item.
    static QQuickItem *anywhere(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }

    // Scrolls the page so that the item stands inside the window.
    static void reveal(AppStartup &app, QQuickItem *target)
    {
        // Walks up from the target to the nearest page flickable and stops there. An item with no
        // such ancestor, as in a sheet, is left where it is.
        for (QQuickItem *at = target->parentItem(); at; at = at->parentItem()) {
            if (at->objectName() != QLatin1String("pageFlickable"))
                continue;
            // Mapped to the flickable's content item, not to the window, so the result does not
            // depend on how far the page is scrolled already.
            const QRectF inContent = target->mapRectToItem(at->property("contentItem").value<QQuickItem *>(),
                                                           QRectF(0, 0, target->width(), target->height()));
            // Never below 0: a page shorter than its viewport would give a negative limit, and
            // std::clamp needs its lower bound not to exceed the upper.
            const qreal maxY = std::max<qreal>(0, at->property("contentHeight").toReal() - at->height());
            // Puts the item's centre in the middle of the viewport, as far as the ends allow. With
            // 2000 of content in a height of 820 the limit is 1180: a centre at 1500 gives 1090,
            // one at 100 gives -310 and so 0.
            const qreal y = std::clamp<qreal>(inContent.center().y() - at->height() / 2, 0, maxY);
            at->setProperty("contentY", y);
            break;
        }
        Q_UNUSED(app)
    }

    // Every page back at its top before the window goes: Qt 6.4 crashes tearing down a window
    // whose page scaffold was left scrolled past its title (a mouse area asks the gone delivery
    // agent where the mouse is).
    static void scrollAllToTop(QQuickItem *at)
    {
        // The walk goes on below a flickable as well, so pages kept under others and nested ones
        // are reset too.
        if (at->objectName() == QLatin1String("pageFlickable"))
            at->setProperty("contentY", 0);
        for (QQuickItem *child : at->childItems())
            scrollAllToTop(child);
    }
    // The last call of a test, made while the app is still alive. The pointer is moved to a corner
    // after the scrolling, and the wait lets pending events be handled before the window is
    // destroyed.
    static void beforeExit(AppStartup &app)
    {
        scrollAllToTop(app.window()->contentItem());
        QTest::mouseMove(app.window(), QPoint(1, 1));
        QTest::qWait(0);
    }

    // Waits for the item, since a page or sheet may still be opening. A failed check returns from
    // this helper only: the test is marked as failed and control goes back to the caller.
    static void click(AppStartup &app, const QString &name)
    {
        QQuickItem *target = nullptr;
        QTRY_VERIFY2((target = anywhere(app, name)), qPrintable(name));
        reveal(app, target);
        QVERIFY2(e2e::click(target), qPrintable(name + QStringLiteral(" is not there to press")));
    }

    // Adds to what the field already holds; nothing is cleared first. A caller that wants a fresh
    // value has to empty the field itself.
    static void typeInto(AppStartup &app, const QString &inputName, const QString &text)
    {
        QQuickItem *input = nullptr;
        QTRY_VERIFY2((input = anywhere(app, inputName)), qPrintable(inputName));
        reveal(app, input);
        input->forceActiveFocus();
        // The keys are sent to the window, which hands them to the item with active focus, so
        // typing before the focus has arrived would lose characters or put them elsewhere.
        QTRY_VERIFY(input->hasActiveFocus());
        // toLatin1 gives 0 for a character outside Latin-1, so this suits only plain text such as
        // addresses, passwords and codes.
        for (const QChar c : text)
            QTest::keyClick(app.window(), c.toLatin1());
    }

    // Resizes and waits until the page has laid itself out at that width.
    void resize(AppStartup &app, int width, const QString &landmark = QStringLiteral("profileLogout"))
    {
        // The height stays 820 and only the width varies. The landmark must be an item of the
        // current page: the default exists on the profile page, and other pages have to name one
        // of their own.
        app.window()->resize(width, 820);
        QTRY_COMPARE(app.window()->width(), width);
        // The window can have its new width before the page has followed, so both are waited for
        // before the landmark is checked for rest.
        QTRY_COMPARE(page(app)->width(), qreal(width));
        QVERIFY(e2e::waitSettled(shown(app, landmark)));
    }

    static void shot(AppStartup &app, const QString &name) { QVERIFY2(e2e::saveShot(app, name), qPrintable(name)); }

    // Returns right after the press without waiting for the result, because what follows depends
    // on the user: the home shell, or the code page when two-factor is on.
    void signIn(AppStartup &app, const DemoUser &user)
    {
        QTRY_COMPARE_WITH_TIMEOUT(pageName(app), QStringLiteral("loginScreen"), 15000);
        // The company field is filled in only if the page shows it. This is looked up once, after
        // the sign-in page is known to be up.
        auto field = [&](const QString &name) { return anywhere(app, name + QStringLiteral("Input")); };
        if (field(QStringLiteral("tenantField")))
            typeInto(app, QStringLiteral("tenantFieldInput"), demo::tenant());
        typeInto(app, QStringLiteral("emailFieldInput"), user.email);
        typeInto(app, QStringLiteral("passwordFieldInput"), user.password);
        click(app, QStringLiteral("loginSubmit"));
    }

    void openProfile(AppStartup &app)
    {
        // Waits for the shell route first, so it can directly follow signIn or the typing of a
        // sign-in code.
        QTRY_COMPARE_WITH_TIMEOUT(router(app)->currentRoute(), QStringLiteral("HomeShellRoute"), 15000);
        click(app, QStringLiteral("navItem_ProfileRoute"));
        // The profile is a part of the home shell page and not a page of its own, so it is
        // searched for inside the current page and pageName stays the shell's.
        QTRY_VERIFY(shown(app, QStringLiteral("profileScreen")));
        QTRY_VERIFY(shown(app, QStringLiteral("profileLogout")));
    }

    // The texts of every visible text item below `at`.
    static void texts(QQuickItem *at, QStringList &out)
    {
        // Leaves out the whole branch below a hidden item. The walk is depth first in child order,
        // so two walks over an unchanged tree give lists that can be compared index by index.
        if (!at->isVisible())
            return;
        const QString text = at->property("text").toString();
        // Icons are ligatures of the icon font, not texts.
        const bool icon = at->property("font").value<QFont>().family() == Theme::instance()->iconFontFamily();
        // Limited to QQuickText, so the contents of input fields, which have a text property too,
        // are not collected.
        if (at->inherits("QQuickText") && !text.isEmpty() && !icon)
            out.append(text);
        for (QQuickItem *child : at->childItems())
            texts(child, out);
    }

private slots:
    // QtTest calls this before each test function and again for each data row, so the two rows of
    // the drag test do not share a sandbox run or settings.
    void init()
    {
        QVERIFY(m_host.startSandbox());
        m_host.freshSettings();
    }

    // A bottom sheet whose content fits is still dragged down to close: past 72 it goes
    // without a choice, a short pull leaves it open.
    void dragDownClosesAFittingSheet_data()
    {
        QTest::addColumn<int>("pull");
        QTest::addColumn<bool>("closes");
        QTest::newRow("short pull") << 40 << false;
        QTest::newRow("long pull") << 200 << true;
    }
    void dragDownClosesAFittingSheet()
    {
        QFETCH(int, pull);
        QFETCH(bool, closes);
        auto app = m_host.launch();
        QVERIFY(app);
        signIn(*app, demo::owner());
        openProfile(*app);
        resize(*app, 420);
        // Remembered because the drag starts on the list of languages: neither pull may count as a
        // choice.
        const QString language = app->container()->translator()->language();
        click(*app, QStringLiteral("profileLanguage"));
        QQuickItem *body = nullptr;
        QTRY_VERIFY((body = anywhere(*app, QStringLiteral("sheetBody"))));
        QVERIFY(anywhere(*app, QStringLiteral("sheetHandle")));
        // The press point is worked out once from the body's position, so the sheet must have
        // stopped moving by then.
        QVERIFY(e2e::waitSettled(body));
        // Makes sure this is the fitting case; in a longer list the same drag could scroll the
        // content.
        QVERIFY2(body->property("contentHeight").toReal() <= body->height(), "the language list fits its sheet");
        const QPoint from = body->mapToScene(QPointF(body->width() / 2, 40)).toPoint();
        QTest::mousePress(app->window(), Qt::LeftButton, {}, from);
        // Moves in steps of 8 as a hand would, not in one jump: 5 moves for a pull of 40, 25 for
        // one of 200.
        for (int dy = 8; dy <= pull; dy += 8)
            QTest::mouseMove(app->window(), from + QPoint(0, dy));
        QTest::mouseRelease(app->window(), Qt::LeftButton, {}, from + QPoint(0, pull));
        // The sheet is a popup, not an item: its frame's body tells whether it is there.
        if (closes) {
            QTRY_VERIFY(!anywhere(*app, QStringLiteral("sheetBody")));
        } else {
            // The release decides at once; with animations off a closing sheet is gone within a
            // few frames.
            QVERIFY(holdsFor(300, [&] { return anywhere(*app, QStringLiteral("sheetBody")) != nullptr; }));
            // The short pull left the sheet open, so Escape closes it and both rows reach the
            // checks below without a sheet.
            QTest::keyClick(app->window(), Qt::Key_Escape);
            QTRY_VERIFY(!anywhere(*app, QStringLiteral("sheetBody")));
        }
        QCOMPARE(app->container()->translator()->language(), language);
        resize(*app, 1280);
        beforeExit(*app);
    }

    void languageSwitchChangesEveryText()
    {
        auto app = m_host.launch();
        QVERIFY(app);
        signIn(*app, demo::owner());
        openProfile(*app);
        // The same item is walked before and after the switch, so the page has to change its texts
        // in place and not be built anew.
        QQuickItem *profile = shown(*app, QStringLiteral("profileScreen"));
        QCOMPARE(shown(*app, QStringLiteral("profileInitials"))->property("text").toString().size() > 0, true);
        // The owner's entries: every link, security and the company deletion.
        for (const char *name : {"profileLink_StaffRoute", "profileLink_BranchesRoute", "profileLink_ActivityRoute",
                                 "profileSecurity", "profileDeleteCompany"})
            QVERIFY2(e2e::shown(profile, QString::fromLatin1(name)), name);
        // An owner is offered the deletion of the company in place of that of the account.
        QVERIFY(!e2e::shown(profile, QStringLiteral("profileDeleteAccount")));

        e2e::Shots shots(*app, QStringLiteral("profile"));
        for (int width : {1280, 420}) {
            resize(*app, width);
            for (bool dark : {false, true})
                QVERIFY2(shots.take({0, 820, dark}), qPrintable(shots.error()));
            shots.restore();
        }
        // Both lists of texts are taken at this width, since a different layout could show other
        // items and shift the indexes.
        resize(*app, 1280);

        QStringList before;
        texts(profile, before);
        const QString name = demo::owner().name;
        const QString email = demo::owner().email;
        const QString company = app->container()->currentUser()->tenant().name();
        click(*app, QStringLiteral("profileLanguage"));
        // Türkçe is the first of the ten.
        click(*app, QStringLiteral("option_0"));
        QTRY_COMPARE(app->container()->translator()->language(), QStringLiteral("tr"));
        // The language can change while the sheet is still closing, so the texts are read only
        // once it is gone.
        QTRY_VERIFY(!anywhere(*app, QStringLiteral("adaptiveSheet")));
        QStringList after;
        texts(profile, after);
        // The loop below pairs the texts by index, which means something only if none appeared or
        // vanished.
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            // Names and the company are the user's data, not texts of the program.
            if (before[i] == name || before[i] == email || before[i] == company || before[i].size() <= 2
                || before[i].toUpper() == name.toUpper())
                continue;
            // Each remaining text must differ from its Turkish one. Texts of one or two characters
            // were skipped above, which covers the initials. A new text that is the same word in
            // both languages fails here and needs an exception.
            QVERIFY2(before[i] != after[i], qPrintable(before[i]));
        }
        // Stored for the next start.
        QCOMPARE(QSettings(m_host.settingsFile(), QSettings::IniFormat).value("locale").toString(), QStringLiteral("tr"));

        // Set on the translator directly, as the way through the sheet was tested above.
        app->container()->translator()->setLanguage(QStringLiteral("ar"));
        QVERIFY2(shots.take({0, 820, false, QStringLiteral("ar")}), qPrintable(shots.error()));
        resize(*app, 420);
        QVERIFY2(shots.take({0, 820, false, QStringLiteral("ar")}), qPrintable(shots.error()));
        shots.restore();
        app->container()->translator()->setLanguage(QStringLiteral("en"));
        beforeExit(*app);
    }

    void waiterSeesAccountDeletionAndNoManagement()
    {
        auto app = m_host.launch();
        QVERIFY(app);
        signIn(*app, demo::waiter());
        openProfile(*app);
        QQuickItem *profile = shown(*app, QStringLiteral("profileScreen"));
        // Absence is checked at once, without waiting. That holds because openProfile has already
        // waited for the page's logout entry.
        QVERIFY(!e2e::shown(profile, QStringLiteral("profileManage")));
        QVERIFY(!e2e::shown(profile, QStringLiteral("profileSecurity")));
        QVERIFY(e2e::shown(profile, QStringLiteral("profileReadySound")));
        QVERIFY(e2e::shown(profile, QStringLiteral("profileDeleteAccount")));
        // The switch follows the shared mute flag both ways.
        click(*app, QStringLiteral("profileReadySoundSwitch"));
        QTRY_VERIFY(app->container()->readyMute()->muted());
        // The first press was on the switch itself, this one is on its whole row; either has to
        // toggle the flag.
        click(*app, QStringLiteral("profileReadySound"));
        QTRY_VERIFY(!app->container()->readyMute()->muted());
        beforeExit(*app);
    }

    void twoFactorSetUpSignInAndSwitchOff()
    {
        auto app = m_host.launch();
        QVERIFY(app);
        const DemoUser owner = demo::owner();
        signIn(*app, owner);
        openProfile(*app);
        click(*app, QStringLiteral("profileSecurity"));
        QTRY_COMPARE(router(*app)->currentRoute(), QStringLiteral("SecurityRoute"));
        QTRY_COMPARE(pageName(*app), QStringLiteral("securityScreen"));
        QTRY_VERIFY(shown(*app, QStringLiteral("securityStartButton")));
        typeInto(*app, QStringLiteral("securityStartPasswordInput"), owner.password);
        click(*app, QStringLiteral("securityStartButton"));
        QQuickItem *secretText = nullptr;
        // The secret appears only after the password has been accepted, hence the longer wait.
        QTRY_VERIFY_WITH_TIMEOUT((secretText = shown(*app, QStringLiteral("securitySecret"))), 10000);
        QVERIFY(shown(*app, QStringLiteral("securityQr"))->property("valid").toBool());
        // Shown in groups of four; the raw secret is that without the spaces.
        const QString grouped = secretText->property("text").toString();
        QVERIFY(grouped.contains(QLatin1Char(' ')));
        // For instance "ABCD EFGH" becomes "ABCDEFGH". The codes below are computed from this
        // text, so they also prove that the page shows the secret the server checks against.
        const QString secret = QString(grouped).remove(QLatin1Char(' '));
        {
            e2e::Shots shots(*app, QStringLiteral("security-setup"));
            for (int width : {1280, 420}) {
                // The profile's logout entry does not exist on this page, so the code field serves
                // as the landmark.
                resize(*app, width, QStringLiteral("securitySetupCode"));
                QVERIFY2(shots.take({}), qPrintable(shots.error()));
            }
            QVERIFY2(shots.take({0, 820, true}), qPrintable(shots.error()));
            QVERIFY2(shots.take({0, 820, false, QStringLiteral("ar")}), qPrintable(shots.error()));
        }
        resize(*app, 1280, QStringLiteral("securitySetupCode"));

        // A wrong first code keeps the steps with the error and an empty field.
        typeInto(*app, QStringLiteral("securitySetupCodeInput"), QStringLiteral("12ab3 456"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(*app, QStringLiteral("securityFormError")), 10000);
        // The field must be empty before the right code is typed, since typeInto would add to the
        // old digits.
        QTRY_COMPARE(shown(*app, QStringLiteral("securitySetupCodeInput"))->property("text").toString(), QString());
        QVERIFY(shown(*app, QStringLiteral("securitySetupSteps")));

        // The sixth digit of a right code switches it on without a press.
        typeInto(*app, QStringLiteral("securitySetupCodeInput"), demo::totpNow(secret));
        QTRY_VERIFY_WITH_TIMEOUT(shown(*app, QStringLiteral("securityEnabledNotice")), 10000);
        QTRY_VERIFY(shown(*app, QStringLiteral("securityDisableCard")));
        shot(*app, QStringLiteral("security-enabled-1280"));

        // Sign out, and in again with a code.
        click(*app, QStringLiteral("securityBack"));
        QTRY_COMPARE(pageName(*app), QStringLiteral("homeShellPage"));
        click(*app, QStringLiteral("profileLogout"));
        // Waits for the sign-in page itself, so nothing is needed between the logout and this
        // call.
        signIn(*app, owner);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("totpScreen"), 15000);
        // No press follows here either; openProfile waits for the shell that the complete code
        // leads to.
        typeInto(*app, QStringLiteral("totpCodeFieldInput"), demo::totpNow(secret));
        openProfile(*app);

        // Switching off needs the password and a current code, then a confirmation.
        click(*app, QStringLiteral("profileSecurity"));
        QTRY_COMPARE(pageName(*app), QStringLiteral("securityScreen"));
        QTRY_VERIFY(shown(*app, QStringLiteral("securityDisableCard")));
        // The notice belongs to the moment of switching on. Opened again, the page shows only that
        // two-factor is on.
        QVERIFY(!shown(*app, QStringLiteral("securityEnabledNotice")));
        QVERIFY(!shown(*app, QStringLiteral("securityDisable"))->isEnabled());
        typeInto(*app, QStringLiteral("securityDisablePasswordInput"), owner.password);
        // Checked with both fields empty and again with the password alone: neither is enough to
        // enable the button.
        QVERIFY(!shown(*app, QStringLiteral("securityDisable"))->isEnabled());
        typeInto(*app, QStringLiteral("securityDisableCodeInput"), demo::totpNow(secret));
        click(*app, QStringLiteral("securityDisable"));
        click(*app, QStringLiteral("confirmButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(*app, QStringLiteral("securityStartButton")), 10000);
        // Compares an English text, so the program has to be running in English at this point.
        QTRY_COMPARE(shown(*app, QStringLiteral("securityStatus"))->property("value").toString(), QStringLiteral("Off"));
        beforeExit(*app);
    }

    void waiterDeletesTheAccountAndLandsOnSignIn()
    {
        auto app = m_host.launch();
        QVERIFY(app);
        const DemoUser waiter = demo::waiter();
        signIn(*app, waiter);
        openProfile(*app);
        click(*app, QStringLiteral("profileDeleteAccount"));
        QTRY_COMPARE(pageName(*app), QStringLiteral("deleteAccountScreen"));
        // No two-factor for a waiter: no code field and no status request.
        QTRY_VERIFY(shown(*app, QStringLiteral("deletionPassword")));
        // The password field was waited for first, so the form is known to be up when the missing
        // code field is checked.
        QVERIFY(!shown(*app, QStringLiteral("deletionCode")));
        QVERIFY(!shown(*app, QStringLiteral("deleteAccountSubmit"))->isEnabled());
        resize(*app, 420, QStringLiteral("deletionPassword"));
        shot(*app, QStringLiteral("delete-account-420"));
        resize(*app, 1280, QStringLiteral("deletionPassword"));

        typeInto(*app, QStringLiteral("deletionPasswordInput"), waiter.password);
        // The button depends on the field's content, so the whole password has to have arrived
        // before it is looked at.
        QTRY_COMPARE(shown(*app, QStringLiteral("deletionPasswordInput"))->property("text").toString(), waiter.password);
        QTRY_VERIFY(shown(*app, QStringLiteral("deleteAccountSubmit"))->isEnabled());
        click(*app, QStringLiteral("deleteAccountSubmit"));
        click(*app, QStringLiteral("confirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("loginScreen"), 15000);
        QTRY_VERIFY(shown(*app, QStringLiteral("loginNotice")));
        QStringList notice;
        // The notice is an item with texts below it, so they are collected and compared with the
        // translated key, not with a fixed wording.
        texts(shown(*app, QStringLiteral("loginNotice")), notice);
        QVERIFY(notice.contains(app->container()->translator()->t(QStringLiteral("auth.notice.account_deleted"))));
        // The refresh token is gone; the company stays offered on the sign-in page.
        QVERIFY(!m_host.sessionSecrets().contains(QStringLiteral("pelvo.refresh_token")));
        // The log is filtered by path only and can hold other methods for it, so the loop picks
        // out the DELETE. Without one the body stays empty and the check for the password fails.
        const QJsonArray deletes = m_host.http().send("GET", "/_sandbox/requests?path=/v1/me").json.value("items").toArray();
        QJsonObject body;
        for (const auto &entry : deletes)
            if (entry.toObject().value("method").toString() == QLatin1String("DELETE"))
                body = entry.toObject().value("body").toObject();
        QVERIFY(body.contains("current_password"));
        QVERIFY(!body.contains("code"));
        beforeExit(*app);
    }

    void managerWithTwoFactorDeletesWithACode()
    {
        auto app = m_host.launch();
        QVERIFY(app);
        const DemoUser manager = demo::managerWithTotp();
        signIn(*app, manager);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("totpScreen"), 15000);
        // This user comes with two-factor already on and a known secret, so no set-up is needed
        // before the sign-in code.
        typeInto(*app, QStringLiteral("totpCodeFieldInput"), demo::totpNow(manager.totpSecret));
        openProfile(*app);
        click(*app, QStringLiteral("profileDeleteAccount"));
        QTRY_COMPARE(pageName(*app), QStringLiteral("deleteAccountScreen"));
        // The status decides: with two-factor on, the code field shows and is needed.
        QTRY_VERIFY_WITH_TIMEOUT(shown(*app, QStringLiteral("deletionCode")), 10000);
        typeInto(*app, QStringLiteral("deletionPasswordInput"), manager.password);
        QTRY_COMPARE(shown(*app, QStringLiteral("deletionPasswordInput"))->property("text").toString(), manager.password);
        // The password is complete here, so only the missing code can be what keeps the button
        // disabled.
        QVERIFY(!shown(*app, QStringLiteral("deleteAccountSubmit"))->isEnabled());
        typeInto(*app, QStringLiteral("deletionCodeInput"), demo::totpNow(manager.totpSecret));
        QTRY_VERIFY(shown(*app, QStringLiteral("deleteAccountSubmit"))->isEnabled());
        click(*app, QStringLiteral("deleteAccountSubmit"));
        click(*app, QStringLiteral("confirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("loginScreen"), 15000);
        QJsonObject body;
        for (const auto &entry : m_host.http().send("GET", "/_sandbox/requests?path=/v1/me").json.value("items").toArray())
            if (entry.toObject().value("method").toString() == QLatin1String("DELETE"))
                body = entry.toObject().value("body").toObject();
        // The counterpart of the waiter's deletion, whose body must not carry a code.
        QVERIFY(body.contains("code"));
        beforeExit(*app);
    }

    void ownerSchedulesTheCompanyDeletionAndRestoresIt()
    {
        auto app = m_host.launch();
        QVERIFY(app);
        const DemoUser owner = demo::owner();
        signIn(*app, owner);
        openProfile(*app);
        click(*app, QStringLiteral("profileDeleteCompany"));
        QTRY_COMPARE(pageName(*app), QStringLiteral("deleteCompanyScreen"));
        QTRY_VERIFY(shown(*app, QStringLiteral("deleteCompanySlug")));
        // Filled in before the slug, so that the slug alone decides about the button in the checks
        // below.
        typeInto(*app, QStringLiteral("deletionPasswordInput"), owner.password);
        // A different slug keeps it disabled; upper case with spaces around matches.
        typeInto(*app, QStringLiteral("deleteCompanySlugInput"), QStringLiteral("demox"));
        QVERIFY(!shown(*app, QStringLiteral("deleteCompanySubmit"))->isEnabled());
        QQuickItem *slug = shown(*app, QStringLiteral("deleteCompanySlugInput"));
        // One Backspace for each of the five characters of "demox"; typeInto left the focus in
        // this field, so the keys go there.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(app->window(), Qt::Key_Backspace);
        QTRY_COMPARE(slug->property("text").toString(), QString());
        typeInto(*app, QStringLiteral("deleteCompanySlugInput"), QStringLiteral(" ") + demo::tenant().toUpper() + QStringLiteral(" "));
        QTRY_VERIFY(shown(*app, QStringLiteral("deleteCompanySubmit"))->isEnabled());
        {
            e2e::Shots shots(*app, QStringLiteral("delete-company"));
            QVERIFY2(shots.take({}), qPrintable(shots.error()));
            resize(*app, 420, QStringLiteral("deleteCompanySubmit"));
            QVERIFY2(shots.take({0, 820, true, QStringLiteral("ar")}), qPrintable(shots.error()));
        }
        resize(*app, 1280, QStringLiteral("deleteCompanySubmit"));
        click(*app, QStringLiteral("deleteCompanySubmit"));
        click(*app, QStringLiteral("confirmButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(*app, QStringLiteral("deleteCompanyRestore")), 10000);
        // Read before anything is restored, so the last entry for this path is the deletion just
        // sent.
        const QJsonArray sent = m_host.http().send("GET", "/_sandbox/requests?path=/v1/me/company").json.value("items").toArray();
        QVERIFY(!sent.isEmpty());
        const QJsonObject body = sent.last().toObject().value("body").toObject();
        // Typed in upper case with a space at each end, sent trimmed and in lower case.
        QCOMPARE(body.value("confirm_slug").toString(), demo::tenant().toLower());
        // Two-factor is off for this owner, so the request carries no code.
        QVERIFY(!body.contains("code"));
        shot(*app, QStringLiteral("delete-company-pending-1280"));

        // Back in the shell, the banner shows; its restore takes it away.
        click(*app, QStringLiteral("deleteCompanyBack"));
        QTRY_COMPARE(pageName(*app), QStringLiteral("homeShellPage"));
        QTRY_VERIFY(shown(*app, QStringLiteral("companyDeletionBannerText")));
        shot(*app, QStringLiteral("delete-company-banner-1280"));
        click(*app, QStringLiteral("companyDeletionCancel"));
        QTRY_VERIFY_WITH_TIMEOUT(!shown(*app, QStringLiteral("companyDeletionBannerText")), 10000);
        // The banner could be hidden while the deletion still stands, so the company's own state
        // is checked as well.
        QVERIFY(!app->container()->currentUser()->tenant().deletionPending());
        beforeExit(*app);
    }
};

// Provides the main function that runs the private slots as tests. The moc include after it is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestE2EProfile)
#include "tst_e2e_profile.moc"
