/*
 * Checks how the audit log and the closed-bill history are loaded page by page: the query text
 * sent, the cursor for the next page, when paging stops, and what happens when answers fail or
 * come late. The audit tests drive an ActivityLogHolder whose requests are recorded and then
 * answered by hand, in whatever order a test needs. The history tests run the loading functions
 * against an in-memory service that answers at once. Both sides share one fixed base time, so an
 * index alone determines an entry's id and time, and the expected cursors can be worked out by
 * hand.
 */
#include "activitylogholder.h"
#include "billhistory.h"
#include "fakeloader.h"
#include "repositories/activity/activityrepository.h"
#include "repositories/history/historyrepository.h"
#include "settle.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

using namespace pelvo;

namespace {

using Pairs = QList<QPair<QString, QString>>;

// An empty string means the bound is absent. Text that doesn't parse aborts the run, so a typo in
// a row can't pass for a missing bound.
std::optional<QDateTime> at(const char *iso)
{
    if (!*iso)
        return std::nullopt;
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    if (!t.isValid())
        qFatal("bad fixture time %s", iso);
    return t;
}

// Fixed and in UTC, so results depend neither on the clock nor on the machine's time zone. Times
// count back from here: audit entry 49 falls at 11:59:11, closed bill 29 at 11:31:00.
const QDateTime kBase = QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());

// Entry n of the audit log, one second older than entry n - 1.
ActivityEntry entry(int n)
{
    return ActivityEntry(QStringLiteral("al_%1").arg(n), QStringLiteral("auth.login"), kBase.addSecs(-n), std::nullopt,
                         QString(), std::nullopt, QString());
}
// Covers first up to, but not including, first + count. entries(50, 50) therefore follows
// entries(0, 50) without a gap, while entries(40, 50) shares al_40 to al_49 with it.
QList<ActivityEntry> entries(int first, int count)
{
    QList<ActivityEntry> out;
    for (int i = 0; i < count; ++i)
        out.append(entry(first + i));
    return out;
}
// Keeps the list's order, so comparing two results checks the order as well as the content.
QStringList ids(const QList<ActivityEntry> &list)
{
    QStringList out;
    for (const auto &e : list)
        out.append(e.id());
    return out;
}

// What one fetch of the audit log was asked for.
struct AuditCall {
    // Without a value the request is for everyone's entries.
    std::optional<QString> actorId;
    // Without a value the request is for the first page.
    std::optional<PreciseTime> before;
    int limit = 0;
};

// A branch's closed bills as a fake service keeps them: newest closing first, one minute apart.
struct FakeHistory {
    // The bills have the indexes 0 to total - 1; a higher index means an earlier closing.
    int total = 0;
    // Entries without a closing time, by index.
    QList<int> unclosed;
    // The service answers with the first page whatever the cursor.
    bool ignoresCursor = false;
    // The service also returns the entry at the cursor itself.
    bool inclusiveCursor = false;

    // The cursor of each call in order, so its size is also the number of calls made. Only the
    // QDateTime part is kept; a test that cares about microseconds needs its own fetch.
    QList<std::optional<QDateTime>> befores;
    QList<int> limits;

    // Also defined for the indexes in `unclosed`: such an entry keeps its place in the order and
    // is merely handed out without its time.
    QDateTime closedAt(int i) const { return kBase.addSecs(-60 * i); }
    // An index in `unclosed` changes only the entry's closing time. The bill keeps the status
    // closed and an opening time 30 minutes before closedAt(i).
    ClosedBillEntry make(int i) const
    {
        Bill bill(QStringLiteral("se_%1").arg(i), "br_1", "tb_1", "Masa 1", BillStatus::closed, 1000, closedAt(i).addSecs(-1800),
                  {}, {}, std::nullopt, std::nullopt, 0, 0, 0, 0, false, 0, 0, {});
        return ClosedBillEntry(bill, "us_2", std::nullopt,
                               unclosed.contains(i) ? std::nullopt : std::optional<QDateTime>(closedAt(i)));
    }
    // The returned function holds a pointer to this object, so the object must outlive it and must
    // not be moved meanwhile. Calls through several fetch() results add to the same two lists.
    SessionHistoryFetch fetch()
    {
        return [this](QString, std::optional<PreciseTime> cursor, int limit, std::optional<QDateTime>,
                      std::optional<QDateTime>) -> QCoro::Task<ApiResult<QList<ClosedBillEntry>>> {
            const std::optional<QDateTime> before = cursor ? std::optional<QDateTime>(cursor->at) : std::nullopt;
            befores.append(before);
            limits.append(limit);
            QList<ClosedBillEntry> page;
            // Walks from newest to oldest and stops at `limit`, so a page comes out short only
            // when the bills run out.
            for (int i = 0; i < total && page.size() < limit; ++i) {
                // A normal cursor is exclusive. With a limit of 30 and the time of bill 29 as
                // cursor, the page holds bills 29 + 1 to 59; with inclusiveCursor it holds 29 to
                // 58, one of them already known.
                const bool older = !before || ignoresCursor || closedAt(i) < *before || (inclusiveCursor && closedAt(i) == *before);
                if (older)
                    page.append(make(i));
            }
            co_return ApiResult<QList<ClosedBillEntry>>::ok(page);
        };
    }
};

