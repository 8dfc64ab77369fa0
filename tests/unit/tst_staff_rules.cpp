/*
 * Table-driven checks of the staff rules: who may assign or edit which role, which branches a user
 * sees, how permissions imply one another, and how staff lists, initials, names and e-mail
 * addresses are handled. Two small text formats, parsed by user() and member(), keep a row down to
 * a few strings; the test slots turn them into objects, call a rule and compare the result, often
 * as joined text. A slot with a _data partner runs once per row, and its QFETCH names must match
 * the column names there. Rows share no state, so their order does not matter.
 */
#include "staffrules.h"

#include <QTest>

using namespace pelvo;
using namespace pelvo::staff;

namespace {

// "owner", "manager", "manager:A,B", "custom:A|staff.manage", "waiter:|" ...: role, then the
// branch ids after ":", then explicit permission keys after "|".
AppUser user(const QString &who, const QString &id = QStringLiteral("us_me"))
{
    // "custom:A|staff.manage" splits into role custom, rest A|staff.manage, branches A and perms
    // staff.manage. A part that is left out becomes an empty string, so plain "manager" has
    // neither branches nor explicit permissions.
    const QString role = who.section(QLatin1Char(':'), 0, 0);
    const QString rest = who.section(QLatin1Char(':'), 1);
    const QString branches = rest.section(QLatin1Char('|'), 0, 0);
    const QString perms = rest.section(QLatin1Char('|'), 1);
    QList<Permission> list;
    // Splitting an empty string would otherwise give one empty key, so SkipEmptyParts is needed
    // here. The permission found is dereferenced unchecked, which means rows may use known keys
    // only.
    for (const QString &k : perms.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list.append(*permissionFromWireKey(k));
    // With nothing after "|" the explicit list is empty, and the role's defaults apply, as the row
    // "manager by role defaults" expects.
    return AppUser(id, id + QStringLiteral("@x.test"), id, parseRole(role), TenantInfo(), branches.split(QLatin1Char(','), Qt::SkipEmptyParts),
                   QDateTime(), PermissionSet(list));
}

// "waiter:A,B" with an optional id after "#".
StaffMember member(const QString &who)
{
    const QString head = who.section(QLatin1Char('#'), 0, 0);
    // The fallback id differs from the us_me of user(), so the two are different people unless a
    // row says #us_me.
    const QString id = who.contains(QLatin1Char('#')) ? who.section(QLatin1Char('#'), 1) : QStringLiteral("us_other");
    const QString role = head.section(QLatin1Char(':'), 0, 0);
    // The role goes in twice, parsed as an enum and as raw text at the end. The raw text is what
    // lets a rule tell a real waiter from an unknown word such as barista, which is also read as
    // waiter.
    return StaffMember(id, QString(), QString(), parseRole(role), true,
                       head.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts), {}, false, std::nullopt, role);
}

// Joins in list order without sorting, so the comparison in assignable() also pins the order in
// which the roles come.
QString roles(const QList<Role> &list)
{
    QStringList out;
    for (Role r : list)
        out.append(enumName(r));
    return out.join(QLatin1Char(','));
}

// Same key rule as in user(): an unknown key has no permission to dereference. An empty string
// gives an empty set.
PermissionSet perms(const QString &keys)
{
    QList<Permission> list;
    for (const QString &k : keys.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list.append(*permissionFromWireKey(k));
    return PermissionSet(list);
}

} // namespace

// Qt Test finds the private slots through the meta-object, which is why Q_OBJECT is needed. A slot
// ending in _data only supplies rows and is not run as a test of its own.
class TestStaffRules : public QObject
{
    Q_OBJECT

private slots:
    // Expected are the roles the user may hand out. Owner appears in no result, and a manager or a
    // custom user with staff.manage gets waiter and kitchen but not their own level.
    void assignable_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("roles");
        QTest::newRow("owner") << "owner" << "manager,custom,waiter,kitchen";
        QTest::newRow("manager by role defaults") << "manager" << "waiter,kitchen";
        QTest::newRow("manager limited to a branch") << "manager:A" << "waiter,kitchen";
        QTest::newRow("custom with staff.manage") << "custom:A|staff.manage" << "waiter,kitchen";
        QTest::newRow("custom without it") << "custom:A|floor,bills.close" << "";
        // An explicit list replaces the role's defaults.
        QTest::newRow("manager whose list leaves it out") << "manager:|reports" << "";
        QTest::newRow("waiter") << "waiter:A" << "";
        QTest::newRow("kitchen") << "kitchen" << "";
    }
    void assignable()
    {
        QFETCH(QString, user);
        QFETCH(QString, roles);
        // The leading :: reaches the helpers at the top, because the fetched variables of the same
        // name hide them.
        QCOMPARE(::roles(assignableRoles(::user(user))), roles);
    }

