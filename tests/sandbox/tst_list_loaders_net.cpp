/*
 * Checks the repositories for closed bills, the audit log and the business settings against the
 * sandbox server. Most tests call a repository directly and let settle wait for its result; the
 * paging tests of the audit log go through an ActivityLogHolder, which keeps the loaded items and
 * the state of the next page. Several tests also compare the query in the request log, so what is
 * sent is pinned down along with what comes back. Logins serve as audit data too, since the
 * service records them as entries.
 */
#include "netfixture.h"

#include "activitylogholder.h"
#include "repositories/activity/activityrepository.h"
#include "repositories/history/historyrepository.h"
#include "repositories/settings/settingsrepository.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>

using namespace pelvo;

namespace {
QStringList billIds(const QList<ClosedBillEntry> &list)
{
    QStringList out;
    for (const auto &e : list)
        out.append(e.bill().id());
    return out;
}
QStringList entryIds(const QList<ActivityEntry> &list)
{
    QStringList out;
    for (const auto &e : list)
        out.append(e.id());
    return out;
}
// A closed-bill item as the service sends it, with `extra` keys on top.
QString closedItem(const QString &extra)
{
    // The %1 stands directly after the opened_at value, so a non-empty extra must begin with its
    // own comma, as in ,"closed_at":"yesterday". An empty extra leaves valid JSON without opener
    // or closing time.
    return QStringLiteral(R"({"items":[{"id":"se_1","branch_id":"br_1","table_id":"tb_1","table_name":"Masa 1",)"
                          R"("status":"closed","total":1000,"opened_at":"2026-03-01T10:00:00.000Z"%1}]})")
        .arg(extra);
}
} // namespace

class TestListLoadersNet : public QObject
{
    Q_OBJECT
    NetFixture f;
    std::unique_ptr<HistoryRepository> m_history;
    std::unique_ptr<ActivityRepository> m_activity;
    std::unique_ptr<SettingsRepository> m_settings;

    void signIn(const QString &email)
    {
        const QJsonObject session = f.login(email).value("session").toObject();
        // A failing QVERIFY returns from this helper alone: the test is marked as failed, but the
        // caller goes on without a new token.
        QVERIFY(!session.isEmpty());
        f.api->setAccessToken(session.value("access_token").toString());
    }
    QJsonObject lastQuery(const QString &path)
    {
        const QJsonArray log = f.requests(path);
        // An empty object for a path that was not requested lets the caller's comparison fail,
        // where last() on an empty log would be invalid. The log holds query values as text, so a
        // limit of 5 is compared with "5".
        return log.isEmpty() ? QJsonObject() : log.last().toObject().value("query").toObject();
    }
    std::unique_ptr<ActivityLogHolder> makeLog(std::optional<QString> actorId = std::nullopt)
    {
        // The fetch function keeps a plain pointer to the repository, so a log must not outlive
        // the test; cleanup destroys m_activity.
        ActivityRepository *repository = m_activity.get();
        auto fetch = [repository](std::optional<QString> actor, std::optional<PreciseTime> before, int limit) {
            return repository->requestAuditLogs(std::move(actor), std::move(before), limit);
        };
        return std::make_unique<ActivityLogHolder>(fetch, std::move(actorId), QStringLiteral("us_1"));
    }

private slots:
    void init()
    {
        f.start();
        m_history = std::make_unique<HistoryRepository>(f.api.get());
        m_activity = std::make_unique<ActivityRepository>(f.api.get());
        m_settings = std::make_unique<SettingsRepository>(f.api.get());
    }
    void cleanup()
    {
        // The repositories were built on the raw pointer from f.api, so they go before the fixture
        // stops.
        m_settings.reset();
        m_activity.reset();
        m_history.reset();
        f.stop();
    }

    // ---- closed bills ----