QStringList billIds(const QList<ClosedBillEntry> &list)
{
    QStringList out;
    for (const auto &e : list)
        out.append(e.bill().id());
    return out;
}
// The set drops repeated ids, so the sizes are equal only if no id occurs twice.
bool unique(const QStringList &list)
{
    return QSet<QString>(list.begin(), list.end()).size() == list.size();
}

} // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name ending in
// _data supplies rows. Audit requests are numbered from 0 within a test: request n is described by
// m_auditCalls[n] and answered through m_audit with the same n.
class TestListLoaders : public QObject
{
    Q_OBJECT

    FakeLoader<QList<ActivityEntry>> m_audit;
    // Grows together with the requests handed out by m_audit, which keeps the indexes of the two
    // in step.
    QList<AuditCall> m_auditCalls;

    // With a user given, the holder asks for its first page while being constructed, so request 0
    // is already open on return. The holder's fetch uses this test object's members, so both must
    // still exist when it asks.
    std::unique_ptr<ActivityLogHolder> makeLog(std::optional<QString> actorId = std::nullopt)
    {
        auto fetch = [this](std::optional<QString> actor, std::optional<PreciseTime> before, int limit) {
            // Noted before the answer is there, so a test can look at a request that is still
            // loading.
            m_auditCalls.append({actor, before, limit});
            return m_audit.next();
        };
        return std::make_unique<ActivityLogHolder>(fetch, std::move(actorId), QStringLiteral("us_1"));
    }
    // A log showing `first` entries of its first page.
    std::unique_ptr<ActivityLogHolder> shownLog(int first)
    {
        // The answer goes to request 0, so this works only for the first holder made in a test.
        // Fewer than 50 entries give a log with nothing more to load.
        auto log = makeLog();
        m_audit.succeed(0, entries(0, first));
        if (!log->isReady())
            qFatal("the first page did not land");
        return log;
    }

private slots:
    void init()
    {
        // Runs before each test and each data row. Loader and call list are reset together;
        // otherwise the indexes from 0 used in the tests would point at requests of an earlier
        // row.
        m_audit = {};
        m_auditCalls.clear();
    }

    // ---- queries ----

