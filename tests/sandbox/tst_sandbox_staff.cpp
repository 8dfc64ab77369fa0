/*
 * Drives the staff routes of an in-process sandbox server over HTTP: who may list, create, edit,
 * remove or reset members, and which error code each refusal carries. The table-driven tests pair
 * a caller and a body with a status and a code, and one test function runs all rows of its table.
 * A success is then checked a second time through the owner's listing, the audit log or a real
 * sign-in, so a right reply with no effect behind it still fails. The manager cases depend on an
 * extra user, put into the server before each test, whose reach is the single branch br_1.
 */
#include "sandboxtest.h"

#include <QJsonArray>
#include <QTest>

using sandbox::SandboxServer;

namespace {
// Text that does not parse gives an empty object and no error, so a typo in a row's JSON would be
// sent to the server as {}.
QJsonObject obj(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }
} // namespace

class TestSandboxStaff : public SandboxTest
{
    Q_OBJECT

    // The demo manager has two-step sign-in; the tests act as a manager through a plain one.
    void addManager(const QString &branches)
    {
        // Starting from a copy of us_2 keeps every field not overwritten below, the manager role
        // included. The id and e-mail have to differ so that both managers exist side by side;
        // editing_data() targets each of them.
        QJsonObject m = *m_server->auth().userById("us_2");
        m.insert("id", "us_90");
        m.insert("email", "boss@demo.pelvo.test");
        m.insert("totp_enabled", false);
        QJsonArray ids;
        // Empty parts are skipped so that "" gives no branches at all, not one branch with an
        // empty id.
        for (const QString &b : branches.split(',', Qt::SkipEmptyParts))
            ids.append(b);
        m.insert("branch_ids", ids);
        m_server->auth().saveUser(m);
    }
    // Looks a member up through the owner's listing, so it sees what the API shows and not the raw
    // record. An unknown id gives an empty object, which removing() takes as proof that the member
    // is gone.
    QJsonObject member(const QString &id)
    {
        for (const auto &v : as("owner", "GET", "/v1/staff").json.value("items").toArray())
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        return {};
    }
    // Reads the log straight from the server's state, without a request, and joins each entry as
    // action and entity, for example "staff.updated:us_3". Tests can then look for one exact
    // string.
    QStringList auditActions()
    {
        QStringList out;
        for (const QJsonObject &e : m_server->state().collection("audit_logs").all())
            out.append(e.value("action").toString() + ":" + e.value("entity_id").toString());
        return out;
    }

private slots:
    // Qt Test runs this before each test function and again before each data row. The rows count
    // on it: two rows of creating_data() add the same address and both expect 201, which would be
    // 409 on a server that kept the first one.
    void init()
    {
        QVERIFY(startSandbox(false));
        // Needs the running server, because it writes into the server's own user store.
        addManager("br_1");
    }

