/*
 * Calls the settings repository's receivable methods against a fresh sandbox and checks three
 * sides of each exchange: the parsed result, the request in the sandbox's log and the record the
 * server keeps. The tests build on the seeded receivable rc_1 of branch br_1, which has 84000
 * outstanding. As init starts the server again for each test, what one test collects does not
 * reach the next.
 */
#include "netfixture.h"

#include "repositories/settings/settingsrepository.h"
#include "settle.h"

#include <QJsonArray>
#include <QTest>

using namespace pelvo;

// The two receivables calls against the sandbox: what goes out and what the service says to it.
class TestReceivablesNet : public QObject
{
    Q_OBJECT
    NetFixture f;
    std::unique_ptr<SettingsRepository> m_repo;

    // Gives the newest logged request to the path, or an empty object when there was none, so a
    // missing request fails the comparison that follows.
    QJsonObject lastRequest(const QString &path)
    {
        const QJsonArray sent = f.requests(path);
        return sent.isEmpty() ? QJsonObject() : sent.last().toObject();
    }
    // Reads the server's own state and not a reply, so it shows what was really kept.
    QJsonObject stored(const QString &id) { return f.server->state().collection(QStringLiteral("receivables")).value(id); }

private slots:
    void init()
    {
        f.start();
        f.signInOwner();
        m_repo = std::make_unique<SettingsRepository>(f.api.get());
    }
    void cleanup()
    {
        // The repository works on a bare pointer to the fixture's API client, so it goes first.
        m_repo.reset();
        f.stop();
    }

    void listsByStatus()
    {
        const auto open = settle(m_repo->fetchReceivables("br_1", "open"));
        QVERIFY(open.isOk());
        QCOMPARE(open.value().size(), 1);
        QCOMPARE(open.value().first().id(), QString("rc_1"));
        QCOMPARE(open.value().first().outstanding(), qint64(84000));
        QVERIFY(open.value().first().createdAt().has_value());
        const QJsonObject sent = lastRequest("/v1/branches/br_1/receivables");
        QCOMPARE(sent.value("method").toString(), QString("GET"));
        // Compares the whole query, so an extra parameter would fail here too.
        QCOMPARE(sent.value("query").toObject(), QJsonObject({{"status", "open"}}));

        const auto settled = settle(m_repo->fetchReceivables("br_1", "settled"));
        QVERIFY(settled.isOk());
        QVERIFY(settled.value().isEmpty());
    }

    void collectsUntilSettled()
    {
        // A part payment: 84000 − 1050 leaves 82950 and the receivable stays open.
        const auto part = settle(m_repo->collectReceivable("rc_1", 1050, "card"));
        QVERIFY(part.isOk());
        QCOMPARE(part.value().outstanding(), qint64(84000 - 1050));
        QVERIFY(!part.value().isSettled());
        QCOMPARE(lastRequest("/v1/receivables/rc_1/collect").value("body").toObject(),
                 QJsonObject({{"method", "card"}, {"amount", 1050}}));

        // Exactly the remaining 82950, which brings the debt to zero and settles it.
        const auto rest = settle(m_repo->collectReceivable("rc_1", 84000 - 1050, "cash"));
        QVERIFY(rest.isOk());
        QVERIFY(rest.value().isSettled());
        QVERIFY(rest.value().settledAt().has_value());
        QCOMPARE(stored("rc_1").value("collections").toArray().size(), 2);
        // The receivable has moved to the settled list, which is empty in the fresh seed.
        QCOMPARE(settle(m_repo->fetchReceivables("br_1", "settled")).value().size(), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // One unit above the debt, the smallest amount that is too much.
        QTest::newRow("more than owed") << qint64(84001) << "cash" << 422 << "invalid_amount";
        QTest::newRow("nothing") << qint64(0) << "cash" << 422 << "invalid_amount";
        QTest::newRow("unknown method") << qint64(100) << "on_account" << 422 << "invalid_method";
    }
    void refusals()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, method);
        QFETCH(int, status);
        QFETCH(QString, code);
        const auto r = settle(m_repo->collectReceivable("rc_1", amount, method));
        QVERIFY(r.isErr());
        QCOMPARE(r.error().statusCode(), status);
        QCOMPARE(r.error().code(), code);
        // A refused collection must leave the debt untouched.
        QCOMPARE(stored("rc_1").value("outstanding").toInteger(), 84000);
    }

    void settledTakesNoMore()
    {
        QVERIFY(settle(m_repo->collectReceivable("rc_1", 84000, "cash")).isOk());
        // Even a single unit is refused, and with a code of its own rather than invalid_amount.
        const auto again = settle(m_repo->collectReceivable("rc_1", 1, "cash"));
        QVERIFY(again.isErr());
        QCOMPARE(again.error().code(), QString("receivable_settled"));
    }

    void waiterMayNotCollect()
    {
        const QJsonObject session = f.login("waiter@demo.pelvo.test").value("session").toObject();
        // The repository keeps using the same client, so swapping the token is enough to make its
        // next calls the waiter's.
        f.api->setAccessToken(session.value("access_token").toString());
        QCOMPARE(settle(m_repo->fetchReceivables("br_1", "open")).error().statusCode(), 403);
        QCOMPARE(settle(m_repo->collectReceivable("rc_1", 100, "cash")).error().statusCode(), 403);
        // Read from the server's state, as the waiter may not list receivables.
        QCOMPARE(stored("rc_1").value("outstanding").toInteger(), 84000);
    }
};

QTEST_GUILESS_MAIN(TestReceivablesNet)
#include "tst_receivables_net.moc"
