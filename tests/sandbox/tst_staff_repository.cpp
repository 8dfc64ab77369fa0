/*
 * Checks the client's side of staff management from the bottom up. JSON readers and request bodies
 * are tested as plain functions, then StaffRepository makes real calls to an in-process sandbox
 * server, and last StaffListHolder reloads on top of the repository. Faults set on the server
 * replace its replies, which is how broken bodies and failing reloads are produced. The server,
 * the owner's session and the repository are set up again for each test and each data row.
 */
#include "netfixture.h"

#include "providers/stafflistholder.h"
#include "repositories/staff/staffrepository.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace pelvo;

namespace {
// Comparing parsed objects and not text makes the order of keys in the expected JSON irrelevant.
QJsonObject obj(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }
} // namespace

class TestStaffRepository : public QObject
{
    Q_OBJECT
    NetFixture f;
    // Uses the fixture's API client through a plain pointer, so cleanup() drops it before the
    // fixture stops.
    std::unique_ptr<StaffRepository> m_repo;

    // The body of the latest request to a path. No request and a request without a body both give
    // an empty object.
    QJsonObject lastBody(const QString &path)
    {
        const QJsonArray sent = f.requests(path);
        return sent.isEmpty() ? QJsonObject() : sent.last().toObject().value("body").toObject();
    }

private slots:
    void init()
    {
        f.start();
        f.signInOwner();
        m_repo = std::make_unique<StaffRepository>(f.api.get());
    }
    void cleanup()
    {
        m_repo.reset();
        f.stop();
    }