    void listing_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<int>("status");
        QTest::newRow("owner") << "owner" << 200;
        QTest::newRow("manager") << "boss" << 200;
        QTest::newRow("custom with history") << "cashier" << 200;
        QTest::newRow("waiter") << "waiter" << 403;
        QTest::newRow("kitchen") << "kitchen" << 403;
    }
    void listing()
    {
        QFETCH(QString, who);
        QFETCH(int, status);
        const HttpAnswer a = as(who, "GET", "/v1/staff");
        QCOMPARE(a.status, status);
        if (status != 200) {
            QCOMPARE(errorCode(a), QStringLiteral("forbidden"));
            return;
        }
        const QJsonArray items = a.json.value("items").toArray();
        // A lower bound, not an exact count: us_1 to us_6 already make six, and the manager from
        // init() comes on top.
        QVERIFY(items.size() >= 6);
        // Every member, the owner and the caller included; never a secret.
        QVERIFY(!a.body.contains("password_hash"));
        QVERIFY(!a.body.contains("password_salt"));
        QVERIFY(!a.body.contains("totp_secret"));
        // The quotes are part of the search, so that an id such as us_10 could not pass for us_1.
        QVERIFY(a.body.contains("\"us_1\""));
    }

    void creating_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // The spaces around the e-mail and the name are deliberate input: creating() expects both
        // back trimmed.
        const QByteArray ok = R"({"email":" new@demo.pelvo.test ","name":" Nur ","role":"waiter","branch_ids":["br_1"]})";
        QTest::newRow("owner: waiter") << "owner" << ok << 201 << "";
        QTest::newRow("manager[br_1]: waiter in br_1") << "boss" << ok << 201 << "";
        // A manager may add a waiter but neither another manager nor a custom role. These bodies
        // are otherwise complete, so the role is what gets refused.
        QTest::newRow("manager: a manager") << "boss" << QByteArray(R"({"email":"n@d.test","name":"N","role":"manager","branch_ids":["br_1"]})") << 422 << "invalid_role";
        QTest::newRow("manager: custom") << "boss" << QByteArray(R"({"email":"n@d.test","name":"N","role":"custom","branch_ids":["br_1"],"permissions":["floor"]})") << 422 << "invalid_role";
        QTest::newRow("owner: another owner") << "owner" << QByteArray(R"({"email":"n@d.test","name":"N","role":"owner","branch_ids":["br_1"]})") << 422 << "invalid_role";
        // A branch outside the manager's own gets the same code as an empty list or an unknown
        // branch in the next two rows.
        QTest::newRow("manager[br_1]: branch outside") << "boss" << QByteArray(R"({"email":"n@d.test","name":"N","role":"waiter","branch_ids":["br_2"]})") << 422 << "invalid_branches";
        QTest::newRow("no branch") << "owner" << QByteArray(R"({"email":"n@d.test","name":"N","role":"waiter","branch_ids":[]})") << 422 << "invalid_branches";
        QTest::newRow("unknown branch") << "owner" << QByteArray(R"({"email":"n@d.test","name":"N","role":"waiter","branch_ids":["br_99"]})") << 422 << "invalid_branches";
        QTest::newRow("waiter may not") << "waiter" << ok << 403 << "forbidden";
        // The bytes C2 A0 are the UTF-8 form of the no-break space. The literal is split after
        // them because a hex escape takes every hex digit that follows, and the "b" of the address
        // would otherwise become part of it.
        QTest::newRow("no-break space in the e-mail") << "owner" << QByteArray("{\"email\":\"a\xc2\xa0" "b@d.test\",\"name\":\"N\",\"role\":\"waiter\",\"branch_ids\":[\"br_1\"]}") << 422 << "invalid_email";
        QTest::newRow("no dot after the at sign") << "owner" << QByteArray(R"({"email":"a@dtest","name":"N","role":"waiter","branch_ids":["br_1"]})") << 422 << "invalid_email";
        // The address is well formed, so this is a conflict (409) and not a bad field (422). The
        // demo waiter's address is in lower case, which makes the row prove that case is ignored.
        QTest::newRow("e-mail taken, other case") << "owner" << QByteArray(R"({"email":"WAITER@demo.pelvo.test","name":"N","role":"waiter","branch_ids":["br_1"]})") << 409 << "email_taken";
        QTest::newRow("blank name") << "owner" << QByteArray(R"({"email":"n@d.test","name":"  ","role":"waiter","branch_ids":["br_1"]})") << 422 << "invalid_name";
        QTest::newRow("permissions for a waiter") << "owner" << QByteArray(R"({"email":"n@d.test","name":"N","role":"waiter","branch_ids":["br_1"],"permissions":["floor"]})") << 422 << "invalid_permissions";
        QTest::newRow("custom without permissions") << "owner" << QByteArray(R"({"email":"n@d.test","name":"N","role":"custom","branch_ids":["br_1"],"permissions":[]})") << 422 << "invalid_permissions";
        // One unknown key refuses the whole list, although "floor" beside it is valid.
        QTest::newRow("custom with an unknown key") << "owner" << QByteArray(R"({"email":"n@d.test","name":"N","role":"custom","branch_ids":["br_1"],"permissions":["floor","fly"]})") << 422 << "invalid_permissions";
    }
    void creating()
    {
        QFETCH(QString, who);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpAnswer a = as(who, "POST", "/v1/staff", obj(body));
        QCOMPARE(a.status, status);
        // Success rows carry an empty code, so this also checks that a 201 reply holds no error.
        QCOMPARE(errorCode(a), code);
        if (status != 201)
            return;
        const QJsonObject staff = a.json.value("staff").toObject();
        QCOMPARE(staff.value("email").toString(), QStringLiteral("new@demo.pelvo.test"));
        QCOMPARE(staff.value("name").toString(), QStringLiteral("Nur"));
        QCOMPARE(staff.value("must_change_password").toBool(), true);
        const QString password = a.json.value("temporary_password").toString();
        QCOMPARE(password.size(), 12);
        const QDateTime expires = QDateTime::fromString(a.json.value("temporary_password_expires_at").toString(), Qt::ISODateWithMs);
        // Seven days are 604800 seconds. The time left is a little less by the time it is
        // measured, hence the margin of a minute either way.
        QVERIFY(qAbs(QDateTime::currentDateTimeUtc().secsTo(expires) - 7 * 24 * 3600) < 60);
        QVERIFY(!a.body.contains("password_hash"));
        QVERIFY(auditActions().contains("staff.created:" + staff.value("id").toString()));
        // The new member signs in with it and is asked for a new password.
        const HttpAnswer signIn = login("new@demo.pelvo.test", password);
        // The sign-in itself succeeds with 200; only the status in the body tells that a new
        // password is due.
        QCOMPARE(signIn.status, 200);
        QCOMPARE(signIn.json.value("status").toString(), QStringLiteral("password_change_required"));
        QCOMPARE(signIn.json.value("reason").toString(), QStringLiteral("first_login"));
    }

    void customPermissionsAreClosed()
    {
        const HttpAnswer a = as("owner", "POST", "/v1/staff",
                                obj(R"({"email":"c@d.test","name":"C","role":"custom","branch_ids":["br_1"],"permissions":["bills.reopen","audit"]})"));
        QCOMPARE(a.status, 201);
        // Two permissions go in and four come out: "floor" and "bills.close" are added because the
        // others need them. Array comparison respects order, so the fixed order of the reply is
        // checked as well.
        QCOMPARE(a.json.value("staff").toObject().value("permissions").toArray(),
                 QJsonArray({"floor", "bills.close", "bills.reopen", "audit"}));
    }

    void editing_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // A valid change for any member, so a refusal in the rows using it comes from the caller
        // or the target and not from the body.
        const QByteArray rename = R"({"name":"Renamed"})";
        // us_3 waiter [br_1], us_4 kitchen [br_1], us_5 custom [br_2], us_6 waiter [br_2], us_2 manager.
        QTest::newRow("manager[br_1]: waiter in br_1") << "boss" << "us_3" << rename << 200 << "";
        QTest::newRow("manager[br_1]: waiter in br_2") << "boss" << "us_6" << rename << 403 << "forbidden";
        QTest::newRow("manager[br_1]: custom") << "boss" << "us_5" << rename << 403 << "forbidden";
        QTest::newRow("manager[br_1]: a manager") << "boss" << "us_2" << rename << 403 << "forbidden";
        // us_90 is a manager too, and managers are otherwise answered with 403 as in the row
        // above. The 409 shows that the check for oneself comes before the check of the target's
        // role.
        QTest::newRow("manager[br_1]: themselves") << "boss" << "us_90" << rename << 409 << "cannot_modify_self";
        // The member is within reach but the new branch is not, so the body is refused (422) and
        // not the access (403).
        QTest::newRow("manager[br_1]: move to br_2") << "boss" << "us_3" << QByteArray(R"({"branch_ids":["br_2"]})") << 422 << "invalid_branches";
        QTest::newRow("owner: the owner") << "owner" << "us_1" << rename << 409 << "cannot_modify_self";
        QTest::newRow("owner: custom in br_2") << "owner" << "us_5" << rename << 200 << "";
        QTest::newRow("owner: permissions of a waiter") << "owner" << "us_3" << QByteArray(R"({"permissions":["floor"]})") << 422 << "invalid_permissions";
        QTest::newRow("owner: unknown member") << "owner" << "us_404" << rename << 404 << "not_found";
        QTest::newRow("owner: empty body") << "owner" << "us_3" << QByteArray("{}") << 422 << "invalid_body";
        // The role is set on creation only; in an edit it counts as an unknown key, even for the
        // owner.
        QTest::newRow("owner: unknown key") << "owner" << "us_3" << QByteArray(R"({"role":"manager"})") << 422 << "invalid_body";
        QTest::newRow("owner: bad status") << "owner" << "us_3" << QByteArray(R"({"status":"gone"})") << 422 << "invalid_body";
        QTest::newRow("waiter may not") << "waiter" << "us_4" << rename << 403 << "forbidden";
    }
    void editing()
    {
        QFETCH(QString, who);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Signs the caller in before the snapshot is taken. In some rows the caller is also the
        // target, and anything a sign-in writes to that record would otherwise show up as a change
        // made by the refused edit.
        tokenOf(who);
        const QJsonObject before = member(target);
        const HttpAnswer a = as(who, "PATCH", "/v1/staff/" + target, obj(body));
        QCOMPARE(a.status, status);
        QCOMPARE(errorCode(a), code);
        // The rows that expect 200 all send the rename body, which is why the name can be fixed
        // here. A success row with another body needs its own expectation.
        if (status == 200) {
            QCOMPARE(a.json.value("name").toString(), QStringLiteral("Renamed"));
            QCOMPARE(member(target).value("name").toString(), QStringLiteral("Renamed"));
            QVERIFY(auditActions().contains("staff.updated:" + target));
        } else {
            // A refused edit must leave the whole record as it was. For us_404 both sides are
            // empty objects, so the comparison holds there too.
            QCOMPARE(member(target), before);
        }
    }

    void permissionsOfCustomAreClosed()
    {
        const HttpAnswer a = as("owner", "PATCH", "/v1/staff/us_5", obj(R"({"permissions":["bills.writeoff"]})"));
        QCOMPARE(a.status, 200);
        // "bills.writeoff" alone brings in "floor" and "bills.close". An edit returns the member
        // at the top level of the reply, whereas creating nests it under "staff".
        QCOMPARE(a.json.value("permissions").toArray(), QJsonArray({"floor", "bills.close", "bills.writeoff"}));
    }

    void disablingEndsTheSessions()
    {
        // The waiter has to be signed in before being disabled, or there would be no open session
        // to end.
        const QString waiter = tokenOf("waiter");
        QCOMPARE(as("waiter", "GET", "/v1/me").status, 200);
        const HttpAnswer a = as("owner", "PATCH", "/v1/staff/us_3", obj(R"({"status":"disabled"})"));
        QCOMPARE(a.status, 200);
        QCOMPARE(a.json.value("status").toString(), QStringLiteral("disabled"));
        QCOMPARE(as("waiter", "GET", "/v1/me").status, 401);
        // The password is still right here, and the code says so: a disabled account is told apart
        // from wrong credentials.
        QCOMPARE(errorCode(login("waiter@demo.pelvo.test", kDemoPassword)), QStringLiteral("account_disabled"));
        Q_UNUSED(waiter);
    }

    void removing()
    {
        // Opens the session that the 401 after the removal is about.
        tokenOf("waiter");
        // us_6 works in br_2, outside this manager's branch.
        QCOMPARE(as("boss", "DELETE", "/v1/staff/us_6").status, 403);
        QCOMPARE(as("owner", "DELETE", "/v1/staff/us_3").status, 204);
        QVERIFY(member("us_3").isEmpty());
        QCOMPARE(as("waiter", "GET", "/v1/me").status, 401);
        // Removing twice is not silently accepted: the second call finds nobody.
        QCOMPARE(as("owner", "DELETE", "/v1/staff/us_3").status, 404);
        QVERIFY(auditActions().contains("staff.removed:us_3"));
    }

    void resetting()
    {
        tokenOf("waiter");
        // The two refusals come first and change nothing, so the waiter's session is still open
        // when the real reset ends it.
        QCOMPARE(errorCode(as("boss", "POST", "/v1/staff/us_6/reset-password")), QStringLiteral("forbidden"));
        QCOMPARE(errorCode(as("owner", "POST", "/v1/staff/us_1/reset-password")), QStringLiteral("cannot_modify_self"));
        const HttpAnswer a = as("boss", "POST", "/v1/staff/us_3/reset-password");
        QCOMPARE(a.status, 200);
        const QString password = a.json.value("temporary_password").toString();
        QCOMPARE(password.size(), 12);
        QCOMPARE(a.json.value("staff").toObject().value("must_change_password").toBool(), true);
        // The old password and the old sessions stop working; the new one asks for a change.
        QCOMPARE(as("waiter", "GET", "/v1/me").status, 401);
        QCOMPARE(errorCode(login("waiter@demo.pelvo.test", kDemoPassword)), QStringLiteral("invalid_credentials"));
        QCOMPARE(login("waiter@demo.pelvo.test", password).json.value("status").toString(), QStringLiteral("password_change_required"));
        QVERIFY(auditActions().contains("staff.password_reset:us_3"));
    }
};

QTEST_GUILESS_MAIN(TestSandboxStaff)
#include "tst_sandbox_staff.moc"
