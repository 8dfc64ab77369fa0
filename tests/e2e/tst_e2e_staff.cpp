/*
 * Drives the staff pages through the real window with key presses and clicks, against a sandbox
 * service whose users and request log the tests can reach directly. A typical test signs in, opens
 * the staff list, works in a sheet, and then compares three things: what is shown, what was sent,
 * and what the sandbox now stores. Faults and changes to accounts have to be set up before the
 * step that is to meet them. Lists reload and remake their tiles, so items are looked up by name
 * again for each step.
 */
#include "e2ehost.h"
#include "i18n/translator.h"
#include "container/appcontainer.h"
#include "providers/branchlistholder.h"
#include "providers/stafflistholder.h"
#include "navigation/navigator.h"
#include "router/approuter.h"
#include "startup/appstartup.h"
#include "theme/theme.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace pelvo;

namespace {
// Used for the owner and manager sign-ins. It is typed key by key through toLatin1(), so it has to
// stay within Latin-1.
const QString kPassword = QStringLiteral("Pelvo-Demo-2026");
} // namespace

class TestE2EStaff : public QObject
{
    Q_OBJECT

    E2EHost m_host;

    // Looks the router up by object name in the window on each call, so no pointer is kept between
    // steps.
    static AppRouter *router(AppStartup &app) { return app.window()->findChild<AppRouter *>(QStringLiteral("appRouter")); }
    static QString pageName(AppStartup &app)
    {
        QQuickItem *p = e2e::currentPage(app);
        return p ? p->objectName() : QString();
    }
    // Anywhere in the window: sheets live in the overlay, not in the page.
    static QQuickItem *find(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }

