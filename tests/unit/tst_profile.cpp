/*
 * Checks what the profile page derives from the signed-in user: the links that role and
 * permissions open, the initials shown for a name, and a language's own name. userOf builds the
 * user through AppUser::fromJson, so the rows exercise the same reading of roles and permission
 * lists as real data. The functions tested are static, and no view model is created.
 */
#include "profileviewmodel.h"
#include "records/session.h"

#include <QJsonArray>
#include <QTest>

using namespace pelvo;

namespace {
// `permissions` null: the key is left out, so the role's defaults apply.
AppUser userOf(const QString &role, const QVariant &permissions, const QStringList &branches = {})
{
    QJsonObject json{{"id", "us_9"}, {"email", "x@y.z"}, {"name", "X"}, {"role", role},
                     {"tenant", QJsonObject{{"id", "tn_1"}, {"slug", "demo"}, {"name", "Demo"}}},
                     {"branch_ids", QJsonArray::fromStringList(branches)},
                     {"password_expires_at", "2030-01-01T00:00:00.000Z"}};
    // An invalid QVariant is null and leaves the key out, while one holding an empty list is not
    // null and writes []. The first means the role's defaults, the second a list that grants
    // nothing.
    if (!permissions.isNull())
        json.insert("permissions", QJsonArray::fromStringList(permissions.toStringList()));
    // A fixture that does not read stops the whole run, since its rows would otherwise fail for a
    // reason unrelated to links.
    auto read = AppUser::fromJson(json);
    if (!read.ok())
        qFatal("fixture user does not read");
    return read.value();
}

// Keeps the order of the links, so the comparison checks the sequence as well as the selection.
QStringList routesOf(const QList<ProfileLink> &links)
{
    QStringList out;
    for (const auto &link : links)
        out.append(link.route);
    return out;
}
} // namespace

class TestProfile : public QObject
{
    Q_OBJECT

private slots:
    void links_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QVariant>("permissions");
        QTest::addColumn<QStringList>("branches");
        QTest::addColumn<QStringList>("routes");
        // Left invalid, which userOf takes as a missing permissions key.
        const QVariant defaults;
        // The list sent is empty, so all eight links come from the role alone.
        QTest::newRow("owner: all eight, whatever the list says")
            << "owner" << QVariant(QStringList{}) << QStringList{}
            << QStringList{"StaffRoute", "TablesAdminRoute", "BranchesRoute", "HistoryRoute", "ReviewsRoute",
                           "ReceivablesRoute", "BusinessSettingsRoute", "ActivityRoute"};
        // A manager's defaults are everything but the settings of payments and branches.
        QTest::newRow("manager by role defaults")
            << "manager" << defaults << QStringList{}
            << QStringList{"StaffRoute", "TablesAdminRoute", "HistoryRoute", "ReviewsRoute", "ReceivablesRoute",
                           "ActivityRoute"};
        // An explicit list replaces the defaults and does not add to them: staff, reviews and
        // activity, which the row above has, are gone. Receivables shows without reports or
        // bills.close in the list, so those two are not its only way in.
        QTest::newRow("manager with explicit branches and a list without staff")
            << "manager" << QVariant(QStringList{"floor", "history", "tables.manage"}) << QStringList{"br_1", "br_2"}
            << QStringList{"TablesAdminRoute", "HistoryRoute", "ReceivablesRoute"};
        QTest::newRow("waiter by defaults: no section") << "waiter" << defaults << QStringList{} << QStringList{};
        QTest::newRow("kitchen by defaults") << "kitchen" << defaults << QStringList{} << QStringList{};
        QTest::newRow("custom role with reports only")
            << "custom" << QVariant(QStringList{"reports"}) << QStringList{} << QStringList{"ReceivablesRoute"};
        QTest::newRow("bills.close alone reaches receivables")
            << "custom" << QVariant(QStringList{"bills.close"}) << QStringList{} << QStringList{"ReceivablesRoute"};
    }
    void links()
    {
        QFETCH(QString, role);
        QFETCH(QVariant, permissions);
        QFETCH(QStringList, branches);
        QFETCH(QStringList, routes);
        QCOMPARE(routesOf(ProfileViewModel::linksFor(userOf(role, permissions, branches))), routes);
    }

    // Without a user there is no role to fall back on, so no link is offered.
    void noUserNoLinks() { QVERIFY(ProfileViewModel::linksFor(std::nullopt).isEmpty()); }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("two words") << "ada lovelace" << "AL";
        // Leading and doubled spaces make no empty words, so J and L come from the first two real
        // ones.
        QTest::newRow("three words take two") << "  Jean  Luc Picard " << "JL";
        // A tab and a line break in a row count as one gap.
        QTest::newRow("tabs and new lines split") << "ayşe\t\nyılmaz" << "AY";
        QTest::newRow("one word") << "Cher" << "C";
        QTest::newRow("empty") << "   " << "";
        // A surrogate pair and a flag (two pairs) stay whole, never half a character.
        QTest::newRow("emoji outside the BMP") << QString::fromUtf8("\U0001F600 Smile") << QString::fromUtf8("\U0001F600S");
        QTest::newRow("flag") << QString::fromUtf8("\U0001F1F9\U0001F1F7 team") << QString::fromUtf8("\U0001F1F9\U0001F1F7T");
        // The e and its accent are two code points but one character to the reader; the accent
        // must stay with the letter through the upper-casing.
        QTest::newRow("combining accent") << QString::fromUtf8("e\u0301mile zola") << QString::fromUtf8("E\u0301Z");
        // Arabic has no letter case, so the first letters come back unchanged, in the order of the
        // words.
        QTest::newRow("Arabic") << QString::fromUtf8("سارة أحمد") << QString::fromUtf8("سأ");
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(ProfileViewModel::initialsOf(name), initials);
    }

    void languageNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("tr") << "tr" << QString::fromUtf8("Türkçe");
        QTest::newRow("ja") << "ja" << QString::fromUtf8("日本語");
        // The code itself comes back, so the caller has something to show for a language it has no
        // name for.
        QTest::newRow("unknown code shows itself") << "nl" << "nl";
    }
    void languageNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(ProfileViewModel::languageNativeName(code), name);
    }
};

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
