/*
 * Exercises the shared state holders through their public calls, with loads the test finishes by
 * hand and settings kept in a temporary ini file. A finished load passes from the fake loader into
 * the branch list, and from there to the selected branch, the row model and the single-branch
 * holders, so one answer is checked at several ends. The settings tests write through one
 * QSettings, destroy it and open another, which stands for a restart of the app. The last test
 * builds the real container and checks that its holders are shared and read the same stored keys.
 */
#include "fakeloader.h"

#include "container/appcontainer.h"
#include "container/holderfamily.h"
#include "providers/branchholder.h"
#include "providers/branchlistholder.h"
#include "kitchenservices.h"
#include "kitchenstationholder.h"
#include "providers/muteflagholder.h"
#include "providers/selectedbranchholder.h"

#include <QJSEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace pelvo;

namespace {

// Users made here differ only in what derives from the id; role and tenant are fixed, so a changed
// id is what tells the list that somebody else signed in.
AppUser user(const QString &id)
{
    return AppUser(id, id + QStringLiteral("@demo.test"), id, Role::waiter, TenantInfo(QStringLiteral("tn_1"), QStringLiteral("demo"), QStringLiteral("Demo"), std::nullopt),
                   {}, QDateTime(), PermissionSet());
}

// Turns "b1,b2" into two active branches: b1 with slug "b1-slug" and name "B1", then b2 likewise.
// Empty parts are skipped, so an empty text gives an empty list rather than one branch with an
// empty id.
QList<ManagedBranch> branches(const QString &ids)
{
    QList<ManagedBranch> out;
    for (const QString &id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.append(ManagedBranch(id, id + QStringLiteral("-slug"), id.toUpper(), std::nullopt, true));
    return out;
}

// Member order matters. The list starts its first load while it is being constructed and calls
// both lambdas through `this`, so the loader and the signed-in user must already exist. The
// selection points at the list, so it comes last and is destroyed first.
struct BranchRig {
    FakeLoader<QList<ManagedBranch>> loader;
    std::optional<AppUser> signedIn = user(QStringLiteral("us_1"));
    BranchListHolder list{[this] { return loader.next(); }, [this] { return signedIn; }};
    SelectedBranchHolder selected{&list};
};

} // namespace

class TestAppProviders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString iniPath() const { return m_dir.filePath(QStringLiteral("prefs.ini")); }
    // Each call opens the same file anew. The caller owns the result, and destroying it writes
    // pending values to disk, which is why the writers below sit in their own scopes.
    std::unique_ptr<QSettings> openIni() const { return std::make_unique<QSettings>(iniPath(), QSettings::IniFormat); }

private slots:
    // Runs before every data row as well as every plain test, so no stored value leaks from one
    // row into the next.
    void init() { QFile::remove(iniPath()); }
    // Loads a test left open end here, after the holders that awaited them.
    void cleanup() { settleLoads(); }

