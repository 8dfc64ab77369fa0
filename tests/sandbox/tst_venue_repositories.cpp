/*
 * Checks writes to tables and branches through the real repositories, together with the events
 * that the sandbox announces for them. init() signs in as the owner and opens a realtime socket,
 * and a spy collects every text frame from then on. A test makes a write, reads the state back
 * with a separate list call and compares the collected events with the exact list expected. Events
 * travel apart from the HTTP replies, so those comparisons wait, while results from settle() are
 * checked directly.
 */
#include "netfixture.h"

#include "repositories/branches/branchrepository.h"
#include "repositories/tables/tablesrepository.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using namespace pelvo;

// Table and branch writes against the in-process sandbox, with the realtime socket listening.
class TestVenueRepositories : public QObject
{
    Q_OBJECT

    NetFixture f;
    std::unique_ptr<QWebSocket> m_socket;
    // Watches m_socket, so it is created after the socket and goes before it.
    std::unique_ptr<QSignalSpy> m_frames;

    QJsonObject lastBody(const QString &path)
    {
        const QJsonArray items = f.requests(path);
        return items.isEmpty() ? QJsonObject() : items.last().toObject().value("body").toObject();
    }
    // Turns each frame into type@branch, such as "table.updated@br_1"; an event without a branch
    // ends in a bare "@". The greeting is skipped, so tests list only what their own writes
    // caused.
    QStringList eventTypes() const
    {
        QStringList out;
        for (const auto &args : *m_frames) {
            const QJsonObject e = QJsonDocument::fromJson(args.first().toString().toUtf8()).object();
            if (e.value("type").toString() != QLatin1String("hello"))
                out << e.value("type").toString() + u'@' + e.value("branch_id").toString();
        }
        return out;
    }
    // Asks the service again on each call, so a test compares with stored state and not with the
    // reply to its write. A failure is logged and gives an empty list.
    QList<TableInfo> tables(const QString &branch)
    {
        TablesRepository repository(f.api.get());
        auto result = settle(repository.listTables(branch));
        if (result.isErr())
            qWarning() << result.error().toString();
        return result.isOk() ? result.value() : QList<TableInfo>{};
    }
    // Returns a copy, so the result stays valid when the list passed in is a temporary.
    static std::optional<TableInfo> byId(const QList<TableInfo> &list, const QString &id)
    {
        for (const TableInfo &t : list)
            if (t.id() == id)
                return t;
        return std::nullopt;
    }
    static QStringList idsOf(const QList<TableInfo> &list)
    {
        QStringList out;
        for (const TableInfo &t : list)
            out << t.id();
        return out;
    }

private slots:
    void init()
    {
        f.start();
        f.signInOwner();
        QUrl ws = f.server->baseUrl();
        ws.setScheme("ws");
        ws.setPath(sandbox::SandboxServer::kSocketPath);
        ws.setQuery("ticket=" + f.server->state().issueTicket({"us_1", "s1", {}}));
        m_socket = std::make_unique<QWebSocket>();
        // Attached before open(), so that the greeting cannot slip past the count below.
        m_frames = std::make_unique<QSignalSpy>(m_socket.get(), &QWebSocket::textMessageReceived);
        m_socket->open(ws);
        // Waiting for the greeting makes sure that the socket is connected before a test writes
        // anything; otherwise the first event could be missed.
        QTRY_COMPARE(m_frames->size(), 1); // hello
    }
    void cleanup()
    {
        m_frames.reset();
        m_socket.reset();
        f.stop();
    }

    // The edit carries the whole editable state; an emptied capacity is left out and so cleared.
    void updateSendsTheWholeStateAndClearsCapacity()
    {
        TablesRepository repository(f.api.get());
        const auto created = settle(repository.createTable("br_1", QStringLiteral("Terrace"), "Edit me", 6, true));
        QVERIFY(created.isOk());
        const QString id = created.value().id();
        QCOMPARE(created.value().capacity(), std::optional<qint64>(6));

        // The two empty values travel differently: the empty area is sent as an empty string,
        // while nullopt leaves capacity out of the body. Both end up cleared, as the reload below
        // shows.
        const auto updated = settle(repository.updateTable(id, "Edited", QString(), std::nullopt, false));
        QVERIFY2(updated.isOk(), qPrintable(updated.isErr() ? updated.error().toString() : QString()));
        const QJsonObject body = lastBody("/v1/tables/" + id);
        QCOMPARE(body.keys(), (QStringList{"area", "is_active", "name"}));
        QCOMPARE(body.value("area").toString(), QString());

        const auto reloaded = byId(tables("br_1"), id);
        QVERIFY(reloaded);
        QCOMPARE(reloaded->name(), QStringLiteral("Edited"));
        QCOMPARE(reloaded->area(), QString());
        QVERIFY(!reloaded->isActive());
        QVERIFY(!reloaded->capacity());
        // Creating and editing both announce table.updated, hence two equal entries.
        QTRY_COMPARE(eventTypes(), (QStringList{"table.updated@br_1", "table.updated@br_1"}));
    }

