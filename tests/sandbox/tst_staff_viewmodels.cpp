/*
 * Drives the staff screen's view-models, the create form, the credentials presenter and the
 * clipboard helper against a sandbox server inside the test process. A test signs in, which puts
 * the access token on the shared API client, then hands a StaffContext to the object under test.
 * That context carries pointers to the fixture's repository, list, translator and presenter, plus
 * callbacks that read the current user and branches. Checks look both at what the view-models
 * expose and at the requests the sandbox recorded. Changes to the sandbox's users have to come
 * before startAs(), or be followed by a reload, to reach the list.
 */
#include "netfixture.h"

#include "i18n/translator.h"
#include "providers/stafflistholder.h"
#include "repositories/staff/staffrepository.h"
#include "staffcreateform.h"
#include "staffcredentials.h"
#include "staffdetailviewmodel.h"
#include "staffviewmodel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using namespace pelvo;

namespace {
// Input that does not parse gives an empty object, so a typo in an expected body shows up as a
// failed comparison.
QJsonObject obj(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }
} // namespace

// The staff view-models over the real repository and the in-process sandbox.
class TestStaffViewModels : public QObject
{
    Q_OBJECT
    NetFixture f;
    // The list's loader calls into this repository, which in turn borrows the API client from the
    // fixture; cleanup() relies on that chain for its order.
    std::unique_ptr<StaffRepository> m_repo;
    std::unique_ptr<StaffListHolder> m_list;
    std::unique_ptr<Translator> m_tr;
    std::unique_ptr<StaffCredentialsPresenter> m_presenter;
    // Read through a callback in context(), so a view-model that already exists sees a new value
    // the next time it asks.
    std::optional<AppUser> m_user;
    QList<Branch> m_branches;
    // No value means that no branch is selected. init() clears it, so one data row's choice cannot
    // leak into the next.
    std::optional<QString> m_selected;

    // Token and user come from the same login reply, so requests sent afterwards belong to the
    // user that is returned. The caller still has to store that user in m_user.
    AppUser signIn(const QString &email)
    {
        const QJsonObject reply = f.login(email);
        f.api->setAccessToken(reply.value("session").toObject().value("access_token").toString());
        return AppUser::fromJson(reply.value("user").toObject()).value();
    }
    // The pointers are whatever the fixture holds at the moment of the call. m_list is null until
    // startAs() has run, so tests that only call signIn() give the form a context without a staff
    // list.
    StaffContext context()
    {
        StaffContext c;
        c.repository = m_repo.get();
        c.staffList = m_list.get();
        c.translator = m_tr.get();
        c.presenter = m_presenter.get();
        c.user = [this] { return m_user; };
        c.branches = [this] { return m_branches; };
        c.selectedBranchId = [this] { return m_selected; };
        return c;
    }
    // Signing in comes first because the list loads with the token that signIn() sets, and its
    // second callback reads m_user. Waiting for isReady() lets a test take counts and open members
    // right away.
    void startAs(const QString &email)
    {
        m_user = signIn(email);
        m_list = std::make_unique<StaffListHolder>([this] { return m_repo->listStaff(); }, [this] { return m_user; });
        QTRY_VERIFY(m_list->isReady());
    }
    // Searches from the newest request back and also matches the method, because creating a member
    // and loading the list share /v1/staff: after a create, the last request there may be the
    // reload. No match gives an empty object.
    QJsonObject lastBody(const QString &method, const QString &path)
    {
        const QJsonArray sent = f.requests(path);
        for (qsizetype i = sent.size() - 1; i >= 0; --i)
            if (sent[i].toObject().value("method").toString() == method)
                return sent[i].toObject().value("body").toObject();
        return {};
    }
    // Rewrites us_2 in the sandbox's own store, so it has to run before the manager signs in. The
    // second factor is turned off because signIn() takes the session straight from the first login
    // reply.
    void useManager(const QStringList &branches)
    {
        QJsonObject m = *f.server->auth().userById("us_2");
        m.insert("totp_enabled", false);
        m.insert("branch_ids", QJsonArray::fromStringList(branches));
        f.server->auth().saveUser(m);
    }
    static QStringList selectedIds(const QVariantList &choices)
    {
        QStringList out;
        for (const QVariant &c : choices)
            if (c.toMap().value("selected").toBool())
                out.append(c.toMap().value("id").toString());
        return out;
    }

private slots:
    // Runs before each test function and each data row. The list is left out here, since startAs()
    // can build it only once a user is known.
    void init()
    {
        f.start();
        m_repo = std::make_unique<StaffRepository>(f.api.get());
        m_tr = std::make_unique<Translator>();
        // Several tests compare with English literals such as "Ada was added", so the language
        // must not depend on the machine.
        m_tr->setLanguage("en");
        m_presenter = std::make_unique<StaffCredentialsPresenter>();
        // Set by hand instead of loaded from the sandbox. The ids have to match the ones its users
        // refer to: screenModel() expects the second name on a member's tile.
        m_branches = {Branch("br_1", "moda", "Moda", std::nullopt), Branch("br_2", "nisantasi", "Nişantaşı", std::nullopt)};
        m_selected.reset();
    }
    void cleanup()
    {
        // What borrows goes before what it borrows from: the list before the repository it loads
        // through, and both before the fixture stops.
        m_presenter.reset();
        m_list.reset();
        m_repo.reset();
        f.stop();
    }