    // Steps, one a ';': "list a,b" / "empty" / "fail" finish the newest running load; "invalidate",
    // "reload" start one; "pick x" is the picker; "user" signs another user in. `expected` is the
    // selection at start and after each step ("-" for none).
    void selectedBranch_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none while the first load runs, then the first branch") << "list b1,b2" << "-;b1";
        // The last list puts b3 first, yet b2 stays: the pick is held by id, not by position.
        QTest::newRow("kept across a reload that still holds it") << "list b1,b2;pick b2;reload;list b3,b1,b2" << "-;b1;b2;b2;b2";
        QTest::newRow("kept while a retry runs and after it, whatever the order") << "list b1,b2;pick b2;invalidate;list b2,b1" << "-;b1;b2;b2;b2";
        // The new list lacks b2, so the selection moves to b3, the first entry. While the load
        // still runs, the old b2 keeps showing.
        QTest::newRow("falls back to the first when the pick is gone") << "list b1,b2;pick b2;invalidate;list b3,b1" << "-;b1;b2;b2;b3";
        // A successful load without b2 replaces the pick for good: b1 is then the selection, and
        // b2 coming back does not bring the old pick with it.
        QTest::newRow("the fallback stays when the old pick comes back") << "list b1,b2;pick b2;reload;list b1;reload;list b1,b2" << "-;b1;b2;b2;b1;b1;b1";
        QTest::newRow("none for an account without branches") << "empty" << "-;-";
        QTest::newRow("branches arriving later select the first") << "empty;invalidate;list b4,b5" << "-;-;-;b4";
        QTest::newRow("none when the load failed") << "fail" << "-;-";
        // A failure after invalidate hides the selection but does not forget it: the next good
        // list holds b1 first and still gives b2. Only a list that loaded without the pick drops
        // it.
        QTest::newRow("a failed retry shows none, the next one restores the pick") << "list b1,b2;pick b2;invalidate;fail;invalidate;list b1,b2" << "-;b1;b2;b2;-;-;b2";
        // Differs from the row above in how the load began: after reload a failure leaves the old
        // list, and so the selection, in place.
        QTest::newRow("a failed quiet reload keeps the pick") << "list b1,b2;pick b2;reload;fail" << "-;b1;b2;b2;b2";
        QTest::newRow("a pick of a branch not in the list is ignored") << "list b1,b2;pick b9" << "-;b1;b1";
        // The old pick b2 is also in the new user's list, but the result is b1, so picks do not
        // carry over between users. Nothing is selected while the new user's list loads.
        QTest::newRow("another user starts at the first branch") << "list b1,b2;pick b2;user;list b1,b2" << "-;b1;b2;-;b1";
    }
    void selectedBranch()
    {
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        BranchRig rig;
        // Starts with the selection before any step, so `expected` holds one entry more than there
        // are steps.
        QStringList seen{rig.selected.branchId().value_or(QStringLiteral("-"))};
        // Counts up from the rig's us_1, so the first "user" step signs in us_2 and each further
        // one is again a different user.
        int users = 1;
        for (QString step : steps.split(QLatin1Char(';'))) {
            step = step.trimmed();
            // Everything after the first blank: "list b1,b2" gives "b1,b2", and a step without an
            // argument gives an empty text.
            const QString arg = step.section(QLatin1Char(' '), 1);
            if (step.startsWith(u"list"))
                rig.loader.succeed(rig.loader.newestOpen(), branches(arg));
            else if (step == u"empty")
                rig.loader.succeed(rig.loader.newestOpen(), {});
            else if (step == u"fail")
                rig.loader.fail(rig.loader.newestOpen(), ApiError::networkError(QStringLiteral("connectionError")));
            else if (step == u"invalidate")
                rig.list.invalidate();
            else if (step == u"reload")
                rig.list.reload();
            else if (step.startsWith(u"pick"))
                rig.selected.select(arg);
            else if (step == u"user")
                rig.list.setUser(user(QStringLiteral("us_%1").arg(++users)));
            else
                QFAIL(qPrintable(step));
            // Recorded straight after each step, so states that last only while a load runs are
            // compared too, not just the final one.
            seen.append(rig.selected.branchId().value_or(QStringLiteral("-")));
        }
        QCOMPARE(seen.join(QLatin1Char(';')), expected);
    }

    void branchListFollowsTheUser()
    {
        BranchRig rig;
        // The rig's constructor has already asked for the first load; the counts below build on
        // this 1.
        QCOMPARE(rig.loader.started(), 1);
        rig.loader.succeed(0, branches(QStringLiteral("b1")));
        rig.list.setUser(rig.signedIn); // the same user again: nothing to load
        QCOMPARE(rig.loader.started(), 1);
        // The list reads the user through its callback, so changing the variable does nothing
        // until onUserChanged() is called.
        rig.signedIn.reset();
        rig.list.onUserChanged();
        QCOMPARE(rig.loader.started(), 1);
        QVERIFY(!rig.list.hasData());
        QVERIFY(!rig.selected.hasBranch());
        // The id is the same us_1 as before, but the sign-out in between dropped the data, so this
        // counts as a new user and takes the load count from 1 to 2.
        rig.signedIn = user(QStringLiteral("us_1"));
        rig.list.onUserChanged(); // the same user after a new sign-in loads again
        QCOMPARE(rig.loader.started(), 2);
    }

    void compactAndManagedListsAreOneLoad()
    {
        BranchRig rig;
        // Built by hand because branches() makes only active ones without an address; here both
        // fields differ from that, so losing either on the way shows up.
        rig.loader.succeed(0, {ManagedBranch(QStringLiteral("br_1"), QStringLiteral("moda"), QStringLiteral("Moda"), QStringLiteral("Street 1"), false)});
        QCOMPARE(rig.list.branches(), (QList<Branch>{Branch(QStringLiteral("br_1"), QStringLiteral("moda"), QStringLiteral("Moda"), QStringLiteral("Street 1"))}));
        QCOMPARE(rig.list.managedBranches().first().isActive(), false);
        KeyedListModel *model = rig.list.model();
        // Finds a role number by its name, the way a view's delegate names it. The reverse lookup
        // gives 0, Qt::DisplayRole, for a name the model lacks.
        const auto role = [model](const char *name) { return model->roleNames().key(name); };
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->data(model->index(0), role("id")).toString(), QStringLiteral("br_1"));
        QCOMPARE(model->data(model->index(0), role("address")).toString(), QStringLiteral("Street 1"));
        QCOMPARE(model->data(model->index(0), role("isActive")).toBool(), false);
        QCOMPARE(rig.list.count(), 1);
    }

    // A reload that renames one branch tells the views about that row alone; a new user's
    // list replaces the rows without a reset either.
    void modelFollowsEachLoadRowByRow()
    {
        BranchRig rig;
        rig.loader.succeed(0, branches(QStringLiteral("b1,b2,b3")));
        KeyedListModel *model = rig.list.model();
        // The spies are attached after the first load, so they count only what the later steps
        // cause.
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        rig.list.reload();
        auto next = branches(QStringLiteral("b1,b2,b3"));
        // Same id and slug, new name. Rows are matched by id, so this must arrive as one
        // dataChanged for row 1 and not as a removal plus an insertion.
        next[1] = ManagedBranch(QStringLiteral("b2"), QStringLiteral("b2-slug"), QStringLiteral("Renamed"), std::nullopt, true);
        rig.loader.succeed(1, next);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(removed.size(), 0);
        // A failed quiet reload keeps the rows.
        rig.list.reload();
        // Loads are numbered from 0 in the order they start: 0 came from the rig, 1 from the first
        // reload and 2 from this one.
        rig.loader.fail(2, ApiError::networkError(QStringLiteral("connectionError")));
        QCOMPARE(model->rowCount(), 3);
        // Signed out: the rows go.
        rig.signedIn.reset();
        rig.list.onUserChanged();
        QCOMPARE(model->rowCount(), 0);
        // Covers the whole test: the rename, the failed reload and the sign-out all went by
        // without a reset, which would make views lose their scroll position and delegates.
        QCOMPARE(reset.size(), 0);
    }

    // Screens bind to the shared holder properties through the concrete holder.
    void listPropertiesReachScripts()
    {
        BranchRig rig;
        rig.loader.succeed(0, branches(QStringLiteral("b1,b2")));
        // Without this the engine would take ownership of parentless objects and could delete
        // them, although they are members of a rig on the stack.
        QJSEngine::setObjectOwnership(&rig.list, QJSEngine::CppOwnership);
        QJSEngine::setObjectOwnership(&rig.selected, QJSEngine::CppOwnership);
        {
            // The inner scope ends the engine and its wrappers before the rig's objects go away.
            QJSEngine engine;
            QJSValue value = engine.newQObject(&rig.list);
            QCOMPARE(value.property(QStringLiteral("hasData")).toBool(), true);
            QCOMPARE(value.property(QStringLiteral("loading")).toBool(), false);
            QCOMPARE(value.property(QStringLiteral("count")).toInt(), 2);
            QCOMPARE(value.property(QStringLiteral("model")).property(QStringLiteral("count")).toInt(), 2);
            // A script method needs its object as `this`, so the model is passed as the instance;
            // row 1 of b1, b2 is b2.
            QCOMPARE(value.property(QStringLiteral("model")).property(QStringLiteral("idAt")).callWithInstance(value.property(QStringLiteral("model")), {1}).toString(),
                     QStringLiteral("b2"));
            QJSValue selected = engine.newQObject(&rig.selected);
            QCOMPARE(selected.property(QStringLiteral("branchId")).toString(), QStringLiteral("b1"));
            // Writing the property from a script takes effect in the C++ holder, as the next check
            // reads it there.
            selected.setProperty(QStringLiteral("branchId"), QStringLiteral("b2"));
            QCOMPARE(rig.selected.branchIdText(), QStringLiteral("b2"));
        }
    }

    // One branch by id follows the list's loads: found while a loaded list holds it.
    void branchHolderFollowsTheList()
    {
        BranchRig rig;
        // The factory makes one holder per id and refers to the rig, so family and lease are
        // declared after it and are destroyed before it.
        KeyedFamily<BranchHolder> family([&rig](const QString &id) { return new BranchHolder(&rig.list, id); });
        auto lease = family.lease(QStringLiteral("b2"));
        QVERIFY(!lease->found());
        rig.loader.succeed(0, branches(QStringLiteral("b1,b2")));
        QVERIFY(lease->found());
        QCOMPARE(lease->name(), QStringLiteral("B2"));
        // Attached once b2 has been found, so the signal for its first appearance is not counted.
        QSignalSpy changed(lease.get(), &BranchHolder::branchChanged);
        rig.list.reload();
        rig.loader.succeed(1, branches(QStringLiteral("b1,b2,b3")));
        QCOMPARE(changed.size(), 0); // its branch did not change
        rig.list.reload();
        // The list loaded well but no longer holds b2, so the holder reports not found and its
        // name goes back to empty instead of keeping "B2".
        rig.loader.succeed(2, branches(QStringLiteral("b1")));
        QVERIFY(!lease->found());
        QCOMPARE(lease->name(), QString());
    }

    void muteFlag_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("muted");
        // An invalid QVariant means the key is never written, which differs from a stored false
        // even though both read as not muted.
        QTest::newRow("nothing stored") << QVariant() << false;
        QTest::newRow("stored true") << QVariant(true) << true;
        QTest::newRow("stored false") << QVariant(false) << false;
    }
    void muteFlag()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, muted);
        for (const char *key : {MuteFlagHolder::kKitchenKey, MuteFlagHolder::kReadyKey}) {
            // init() ran once for the row, but the loop tries two keys, so the file is removed
            // again for each.
            QFile::remove(iniPath());
            {
                auto prefs = openIni();
                if (stored.isValid())
                    prefs->setValue(QLatin1StringView(key), stored);
            }
            auto prefs = openIni();
            MuteFlagHolder flag(prefs.get(), QString::fromLatin1(key));
            QCOMPARE(flag.muted(), muted); // already at the start, before any event loop turn
        }
    }

    void muteFlagSurvivesARestart()
    {
        {
            auto prefs = openIni();
            // Declared after the settings it points to, so it is destroyed before them.
            MuteFlagHolder kitchen(prefs.get(), QString::fromLatin1(MuteFlagHolder::kKitchenKey));
            QSignalSpy changed(&kitchen, &MuteFlagHolder::mutedChanged);
            kitchen.setMuted(true);
            QVERIFY(kitchen.muted());
            QCOMPARE(changed.count(), 1);
        }
        auto prefs = openIni();
        // Each temporary reads its value on construction; only the kitchen switch was set, so the
        // ready one must still be off.
        QVERIFY(MuteFlagHolder(prefs.get(), QString::fromLatin1(MuteFlagHolder::kKitchenKey)).muted());
        QVERIFY2(!MuteFlagHolder(prefs.get(), QString::fromLatin1(MuteFlagHolder::kReadyKey)).muted(),
                 "the two sound switches are kept apart");
    }

    void kitchenStation_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("station"); // "" = all stations
        QTest::newRow("nothing stored") << QVariant() << "";
        QTest::newRow("empty text: all stations") << QVariant(QString()) << "";
        QTest::newRow("bar") << QVariant(QStringLiteral("bar")) << "bar";
        QTest::newRow("kitchen") << QVariant(QStringLiteral("kitchen")) << "kitchen";
        // Only an empty or missing value means all stations. Any other text that is not an exact
        // station name becomes kitchen, so "Bar" with a capital does not select the bar.
        QTest::newRow("unknown name: kitchen") << QVariant(QStringLiteral("grill")) << "kitchen";
        QTest::newRow("names are exact") << QVariant(QStringLiteral("Bar")) << "kitchen";
    }
    void kitchenStation()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, station);
        {
            auto prefs = openIni();
            if (stored.isValid())
                prefs->setValue(QLatin1StringView(KitchenStationHolder::kKey), stored);
        }
        auto prefs = openIni();
        KitchenStationHolder holder(prefs.get());
        QCOMPARE(holder.stationName(), station);
        QCOMPARE(holder.allStations(), station.isEmpty());
    }

    void kitchenStationSurvivesARestart()
    {
        {
            // Three lifetimes of the holder share one file: the first stores bar, the second reads
            // it and goes back to all, and the third finds all again.
            auto prefs = openIni();
            KitchenStationHolder holder(prefs.get());
            QSignalSpy changed(&holder, &KitchenStationHolder::stationChanged);
            holder.setKitchenStation(Station::bar);
            QCOMPARE(holder.station(), std::optional<Station>(Station::bar));
            QCOMPARE(changed.count(), 1);
        }
        {
            auto prefs = openIni();
            KitchenStationHolder holder(prefs.get());
            QCOMPARE(holder.station(), std::optional<Station>(Station::bar));
            holder.setStationName(QString()); // the screen's "all"
            QVERIFY(holder.allStations());
        }
        auto prefs = openIni();
        QVERIFY(KitchenStationHolder(prefs.get()).allStations());
        // A missing key and an empty text both read as an empty string here, so the check accepts
        // either way of storing "all".
        QCOMPARE(prefs->value(QLatin1StringView(KitchenStationHolder::kKey)).toString(), QString());
    }

    void containerHandsOutOneOfEach()
    {
        {
            // Written and closed before the container opens the file, so its holders find the
            // values when they first read.
            auto prefs = openIni();
            prefs->setValue(QLatin1StringView(MuteFlagHolder::kReadyKey), true);
            prefs->setValue(QLatin1StringView(KitchenStationHolder::kKey), QStringLiteral("bar"));
        }
        // The container receives the settings object as a unique_ptr and so becomes its owner.
        AppContainer container({QUrl(QStringLiteral("http://127.0.0.1:1/v1")), {}}, openIni(), nullptr);
        KitchenServices *kitchen = KitchenServices::of(&container);
        QCOMPARE(KitchenServices::of(&container), kitchen);
        // Only the ready key was stored, so this must be off while readyMute() is on: the two
        // flags come from different keys.
        QVERIFY(!kitchen->mute()->muted());
        QVERIFY(container.readyMute()->muted());
        QCOMPARE(container.readyMute(), container.readyMute());
        QCOMPARE(kitchen->station()->station(), std::optional<Station>(Station::bar));
        // Signed out: the list waits without asking the service, and nothing is selected.
        QCOMPARE(container.selectedBranch(), container.selectedBranch());
        QVERIFY(container.branchList()->isLoading());
        QVERIFY(!container.selectedBranch()->hasBranch());
    }
};

// The tests need no windows, so a QCoreApplication is enough. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAppProviders)
#include "tst_app_providers.moc"