    void updateRefusals_data()
    {
        // Each row breaks a single rule. "S1" in the capacity row is the edited table's own name,
        // so it cannot count as taken, and 101 is the first value over the limit.
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("capacity");
        QTest::addColumn<QString>("code");
        QTest::newRow("taken name") << "S2" << qint64(4) << "name_taken";
        QTest::newRow("capacity over 100") << "S1" << qint64(101) << "invalid_capacity";
        QTest::newRow("blank name") << "  " << qint64(4) << "invalid_name";
    }
    void updateRefusals()
    {
        QFETCH(QString, name);
        QFETCH(qint64, capacity);
        QFETCH(QString, code);
        TablesRepository repository(f.api.get());
        const QString id = tables("br_1").first().id();
        const auto result = settle(repository.updateTable(id, name, QString(), capacity, true));
        QVERIFY(result.isErr());
        QCOMPARE(result.error().code(), code);
        // Read back from the service to show that a refused edit leaves the old name in place.
        QCOMPARE(byId(tables("br_1"), id)->name(), QStringLiteral("S1"));
    }

    void deleteRemovesAFreeTableOnly()
    {
        TablesRepository repository(f.api.get());
        const QList<TableInfo> before = tables("br_1");
        // Relies on the demo data holding at least one table with an open bill and one without.
        // Both are copied out of the list, so they remain usable after the delete.
        const TableInfo busy = *std::find_if(before.begin(), before.end(), [](const TableInfo &t) { return t.bill().has_value(); });
        const TableInfo free = *std::find_if(before.begin(), before.end(), [](const TableInfo &t) { return !t.bill().has_value(); });
        const auto refused = settle(repository.deleteTable(busy.id()));
        QVERIFY(refused.isErr());
        QCOMPARE(refused.error().code(), QStringLiteral("table_has_open_bill"));
        const auto deleted = settle(repository.deleteTable(free.id()));
        QVERIFY(deleted.isOk());
        const QList<TableInfo> after = tables("br_1");
        QCOMPARE(after.size(), before.size() - 1);
        QVERIFY(!byId(after, free.id()));
        // One event for two calls: the refused delete announces nothing.
        QTRY_COMPARE(eventTypes(), QStringList{"table.updated@br_1"});
    }

    void reorder_data()
    {
        // "twice" and "foreign" keep the number of ids right, so a check of the length alone would
        // let them through.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("code");
        QTest::newRow("last to first") << "move" << QString();
        QTest::newRow("one missing") << "drop" << "invalid_order";
        QTest::newRow("one twice") << "twice" << "invalid_order";
        QTest::newRow("another branch's table") << "foreign" << "invalid_order";
    }
    void reorder()
    {
        QFETCH(QString, change);
        QFETCH(QString, code);
        TablesRepository repository(f.api.get());
        const QStringList before = idsOf(tables("br_1"));
        QStringList ids = before;
        if (change == "move")
            ids.move(ids.size() - 1, 0);
        else if (change == "drop")
            ids.removeLast();
        else if (change == "twice")
            ids.last() = ids.first();
        else
            ids.last() = tables("br_2").first().id();
        const auto result = settle(repository.reorderTables("br_1", ids));
        // The ids go out as given even when they are wrong, so the refusal comes from the service
        // and not from the repository.
        QCOMPARE(lastBody("/v1/branches/br_1/tables/order").value("ids").toVariant().toStringList(), ids);
        if (code.isEmpty()) {
            QVERIFY(result.isOk());
            QCOMPARE(idsOf(tables("br_1")), ids);
            QTRY_COMPARE(eventTypes(), QStringList{"table.updated@br_1"});
        } else {
            QVERIFY(result.isErr());
            QCOMPARE(result.error().code(), code);
            // A refused order must leave the old one whole, not partly applied.
            QCOMPARE(idsOf(tables("br_1")), before);
        }
    }