    // For a user who is not an owner, a true row needs three things: the right to manage staff, a
    // member whose role that user may assign, and member branches that lie within the user's own.
    // Rows about oneself are false even when the rest fits.
    void canEdit_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("editable");
        QTest::newRow("manager[A]: waiter[A]") << "manager:A" << "waiter:A" << true;
        QTest::newRow("manager[A]: waiter without branches") << "manager:A" << "waiter" << true;
        QTest::newRow("manager[A]: kitchen[A]") << "manager:A" << "kitchen:A" << true;
        // One branch outside the user's own is enough to refuse: A is covered by manager[A], B is
        // not.
        QTest::newRow("manager[A]: waiter[A,B]") << "manager:A" << "waiter:A,B" << false;
        QTest::newRow("manager[A]: waiter[B]") << "manager:A" << "waiter:B" << false;
        QTest::newRow("manager[A]: manager[A]") << "manager:A" << "manager:A" << false;
        QTest::newRow("manager[A]: custom[A]") << "manager:A" << "custom:A" << false;
        // Role and branch equal those of the first row, so only the shared id us_me turns the
        // answer to false.
        QTest::newRow("manager[A]: themselves") << "manager:A" << "waiter:A#us_me" << false;
        // For editing, having no branches does not mean covering all of them: A is not inside an
        // empty set, while the member without branches in the next row is. In
        // visibleBranches_data() a manager without ids does see all branches.
        QTest::newRow("manager without branches: waiter[A]") << "manager" << "waiter:A" << false;
        QTest::newRow("manager without branches: waiter without") << "manager" << "waiter" << true;
        QTest::newRow("owner: manager[A,B]") << "owner" << "manager:A,B" << true;
        QTest::newRow("owner: custom") << "owner" << "custom:Z" << true;
        QTest::newRow("owner: another owner") << "owner" << "owner" << false;
        QTest::newRow("owner: themselves") << "owner" << "owner#us_me" << false;
        QTest::newRow("custom with staff.manage[A]: waiter[A]") << "custom:A|staff.manage" << "waiter:A" << true;
        QTest::newRow("custom with staff.manage[A]: custom[A]") << "custom:A|staff.manage" << "custom:A" << false;
        QTest::newRow("waiter: waiter") << "waiter:A" << "waiter:A" << false;
        // Read as waiter, but the service meant something else.
        QTest::newRow("owner: unknown role") << "owner" << "barista:A" << false;
        // Here the raw role text is empty, which has to count as unknown just like barista.
        QTest::newRow("owner: role absent") << "owner" << ":A" << false;
    }
    void canEdit()
    {
        QFETCH(QString, user);
        QFETCH(QString, member);
        QFETCH(bool, editable);
        QCOMPARE(canEditStaff(::user(user), ::member(member)), editable);
    }

    void visibleBranches_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("names");
        // An owner's branch ids do not narrow the view; b2 taken as a limit would leave only B.
        QTest::newRow("owner with ids sees all") << "owner:b2" << "C,A,B";
        // The user's ids name b2 first, but the result follows the branch list, where b3 precedes
        // b2, so C comes before B.
        QTest::newRow("limited keeps the given order") << "manager:b2,b3" << "C,B";
        QTest::newRow("without ids sees all") << "manager" << "C,A,B";
        // Ids that match nothing give an empty result. Falling back to the full list here would
        // show a limited manager every branch.
        QTest::newRow("ids of no branch") << "manager:zz" << "";
    }
    void visibleBranches()
    {
        QFETCH(QString, user);
        QFETCH(QString, names);
        // The list is sorted neither by id nor by name, so a result that got sorted on the way
        // would fail the rows.
        const QList<Branch> all = {Branch("b3", "c", "C", std::nullopt), Branch("b1", "a", "A", std::nullopt),
                                   Branch("b2", "b", "B", std::nullopt)};
        QStringList got;
        for (const Branch &b : visibleBranchesFor(::user(user), all))
            got.append(b.name());
        QCOMPARE(got.join(QLatin1Char(',')), names);
    }

    void implications_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("closed");
        // bills.reopen brings bills.close, and that one needs floor, so a single key ends up as
        // three.
        QTest::newRow("reopen") << "bills.reopen" << "floor,bills.close,bills.reopen";
        QTest::newRow("writeoff") << "bills.writeoff" << "floor,bills.close,bills.writeoff";
        // The output has a fixed permission order whatever order was given. The last row shows the
        // same with three keys that imply nothing.
        QTest::newRow("kitchen and floor in any order") << "kitchen,floor" << "floor,kitchen";
        QTest::newRow("comp") << "bills.comp" << "floor,bills.comp";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("nothing implied") << "audit,reports,menu.manage" << "menu.manage,reports,audit";
    }
    void implications()
    {
        QFETCH(QString, given);
        QFETCH(QString, closed);
        const PermissionSet out = withImpliedPermissions(perms(given));
        QCOMPARE(out.wireKeys().join(QLatin1Char(',')), closed);
        // Closed: a second pass adds nothing.
        QCOMPARE(withImpliedPermissions(out), out);
    }

    void toggling_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<QString>("after");
        QTest::newRow("writeoff on brings floor and close") << "" << "bills.writeoff" << "floor,bills.close,bills.writeoff";
        // Switching off is not the mirror of switching on: only the tapped key goes, while floor
        // and bills.close stay.
        QTest::newRow("writeoff off leaves them") << "floor,bills.close,bills.writeoff" << "bills.writeoff" << "floor,bills.close";
        // bills.close implies floor, so taking floor away would leave a set that lacks something
        // it implies. The tap therefore changes nothing.
        QTest::newRow("implied floor ignores the tap") << "floor,bills.close" << "floor" << "floor,bills.close";
        QTest::newRow("close held by reopen ignores the tap") << "floor,bills.close,bills.reopen" << "bills.close"
                                                             << "floor,bills.close,bills.reopen";
        QTest::newRow("plain off") << "floor,kitchen" << "kitchen" << "floor";
    }
    // The selected sets in the rows already contain what they imply; a toggle starts from such a
    // set and has to end in one.
    void toggling()
    {
        QFETCH(QString, selected);
        QFETCH(QString, tapped);
        QFETCH(QString, after);
        QCOMPARE(togglePermission(perms(selected), *permissionFromWireKey(tapped)).wireKeys().join(QLatin1Char(',')), after);
    }

    void groupsHoldEveryPermissionOnce()
    {
        QList<Permission> seen;
        QStringList keys;
        for (const PermissionGroup &g : permissionGroups()) {
            keys.append(g.key);
            seen += g.permissions;
        }
        QCOMPARE(keys, QStringList({"service", "manage", "insight"}));
        // A set drops duplicates, so this equality only shows that no permission is missing. The
        // size of the plain list catches one that sits in two groups. A new permission has to be
        // put into a group, and the 16 raised with it.
        QCOMPARE(PermissionSet(seen), PermissionSet::all());
        QCOMPARE(seen.size(), 16);
        // The text key has an underscore and a small letter where the enumerator has a capital:
        // billsClose gives bills_close. A name without a capital stays as it is.
        QCOMPARE(permissionTextKey(Permission::billsClose), QStringLiteral("bills_close"));
        QCOMPARE(permissionTextKey(Permission::floor), QStringLiteral("floor"));
        QCOMPARE(permissionTextKey(Permission::settingsPayments), QStringLiteral("settings_payments"));
    }

    void grouping_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("groups");
        // The groups come out as owner, manager, custom, waiter, kitchen although the list starts
        // with a waiter. Within a group the list order holds, so W1, W2 and X follow in turn, and
        // X, whose role text is barista, is placed with the waiters.
        QTest::newRow("no query: display order, list order kept") << "" << "owner:O|manager:M|custom:C|waiter:W1,W2,X|kitchen:K";
        // The query is trimmed and compared without regard to case, so "ZEY " finds Zeynep. A role
        // without a match leaves no empty group behind.
        QTest::newRow("capitals and a trailing blank") << "ZEY " << "waiter:W2";
        QTest::newRow("matches the e-mail") << "kitchen@" << "kitchen:K";
        QTest::newRow("no-break space around") << "\u00a0ali\u3000" << "owner:O";
        QTest::newRow("nothing") << "qqq" << "";
    }
    void grouping()
    {
        QFETCH(QString, query);
        QFETCH(QString, groups);
        // Without roleText the member carries no raw role text at all, which differs from an empty
        // one. Only X in the list below passes a text.
        auto m = [](const char *id, const char *name, const char *email, Role role, const char *roleText = nullptr) {
            return StaffMember(QString::fromUtf8(id), QString::fromUtf8(email), QString::fromUtf8(name), role, true, {}, {}, false,
                               std::nullopt, roleText ? std::optional<QString>(QString::fromUtf8(roleText)) : std::nullopt);
        };
        const QList<StaffMember> list = {m("W1", "Emre", "w1@x.test", Role::waiter), m("K", "Ayşe", "kitchen@x.test", Role::kitchen),
                                         m("W2", "Zeynep", "w2@x.test", Role::waiter), m("C", "Mert", "c@x.test", Role::custom),
                                         m("M", "Selin", "m@x.test", Role::manager), m("O", "Ali Owner", "o@x.test", Role::owner),
                                         m("X", "Odd", "x@x.test", Role::waiter, "barista")};
        QStringList out;
        for (const auto &[role, members] : groupStaffByRole(list, query)) {
            QStringList ids;
            for (const StaffMember &s : members)
                ids.append(s.id());
            out.append(enumName(role) + QLatin1Char(':') + ids.join(QLatin1Char(',')));
        }
        QCOMPARE(out.join(QLatin1Char('|')), groups);
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("initials");
        // Only the first two words count, and their letters are raised to upper case.
        QTest::newRow("three lower-case words") << "ada lovelace byron" << "" << "AL";
        // A no-break space is a blank too, so this name counts as empty and the e-mail steps in,
        // with one letter only.
        QTest::newRow("only blanks: the e-mail") << "  \u00a0 " << "zoe@x.test" << "Z";
        QTest::newRow("nothing at all") << " " << "" << "";
        QTest::newRow("lower-case non-ASCII") << "çağla şahin" << "" << "ÇŞ";
        // U+1D49C takes two UTF-16 units. Taking just the first QChar of the word would cut the
        // surrogate pair in half.
        QTest::newRow("a letter outside the BMP") << "\U0001D49C b" << "" << "\U0001D49CB";
        // The spaces around U+2003 form one separator together with it. Splitting at each single
        // blank would put empty words between the two names.
        QTest::newRow("runs of mixed blanks") << "\tEmre \u2003 demir" << "" << "ED";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, initials);
        const StaffMember m("us_1", email, name, Role::waiter, true, {}, {}, false, std::nullopt);
        QCOMPARE(staffInitials(m), initials);
    }

    void statusAndBranches()
    {
        const QList<Branch> branches = {Branch("b1", "a", "Moda", std::nullopt), Branch("b2", "b", "Kadıköy", std::nullopt)};
        auto m = [](Role role, bool active, bool mustChange, QStringList ids) {
            return StaffMember("us_1", "e@x.test", "N", role, active, std::move(ids), {}, mustChange, std::nullopt);
        };
        // Inactive outranks mustChange: with both conditions met the status is disabled, not
        // pending.
        QCOMPARE(staffStatus(m(Role::waiter, false, true, {})), StaffStatus::disabled);
        QCOMPARE(staffStatus(m(Role::waiter, true, true, {})), StaffStatus::pending);
        QCOMPARE(staffStatus(m(Role::waiter, true, false, {})), StaffStatus::active);
        // No value and an empty text mean different things. An owner gets nullopt even with b1
        // listed, while a waiter whose only id matches no branch gets an empty string.
        QCOMPARE(staffBranchNames(m(Role::owner, true, false, {"b1"}), branches), std::nullopt);
        QCOMPARE(*staffBranchNames(m(Role::waiter, true, false, {"zz"}), branches), QString());
        // The unknown zz is skipped without leaving a stray comma, and the names do not follow the
        // branch list, where Moda comes first.
        QCOMPARE(*staffBranchNames(m(Role::waiter, true, false, {"b2", "zz", "b1"}), branches), QStringLiteral("Kadıköy, Moda"));
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("120 letters") << QString(120, QLatin1Char('a')) << true;
        // The raw length is 124; trimming leaves 121, one more than the limit of 120.
        QTest::newRow("121 letters after trimming") << QStringLiteral("  ") + QString(121, QLatin1Char('a')) + QStringLiteral(" ") << false;
        // 122 characters before trimming and 120 after it, so the length has to be measured on the
        // trimmed name, with both special spaces treated as blanks.
        QTest::newRow("120 letters inside blanks") << QStringLiteral("\u00a0") + QString(120, QLatin1Char('a')) + QStringLiteral("\u3000") << true;
        QString emoji;
        for (int i = 0; i < 120; ++i)
            emoji += QStringLiteral("\U0001F600");
        // 240 UTF-16 units, 120 code points.
        QTest::newRow("120 emoji") << emoji << true;
        // Together with the row before, this fixes the unit of the limit: measured by size(), 120
        // emoji would be 240 and be refused.
        QTest::newRow("121 emoji") << emoji + QStringLiteral("\U0001F600") << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("only a no-break space") << "\u00a0" << false;
        QTest::newRow("one letter") << " a " << true;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(isValidStaffName(name), valid);
    }

    void emails_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "ada@demo.test" << true;
        // A no-break space at the edge is trimmed away, while the same character inside the
        // address makes it invalid, as a row below shows.
        QTest::newRow("outer blanks trimmed") << "  ada@demo.test\u00a0" << true;
        QTest::newRow("blank inside") << "ada lovelace@demo.test" << false;
        QTest::newRow("no-break space inside") << "ada\u00a0l@demo.test" << false;
        QTest::newRow("ideographic space inside") << "ada@demo\u3000x.test" << false;
        QTest::newRow("tab inside") << "ada@de\tmo.test" << false;
        QTest::newRow("no at sign") << "ada.demo.test" << false;
        QTest::newRow("two at signs") << "a@b@demo.test" << false;
        QTest::newRow("no dot after the at sign") << "ada@demotest" << false;
        // A dot after the at sign is not enough by itself. It needs something between it and the
        // at sign, and something behind it, as the next row shows.
        QTest::newRow("dot right after the at sign only") << "ada@.test" << false;
        QTest::newRow("dot at the end only") << "ada@demo." << false;
        QTest::newRow("dot before the at sign only") << "a.da@demo" << false;
        QTest::newRow("nothing before the at sign") << "@demo.test" << false;
        // left(9) applies to the literal alone and cuts it to "@demo.tes", so the length is 245 +
        // 9 = 254, the longest one accepted. The next row has 246 + 9 = 255.
        QTest::newRow("254 characters") << QString(245, QLatin1Char('a')) + QStringLiteral("@demo.test").left(9) << true;
        QTest::newRow("255 characters") << QString(246, QLatin1Char('a')) + QStringLiteral("@demo.tes") << false;
    }
    void emails()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        // currentDataTag() returns a char pointer; against a QByteArray the text is compared, not
        // the address. The size checks make sure that the two limit rows really have the length
        // their names claim.
        if (QTest::currentDataTag() == QByteArray("254 characters"))
            QCOMPARE(email.size(), 254);
        if (QTest::currentDataTag() == QByteArray("255 characters"))
            QCOMPARE(email.size(), 255);
        QCOMPARE(isValidStaffEmail(email), valid);
    }
};

// Runs without a GUI application. The .moc include is needed because the Q_OBJECT class sits in a
// .cpp file, and it has to come after the class.
QTEST_GUILESS_MAIN(TestStaffRules)
#include "tst_staff_rules.moc"