    void historyPagesThroughTheBranch()
    {
        f.signInOwner();
        QStringList seen;
        std::optional<QDateTime> before;
        // Kept outside the loop so that the order is also checked across the border between two
        // pages.
        std::optional<QDateTime> previous;
        // The bound ends the test even if the cursor fails to move on. It also means that at most
        // 50 bills can be seen.
        for (int page = 0; page < 10; ++page) {
            const auto result = settle(m_history->fetchSessionHistory("br_1", before, 5));
            QVERIFY2(result.isOk(), qPrintable(result.isOk() ? QString() : result.error().toString()));
            for (const ClosedBillEntry &e : result.value()) {
                QCOMPARE(e.bill().branchId(), QStringLiteral("br_1"));
                QVERIFY(e.bill().status() != BillStatus::open);
                QVERIFY(e.closedAt());
                // The comparison is strict, so a bill repeated at the start of the next page fails
                // as well as one out of order.
                QVERIFY2(!previous || *e.closedAt() < *previous, "newest closing first, never repeated");
                previous = e.closedAt();
            }
            seen += billIds(result.value());
            const QJsonObject query = lastQuery("/v1/branches/br_1/sessions");
            QCOMPARE(query.value("limit").toString(), QStringLiteral("5"));
            // The cursor is passed in local time but must be sent in UTC with milliseconds: 14:00
            // at +03:00 goes out as 11:00:00.000Z.
            if (before)
                QCOMPARE(query.value("before").toString(), before->toUTC().toString(Qt::ISODateWithMs));
            // A short page is the last one. If the final page holds exactly 5 bills, one more
            // request returns an empty page and ends the loop here, before last() is called on it.
            if (result.value().size() < 5)
                break;
            before = result.value().last().closedAt()->toLocalTime();
        }
        QCOMPARE(QSet<QString>(seen.begin(), seen.end()).size(), seen.size());
        // Paging saw exactly what one large page holds, over more than one page.
        const auto all = settle(m_history->fetchSessionHistory("br_1", std::nullopt, 100));
        QVERIFY(all.isOk());
        // Equality needs the branch to hold no more than 50 bills, the most that ten pages of 5
        // can collect.
        QCOMPARE(seen, billIds(all.value()));
        QVERIFY(seen.size() > 5);
        const auto first = settle(m_history->fetchSessionHistory("br_1", std::nullopt, 30));
        QVERIFY(first.isOk());
        QCOMPARE(first.value().first().openedBy(), QStringLiteral("us_3"));
    }

    void historySpanBounds()
    {
        f.signInOwner();
        const auto all = settle(m_history->fetchSessionHistory("br_1", std::nullopt, 30));
        QVERIFY(all.isOk());
        // The bounds below use the entries at indexes 1 and 3, so the list has to be long enough
        // for them.
        QVERIFY(all.value().size() > 4);
        // From included, to excluded, sent in local time and read by the service in UTC.
        const QDateTime to = all.value()[1].closedAt()->toLocalTime();
        const QDateTime from = all.value()[3].closedAt()->toLocalTime();
        const auto span = settle(m_history->fetchSessionHistory("br_1", std::nullopt, 100, from, to));
        QVERIFY(span.isOk());
        // The list runs newest first. The upper bound is the closing time of entry 1, which is
        // excluded, and the lower bound that of entry 3, which is included, so entries 2 and 3
        // remain: mid(2, 2).
        QCOMPARE(billIds(span.value()), billIds(all.value().mid(2, 2)));
        const QJsonObject query = lastQuery("/v1/branches/br_1/sessions");
        QCOMPARE(query.value("from").toString(), from.toUTC().toString(Qt::ISODateWithMs));
        QCOMPARE(query.value("to").toString(), to.toUTC().toString(Qt::ISODateWithMs));
        QVERIFY(!query.contains("before"));
    }

