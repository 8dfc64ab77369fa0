/*
 * Checks which sections the signed-in user gets in the shell, which one stays selected when they
 * change, and when an order that is ready raises a toast. shellSectionsFor works the list out from
 * a user and the remote flags; ShellViewModel holds both, rebuilds the list when either changes
 * and keeps the selection by route. Users are made from JSON and realtime events are handed
 * straight to the model, so no server is needed.
 */
#include "shell/shellviewmodel.h"

#include "container/appcontainer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

namespace {
// Without permissions the role alone decides what the user may see. The rest of the JSON is fixed,
// and userBadge and followsTheContainersUser rely on the names "Ada" and "Demo".
AppUser userOf(const QString &role, const QStringList &permissions = {})
{
    QJsonObject json{{"id", "us_9"}, {"email", "x@y.z"}, {"name", "Ada"}, {"role", role},
                     {"tenant", QJsonObject{{"id", "tn_1"}, {"slug", "demo"}, {"name", "Demo"}}},
                     {"password_expires_at", "2030-01-01T00:00:00.000Z"},
                     {"permissions", QJsonArray::fromStringList(permissions)}};
    return AppUser::fromJson(json).value();
}

// Only the listed flags are set. One that is missing counts as on, as the owner row with an empty
// RemoteConfig shows.
RemoteConfig flags(std::initializer_list<std::pair<const char *, bool>> list)
{
    RemoteConfig c;
    for (const auto &[name, on] : list)
        c.flags.insert(QString::fromLatin1(name), on);
    return c;
}

// Keeps the order of the sections, so the tests that compare routes check the order as well as the
// choice.
QStringList routes(const QList<ShellSection> &sections)
{
    QStringList out;
    for (const auto &s : sections)
        out << s.route;
    return out;
}
} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void sections_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<RemoteConfig>("config");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("waiter") << "waiter" << QStringList{} << RemoteConfig{} << QStringList{"FloorRoute", "ProfileRoute"};
        // The kitchen is this user's only work section. If the flag could hide it, nothing but the
        // profile would be left.
        QTest::newRow("kitchen only ignores the kitchen flag")
            << "kitchen" << QStringList{} << flags({{"kitchen.tab", false}}) << QStringList{"KitchenRoute", "ProfileRoute"};
        QTest::newRow("owner, all flags on")
            << "owner" << QStringList{} << RemoteConfig{}
            << QStringList{"FloorRoute", "MenuRoute", "KitchenRoute", "ReportsRoute", "ProfileRoute"};
        QTest::newRow("owner, reports tab off")
            << "owner" << QStringList{} << flags({{"reports.tab", false}})
            << QStringList{"FloorRoute", "MenuRoute", "KitchenRoute", "ProfileRoute"};
        // The counterpart of the kitchen-only row: this user also has the floor, so here the same
        // flag does hide the kitchen.
        QTest::newRow("floor user, kitchen tab off")
            << "custom" << QStringList{"floor", "kitchen"} << flags({{"kitchen.tab", false}}) << QStringList{"FloorRoute", "ProfileRoute"};
        QTest::newRow("menu flag off") << "manager" << QStringList{} << flags({{"menu.manage", false}})
                                       << QStringList{"FloorRoute", "KitchenRoute", "ReportsRoute", "ProfileRoute"};
    }
    void sections()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(RemoteConfig, config);
        QFETCH(QStringList, expected);
        QCOMPARE(routes(shellSectionsFor(userOf(role, permissions), config)), expected);
    }

    void nobodyKeepsOnlyTheProfile()
    {
        // With nobody signed in the list is still not empty, so there is always a section to
        // select.
        QCOMPARE(routes(shellSectionsFor(std::nullopt, RemoteConfig{})), QStringList{"ProfileRoute"});
    }

    // The sections are the route table's: each carries its route's page and title, with no
    // router alive, and the pages list holds every section whoever is signed in.
    void sectionsComeFromTheRouteTable()
    {
        ShellViewModel model;
        model.setUser(userOf("kitchen"));
        const QVariantMap first = model.sectionMaps().first().toMap();
        QCOMPARE(first.value("route").toString(), QStringLiteral("KitchenRoute"));
        QCOMPARE(first.value("labelKey").toString(), QStringLiteral("nav.kitchen"));
        // The route table has to deliver a usable page address here, although the test creates no
        // router.
        QVERIFY(first.value("page").toUrl().isValid());
        QStringList pages;
        for (const QVariant &p : model.pageMaps())
            pages << p.toMap().value("route").toString();
        // The kitchen user sees two sections, yet all five pages are listed, in the same order as
        // the owner's sections.
        QCOMPARE(pages, (QStringList{"FloorRoute", "MenuRoute", "KitchenRoute", "ReportsRoute", "ProfileRoute"}));
    }

    // Given a container, the model follows its signed-in user.
    void followsTheContainersUser()
    {
        // The settings go to an ini file in a temporary folder, so the test neither reads nor
        // changes the settings of whoever runs it. Declared first, the folder outlives the
        // container that uses the file.
        QTemporaryDir dir;
        AppContainer container({QUrl(QStringLiteral("http://127.0.0.1:1/v1")), {}},
                               std::make_unique<QSettings>(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat), nullptr);
        std::optional<AppUser> signedIn;
        // The source reads the local variable each time it is asked, so the test signs somebody in
        // by assigning to signedIn.
        container.setCurrentUserSource([&signedIn] { return signedIn; });
        ShellViewModel model;
        model.setContainer(&container);
        QCOMPARE(routes(model.sections()), QStringList{"ProfileRoute"});
        signedIn = userOf("waiter");
        // The assignment alone tells nobody; this call makes the model ask for the user again.
        container.notifyCurrentUserChanged();
        QCOMPARE(routes(model.sections()), (QStringList{"FloorRoute", "ProfileRoute"}));
        QCOMPARE(model.userName(), QStringLiteral("Ada"));
    }

    void selectionFollowsItsRoute()
    {
        ShellViewModel model;
        model.setUser(userOf("owner"));
        QCOMPARE(model.selectedRoute(), QStringLiteral("FloorRoute"));
        // The owner's sections are floor 0, menu 1, kitchen 2, reports 3 and profile 4.
        model.select(3); // reports
        QCOMPARE(model.selectedRoute(), QStringLiteral("ReportsRoute"));
        // The menu disappears in front of it: the selection stays on reports, at a new index.
        model.setConfig(flags({{"menu.manage", false}}));
        QCOMPARE(model.selectedRoute(), QStringLiteral("ReportsRoute"));
        // Without the menu the list is floor, kitchen, reports, profile, so reports moves from 3
        // to 2. Keeping the old index would have selected the profile.
        QCOMPARE(model.selectedIndex(), 2);
        // Now reports itself goes: back to the first section.
        model.setConfig(flags({{"menu.manage", false}, {"reports.tab", false}}));
        // Floor, kitchen and profile are left. The selection goes to the first of them and not to
        // whatever now stands at the old index 2, the profile.
        QCOMPARE(model.selectedRoute(), QStringLiteral("FloorRoute"));
        QCOMPARE(model.selectedIndex(), 0);
    }

    void userBadge()
    {
        ShellViewModel model;
        QVERIFY(!model.hasUser());
        model.setUser(userOf("waiter"));
        QCOMPARE(model.tenantName(), QStringLiteral("Demo"));
        QCOMPARE(model.userName(), QStringLiteral("Ada"));
        // The model gives a translation key, not a finished text, so the role can be shown in any
        // language.
        QCOMPARE(model.roleKey(), QStringLiteral("roles.waiter"));
    }

    void readyToastOnlyForFloorStaff_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("toast");
        QTest::addColumn<QString>("text");
        const QByteArray ready = R"({"status":"ready","items":[{"id":"it_1","quantity":2,"product_name":"Çay"}],"table_names":["S1"]})";
        const QString shown = QStringLiteral("Ready: 2× Çay · S1");
        QTest::newRow("waiter gets it") << "waiter" << ready << true << shown;
        // A takeaway has no table: no separator left hanging at the end.
        QTest::newRow("no table") << "waiter" << QByteArray(R"({"status":"ready","items":[{"quantity":1,"product_name":"Tea"}],"table_names":[]})")
                                  << true << QStringLiteral("Ready: 1× Tea");
        // An empty table name is treated like no table at all, otherwise the text would end in a
        // bare separator.
        QTest::newRow("table without name") << "waiter" << QByteArray(R"({"status":"ready","items":[{"quantity":1,"product_name":"Tea"}],"table_names":[""]})")
                                            << true << QStringLiteral("Ready: 1× Tea");
        // Where no toast is expected the text column is not read, so its value in these rows has
        // no meaning.
        QTest::newRow("kitchen-only does not") << "kitchen" << ready << false << shown;
        QTest::newRow("not ready") << "waiter" << QByteArray(R"({"status":"preparing","items":[{"quantity":1,"product_name":"x"}]})") << false << shown;
        QTest::newRow("no items") << "waiter" << QByteArray(R"({"status":"ready","items":[]})") << false << shown;
    }
    void readyToastOnlyForFloorStaff()
    {
        QFETCH(QString, role);
        QFETCH(QByteArray, data);
        QFETCH(bool, toast);
        QFETCH(QString, text);
        Translator translator;
        // The expected texts are English, so the language is set here and doesn't follow the
        // machine's.
        translator.start(nullptr, QStringLiteral("en_US"));
        // The translator and the mute flag are handed to the model by address. Both are declared
        // before it and so are destroyed after it.
        MuteFlagHolder mute(nullptr, QString::fromLatin1(MuteFlagHolder::kReadyKey));
        ShellViewModel model;
        model.setTranslator(&translator);
        model.setReadyMute(&mute);
        model.setUser(userOf(role));
        // The spy records only what is emitted after it is connected, so it has to exist before
        // the event is sent.
        QSignalSpy spy(&model, &ShellViewModel::readyToast);
        model.onRealtimeEvent({QStringLiteral("order_item.prep_changed"), QStringLiteral("br_1"), QJsonDocument::fromJson(data).object()});
        QCOMPARE(spy.size(), toast ? 1 : 0);
        // Without a toast the spy is empty, and the calls to first() below would have nothing to
        // read.
        if (!toast)
            return;
        QCOMPARE(spy.first().at(0).toString(), text);
        // The second argument says whether the chime plays; the flag starts unmuted, so it is
        // true.
        QCOMPARE(spy.first().at(1).toBool(), true);
        mute.setMuted(true);
        model.onRealtimeEvent({QStringLiteral("order_item.prep_changed"), {}, QJsonDocument::fromJson(data).object()});
        // If the muted event gave no toast, last() would still be the first one with true, so this
        // check also proves that a second toast came.
        QCOMPARE(spy.last().at(1).toBool(), false); // muted: toast without the chime
    }
};

QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