    void historyQuery_data()
    {
        // Empty text in `before`, `from` or `to` stands for a value that is not given, and the
        // expected pairs then lack that key altogether.
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<Pairs>("expected");
        QTest::newRow("whole history, first page") << "" << 30 << "" << "" << Pairs{{"limit", "30"}};
        QTest::newRow("local midnights become UTC with milliseconds")
            << "" << 100 << "2026-03-01T00:00:00+03:00" << "2026-03-02T00:00:00+03:00"
            << Pairs{{"limit", "100"}, {"from", "2026-02-28T21:00:00.000Z"}, {"to", "2026-03-01T21:00:00.000Z"}};
        QTest::newRow("cursor keeps its milliseconds, after the span")
            << "2026-03-01T18:04:05.120Z" << 100 << "2026-03-01T00:00:00Z" << "2026-03-02T00:00:00Z"
            << Pairs{{"limit", "100"}, {"from", "2026-03-01T00:00:00.000Z"}, {"to", "2026-03-02T00:00:00.000Z"},
                     {"before", "2026-03-01T18:04:05.120Z"}};
        QTest::newRow("cursor keeps the service's microseconds")
            << "2026-03-01T18:04:05.120456Z" << 30 << "" << ""
            << Pairs{{"limit", "30"}, {"before", "2026-03-01T18:04:05.120456Z"}};
        QTest::newRow("negative offset crosses the day") << "2026-03-01T22:30:00.5-05:00" << 30 << "" << ""
                                                         << Pairs{{"limit", "30"}, {"before", "2026-03-02T03:30:00.500Z"}};
        QTest::newRow("only an upper bound") << "" << 100 << "" << "2026-01-01T00:00:00Z"
                                             << Pairs{{"limit", "100"}, {"to", "2026-01-01T00:00:00.000Z"}};
    }
    void historyQuery()
    {
        QFETCH(QString, before);
        QFETCH(int, limit);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(Pairs, expected);
        // The cursor is parsed into a PreciseTime, not through at(), because a QDateTime holds no
        // more than milliseconds and would lose the 456 of .120456.
        const std::optional<PreciseTime> cursor = before.isEmpty() ? std::nullopt : std::optional<PreciseTime>(preciseTimeOf(before));
        const QUrlQuery q = HistoryRepository::sessionHistoryQuery(cursor, limit, at(qPrintable(from)), at(qPrintable(to)));
        // queryItems keeps the order of the query, so the order limit, from, to, before is part of
        // what is checked.
        QCOMPARE(q.queryItems(QUrl::FullyDecoded), expected);
    }

    void auditQuery_data()
    {
        // A null QString stands for everyone. The test asks isNull() for the actor but isEmpty()
        // for the cursor, so rows must write QString(), not "", to leave the actor out.
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QString>("before");
        QTest::addColumn<Pairs>("expected");
        QTest::newRow("everyone, first page") << QString() << "" << Pairs{{"limit", "50"}};
        QTest::newRow("one person") << "us_3" << "" << Pairs{{"limit", "50"}, {"actor_id", "us_3"}};
        QTest::newRow("one person, next page in UTC")
            << "us_3" << "2026-03-01T21:15:00.007+03:00"
            << Pairs{{"limit", "50"}, {"actor_id", "us_3"}, {"before", "2026-03-01T18:15:00.007Z"}};
        // The service's microseconds go back as written; Qt alone would round .123600 up to .124.
        QTest::newRow("next page from a time with microseconds")
            << QString() << "2026-03-01T21:15:00.123600+03:00" << Pairs{{"limit", "50"}, {"before", "2026-03-01T18:15:00.123600Z"}};
        // A time with digits beyond the milliseconds is written with six: .9999 becomes .999900.
        // One without them keeps three, like .007 in the row above.
        QTest::newRow("four fractional digits")
            << QString() << "2026-03-01T18:15:00.9999Z" << Pairs{{"limit", "50"}, {"before", "2026-03-01T18:15:00.999900Z"}};
        // Left unescaped, the & would end the value after "a" and begin a second pair "b=c".
        // Encoding the query and parsing it again in the test shows that this doesn't happen.
        QTest::newRow("an id with reserved characters stays one value")
            << "a&b=c" << "" << Pairs{{"limit", "50"}, {"actor_id", "a&b=c"}};
    }
    void auditQuery()
    {
        QFETCH(QString, actor);
        QFETCH(QString, before);
        QFETCH(Pairs, expected);
        const QUrlQuery q = ActivityRepository::auditLogsQuery(actor.isNull() ? std::nullopt : std::optional<QString>(actor),
                                                               before.isEmpty() ? std::nullopt : std::optional(preciseTimeOf(before)), 50);
        QCOMPARE(q.queryItems(QUrl::FullyDecoded), expected);
        // Read back the way the service reads it: the same pairs.
        QCOMPARE(QUrlQuery(q.toString(QUrl::FullyEncoded)).queryItems(QUrl::FullyDecoded), expected);
    }

    // ---- the audit log's pages ----