    void readers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        // The printed form covers all fields at once, so each row also pins the defaults. Here
        // only the id is given: the role falls back to waiter while its text stays empty.
        QTest::newRow("status absent is active") << QByteArray(R"({"id":"a"})")
            << "StaffMember(id: a, email: , name: , role: Role.waiter, roleText: , active: true, branchIds: [], permissions: [], "
               "mustChangePassword: false, lastLoginAt: null)";
        QTest::newRow("any other status is inactive") << QByteArray(R"({"id":"a","status":"paused","role":"kitchen"})")
            << "StaffMember(id: a, email: , name: , role: Role.kitchen, roleText: kitchen, active: false, branchIds: [], "
               "permissions: [], mustChangePassword: false, lastLoginAt: null)";
        // An unknown role is read as waiter, but roleText keeps "barista" as it was received.
        QTest::newRow("empty last login") << QByteArray(R"({"id":"a","last_login_at":"","role":"barista"})")
            << "StaffMember(id: a, email: , name: , role: Role.waiter, roleText: barista, active: true, branchIds: [], "
               "permissions: [], mustChangePassword: false, lastLoginAt: null)";
        // A value of the wrong type is read as no login at all and does not fail the whole member.
        QTest::newRow("a number as last login") << QByteArray(R"({"id":"a","last_login_at":5,"role":"owner"})")
            << "StaffMember(id: a, email: , name: , role: Role.owner, roleText: owner, active: true, branchIds: [], "
               "permissions: [], mustChangePassword: false, lastLoginAt: null)";
        // 10:00 at +02:00 becomes 08:00 UTC. The permissions come out in their fixed order, floor
        // before audit, and the unknown "x" is dropped.
        QTest::newRow("valid last login, permissions canonical")
            << QByteArray(R"({"id":"a","role":"custom","last_login_at":"2026-03-01T10:00:00+02:00","permissions":["audit","floor","x"],"must_change_password":true})")
            << "StaffMember(id: a, email: , name: , role: Role.custom, roleText: custom, active: true, branchIds: [], "
               "permissions: [Permission.floor, Permission.audit], mustChangePassword: true, lastLoginAt: 2026-03-01T08:00:00.000Z)";
    }
    void readers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        const auto read = StaffMember::fromJson(obj(json));
        QVERIFY(read.ok());
        QCOMPARE(read->toString(), text);
    }

    void credentialsNeverPrintThePassword()
    {
        const auto read = StaffCredentials::fromJson(obj(R"({"staff":{"id":"a"},"temporary_password":"Secret-123456"})"));
        QVERIFY(read.ok());
        QVERIFY(!read->toString().contains("Secret-123456"));
        // Unlike a member's optional fields, both parts are required here: a missing password or a
        // staff value that is not an object fails the read.
        QVERIFY(!StaffCredentials::fromJson(obj(R"({"staff":{"id":"a"}})")).ok());
        QVERIFY(!StaffCredentials::fromJson(obj(R"({"staff":"a","temporary_password":"p"})")).ok());
    }

    void bodies_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<QByteArray>("body");
        // The server answers 422 when a waiter is given permissions, so the body leaves out the
        // whole key and not only its content.
        QTest::newRow("waiter: chosen permissions stay behind") << int(Role::waiter) << "floor,audit"
            << QByteArray(R"({"email":"a@b.test","name":"Ada","role":"waiter","branch_ids":["br_1","br_2"]})");
        QTest::newRow("custom: wire keys") << int(Role::custom) << "floor,bills.comp"
            << QByteArray(R"({"email":"a@b.test","name":"Ada","role":"custom","branch_ids":["br_1","br_2"],"permissions":["floor","bills.comp"]})");
        QTest::newRow("manager") << int(Role::manager) << ""
            << QByteArray(R"({"email":"a@b.test","name":"Ada","role":"manager","branch_ids":["br_1","br_2"]})");
    }
    void bodies()
    {
        QFETCH(int, role);
        QFETCH(QString, permissions);
        QFETCH(QByteArray, body);
        QList<Permission> list;
        // The keys in the table must be known ones, because the lookup's result is used without a
        // check. The empty string of the manager row gives an empty set.
        for (const QString &k : permissions.split(',', Qt::SkipEmptyParts))
            list.append(*permissionFromWireKey(k));
        // The name starts with a no-break space, so the trimming has to cover more than plain
        // blanks.
        QCOMPARE(staffCreateBody(" a@b.test ", "\u00a0Ada ", Role(role), {"br_1", "br_2"}, PermissionSet(list)), obj(body));
    }

    void updateBodies()
    {
        // A field left unset is not sent. That is why active = false has to give "disabled" and
        // stay distinct from the empty update two lines below.
        QCOMPARE(staffUpdateBody({.active = false}), obj(R"({"status":"disabled"})"));
        QCOMPARE(staffUpdateBody({.active = true}), obj(R"({"status":"active"})"));
        QCOMPARE(staffUpdateBody({}), QJsonObject());
        // The name is trimmed on updates as on creation, and permissions become their wire keys.
        QCOMPARE(staffUpdateBody({.name = " Nur ", .branchIds = QStringList{"br_2"}, .permissions = PermissionSet{Permission::floor}}),
                 obj(R"({"name":"Nur","branch_ids":["br_2"],"permissions":["floor"]})"));
    }

    void callsAgainstTheService()
    {
        const auto list = settle(m_repo->listStaff());
        QVERIFY(list.isOk());
        QCOMPARE(list.value().first().id(), QStringLiteral("us_1"));

        // The audit permission is passed on purpose: the request checked below must not contain it
        // for a waiter.
        const auto created = settle(m_repo->createStaff(" nur@demo.pelvo.test ", " Nur ", Role::waiter, {"br_1"}, PermissionSet{Permission::audit}));
        QVERIFY(created.isOk());
        QCOMPARE(lastBody("/v1/staff"), obj(R"({"email":"nur@demo.pelvo.test","name":"Nur","role":"waiter","branch_ids":["br_1"]})"));
        // The steps below all work on this new member, so their order matters: it is disabled,
        // reset, looked up by name and then removed.
        const QString id = created.value().staff().id();
        QVERIFY(created.value().staff().mustChangePassword());
        QCOMPARE(created.value().temporaryPassword().size(), 12);
        QVERIFY(created.value().temporaryPasswordExpiresAt().has_value());

        const auto updated = settle(m_repo->updateStaff(id, {.active = false}));
        QVERIFY(updated.isOk());
        QCOMPARE(lastBody("/v1/staff/" + id), obj(R"({"status":"disabled"})"));
        QVERIFY(!updated.value().active());

        // The member is disabled by now, and a reset still gives a new password.
        const auto reset = settle(m_repo->resetStaffPassword(id));
        QVERIFY(reset.isOk());
        QVERIFY(reset.value().temporaryPassword() != created.value().temporaryPassword());
        // Sending no body and sending an empty one are equally fine for this call.
        QVERIFY(!f.requests("/v1/staff/" + id + "/reset-password").last().toObject().contains("body")
                || f.requests("/v1/staff/" + id + "/reset-password").last().toObject().value("body").toObject().isEmpty());

        const auto names = settle(m_repo->fetchStaffNames());
        QVERIFY(names.isOk());
        QCOMPARE(names.value().value(id), QStringLiteral("Nur"));

        QVERIFY(settle(m_repo->removeStaff(id)).isOk());
        // The server's 404 reaches the caller as an error with its code.
        const auto gone = settle(m_repo->removeStaff(id));
        QVERIFY(gone.isErr());
        QCOMPARE(gone.error().code(), QStringLiteral("not_found"));
        // us_1 is the signed-in owner, so even a harmless rename is refused.
        const auto self = settle(m_repo->updateStaff("us_1", {.name = "x"}));
        QCOMPARE(self.error().code(), QStringLiteral("cannot_modify_self"));
    }

    void badRepliesAreErrors_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("raw");
        // One item without an id spoils the whole list; it is not skipped.
        QTest::newRow("list item without id") << "/v1/staff" << QByteArray(R"({"items":[{"name":"x"}]})");
        QTest::newRow("credentials without password") << "/v1/staff/us_3/reset-password" << QByteArray(R"({"staff":{"id":"us_3"}})");
    }
    void badRepliesAreErrors()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, raw);
        // The status stays 200, so the error can only come from reading the body. It therefore
        // counts as unknown and carries no refusal from the server.
        f.fault({{"path", path}, {"action", "body"}, {"status", 200}, {"raw", QString::fromUtf8(raw)}});
        if (path == u"/v1/staff") {
            const auto r = settle(m_repo->listStaff());
            QVERIFY(r.isErr());
            QVERIFY(r.error().isUnknownError());
        } else {
            const auto r = settle(m_repo->resetStaffPassword("us_3"));
            QVERIFY(r.isErr());
            QVERIFY(r.error().isUnknownError());
        }
    }

    void namesReader()
    {
        // A repeated id keeps the later name, A2. An item without a name is still entered, with an
        // empty text, which is why contains() is asked as well; only a missing id is an error.
        const auto names = readStaffNames(obj(R"({"items":[{"id":"a","name":"A"},{"id":"b"},{"id":"a","name":"A2"}]})"));
        QVERIFY(names.ok());
        QCOMPARE(names->value("a"), QStringLiteral("A2"));
        QCOMPARE(names->value("b"), QString());
        QVERIFY(names->contains("b"));
        QVERIFY(readStaffNames(QJsonObject())->isEmpty());
        QVERIFY(!readStaffNames(obj(R"({"items":[{"name":"x"}]})")).ok());
    }

    void emptyReplyIsAnEmptyList()
    {
        // A reply without "items" reads as no members, unlike a list with a broken item, which is
        // an error.
        f.fault({{"path", "/v1/staff"}, {"action", "body"}, {"status", 200}, {"raw", "{}"}});
        const auto r = settle(m_repo->listStaff());
        QVERIFY(r.isOk());
        QVERIFY(r.value().isEmpty());
    }

    void quietReloads()
    {
        std::optional<AppUser> user = AppUser("us_1", "o@x", "O", Role::owner, TenantInfo(), {}, QDateTime(), {});
        // The user is captured by reference, so the assignments below change what the holder sees.
        // It loads by itself once created: nothing asks for the first list.
        StaffListHolder holder([this] { return m_repo->listStaff(); }, [&] { return user; });
        QTRY_VERIFY(holder.isReady());
        const int count = holder.count();
        QVERIFY(count >= 6);

        // A failing quiet reload keeps the list and shows nothing.
        f.fault({{"path", "/v1/staff"}, {"action", "error"}, {"status", 500}, {"code", "internal_error"}});
        holder.reload();
        QTRY_VERIFY(!holder.isRefreshing());
        QVERIFY(holder.isReady());
        QCOMPARE(holder.count(), count);

        // From an error state a failing reload shows the new error.
        f.fault({{"path", "/v1/staff"}, {"action", "error"}, {"status", 503}, {"code", "first"}});
        // Unlike reload(), this does not hide a failure behind the old list; the error shows.
        holder.invalidate();
        QTRY_VERIFY(holder.isError());
        QCOMPARE(holder.errorCode(), QStringLiteral("first"));
        f.fault({{"path", "/v1/staff"}, {"action", "error"}, {"status", 500}, {"code", "second"}});
        holder.reload();
        // The holder is in an error state before and after, so only the code can tell that the
        // second reply has arrived.
        QTRY_COMPARE(holder.errorCode(), QStringLiteral("second"));

        // A new user loads again from nothing; signing out empties it.
        holder.reload();
        QTRY_VERIFY(holder.isReady());
        user = AppUser("us_2", "m@x", "M", Role::manager, TenantInfo(), {}, QDateTime(), {});
        holder.onUserChanged();
        // Checked at once, without waiting: the former user's list must be gone before the new one
        // arrives.
        QVERIFY(holder.isLoading());
        QVERIFY(!holder.hasData());
        QTRY_VERIFY(holder.isReady());
        // With no user there is nothing to load, and the list just shown has to go.
        user.reset();
        holder.onUserChanged();
        QVERIFY(!holder.hasData());
    }
};

QTEST_GUILESS_MAIN(TestStaffRepository)
#include "tst_staff_repository.moc"