    void rotatingTwiceGivesTheSecondToken()
    {
        TablesRepository repository(f.api.get());
        const TableInfo table = tables("br_1").first();
        // Each call has to give a new code. The list must then hold the second, so the first is no
        // longer the table's code.
        const auto first = settle(repository.rotateTableQr(table.id()));
        const auto second = settle(repository.rotateTableQr(table.id()));
        QVERIFY(first.isOk() && second.isOk());
        QVERIFY(first.value().qrCode() != table.qrCode());
        QVERIFY(second.value().qrCode() != first.value().qrCode());
        QVERIFY(QRegularExpression("^[A-Za-z0-9]{8}$").match(second.value().qrCode()).hasMatch());
        QCOMPARE(byId(tables("br_1"), table.id())->qrCode(), second.value().qrCode());
        // The code is made by the service: the request carries nothing to choose it by.
        QVERIFY(f.requests("/v1/tables/" + table.id() + "/qr").last().toObject().value("body").toObject().isEmpty());
    }

    // Follows one branch from creation to deletion, so the later steps need the id from the first.
    // The refused calls in between must leave no branch behind, which the last-entry check below
    // would notice.
    void branchLifecycle()
    {
        BranchRepository repository(f.api.get());
        const auto created = settle(repository.createBranch("kadikoy-2", "Kadıköy İskele", QString()));
        QVERIFY2(created.isOk(), qPrintable(created.isErr() ? created.error().toString() : QString()));
        // The empty address is sent as a key all the same, and the created branch then reports no
        // address.
        QCOMPARE(lastBody("/v1/branches").keys(), (QStringList{"address", "name", "slug"}));
        QCOMPARE(created.value().slug(), QStringLiteral("kadikoy-2"));
        QVERIFY(!created.value().address());
        QVERIFY(created.value().isActive());
        const QString id = created.value().id();

        const auto taken = settle(repository.createBranch("kadikoy-2", "Again", QString()));
        QVERIFY(taken.isErr());
        QCOMPARE(taken.error().code(), QStringLiteral("slug_taken"));
        const auto badSlug = settle(repository.createBranch("Kadikoy", "Again", QString()));
        QCOMPARE(badSlug.error().code(), QStringLiteral("invalid_slug"));

        const auto paused = settle(repository.updateBranch(id, "Kadıköy", "Rıhtım 1", false));
        QVERIFY(paused.isOk());
        // The slug is not among the keys, so an edit cannot change it and the reply still has the
        // one given at creation.
        QCOMPARE(lastBody("/v1/branches/" + id).keys(), (QStringList{"address", "is_active", "name"}));
        QCOMPARE(paused.value().slug(), QStringLiteral("kadikoy-2"));
        QCOMPARE(paused.value().address(), std::optional<QString>("Rıhtım 1"));
        QVERIFY(!paused.value().isActive());
        const auto longName = settle(repository.updateBranch(id, QString(121, u'n'), QString(), true));
        QCOMPARE(longName.error().code(), QStringLiteral("invalid_name"));

        const auto listed = settle(repository.list());
        QVERIFY(listed.isOk());
        QCOMPARE(listed.value().last().name(), QStringLiteral("Kadıköy"));

        QVERIFY(settle(repository.deleteBranch(id)).isOk());
        QCOMPARE(settle(repository.list()).value().size(), listed.value().size() - 1);
        // Branch writes announce nothing: a marker sent after them is the first event to come.
        f.server->hub().emitEvent(QStringLiteral("test.marker"), {}, {});
        // Frames on one socket arrive in order, so an event from an earlier branch write would
        // stand before the marker and break the comparison. This proves silence without waiting
        // out a fixed time.
        QTRY_COMPARE(eventTypes(), QStringList{"test.marker@"});
    }

    // br_1 is the branch whose table S2 has an open bill in the demo data, which is enough for the
    // service to refuse the delete.
    void branchWithOpenBillsStays()
    {
        BranchRepository repository(f.api.get());
        const auto refused = settle(repository.deleteBranch("br_1"));
        QVERIFY(refused.isErr());
        QCOMPARE(refused.error().code(), QStringLiteral("branch_has_open_bills"));
    }
};

QTEST_GUILESS_MAIN(TestVenueRepositories)
#include "tst_venue_repositories.moc"