    void historyAccess_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("code");
        // A null code means that the read should succeed; the test checks isNull, so a row
        // expecting success must pass QString().
        QTest::newRow("owner") << "owner@demo.pelvo.test" << "br_2" << QString();
        QTest::newRow("waiter has no history") << "waiter@demo.pelvo.test" << "br_1" << "forbidden";
        QTest::newRow("cashier of br_2 on br_1") << "cashier@demo.pelvo.test" << "br_1" << "forbidden";
        QTest::newRow("cashier of br_2 on br_2") << "cashier@demo.pelvo.test" << "br_2" << QString();
        QTest::newRow("unknown branch") << "owner@demo.pelvo.test" << "br_99" << "not_found";
    }
    void historyAccess()
    {
        QFETCH(QString, email);
        QFETCH(QString, branch);
        QFETCH(QString, code);
        signIn(email);
        const auto result = settle(m_history->fetchSessionHistory(branch, std::nullopt, 30));
        QCOMPARE(result.isOk(), code.isNull());
        if (!code.isNull())
            QCOMPARE(result.error().code(), code);
    }

    void historyReplyShapes_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("openedBy");
        QTest::addColumn<bool>("closed");
        // The openedBy column tells two cases apart: a null string means that no bill is expected,
        // while "" means one bill whose opener is empty.
        QTest::newRow("no items key") << "{}" << true << QString() << false;
        QTest::newRow("without opener or closing time") << closedItem("") << true << "" << false;
        // A wrong type for the opener is tolerated and read as empty, unlike the unreadable
        // closing time in the last row, which fails the whole page.
        QTest::newRow("opener not a text") << closedItem(R"(,"opened_by":7,"closed_at":"2026-03-01T11:00:00Z")") << true << "" << true;
        QTest::newRow("closing time with offset") << closedItem(R"(,"opened_by":"us_3","closed_at":"2026-03-01T14:00:00+03:00")")
                                                 << true << "us_3" << true;
        QTest::newRow("unreadable closing time fails the page") << closedItem(R"(,"closed_at":"yesterday")") << false << QString() << false;
    }
    void historyReplyShapes()
    {
        QFETCH(QString, raw);
        QFETCH(bool, ok);
        QFETCH(QString, openedBy);
        QFETCH(bool, closed);
        f.signInOwner();
        f.fault({{"path", "/v1/branches/br_1/sessions"}, {"action", "body"}, {"status", 200}, {"raw", raw}});
        const auto result = settle(m_history->fetchSessionHistory("br_1", std::nullopt, 30));
        QCOMPARE(result.isOk(), ok);
        if (!ok) {
            QVERIFY(result.error().isUnknownError());
            return;
        }
        if (openedBy.isNull()) {
            QVERIFY(result.value().isEmpty());
            return;
        }
        QCOMPARE(result.value().size(), 1);
        QCOMPARE(result.value().first().openedBy(), openedBy);
        QCOMPARE(result.value().first().closedAt().has_value(), closed);
        // Both rows with a closing time mean the same instant: 14:00 at +03:00 is 11:00 UTC, the
        // hour given directly in the other row.
        if (closed)
            QCOMPARE(result.value().first().closedAt()->toUTC().time().hour(), 11);
    }

    // ---- the audit log ----

    void auditLogFullPageThenEnd()
    {
        f.signInOwner();
        // These 49 logins and the sign-in above make 50 audit entries, exactly one full page.
        for (int i = 0; i < 49; ++i)
            QVERIFY(!f.login(QStringLiteral("owner@demo.pelvo.test")).isEmpty());
        auto log = makeLog();
        QTRY_VERIFY(log->isReady());
        QCOMPARE(log->count(), 50);
        // A full page counts as a sign of more, although nothing is left here. The empty second
        // page is what clears the flag.
        QVERIFY(log->hasMore());
        // Comparing the whole query also proves that a first page without an actor sends neither
        // before nor actor_id.
        QCOMPARE(lastQuery("/v1/audit-logs"), QJsonObject({{"limit", "50"}}));

        // Taken before the next page is requested: the creation time of the oldest loaded entry
        // has to appear as that request's before value.
        const QDateTime cursor = log->data()->items().last().createdAt();
        QVERIFY(settle(log->loadMoreActivity()));
        QCOMPARE(log->count(), 50);
        QVERIFY(!log->hasMore());
        QVERIFY(!log->loadingMore());
        QCOMPARE(lastQuery("/v1/audit-logs").value("before").toString(), cursor.toUTC().toString(Qt::ISODateWithMs));
        QCOMPARE(f.requests("/v1/audit-logs").size(), 2);
    }

    void auditLogNextPageAndFailure()
    {
        f.signInOwner();
        // With the sign-in above this makes 60 entries: a page of 50 and a second one of 10.
        for (int i = 0; i < 59; ++i)
            QVERIFY(!f.login(QStringLiteral("owner@demo.pelvo.test")).isEmpty());
        auto log = makeLog();
        QTRY_VERIFY(log->isReady());
        const QStringList first = entryIds(log->data()->items());

        // Dropped more often than the network stack retries on its own.
        f.fault({{"path", "/v1/audit-logs"}, {"action", "drop"}, {"count", 3}});
        QVERIFY(!settle(log->loadMoreActivity()));
        // A failed page leaves the loaded entries alone, keeps hasMore set and clears the loading
        // flag, so the same call can simply be repeated.
        QCOMPARE(entryIds(log->data()->items()), first);
        QVERIFY(log->hasMore());
        QVERIFY(!log->loadingMore());

        f.http->send("DELETE", QStringLiteral("/_sandbox/faults")); // the network is back
        QVERIFY(settle(log->loadMoreActivity()));
        QCOMPARE(log->count(), 60);
        QCOMPARE(entryIds(log->data()->items()).mid(0, 50), first);
        const QStringList all = entryIds(log->data()->items());
        // 60 different ids show that the second page neither repeats nor skips an entry around the
        // cursor.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 60);
        QVERIFY(!log->hasMore());
    }

    void auditLogOfOnePerson()
    {
        f.signInOwner();
        // The kitchen login between the two waiter logins must be filtered out, which leaves two
        // entries for us_3.
        f.login(QStringLiteral("waiter@demo.pelvo.test"));
        f.login(QStringLiteral("kitchen@demo.pelvo.test"));
        f.login(QStringLiteral("waiter@demo.pelvo.test"));
        const auto result = settle(m_activity->requestAuditLogs(QStringLiteral("us_3"), std::nullopt, 50));
        QVERIFY(result.isOk());
        QCOMPARE(result.value().size(), 2);
        for (const ActivityEntry &e : result.value()) {
            QCOMPARE(e.actorId(), std::optional<QString>(QStringLiteral("us_3")));
            QCOMPARE(e.actorRole(), QStringLiteral("waiter"));
            QCOMPARE(e.action(), QStringLiteral("auth.login"));
        }
        QVERIFY(result.value()[0].createdAt() > result.value()[1].createdAt());
        QCOMPARE(lastQuery("/v1/audit-logs"), QJsonObject({{"limit", "50"}, {"actor_id", "us_3"}}));
    }

    void auditLogNeedsThePermission()
    {
        signIn(QStringLiteral("waiter@demo.pelvo.test"));
        const auto result = settle(m_activity->requestAuditLogs(std::nullopt, std::nullopt, 50));
        QVERIFY(result.isErr());
        QCOMPARE(result.error().code(), QStringLiteral("forbidden"));
    }

    // ---- business settings ----

    void billSettings_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("maxDiscount");
        // An empty object means that no fault is set, so this row reads the sandbox's own value of
        // 20; the next row shows 100 when the reply has no settings at all.
        QTest::newRow("the business's settings") << QJsonObject() << true << 20;
        QTest::newRow("an empty reply reads as the defaults")
            << QJsonObject{{"action", "body"}, {"status", 200}, {"raw", "{}"}} << true << 100;
        QTest::newRow("a server error is an error")
            << QJsonObject{{"action", "error"}, {"status", 500}, {"code", "internal_error"}} << false << 0;
        // One value of the wrong type under payments fails the whole read, even though the
        // discount limit that the test looks at is not part of it.
        QTest::newRow("a wrong type fails the read")
            << QJsonObject{{"action", "body"}, {"status", 200}, {"raw", R"({"payments":{"split_enabled":"yes"}})"}} << false << 0;
    }
    void billSettings()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(bool, ok);
        QFETCH(int, maxDiscount);
        // The waiter, who is refused the history and the audit log above, can still read these
        // settings.
        signIn(QStringLiteral("waiter@demo.pelvo.test"));
        if (!fault.isEmpty()) {
            // The path is the same for all the fault rows, so it is added here to the fetched
            // copy.
            fault.insert("path", "/v1/settings/business");
            f.fault(fault);
        }
        const auto result = settle(m_settings->fetchBillSettings());
        QCOMPARE(result.isOk(), ok);
        // In the failing rows maxDiscount is just a filler, as an error result has no value to
        // compare.
        if (ok)
            QCOMPARE(result.value().bills().managerMaxDiscountPct(), maxDiscount);
    }
};

// Runs the tests on a QCoreApplication, which provides the event loop that the network replies
// need without requiring a display.
QTEST_GUILESS_MAIN(TestListLoadersNet)
#include "tst_list_loaders_net.moc"