    // A list that reloads may make its rows again: the item is looked up afresh for each try.
    static bool click(AppStartup &app, const QString &name)
    {
        // An item that fails to appear within ten seconds ends the attempts at once. One that
        // appears but cannot be clicked is looked up and scrolled to again, up to three times in
        // all.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // A QPointer becomes null when its item is destroyed, so a tile remade between the
            // lookup and the click leads to another try instead of a dangling pointer.
            QPointer<QQuickItem> target;
            if (!QTest::qWaitFor([&] { return (target = find(app, name)) != nullptr; }, 10000)) {
                qWarning() << "not shown:" << name;
                return false;
            }
            scrollIntoView(target);
            if (target && e2e::click(target))
                return true;
        }
        qWarning() << "never settled:" << name;
        return false;
    }
    // Moves the nearest scrolling parent so that the item is inside the window.
    static void scrollIntoView(QQuickItem *item)
    {
        // Climbs from the item to its closest Flickable; a ListView counts too, as it inherits
        // from it. An item with no such ancestor is left where it is.
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable"))
                continue;
            auto *content = p->property("contentItem").value<QQuickItem *>();
            if (!content)
                return;
            // Mapped into the content item, so the position is on the same scale as contentY and
            // does not depend on the present scroll offset.
            const QPointF at = item->mapToItem(content, QPointF(0, 0));
            const qreal view = p->height();
            const qreal contentY = p->property("contentY").toReal();
            // An item that is wholly visible is not moved, which avoids needless scrolling just
            // before a click.
            if (at.y() >= contentY && at.y() + item->height() <= contentY + view)
                return;
            // The furthest valid offset, or 0 when the content is shorter than the view. With
            // content 1200 high and a view of 600 it is 600: an item at 700 asks for 700 - 200 =
            // 500 and ends a third of the way down, while one at 1100 asks for 900 and is held at
            // 600.
            const qreal maxY = qMax<qreal>(0, p->property("contentHeight").toReal() - view);
            p->setProperty("contentY", qBound<qreal>(0, at.y() - view / 3, maxY));
            return;
        }
    }
    // The body of the last request of that method to that path.
    QJsonObject lastBody(const QByteArray &method, const QString &path)
    {
        // The sandbox filters by path and the loop by method, going backwards to reach the latest
        // match first. An empty object comes back both when nothing matches and when the matching
        // request had no JSON object as its body, so emptiness alone does not prove that nothing
        // was sent.
        const QJsonArray items = m_host.http().send("GET", "/_sandbox/requests?path=" + path).json.value("items").toArray();
        for (qsizetype i = items.size() - 1; i >= 0; --i)
            if (items[i].toObject().value("method").toString() == QLatin1String(method))
                return items[i].toObject().value("body").toObject();
        return {};
    }
    // Takes the field's name without the "Input" ending. The outcome is returned for the caller to
    // check, because a failing QVERIFY in a helper would leave just the helper and not the test.
    static bool type(AppStartup &app, const QString &field, const QString &text)
    {
        QQuickItem *input = nullptr;
        if (!QTest::qWaitFor([&] { return (input = find(app, field + QStringLiteral("Input"))) != nullptr; }, 10000))
            return false;
        input->forceActiveFocus();
        if (!QTest::qWaitFor([&] { return input->hasActiveFocus(); }, 5000))
            return false;
        // The text is added to what the field already holds and nothing is cleared, so the wait
        // expects the old and new text together. Typing "qq" after "ZEYNEP " has to end as "ZEYNEP
        // qq".
        const QString before = input->property("text").toString();
        for (const QChar c : text)
            QTest::keyClick(app.window(), c.toLatin1());
        return QTest::qWaitFor([&] { return input->property("text").toString() == before + text; }, 5000);
    }
    // Sends the keys to whatever has the focus and does not wait for them to show. Callers check
    // the focus beforehand and wait for the effect afterwards; the result is true in every case.
    static bool typeFocused(AppStartup &app, const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(app.window(), c.toLatin1());
        return true;
    }

    // Returns right after the submit button is pressed. Where the sign-in leads differs between
    // users: openStaff() waits for the home shell, while a new member is expected on the
    // change-password page.
    void signIn(AppStartup &app, const QString &email, const QString &password)
    {
        QTRY_COMPARE_WITH_TIMEOUT(pageName(app), QStringLiteral("loginScreen"), 15000);
        if (find(app, QStringLiteral("tenantFieldInput")))
            QVERIFY(type(app, QStringLiteral("tenantField"), QStringLiteral("demo")));
        QVERIFY(type(app, QStringLiteral("emailField"), email));
        QVERIFY(type(app, QStringLiteral("passwordField"), password));
        QVERIFY(click(app, QStringLiteral("loginSubmit")));
    }
    void openStaff(AppStartup &app)
    {
        QTRY_COMPARE_WITH_TIMEOUT(router(app)->currentRoute(), QStringLiteral("HomeShellRoute"), 15000);
        // Pushes the route directly instead of pressing a navigation item, so the staff tests do
        // not depend on the menu.
        QVERIFY(app.container()->navigator()->push(QStringLiteral("StaffRoute")));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(app), QStringLiteral("staffScreen"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(find(app, QStringLiteral("staffGroup_owner")), 10000);
        // Both lists in: the tiles are made for the last time.
        QTRY_VERIFY_WITH_TIMEOUT(app.container()->branchList()->isReady(), 10000);
        // A refresh still running could replace the tiles under a later click, so the helper
        // returns after it has ended and the owner group has stopped moving.
        QTRY_VERIFY(!app.container()->staffList()->isRefreshing());
        QVERIFY(e2e::waitSettled(find(app, QStringLiteral("staffGroup_owner"))));
    }
    // The sandbox's manager without two-step sign-in and limited to one branch.
    void limitManager(const QStringList &branches)
    {
        // Edits a copy of the stored user and saves it back, which keeps all other fields. It must
        // run before the manager signs in. Two-step sign-in is turned off because signIn() fills
        // in just the e-mail and password.
        QJsonObject m = *m_host.server().auth().userById(QStringLiteral("us_2"));
        m.insert(QStringLiteral("totp_enabled"), false);
        m.insert(QStringLiteral("branch_ids"), QJsonArray::fromStringList(branches));
        m_host.server().auth().saveUser(m);
    }
    // Asks the sandbox's own user store, independent of what the program shows. An address without
    // an account gives an empty id, which the tests take as "not created".
    QString memberIdByEmail(const QString &email)
    {
        const auto user = m_host.server().auth().userByEmail(email);
        return user ? user->value(QStringLiteral("id")).toString() : QString();
    }
    // A missing item and an item without text both give an empty string, so an emptiness check
    // holds in either case.
    static QString text(AppStartup &app, const QString &name)
    {
        QQuickItem *item = find(app, name);
        return item ? item->property("text").toString() : QString();
    }

    static void shot(AppStartup &app, const QString &name) { QVERIFY2(e2e::saveShot(app, name), qPrintable(name)); }
    // Takes one set of pictures at the given window widths for a single language. When a set
    // fails, the message of the Shots object becomes the failure text.
    static void shots(AppStartup &app, const QString &name, const QList<int> &widths = {420, 800, 1280},
                      const QString &language = {})
    {
        e2e::Shots set(app, name);
        QVERIFY2(set.takeAll(widths, {language}), qPrintable(set.error()));
    }

private slots:
    // The clipboard lives outside the program and outlasts a test. It is emptied here so that text
    // from an earlier test cannot satisfy or spoil the clipboard checks.
    void init()
    {
        QVERIFY(m_host.startSandbox());
        m_host.freshSettings();
        QGuiApplication::clipboard()->clear();
    }

    void createdWaiterSignsInOnASecondClient()
    {
        // Declared outside the block because the password is shown by the first client and needed
        // by the second. Leaving the block lets go of the first client before the other is
        // launched.
        QString password;
        const QString email = QStringLiteral("nur@demo.pelvo.test");
        {
            auto app = m_host.launch();
            QVERIFY(app);
            signIn(*app, QStringLiteral("owner@demo.pelvo.test"), kPassword);
            openStaff(*app);
            shots(*app, QStringLiteral("staff-list"));

            QVERIFY(click(*app, QStringLiteral("staffNew")));
            QTRY_VERIFY(find(*app, QStringLiteral("staffCreateForm")));
            // The name field has the focus; Enter moves on to the e-mail.
            QTRY_VERIFY(find(*app, QStringLiteral("staffNewNameInput"))->hasActiveFocus());
            QVERIFY(typeFocused(*app, QStringLiteral("Nur Kaya")));
            QTest::keyClick(app->window(), Qt::Key_Return);
            QTRY_VERIFY(find(*app, QStringLiteral("staffNewEmailInput"))->hasActiveFocus());
            // Half an address first, to bring up the error note. The ending typed below completes
            // it to the same value as the email variable, and the note has to change back to the
            // hint.
            QVERIFY(typeFocused(*app, QStringLiteral("nur@demo")));
            QTRY_VERIFY(find(*app, QStringLiteral("staffNewEmailNote")));
            QCOMPARE(text(*app, QStringLiteral("staffNewEmailNote")), QStringLiteral("Enter a valid e-mail address."));
            QVERIFY(typeFocused(*app, QStringLiteral(".pelvo.test")));
            QTRY_COMPARE(text(*app, QStringLiteral("staffNewEmailNote")), QStringLiteral("They sign in with this address."));
            // The owner may give four roles, waiter chosen; the selected branch starts chosen.
            QQuickItem *roles = find(*app, QStringLiteral("staffNewRole"));
            QVERIFY(roles);
            QCOMPARE(roles->property("options").toList().size(), 4);
            QCOMPARE(roles->property("selected").toInt(), int(Role::waiter));
            QTRY_VERIFY(find(*app, QStringLiteral("branchChip_br_1"))->property("selected").toBool());
            shots(*app, QStringLiteral("staff-create"));
            // The focus is still in the e-mail field, the last one to fill in, so Enter submits
            // the form here instead of moving on.
            QTest::keyClick(app->window(), Qt::Key_Return);

            // The credentials show at once, and the list shows the new member beside them.
            QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("staffCredentials")), 10000);
            // Read from the sheet because the service generated it; the test has no other source
            // for the password it signs in with later.
            password = text(*app, QStringLiteral("copyRowSecret"));
            QCOMPARE(password.size(), 12);
            const QString id = memberIdByEmail(email);
            QVERIFY(!id.isEmpty());
            // Searched from the current page and not from the whole window, so that the sheet
            // lying over the page cannot supply the match.
            QTRY_VERIFY(e2e::shown(e2e::currentPage(*app), QStringLiteral("staffTile_") + id));
            const QJsonObject sent = lastBody("POST", "/v1/staff");
            // Compares the entire body, so an extra field fails as surely as a missing one. The
            // role and the branch were not touched in the form; they come from its starting
            // choices.
            QCOMPARE(sent, QJsonObject({{"email", email}, {"name", "Nur Kaya"}, {"role", "waiter"}, {"branch_ids", QJsonArray{"br_1"}}}));
            shots(*app, QStringLiteral("staff-credentials"));

            // The copied password goes as a secret and leaves the clipboard with the sheet.
            QVERIFY(click(*app, QStringLiteral("staffCredentialsPasswordCopy")));
            QTRY_COMPARE(QGuiApplication::clipboard()->text(), password);
            const QMimeData *data = QGuiApplication::clipboard()->mimeData();
            QVERIFY(data);
            // Clipboard managers such as KDE's Klipper read this hint and keep content marked
            // "secret" out of their history.
            QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
            QVERIFY(click(*app, QStringLiteral("staffCredentialsDone")));
            QTRY_VERIFY(!find(*app, QStringLiteral("staffCredentials")));
            QTRY_VERIFY(QGuiApplication::clipboard()->text().isEmpty());
        }

        // A second client: a fresh start, nothing stored; the new member is asked for a new password.
        m_host.freshSettings();
        auto second = m_host.launch();
        QVERIFY(second);
        signIn(*second, email, password);
        // Reaching this page proves that the password read from the sheet is accepted by the
        // service, and that the new member has to replace it before going on.
        QTRY_COMPARE_WITH_TIMEOUT(pageName(*second), QStringLiteral("changePasswordScreen"), 15000);
    }

    // Fault: a create whose reply was lost went out twice; the form said "e-mail already in
    // use" and the one-time password of the account was gone. Now it goes out once, the list is
    // read again, and the form names the created account and offers its password reset, which
    // shows new credentials.
    void lostCreateReplyOffersTheReset()
    {
        const QString email = QStringLiteral("lale@demo.pelvo.test");
        auto app = m_host.launch();
        QVERIFY(app);
        signIn(*app, QStringLiteral("owner@demo.pelvo.test"), kPassword);
        openStaff(*app);
        // With the phase after_commit the service creates the account and then drops the reply.
        // That is why the id can be found in the sandbox below although the program was told
        // nothing. The fault has to be registered before the form is submitted.
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/faults",
                                        {{"method", "POST"}, {"path", "/v1/staff"}, {"action", "drop"}, {"phase", "after_commit"}})
                     .status, 201);
        QVERIFY(click(*app, QStringLiteral("staffNew")));
        QTRY_VERIFY(find(*app, QStringLiteral("staffCreateForm")));
        QTRY_VERIFY(find(*app, QStringLiteral("staffNewNameInput"))->hasActiveFocus());
        QVERIFY(typeFocused(*app, QStringLiteral("Lale Su")));
        QTest::keyClick(app->window(), Qt::Key_Return);
        QTRY_VERIFY(find(*app, QStringLiteral("staffNewEmailInput"))->hasActiveFocus());
        QVERIFY(typeFocused(*app, email));
        // The branch choice may arrive after the form has opened, so the test waits for it before
        // Enter submits.
        QTRY_VERIFY(find(*app, QStringLiteral("branchChip_br_1"))->property("selected").toBool());
        QTest::keyClick(app->window(), Qt::Key_Return);

        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("staffCreatedReset")), 10000);
        const QString id = memberIdByEmail(email);
        QVERIFY(!id.isEmpty());
        Translator *tr = app->container()->translator();
        // The expected text comes from the program's own translator with the same key and name, so
        // the check does not depend on the wording.
        QCOMPARE(text(*app, QStringLiteral("staffNewCreatedNote")), tr->t("staff.created_without_password", {{"name", "Lale Su"}}));
        QVERIFY(text(*app, QStringLiteral("staffNewError")).isEmpty());
        // One logged request shows that the lost reply did not make the program send the create a
        // second time.
        QCOMPARE(m_host.http().send("GET", "/_sandbox/requests?method=POST&path=/v1/staff").json.value("items").toArray().size(), 1);
        // The account exists: a second create is not offered.
        QObject *form = nullptr;
        // The form's logic object is a direct child of the form item and is recognised by its
        // createdMemberId property; indexOfProperty() gives -1 for objects without it.
        for (QObject *child : find(*app, QStringLiteral("staffCreateForm"))->children())
            if (child->metaObject()->indexOfProperty("createdMemberId") >= 0)
                form = child;
        QVERIFY(form);
        QCOMPARE(form->property("canSubmit").toBool(), false);
        shots(*app, QStringLiteral("staff-created-without-reply"), {420, 1280});

        QVERIFY(click(*app, QStringLiteral("staffCreatedReset")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("staffCredentials")), 10000);
        QCOMPARE(text(*app, QStringLiteral("staffCredentialsName")), QStringLiteral("Lale Su"));
        QCOMPARE(text(*app, QStringLiteral("copyRowSecret")).size(), 12);
        QTRY_VERIFY(!find(*app, QStringLiteral("staffCreateForm")));
        // The member's id is part of the path, so this counts resets of the new account alone and
        // expects exactly one.
        QCOMPARE(m_host.http().send("GET", "/_sandbox/requests?path=/v1/staff/" + id + "/reset-password").json.value("items").toArray().size(), 1);
    }

    void resetShowsTheCredentialsAfterThePageWasLeft()
    {
        auto app = m_host.launch();
        QVERIFY(app);
        signIn(*app, QStringLiteral("owner@demo.pelvo.test"), kPassword);
        openStaff(*app);
        QVERIFY(click(*app, QStringLiteral("staffTile_us_3")));
        QTRY_VERIFY(find(*app, QStringLiteral("staffDetail")));
        QTRY_VERIFY(find(*app, QStringLiteral("staffNameFieldInput"))->hasActiveFocus());
        shots(*app, QStringLiteral("staff-detail"));

        // Cancelling the confirmation changes nothing.
        QVERIFY(click(*app, QStringLiteral("staffReset")));
        QTRY_VERIFY(find(*app, QStringLiteral("confirmButton")));
        QTest::keyClick(app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!find(*app, QStringLiteral("confirmButton")));
        QVERIFY(find(*app, QStringLiteral("staffDetail")));
        // Both checks are needed: an empty body could also belong to a reset that was sent without
        // one, while an empty list means that no request reached the path.
        QVERIFY(lastBody("POST", "/v1/staff/us_3/reset-password").isEmpty() && m_host.http().send("GET", "/_sandbox/requests?path=/v1/staff/us_3/reset-password").json.value("items").toArray().isEmpty());
        // Holds the reply back for 1.5 seconds. The busy state, the blocked ways of closing and
        // the leaving of the page all have to be seen within that time. It is set after the
        // cancelled attempt, so the confirmed reset is the one that meets it.
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/faults", {{"path", "/v1/staff/us_3/reset-password"}, {"action", "delay"}, {"delay_ms", 1500}}).status, 201);
        QVERIFY(click(*app, QStringLiteral("staffReset")));
        QVERIFY(click(*app, QStringLiteral("confirmButton")));
        QTRY_VERIFY(find(*app, QStringLiteral("staffDetailBusy")));
        // While it runs the sheet stays: Escape, a click beside it and its close button do nothing.
        QTest::keyClick(app->window(), Qt::Key_Escape);
        QTest::mouseClick(app->window(), Qt::LeftButton, {}, QPoint(5, 5));
        QQuickItem *close = find(*app, QStringLiteral("sheetClose"));
        QVERIFY(close);
        QCOMPARE(close->property("interactive").toBool(), false);
        QVERIFY(find(*app, QStringLiteral("staffDetail")));
        // The page goes while the request runs; the credentials come anyway.
        QVERIFY(app->container()->navigator()->pop());
        QTRY_COMPARE(router(*app)->currentRoute(), QStringLiteral("HomeShellRoute"));
        // The page that started the reset is gone by now, so the credentials can appear only if
        // the request and its sheet do not depend on that page.
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("staffCredentials")), 10000);
        QTRY_VERIFY(!find(*app, QStringLiteral("staffDetail")));
        QCOMPARE(text(*app, QStringLiteral("staffCredentialsName")), QStringLiteral("Emre Demir"));
        QCOMPARE(text(*app, QStringLiteral("copyRowSecret")).size(), 12);

        // "Copy all" carries the password too, and goes with the sheet as well.
        QVERIFY(click(*app, QStringLiteral("staffCopyAll")));
        QTRY_VERIFY(QGuiApplication::clipboard()->text().contains(text(*app, QStringLiteral("copyRowSecret"))));
        // Escape closes this sheet, unlike the busy one before it, because no request is running
        // any more. Closing it must also empty the clipboard.
        QTest::keyClick(app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!find(*app, QStringLiteral("staffCredentials")));
        QTRY_VERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    void limitedManagerEditsOnlyTheirBranch()
    {
        // Has to come before the launch, so that the session starts with the single branch and
        // without the second sign-in step.
        limitManager({QStringLiteral("br_1")});
        auto app = m_host.launch();
        QVERIFY(app);
        signIn(*app, QStringLiteral("manager@demo.pelvo.test"), kPassword);
        openStaff(*app);
        // A waiter of another branch: the facts only.
        QVERIFY(click(*app, QStringLiteral("staffTile_us_6")));
        QTRY_VERIFY(find(*app, QStringLiteral("staffDetail")));
        QTRY_COMPARE(text(*app, QStringLiteral("staffReadOnlyNote")), QStringLiteral("You are not allowed to edit this member."));
        QVERIFY(!find(*app, QStringLiteral("staffSave")));
        QVERIFY(!find(*app, QStringLiteral("staffReset")));
        // The manager holds audit by the role's defaults.
        QVERIFY(find(*app, QStringLiteral("staffViewActivity")));
        QTest::keyClick(app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!find(*app, QStringLiteral("staffDetail")));

        // Their own row is read-only too.
        QVERIFY(click(*app, QStringLiteral("staffTile_us_2")));
        QTRY_COMPARE(text(*app, QStringLiteral("staffReadOnlyNote")), QStringLiteral("You manage your own account from your profile."));
        QTest::keyClick(app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!find(*app, QStringLiteral("staffDetail")));

        // A waiter of their branch: switching sign-in off sends only the status.
        QVERIFY(click(*app, QStringLiteral("staffTile_us_3")));
        QTRY_VERIFY(find(*app, QStringLiteral("staffSave")));
        // Nothing has been changed yet, so there is nothing to save. The button has to become
        // usable through the switch below, as click() would otherwise not get the sheet to close.
        QCOMPARE(find(*app, QStringLiteral("staffSave"))->property("interactive").toBool(), false);
        // Only br_1 is offered.
        QVERIFY(find(*app, QStringLiteral("branchChip_br_1")));
        QVERIFY(!find(*app, QStringLiteral("branchChip_br_2")));
        QVERIFY(click(*app, QStringLiteral("staffCanSignIn")));
        QVERIFY(click(*app, QStringLiteral("staffSave")));
        QTRY_VERIFY(!find(*app, QStringLiteral("staffDetail")));
        // A PATCH with the unchanged name, role or branches would fail this comparison, since the
        // body must hold the status and nothing else.
        const QJsonObject sent = lastBody("PATCH", "/v1/staff/us_3");
        QCOMPARE(sent, QJsonObject({{"status", "disabled"}}));
        QTRY_VERIFY(find(*app, QStringLiteral("staffStatusChip")));

        // The new-member form offers waiter and kitchen, and the one branch already chosen.
        QVERIFY(click(*app, QStringLiteral("staffNew")));
        QTRY_VERIFY(find(*app, QStringLiteral("staffCreateForm")));
        // Two roles, against the four the owner is offered in the same form: the choice follows
        // from who is signed in.
        QCOMPARE(find(*app, QStringLiteral("staffNewRole"))->property("options").toList().size(), 2);
        QVERIFY(find(*app, QStringLiteral("branchChip_br_1"))->property("selected").toBool());
        QVERIFY(!find(*app, QStringLiteral("branchChip_br_2")));
    }

    void searchShowsFromSixAndClearsWhenHidden()
    {
        auto app = m_host.launch();
        QVERIFY(app);
        signIn(*app, QStringLiteral("owner@demo.pelvo.test"), kPassword);
        openStaff(*app);
        // Capitals and a trailing space on purpose: the member must be found in spite of both,
        // while a waiter with another name drops out of the list.
        QVERIFY(type(*app, QStringLiteral("staffSearch"), QStringLiteral("ZEYNEP ")));
        QTRY_VERIFY(find(*app, QStringLiteral("staffTile_us_6")));
        QVERIFY(!find(*app, QStringLiteral("staffTile_us_3")));
        // Added to the text already there, so the query becomes "ZEYNEP qq" and matches nobody.
        QVERIFY(type(*app, QStringLiteral("staffSearch"), QStringLiteral("qq")));
        QTRY_VERIFY(find(*app, QStringLiteral("staffNoMatch")));
        // Removing members until five are left hides the field, and its text goes with it.
        for (const char *id : {"us_3", "us_4"})
            m_host.server().state().collection(QStringLiteral("users")).remove(QString::fromLatin1(id));
        // A pull to refresh reloads the list quietly.
        QQuickItem *page = e2e::currentPage(*app);
        // The users were taken out of the sandbox's store directly, so the test asks for the
        // reload itself. It calls the page's refresh function, a JavaScript value held in a
        // property, in place of making the pull gesture.
        QObject *scaffold = page->findChild<QObject *>(QStringLiteral("pageScaffold"));
        QVERIFY(scaffold);
        QJSValue refresh = scaffold->property("refresh").value<QJSValue>();
        QVERIFY(refresh.isCallable());
        refresh.call();
        QTRY_VERIFY_WITH_TIMEOUT(!find(*app, QStringLiteral("staffSearch")), 10000);
        QTRY_VERIFY(find(*app, QStringLiteral("staffTile_us_6")));
        // This member did not match the earlier query. Seeing the tile again shows that the query
        // went with the hidden field and no longer filters the list.
        QVERIFY(find(*app, QStringLiteral("staffTile_us_5")));
    }

    void looksInTurkishAndArabic()
    {
        // Without a folder for the pictures the run would produce nothing, so the test is skipped
        // and not counted as passed.
        if (qEnvironmentVariableIsEmpty("PELVO_SCREENSHOT_DIR"))
            QSKIP("screenshots only");
        auto app = m_host.launch();
        QVERIFY(app);
        signIn(*app, QStringLiteral("owner@demo.pelvo.test"), kPassword);
        openStaff(*app);
        for (const char *lang : {"tr", "ar"}) {
            // The language changes in the running program, so both passes share one sign-in. Each
            // pass has to close every sheet it opens, or the next pass would start with one
            // covering the list.
            app->container()->translator()->setLanguage(QString::fromLatin1(lang));
            shots(*app, QStringLiteral("staff-list"), {420, 1280}, QString::fromLatin1(lang));
            QVERIFY(click(*app, QStringLiteral("staffTile_us_5")));
            QTRY_VERIFY(find(*app, QStringLiteral("staffDetail")));
            shots(*app, QStringLiteral("staff-detail"), {420, 1280}, QString::fromLatin1(lang));
            QTest::keyClick(app->window(), Qt::Key_Escape);
            QTRY_VERIFY(!find(*app, QStringLiteral("staffDetail")));
            QVERIFY(click(*app, QStringLiteral("staffTile_us_1")));
            QTRY_VERIFY(find(*app, QStringLiteral("staffReadOnlyNote")));
            shots(*app, QStringLiteral("staff-own"), {420, 1280}, QString::fromLatin1(lang));
            QTest::keyClick(app->window(), Qt::Key_Escape);
            QTRY_VERIFY(!find(*app, QStringLiteral("staffDetail")));
            QVERIFY(click(*app, QStringLiteral("staffTile_us_3")));
            QTRY_VERIFY(find(*app, QStringLiteral("staffDetail")));
            QVERIFY(click(*app, QStringLiteral("staffReset")));
            // A failed click is not reported here. It leaves a picture of the window for
            // diagnosis, and the wait for the credentials below then decides the test.
            if (!click(*app, QStringLiteral("confirmButton")))
                shot(*app, QStringLiteral("debug-confirm-%1").arg(QLatin1String(lang)));
            QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("staffCredentials")), 10000);
            shots(*app, QStringLiteral("staff-credentials"), {420, 1280}, QString::fromLatin1(lang));
            QVERIFY(click(*app, QStringLiteral("staffCredentialsDone")));
            QTRY_VERIFY(!find(*app, QStringLiteral("staffCredentials")));
        }
    }
};

// Provides main() and runs the private slots; the moc output for the class, which is declared in
// this .cpp file, follows it.
QTEST_MAIN(TestE2EStaff)
#include "tst_e2e_staff.moc"