    void firstPage_data()
    {
        // Whether more follows is judged only by the page being full: 50 entries for a limit of 50
        // mean yes, 49 mean no. A log of exactly 50 entries therefore still says there is more
        // until another page is asked for.
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("exactly a full page") << 50 << true;
        QTest::newRow("one short of a page") << 49 << false;
        QTest::newRow("one entry") << 1 << false;
        QTest::newRow("empty log") << 0 << false;
    }
    void firstPage()
    {
        QFETCH(int, count);
        QFETCH(bool, hasMore);
        auto log = makeLog(QStringLiteral("us_3"));
        // The request was made by the constructor; nothing has been answered yet.
        QCOMPARE(m_auditCalls.size(), 1);
        QCOMPARE(m_auditCalls[0].actorId, std::optional<QString>(QStringLiteral("us_3")));
        QCOMPARE(m_auditCalls[0].before, std::nullopt);
        QCOMPARE(m_auditCalls[0].limit, 50);
        m_audit.succeed(0, entries(0, count));
        QVERIFY(log->isReady());
        QCOMPARE(log->count(), count);
        QCOMPARE(log->hasMore(), hasMore);
        QVERIFY(!log->loadingMore());
    }

    // One next page after a full first page of `shown`. `during`: what happens while it loads
    // ("" nothing, "person" another person chosen, "user" another user signed in); then the old
    // request's page arrives, and a new first page `page` when one was asked for.
    void paging_data()
    {
        QTest::addColumn<QList<ActivityEntry>>("shown");
        QTest::addColumn<QList<ActivityEntry>>("page");
        QTest::addColumn<QString>("during");
        // The `before` value expected in the second request. Empty means that no second request
        // may be made.
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("hasMore");

        const QList<ActivityEntry> full = entries(0, 50);
        // 49 entries plus the special one still make a full page of 50, so the log believes there
        // is more and the test reaches the cursor handling.
        QList<ActivityEntry> lastWithoutTime = entries(0, 49);
        lastWithoutTime.append(ActivityEntry(QStringLiteral("al_x"), QStringLiteral("auth.login"), QDateTime(), std::nullopt,
                                             QString(), std::nullopt, QString()));
        // The service wrote 11:59:11.000456: the next page starts there, not at 11:59:11.000.
        QList<ActivityEntry> microseconds = entries(0, 49);
        const QDateTime t = entry(49).createdAt();
        microseconds.append(ActivityEntry(QStringLiteral("al_49"), QStringLiteral("auth.login"), t, std::nullopt, QString(),
                                          std::nullopt, QString(), {}, {}, PreciseTime{t, 456}));

        // The cursor is the time of entry 49, 49 seconds before 12:00:00. The count is 50 + 50,
        // and the second page being full leaves hasMore true.
        QTest::newRow("full page") << full << entries(50, 50) << "" << "2026-03-01T11:59:11.000Z" << 100 << true;
        QTest::newRow("short page ends the paging") << full << entries(50, 12) << "" << "2026-03-01T11:59:11.000Z" << 62 << false;
        QTest::newRow("empty page ends the paging") << full << QList<ActivityEntry>() << "" << "2026-03-01T11:59:11.000Z" << 50 << false;
        QTest::newRow("cursor keeps the microseconds")
            << microseconds << entries(50, 50) << "" << "2026-03-01T11:59:11.000456Z" << 100 << true;
        // Without a time there is no cursor; asking without one would bring the first page back.
        QTest::newRow("last entry without time stops") << lastWithoutTime << QList<ActivityEntry>() << "" << "" << 50 << false;
        // The overlap is kept once and does not count as progress.
        QTest::newRow("duplicates across pages kept once") << full << entries(40, 50) << "" << "2026-03-01T11:59:11.000Z" << 90 << true;
        // A service that ignores the cursor answers with the first page again: stop, not loop.
        QTest::newRow("the same page again") << full << entries(0, 50) << "" << "2026-03-01T11:59:11.000Z" << 50 << false;
        // Here `page` is the new list's first page, so count and hasMore follow from it alone: 3
        // entries are fewer than 50, hence no more.
        QTest::newRow("another person during load more") << full << entries(200, 3) << "person" << "2026-03-01T11:59:11.000Z" << 3 << false;
        QTest::newRow("another user during load more") << full << entries(300, 50) << "user" << "2026-03-01T11:59:11.000Z" << 50 << true;
    }
    void paging()
    {
        QFETCH(QList<ActivityEntry>, shown);
        QFETCH(QList<ActivityEntry>, page);
        QFETCH(QString, during);
        QFETCH(QString, cursor);
        QFETCH(int, count);
        QFETCH(bool, hasMore);
        auto log = makeLog();
        m_audit.succeed(0, shown);
        // Every row must start from a full first page; without that loadMoreActivity() would have
        // nothing to ask for.
        QVERIFY(log->hasMore());
        // The task is kept rather than settled at once, since the request it opened gets its
        // answer further down.
        auto more = log->loadMoreActivity();
        if (cursor.isEmpty()) {
            // Stopping for want of a cursor counts as success, not as a failure, and it ends the
            // paging.
            QVERIFY(settle(std::move(more)));
            QCOMPARE(m_auditCalls.size(), 1);
            QCOMPARE(log->count(), count);
            QCOMPARE(log->hasMore(), hasMore);
            QVERIFY(!log->loadingMore());
            return;
        }
        QVERIFY(log->loadingMore());
        QCOMPARE(m_auditCalls.size(), 2);
        // The cursor is compared in the form it would be sent, which covers the microseconds as
        // well.
        QCOMPARE(ActivityRepository::auditLogsQuery(std::nullopt, m_auditCalls[1].before, 50).queryItemValue("before"), cursor);
        if (during.isEmpty()) {
            m_audit.succeed(1, page);
            QVERIFY(settle(std::move(more)));
            // New entries go behind those shown; the first 50 keep their place.
            QCOMPARE(ids(log->data()->items()).mid(0, 50), ids(shown));
        } else {
            if (during == QLatin1String("person"))
                log->setActorId(QStringLiteral("us_4"));
            else
                log->setUserId(QStringLiteral("us_9"));
            // The old list goes away at once, before the new one has arrived, so one person's
            // entries are never shown under another's name.
            QVERIFY(!log->hasData());
            QCOMPARE(m_auditCalls.size(), 3);
            QCOMPARE(m_auditCalls[2].before, std::nullopt);
            // The page of the list before the change lands nowhere.
            m_audit.succeed(1, entries(50, 50));
            // The outdated task still finishes, and with success, though its page is dropped.
            QVERIFY(settle(std::move(more)));
            QVERIFY(!log->hasData());
            m_audit.succeed(2, page);
            QCOMPARE(ids(log->data()->items()), ids(page));
        }
        QCOMPARE(log->count(), count);
        QCOMPARE(log->hasMore(), hasMore);
        QVERIFY(!log->loadingMore());
        const QStringList listed = ids(log->data()->items());
        // As many distinct ids as entries: no entry is listed twice.
        QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), count);
    }

    void failedPageKeepsTheList()
    {
        auto log = shownLog(50);
        // A copy, so that the state after the failure can be compared with it as a whole.
        const ActivityPageState before = *log->data();
        auto more = log->loadMoreActivity();
        m_audit.fail(1, ApiError::networkError(QStringLiteral("HostNotFoundError")));
        QVERIFY(!settle(std::move(more)));
        QCOMPARE(*log->data(), before);
        QVERIFY(log->isReady());
        // And it can be tried again.
        auto again = log->loadMoreActivity();
        // Requests 0 and 1 were the first page and the failed one. The retry opens request 2,
        // which must be answered under that number.
        QCOMPARE(m_auditCalls.size(), 3);
        m_audit.succeed(2, entries(50, 3));
        QVERIFY(settle(std::move(again)));
        QCOMPARE(log->count(), 53);
    }

    void nothingToLoad_data()
    {
        QTest::addColumn<int>("first");
        QTest::newRow("short first page") << 49;
        QTest::newRow("empty log") << 0;
    }
    void nothingToLoad()
    {
        QFETCH(int, first);
        auto log = shownLog(first);
        // True although no request is made: having nothing left to load is not a failure.
        QVERIFY(settle(log->loadMoreActivity()));
        QCOMPARE(m_auditCalls.size(), 1);
        QVERIFY(!log->loadingMore());
    }

    void oneNextPageAtATime()
    {
        auto log = shownLog(50);
        auto first = log->loadMoreActivity();
        // The second call returns successfully without waiting for the first. The two requests
        // counted below are the first page and a single next page.
        QVERIFY(settle(log->loadMoreActivity()));
        QCOMPARE(m_auditCalls.size(), 2);
        m_audit.succeed(1, entries(50, 50));
        QVERIFY(settle(std::move(first)));
        QCOMPARE(log->count(), 100);
    }

    void anotherPersonDropsThePageInFlight()
    {
        auto log = shownLog(50);
        auto more = log->loadMoreActivity();
        log->setActorId(QStringLiteral("us_4"));
        QVERIFY(!log->hasData());
        QCOMPARE(m_auditCalls.size(), 3);
        QCOMPARE(m_auditCalls[2].actorId, std::optional<QString>(QStringLiteral("us_4")));
        // The old person's page is answered first on purpose, while the new list is still empty
        // and would be easiest to fill with the wrong entries.
        m_audit.succeed(1, entries(50, 50));
        QVERIFY(settle(std::move(more)));
        QVERIFY(!log->hasData());
        m_audit.succeed(2, entries(200, 3));
        QCOMPARE(ids(log->data()->items()), ids(entries(200, 3)));
    }

    // Fault: a pull to refresh that failed while a next page was loading left the list marked
    // as loading for good, so "load more" never ran again.
    void failedRefreshDuringNextPage()
    {
        auto log = shownLog(50);
        auto more = log->loadMoreActivity();
        // Opens request 2 while the next page, request 1, is still loading. The refresh is then
        // answered first, with an error.
        log->reload();
        QCOMPARE(m_auditCalls.size(), 3);
        m_audit.fail(2, ApiError::networkError(QStringLiteral("TimeoutError")));
        m_audit.succeed(1, entries(50, 50));
        QVERIFY(settle(std::move(more)));
        QVERIFY(log->isReady());
        // Still 50, not 100: the refresh made the page in flight outdated, even though the refresh
        // itself failed. The first page stays on show.
        QCOMPARE(log->count(), 50);
        QVERIFY(!log->loadingMore());
        QVERIFY(log->hasMore());
    }

    // ---- the closed-bill history's pages ----

    void historyLoad_data()
    {
        // Without a span one page of 30 is fetched. With a span, pages of 100 are fetched until
        // one is short, brings nothing new or gives no cursor, or until 20 calls are made.
        // `truncated` tells whether older bills can still be asked for.
        QTest::addColumn<bool>("bounded");
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("unclosed");
        QTest::addColumn<bool>("ignoresCursor");
        QTest::addColumn<bool>("inclusiveCursor");
        QTest::addColumn<int>("calls");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("truncated");
        QTest::newRow("whole history, a full page") << false << 45 << QList<int>{} << false << false << 1 << 30 << true;
        QTest::newRow("whole history, 29") << false << 29 << QList<int>{} << false << false << 1 << 29 << false;
        // Index 29 is the last of the 30. Without its closing time there is no cursor, so
        // truncated is false although 45 bills exist.
        QTest::newRow("whole history, last of the page not closed")
            << false << 45 << QList<int>{29} << false << false << 1 << 30 << false;
        // 100 + 100 + 40: the third page is short and ends the loading.
        QTest::newRow("span, three pages") << true << 240 << QList<int>{} << false << false << 3 << 240 << false;
        QTest::newRow("span, exactly one full page then nothing") << true << 100 << QList<int>{} << false << false << 2 << 100 << false;
        // 20 calls of 100 give 2000 of the 2100 bills, and the rest is reported through truncated.
        QTest::newRow("span, deeper than 20 pages") << true << 2100 << QList<int>{} << false << false << 20 << 2000 << true;
        QTest::newRow("span, page ends on an unclosed entry") << true << 250 << QList<int>{99} << false << false << 1 << 100 << false;
        // Only a page's last entry supplies the cursor, so a missing time at index 40 doesn't stop
        // the loading.
        QTest::newRow("span, an unclosed entry inside a page") << true << 150 << QList<int>{40} << false << false << 2 << 150 << false;
        // The second answer repeats bills 0 to 99. Nothing in it is new, so there is no third
        // call.
        QTest::newRow("span, service ignores the cursor") << true << 300 << QList<int>{} << true << false << 2 << 100 << false;
        // The pages are 0 to 99, 99 to 198 and 198 to 249. Bills 99 and 198 come twice and are
        // kept once, which leaves 250.
        QTest::newRow("span, service repeats the cursor entry") << true << 250 << QList<int>{} << false << true << 3 << 250 << false;
    }
    void historyLoad()
    {
        QFETCH(bool, bounded);
        QFETCH(int, total);
        QFETCH(QList<int>, unclosed);
        QFETCH(bool, ignoresCursor);
        QFETCH(bool, inclusiveCursor);
        QFETCH(int, calls);
        QFETCH(int, count);
        QFETCH(bool, truncated);
        FakeHistory service;
        service.total = total;
        service.unclosed = unclosed;
        service.ignoresCursor = ignoresCursor;
        service.inclusiveCursor = inclusiveCursor;
        // The fake service ignores both bounds; here the span only selects the way of loading. The
        // oldest bill in the rows, 2099 minutes back, still lies within the 30 days.
        const HistoryDateSpan span = bounded ? HistoryDateSpan(kBase.addDays(-30), kBase.addDays(1)) : HistoryDateSpan();
        const auto result = settle(loadBillHistory(service.fetch(), "br_1", span));
        QVERIFY(result.isOk());
        QCOMPARE(service.befores.size(), calls);
        QCOMPARE(service.befores.first(), std::nullopt);
        QCOMPARE(service.limits.first(), bounded ? 100 : 30);
        QCOMPARE(result.value().items().size(), count);
        QVERIFY(unique(billIds(result.value().items())));
        QCOMPARE(result.value().truncated(), truncated);
        QVERIFY(!result.value().loadingMore());
        // Starts at the second call, since the first has no cursor. Each later cursor must exist
        // and be strictly older than the one before; an equal one would fetch the same page again.
        for (qsizetype i = 1; i < service.befores.size(); ++i)
            QVERIFY2(service.befores[i] && (!service.befores[i - 1] || *service.befores[i] < *service.befores[i - 1]),
                     "every next call goes further back");
    }

    void historyLoadMore_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("unclosed");
        QTest::addColumn<bool>("inclusiveCursor");
        QTest::addColumn<int>("calls");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("truncated");
        // 30 shown and 15 left: the page is short of 30, so the history is complete.
        QTest::newRow("the rest of the history") << 45 << QList<int>{} << false << 1 << 45 << false;
        QTest::newRow("another full page") << 90 << QList<int>{} << false << 1 << 60 << true;
        // Without a cursor the request would bring the first page again.
        QTest::newRow("last shown entry not closed") << 90 << QList<int>{29} << false << 0 << 30 << false;
        // The page holds bills 29 to 58, and 29 is already shown, hence 59. It was full as
        // delivered, so truncated stays true even though only 29 entries were new.
        QTest::newRow("repeated cursor entry kept once") << 60 << QList<int>{} << true << 1 << 59 << true;
    }
    void historyLoadMore()
    {
        QFETCH(int, total);
        QFETCH(QList<int>, unclosed);
        QFETCH(bool, inclusiveCursor);
        QFETCH(int, calls);
        QFETCH(int, count);
        QFETCH(bool, truncated);
        FakeHistory service;
        service.total = total;
        service.unclosed = unclosed;
        service.inclusiveCursor = inclusiveCursor;
        const auto first = settle(loadBillHistory(service.fetch(), "br_1", HistoryDateSpan()));
        QVERIFY(first.isOk());
        QCOMPARE(first.value().items().size(), 30);
        QVERIFY(first.value().truncated() || !unclosed.isEmpty());
        // Both flags are true whatever the first load returned, so each false value checked below
        // must come from loadMoreBillHistory itself.
        const BillHistoryState shown(first.value().items(), true, true);
        // Forgets the first load, so that only the calls of loading more are counted.
        service.befores.clear();
        const auto more = settle(loadMoreBillHistory(service.fetch(), "br_1", HistoryDateSpan(), shown));
        QVERIFY(more.isOk());
        QCOMPARE(service.befores.size(), calls);
        // The row with 0 calls leaves the list empty, and first() must not be called on an empty
        // list.
        if (calls)
            QCOMPARE(service.befores.first(), shown.items().last().closedAt());
        QCOMPARE(more.value().items().size(), count);
        QCOMPARE(billIds(more.value().items()).mid(0, 30), billIds(shown.items()));
        QVERIFY(unique(billIds(more.value().items())));
        QCOMPARE(more.value().truncated(), truncated);
        QVERIFY(!more.value().loadingMore());
    }

    // The next page is asked before the last entry's closing time as the service wrote it: cut to the
    // millisecond, the bills closed within that millisecond would be skipped.
    void historyNextPageKeepsTheServicesMicroseconds()
    {
        QList<std::optional<PreciseTime>> asked;
        SessionHistoryFetch fetch = [&asked](QString, std::optional<PreciseTime> before, int limit, std::optional<QDateTime>,
                                             std::optional<QDateTime>) -> QCoro::Task<ApiResult<QList<ClosedBillEntry>>> {
            asked.append(before);
            // The entries go through fromJson because the microseconds have to come from the
            // service's text; FakeHistory builds its times from QDateTime and has none. All
            // entries share one closing time and differ by id.
            const QString json = QStringLiteral(R"({"id":"s%1","branch_id":"br_1","table_id":"t","table_name":"n","status":"closed",)"
                                                R"("total":0,"opened_at":"2026-03-01T18:00:00Z","closed_at":"2026-03-01T19:00:00.120456Z"})");
            QList<ClosedBillEntry> page;
            // Just the first call gets a full page, which makes the history truncated and gives a
            // reason to ask again. The second answer is empty.
            for (int i = 0; i < limit && asked.size() == 1; ++i)
                page.append(ClosedBillEntry::fromJson(QJsonDocument::fromJson(json.arg(i).toUtf8()).object()).value());
            co_return ApiResult<QList<ClosedBillEntry>>::ok(page);
        };
        const auto first = settle(loadBillHistory(fetch, "br_1", HistoryDateSpan()));
        QVERIFY(first.isOk());
        QVERIFY(first.value().truncated());
        const auto more = settle(loadMoreBillHistory(fetch, "br_1", HistoryDateSpan(), first.value()));
        QVERIFY(more.isOk());
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked.last().has_value());
        QCOMPARE(queryDateTime(*asked.last()), QStringLiteral("2026-03-01T19:00:00.120456Z"));
    }

    void historyFailureIsRaised()
    {
        int calls = 0;
        FakeHistory service;
        // Enough for five pages of 100, so a second call is certain to come.
        service.total = 500;
        SessionHistoryFetch inner = service.fetch();
        SessionHistoryFetch failing = [&calls, inner](QString b, std::optional<PreciseTime> before, int limit,
                                                      std::optional<QDateTime> from, std::optional<QDateTime> to)
            -> QCoro::Task<ApiResult<QList<ClosedBillEntry>>> {
            // The first page succeeds and the second fails. The whole load must then be an error,
            // not the 100 bills already fetched passed off as a result.
            if (++calls == 2)
                co_return ApiResult<QList<ClosedBillEntry>>::err(ApiError::serverError(500, QStringLiteral("internal_error")));
            auto task = inner(b, before, limit, from, to);
            co_return co_await std::move(task);
        };
        // A span is needed here: without one the load ends after a single page and never meets the
        // error.
        const auto result = settle(loadBillHistory(failing, "br_1", HistoryDateSpan(kBase.addDays(-1), kBase)));
        QVERIFY(result.isErr());
        QCOMPARE(result.error().code(), QStringLiteral("internal_error"));
    }

    void signedOutAsksNothing()
    {
        // Built without makeLog(), which always signs a user in. Only the number of requests
        // matters, so an empty AuditCall is recorded for each.
        ActivityLogHolder log([this](auto, auto, int) { m_auditCalls.append(AuditCall{}); return m_audit.next(); },
                                  std::nullopt, std::nullopt);
        QCOMPARE(m_auditCalls.size(), 0);
        // Signing in is what triggers the first request, with no reload() needed.
        log.setUserId(QStringLiteral("us_1"));
        QCOMPARE(m_auditCalls.size(), 1);
    }
};

// Runs with an event loop but without a GUI. The class with Q_OBJECT is declared in a .cpp, so its
// moc output has to be included after it.
QTEST_GUILESS_MAIN(TestListLoaders)
#include "tst_list_loaders.moc"