    void createFormStart_data()
    {
        // An empty "selected" leaves the selection unset, and an empty "chosen" means no branch is
        // ticked. In the manager row br_2 is selected elsewhere, but only br_1 is on offer, so the
        // form starts with br_1.
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("managerBranches");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("roles");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("rule");
        QTest::newRow("owner, selected branch offered") << "owner" << "" << "br_2" << 4 << "br_2" << false;
        QTest::newRow("owner, nothing selected, two offered") << "owner" << "" << "" << 4 << "" << true;
        QTest::newRow("manager of one branch") << "manager" << "br_1" << "br_2" << 2 << "br_1" << false;
    }
    void createFormStart()
    {
        QFETCH(QString, who);
        QFETCH(QString, managerBranches);
        QFETCH(QString, selected);
        QFETCH(int, roles);
        QFETCH(QString, chosen);
        QFETCH(bool, rule);
        // SkipEmptyParts turns the owner rows' empty text into no branches, where a plain split
        // would give one empty id. The call precedes signIn() because the manager's branches
        // arrive with the login reply.
        useManager(managerBranches.split(',', Qt::SkipEmptyParts));
        m_user = signIn(who + "@demo.pelvo.test");
        if (!selected.isEmpty())
            m_selected = selected;
        StaffCreateForm form;
        form.setContext(context());
        QCOMPARE(form.roles().size(), roles);
        QCOMPARE(Role(form.role()), Role::waiter);
        QCOMPARE(form.roleFixed(), false);
        QCOMPARE(form.selectedBranchIds().join(','), chosen);
        QCOMPARE(form.showBranchesRule(), rule);
    }

    // Walks a single form from invalid to valid and back, so each step builds on the fields the
    // earlier ones left. br_1 is ticked from the start because it is the selected branch.
    void createFormValidation()
    {
        m_user = signIn("owner@demo.pelvo.test");
        m_selected = "br_1";
        StaffCreateForm form;
        form.setContext(context());
        QVERIFY(!form.canSubmit());
        // An empty name keeps the button off without a note.
        QVERIFY(!form.showNameRule());
        form.setEmail("ada@demo.test");
        form.setName(QString(121, 'a'));
        QVERIFY(form.showNameRule());
        QVERIFY(!form.canSubmit());
        // Each emoji takes two UTF-16 units, so this name has a size() of 240 and still passes,
        // while 121 plain letters fail. The limit of 120 is therefore not counted in QString
        // units.
        QString emoji;
        for (int i = 0; i < 120; ++i)
            emoji += QStringLiteral("\U0001F600");
        form.setName(emoji);
        QVERIFY(!form.showNameRule());
        QVERIFY(form.canSubmit());
        // A no-break space inside the address makes it invalid, unlike the outer blanks in
        // createSendsAndPresents(), which are trimmed off.
        form.setEmail("ada\u00a0x@demo.test");
        QVERIFY(form.emailInvalid());
        QVERIFY(!form.canSubmit());
        // 246 letters and the 9 characters from the at sign on make 255, which is too long even
        // though the shape is right.
        form.setEmail(QString(246, 'a') + "@demo.tes");
        QVERIFY(form.emailInvalid());
        // With a valid address back in place, only the role and the branches can turn the button
        // off in the steps that follow.
        form.setEmail("ada@demo.test");
        // Custom needs a permission.
        form.setRole(int(Role::custom));
        QVERIFY(form.showPermissions());
        QVERIFY(!form.canSubmit());
        form.togglePermission(int(Permission::billsComp));
        QVERIFY(form.canSubmit());
        // The implied floor shows on and locked.
        const QVariantList service = form.permissionGroups().first().toMap().value("rows").toList();
        const QVariantMap floor = service.first().toMap();
        QCOMPARE(floor.value("key").toString(), QStringLiteral("floor"));
        QVERIFY(floor.value("on").toBool());
        QVERIFY(!floor.value("interactive").toBool());
        QCOMPARE(floor.value("hint").toString(), m_tr->t("staff.perm_implied"));
        // br_1 was the only ticked branch, so this toggle leaves none.
        form.toggleBranch("br_1");
        QVERIFY(form.showBranchesRule());
        QVERIFY(!form.canSubmit());
    }

    void createSendsAndPresents_data()
    {
        // In the first body "floor" was never toggled: it comes along because bills.comp implies
        // it. In the second the permissions key is absent altogether, not an empty array.
        QTest::addColumn<int>("role");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("custom with a comp") << int(Role::custom)
            << QByteArray(R"({"email":"ada@demo.test","name":"Ada","role":"custom","branch_ids":["br_1"],"permissions":["floor","bills.comp"]})");
        QTest::newRow("back to waiter: no permissions") << int(Role::waiter)
            << QByteArray(R"({"email":"ada@demo.test","name":"Ada","role":"waiter","branch_ids":["br_1"]})");
    }
    // The permission is toggled while the role is custom and the row's role is set afterwards. For
    // the waiter row this leaves a toggled permission behind in the form, which must not reach the
    // request.
    void createSendsAndPresents()
    {
        QFETCH(int, role);
        QFETCH(QByteArray, body);
        startAs("owner@demo.pelvo.test");
        const int before = m_list->count();
        m_selected = "br_1";
        StaffCreateForm form;
        form.setContext(context());
        form.setName(" Ada ");
        form.setEmail(" ada@demo.test ");
        form.setRole(int(Role::custom));
        form.togglePermission(int(Permission::billsComp));
        form.setRole(role);
        // A spy records only what is emitted after it is attached, so both are set up before
        // submit().
        QSignalSpy closed(&form, &StaffCreateForm::closeRequested);
        QSignalSpy toasts(m_presenter.get(), &StaffCredentialsPresenter::toastRequested);
        form.submit();
        // Checked before the event loop runs again: submit() has to turn busy on at once, and busy
        // has to hold the button off so that a second press cannot create the member twice.
        QVERIFY(form.busy());
        QVERIFY(!form.canSubmit());
        // The checks on the presenter and the toast below do not wait, so both must be done by the
        // time the form asks to close.
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(lastBody("POST", "/v1/staff"), obj(body));
        QVERIFY(m_presenter->current());
        QCOMPARE(m_presenter->current()->email(), QStringLiteral("ada@demo.test"));
        QCOMPARE(m_presenter->current()->password().size(), 12);
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.first().first().toString(), QStringLiteral("Ada was added"));
        // The list catches up through its own update, which may end later than the close, hence a
        // separate wait.
        QTRY_COMPARE(m_list->count(), before + 1);
    }

    // The first refusal is a real one, as the address already belongs to a sandbox user. The
    // second is injected, and its text has to replace the first in the same form. After a refusal
    // the form keeps its input and no credentials are presented.
    void createFailureKeepsTheForm()
    {
        startAs("owner@demo.pelvo.test");
        m_selected = "br_1";
        StaffCreateForm form;
        form.setContext(context());
        form.setName("Dup");
        form.setEmail("waiter@demo.pelvo.test");
        form.submit();
        QTRY_VERIFY(!form.busy());
        QCOMPARE(form.errorText(), QStringLiteral("This e-mail address is already in use."));
        QCOMPARE(form.name(), QStringLiteral("Dup"));
        QVERIFY(!m_presenter->current());
        // Limited to POST, because the list is read from the same path.
        f.fault({{"path", "/v1/staff"}, {"method", "POST"}, {"action", "error"}, {"status", 403}, {"code", "forbidden"}});
        form.setEmail("new@demo.test");
        form.submit();
        QTRY_VERIFY(!form.busy());
        QCOMPARE(form.errorText(), m_tr->t("staff.errors.forbidden"));
    }

    // us_3 is a waiter in br_1 only, so there are no permissions to edit. Every change but the
    // last is undone again within the test, which is what lets the final request hold a single
    // key.
    void detailChanges()
    {
        startAs("owner@demo.pelvo.test");
        StaffDetailViewModel d;
        d.setContext(context());
        d.setMemberId("us_3");
        QVERIFY(d.editable());
        QVERIFY(!d.editingPermissions());
        QVERIFY(d.permissionGroups().isEmpty());
        QVERIFY(!d.canSave());
        // Outer blanks do not count as a change; back to the old name disables again.
        d.setName(" Emre Demir\u00a0");
        // The blank at the end is a no-break space, so trimming has to cover more than the ASCII
        // space.
        QVERIFY(!d.changedValues());
        d.setName("Emre D");
        QVERIFY(d.canSave());
        d.setName("Emre Demir");
        QVERIFY(!d.canSave());
        // Every branch off: the rule shows and saving is off.
        d.toggleBranch("br_1");
        QVERIFY(d.showBranchesRule());
        QVERIFY(!d.canSave());
        // Ticking br_1 again brings back the stored set. A change is judged by comparing values
        // with the member's, not by whether a field was touched.
        d.toggleBranch("br_1");
        QVERIFY(!d.changedValues());
        // 51 branches: no note, no save.
        for (int i = 0; i < 50; ++i)
            d.toggleBranch(QStringLiteral("x_%1").arg(i));
        // br_1 and 50 made-up ids make 51. The note speaks of having no branch at all, so in this
        // case valid() is what blocks the save.
        QVERIFY(!d.showBranchesRule());
        QVERIFY(!d.valid());
        // Toggling the same 50 ids again takes them out, which leaves br_1 alone and keeps
        // branch_ids out of the request below.
        for (int i = 0; i < 50; ++i)
            d.toggleBranch(QStringLiteral("x_%1").arg(i));
        // Only the status goes.
        d.setActive(false);
        QSignalSpy closed(&d, &StaffDetailViewModel::closeRequested);
        QSignalSpy toasts(&d, &StaffDetailViewModel::toast);
        d.save();
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(lastBody("PATCH", "/v1/staff/us_3"), obj(R"({"status":"disabled"})"));
        QCOMPARE(toasts.first().first().toString(), m_tr->t("common.saved"));
    }

    // Permissions go out as the whole resulting set, not as a difference, and in a fixed order:
    // bills.reopen is toggled last but stands before history. The array comparison is sensitive to
    // that order.
    void detailOfCustomSendsClosedPermissions()
    {
        startAs("owner@demo.pelvo.test");
        StaffDetailViewModel d;
        d.setContext(context());
        d.setMemberId("us_5");
        QVERIFY(d.editingPermissions());
        // us_5 holds floor, bills.close, history; reopen brings nothing new but itself.
        d.togglePermission(int(Permission::billsReopen));
        QVERIFY(d.canSave());
        QSignalSpy closed(&d, &StaffDetailViewModel::closeRequested);
        d.save();
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(lastBody("PATCH", "/v1/staff/us_5"), obj(R"({"permissions":["floor","bills.close","bills.reopen","history"]})"));
    }

    void readOnlyMembers_data()
    {
        // "note" holds a translation key, not the text. us_2x is no stored id: the test swaps in
        // us_70, a member it creates itself. The last column shows that being unable to edit does
        // not by itself close the activity view.
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("activity");
        QTest::newRow("own row") << "owner" << "us_1" << "staff.read_only_self" << true;
        QTest::newRow("manager opens a manager") << "manager" << "us_2x" << "staff.read_only" << true;
        QTest::newRow("custom with history only") << "cashier" << "us_3" << "staff.read_only" << false;
    }
    void readOnlyMembers()
    {
        QFETCH(QString, who);
        QFETCH(QString, member);
        QFETCH(QString, note);
        QFETCH(bool, activity);
        if (member == u"us_2x") {
            // A second manager to look at.
            QJsonObject other = *f.server->auth().userById("us_2");
            other.insert("id", "us_70");
            other.insert("email", "m2@demo.pelvo.test");
            f.server->auth().saveUser(other);
            member = "us_70";
        }
        // The copy above was taken first, so us_70 keeps the branches that us_2 loses here. Both
        // writes come before startAs(), because the list it loads is where the member has to be
        // found.
        useManager({});
        startAs(who + "@demo.pelvo.test");
        StaffDetailViewModel d;
        d.setContext(context());
        d.setMemberId(member);
        QVERIFY(d.found());
        QVERIFY(!d.editable());
        QCOMPARE(d.readOnlyNote(), m_tr->t(note));
        QCOMPARE(d.canViewActivity(), activity);
        QVERIFY(!d.canSave());
        // Called although the member is read-only. An accepted request would turn busy() on at
        // once, so busy() staying off shows that both calls returned without starting one.
        d.save();
        d.resetPassword();
        QVERIFY(!d.busy());
    }

    void removing()
    {
        startAs("owner@demo.pelvo.test");
        const int before = m_list->count();
        StaffDetailViewModel d;
        d.setContext(context());
        d.setMemberId("us_4");
        QCOMPARE(d.removeTitle(), QStringLiteral("Remove Ayşe Yılmaz?"));
        QSignalSpy closed(&d, &StaffDetailViewModel::closeRequested);
        QSignalSpy toasts(&d, &StaffDetailViewModel::toast);
        d.remove();
        QTRY_COMPARE(closed.count(), 1);
        // The method is read directly, because lastBody() gives the same empty object for a
        // request without a body as for no request at all.
        QCOMPARE(f.requests("/v1/staff/us_4").last().toObject().value("method").toString(), QStringLiteral("DELETE"));
        QCOMPARE(toasts.first().first().toString(), QStringLiteral("Ayşe Yılmaz was removed"));
        QTRY_COMPARE(m_list->count(), before - 1);
    }

    // A role the client does not know must not make the member vanish: the tile lands in the
    // waiter group with the raw role text as its label. Even the owner cannot edit such a member.
    void unknownRoleIsShownButNotEditable()
    {
        QJsonObject odd = *f.server->auth().userById("us_3");
        odd.insert("role", "barista");
        f.server->auth().saveUser(odd);
        startAs("owner@demo.pelvo.test");
        StaffViewModel s;
        s.setContext(context());
        const StaffTileRow tile = s.tiles("waiter").first();
        QCOMPARE(tile.memberId, QStringLiteral("us_3"));
        QCOMPARE(tile.roleLabel, QStringLiteral("barista"));
        StaffDetailViewModel d;
        d.setContext(context());
        d.setMemberId("us_3");
        QVERIFY(!d.editable());
        QCOMPARE(d.roleLabel(), QStringLiteral("barista"));
        QCOMPARE(d.readOnlyNote(), m_tr->t("staff.read_only"));
    }

    // Only the name is changed, yet the injected code speaks of branches: the text follows the
    // service's code, not the edited field. The typed name stays for another try.
    void failedSaveShowsTheStaffText()
    {
        startAs("owner@demo.pelvo.test");
        StaffDetailViewModel d;
        d.setContext(context());
        d.setMemberId("us_3");
        d.setName("New");
        f.fault({{"path", "/v1/staff/us_3"}, {"action", "error"}, {"status", 422}, {"code", "invalid_branches"}});
        d.save();
        QTRY_VERIFY(!d.busy());
        QCOMPARE(d.errorText(), m_tr->t("staff.errors.invalid_branches"));
        QCOMPARE(d.name(), QStringLiteral("New"));
    }

    // The 300 ms delay holds the reply back until the view-model is destroyed. The new credentials
    // still have to reach the presenter, since the sheet that asked for them is gone and can no
    // longer show them.
    void resetCredentialsOutliveTheSheet()
    {
        startAs("owner@demo.pelvo.test");
        f.fault({{"path", "/v1/staff/us_3/reset-password"}, {"action", "delay"}, {"delay_ms", 300}});
        auto d = std::make_unique<StaffDetailViewModel>();
        d->setContext(context());
        d->setMemberId("us_3");
        d->resetPassword();
        QVERIFY(d->busy());
        d.reset();
        QTRY_VERIFY(m_presenter->current());
        QCOMPARE(m_presenter->current()->name(), QStringLiteral("Emre Demir"));
    }

    // All steps work on the one application clipboard, so each starts from what the step before
    // left there.
    void clipboardSecrets()
    {
        SecretClipboard clip;
        QClipboard *cb = QGuiApplication::clipboard();
        clip.copySecret("Secret-1");
        QCOMPARE(cb->text(), QStringLiteral("Secret-1"));
        // Clipboard managers that know this MIME type, such as KDE's Klipper, keep an entry marked
        // "secret" out of their history.
        QCOMPARE(cb->mimeData()->data("x-kde-passwordManagerHint"), QByteArray("secret"));
        clip.clearSecret();
        QVERIFY(cb->text().isEmpty());
        // Something else copied since stays.
        clip.copySecret("Secret-2");
        cb->setText("mine");
        clip.clearSecret();
        QCOMPARE(cb->text(), QStringLiteral("mine"));
        // Left alone, it goes after the interval.
        clip.setClearAfterMs(50);
        // The interval was shortened before this copy, so the timed clearing falls well within the
        // time QTRY_VERIFY waits.
        clip.copySecret("Secret-3");
        QTRY_VERIFY(cb->text().isEmpty());
        // A plain copy carries no hint and is never cleared.
        clip.copyPlain("a@b.test");
        QVERIFY(cb->mimeData()->data("x-kde-passwordManagerHint").isEmpty());
        clip.clearSecret();
        QCOMPARE(cb->text(), QStringLiteral("a@b.test"));
    }

    // Credentials queue up: the first presented stays current until close(), which brings up the
    // next. The first has no expiry and its shared text must hold a dash; the second has one,
    // whose year must show.
    void shareTextAndQueue()
    {
        const StaffMember m("us_9", "nur@x.test", "Nur", Role::waiter, true, {}, {}, true, std::nullopt);
        m_presenter->setContext(context());
        m_presenter->present(StaffCredentials(m, "Pw-1", std::nullopt));
        m_presenter->present(StaffCredentials(m, "Pw-2", QDateTime(QDate(2027, 3, 2), QTime(10, 0), Qt::UTC)));
        QCOMPARE(m_presenter->current()->password(), QStringLiteral("Pw-1"));
        const QString share = m_presenter->current()->shareText();
        QVERIFY(share.contains("nur@x.test"));
        QVERIFY(share.contains("Pw-1"));
        QVERIFY(share.contains("—"));
        m_presenter->current()->copyAll();
        QCOMPARE(QGuiApplication::clipboard()->text(), share);
        // A QPointer becomes null when its object is deleted, so it can tell a wiped view from a
        // deleted one. The test does not return to the event loop after close(), so a view left to
        // deleteLater() is still there.
        const QPointer<StaffCredentialsView> closing = m_presenter->current();
        m_presenter->close();
        // The text from copyAll() contains the password, so closing has to clear it just like a
        // password copied alone.
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        // The closed sheet's password is gone at once, before its view is deleted.
        QVERIFY(closing);
        QVERIFY(closing->password().isEmpty());
        QCOMPARE(m_presenter->current()->password(), QStringLiteral("Pw-2"));
        QVERIFY(m_presenter->current()->expiresText().contains("2027"));
        m_presenter->discardAll();
        QVERIFY(!m_presenter->current());
    }

    // Takes one view-model through its list, no-match, empty and error states. The users removed
    // in one stage stay removed in the next, so the stages cannot be reordered.
    void screenModel()
    {
        startAs("owner@demo.pelvo.test");
        StaffViewModel s;
        s.setContext(context());
        QCOMPARE(s.state(), StaffViewModel::State::list);
        QVERIFY(s.searchVisible());
        QVERIFY(s.canCreate());
        QStringList roles;
        for (const StaffGroupRow &g : s.groupRows())
            roles.append(g.role);
        // The order of the groups is part of the check, and at(3) further down relies on waiter
        // being the fourth.
        QCOMPARE(roles, QStringList({"owner", "manager", "custom", "waiter", "kitchen"}));
        const StaffTileRow custom = s.tiles("custom").first();
        QCOMPARE(custom.permCount, QStringLiteral("3 permissions"));
        QCOMPARE(custom.branches, QStringLiteral("Nişantaşı"));
        const StaffTileRow owner = s.tiles("owner").first();
        // The title marks the signed-in user's own row, while the name stays bare.
        QCOMPARE(owner.title, QStringLiteral("Deniz Aydın (you)"));
        QCOMPARE(owner.name, QStringLiteral("Deniz Aydın"));
        QCOMPARE(owner.branches, QStringLiteral("All branches"));
        QCOMPARE(owner.showStatus, false);
        QCOMPARE(s.tiles("waiter").at(1).status, QStringLiteral("Password change pending"));
        QVERIFY(s.tiles("waiter").at(1).showStatus);
        QVERIFY(s.tiles("waiter").at(1).accessibleName.startsWith("Zeynep Arslan, newhire@demo.pelvo.test, Waiter, Password change pending"));

        // A reload that changes one member changes its tile in place.
        auto *waiters = qobject_cast<KeyedListModel *>(s.groupRows().at(3).members);
        QVERIFY(waiters);
        // The spies sit on the model object fetched before the reload. If the view-model built a
        // new model instead of updating this one, dataChanged would never arrive here and the wait
        // below would fail.
        QSignalSpy inserted(waiters, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(waiters, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changedRows(waiters, &QAbstractItemModel::dataChanged);
        QJsonObject zeynep = *f.server->auth().userById("us_6");
        zeynep.insert("name", "Zeynep A.");
        f.server->auth().saveUser(zeynep);
        m_list->reload();
        QTRY_COMPARE(changedRows.count(), 1);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(s.tiles("waiter").at(1).title, QStringLiteral("Zeynep A."));

        s.setQuery("  NIŞ ");
        // Nobody is found, although the custom member's tile shows Nişantaşı as its branch.
        QCOMPARE(s.state(), StaffViewModel::State::noMatch);
        s.setQuery(" SELIN ");
        // Groups without a match drop out, so one person found leaves one group.
        QCOMPARE(s.groupRows().size(), 1);
        s.setQuery("Qq ");
        // The text quotes the query without its outer blank but in the case it was typed.
        QCOMPARE(s.noMatchText(), m_tr->t("staff.no_match", {{"query", "Qq"}}));

        // Five left: no field, and its text goes.
        f.server->state().collection("users").remove("us_4");
        // Six users less us_4 leave five, too few for the search field. The query is still "Qq "
        // at this point: if it outlived the field, the list would stay filtered with nothing on
        // screen to clear it.
        m_list->reload();
        QTRY_VERIFY(!s.searchVisible());
        QVERIFY(s.query().isEmpty());
        QCOMPARE(s.state(), StaffViewModel::State::list);

        // Only the signed-in user left: the empty state.
        for (const char *id : {"us_2", "us_3", "us_5", "us_6"})
            f.server->state().collection("users").remove(id);
        m_list->reload();
        QTRY_COMPARE(s.state(), StaffViewModel::State::empty);

        // A first load that fails shows the staff text.
        f.fault({{"path", "/v1/staff"}, {"action", "error"}, {"status", 403}, {"code", "forbidden"}});
        // The fault is set before the list is invalidated, so the load that follows runs into it.
        // The expected state is error, not the empty state reached just before.
        m_list->invalidate();
        QTRY_COMPARE(s.state(), StaffViewModel::State::error);
        QCOMPARE(s.errorText(), m_tr->t("staff.errors.forbidden"));
    }
};

// The clipboard checks need a QGuiApplication, which the guiless variant of this macro does not
// create.
QTEST_MAIN(TestStaffViewModels)
#include "tst_staff_viewmodels.moc"
