/*
 * Checks what the history shows of finished bills: the sums, the grouping into local calendar days
 * and the short texts, which plain functions work out from entries built here. Time zone and
 * translator are set once before the tests, and expected days and texts depend on them. The last
 * test runs the holder that loads the list in pages: branch list, selected branch, filter and
 * clock feed it, and a fake fetch notes the start of the span it is asked for.
 */
#include "historyholder.h"
#include "historyfilterholder.h"
#include "historyview.h"
#include "i18n/translator.h"
#include "providers/branchlistholder.h"
#include "providers/clockholder.h"
#include "providers/selectedbranchholder.h"

#include <QCoroTask>
#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace pelvo;
using Sums = QList<std::pair<QString, qint64>>;

// Both types are used as test data columns, which takes a metatype; the macro has to stand at
// global scope.
Q_DECLARE_METATYPE(QList<ClosedBillEntry>)
Q_DECLARE_METATYPE(history::HistorySummary)

namespace {
// The strings end in Z, so these instants do not depend on the time zone set for the run.
QDateTime utc(const char *iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC(); }

// The flag only adds the reference to another payment and leaves the sign alone, so a reversed
// 1000 has to be passed as -1000.
Payment pay(const char *method, qint64 amount, bool reversal = false)
{
    return Payment(QString::fromLatin1(method), amount, std::nullopt, reversal ? std::optional<QString>(QStringLiteral("pa_1")) : std::nullopt);
}

// Only the waiter varies; an empty one stands for an item on which nobody is noted.
BillItem item(const char *waiter)
{
    return BillItem(QStringLiteral("it"), QStringLiteral("pr_1"), QStringLiteral("Tea"), 100, 1, QString(), false, QString::fromLatin1(waiter),
                    QDateTime(), std::nullopt, QStringLiteral("served"));
}

// Each entry has us_open as its opener, the person the waiter texts fall back on. The total is
// taken as given and need not match the payments, and a closed bill may lack its closing time.
ClosedBillEntry entry(const char *id, BillStatus status, qint64 total, QDateTime openedAt, std::optional<QDateTime> closedAt,
                      QList<Payment> payments = {}, QList<BillItem> items = {})
{
    Bill bill(QString::fromLatin1(id), QStringLiteral("br_1"), QStringLiteral("tb_1"), QStringLiteral("S1"), status, total, openedAt, items,
              payments, std::nullopt, std::nullopt, 0, 0, 0, 0, false, 0, 0, {});
    return ClosedBillEntry(bill, QStringLiteral("us_open"), std::nullopt, closedAt);
}

AppUser someone()
{
    return AppUser(QStringLiteral("us_1"), QStringLiteral("a@demo.test"), QStringLiteral("A"), Role::manager,
                   TenantInfo(QStringLiteral("tn_1"), QStringLiteral("demo"), QStringLiteral("Demo"), std::nullopt), {}, QDateTime(),
                   PermissionSet());
}
} // namespace

// The history's figures, its days and its small texts.
class TestHistoryView : public QObject
{
    Q_OBJECT
    Translator m_tr;

private slots:
    // Qt Test runs this before the data functions, and it has to be so: texts_data already uses
    // the translator while it builds its rows.
    void initTestCase()
    {
        // Calendar days are local days; Berlin moves its clocks on 29 March and 25 October 2026.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library read TZ again, in case the zone was already set up from the old
        // value.
        tzset();
        m_tr.start(nullptr, QStringLiteral("en_GB"));
    }

    void summary_data()
    {
        QTest::addColumn<QList<ClosedBillEntry>>("entries");
        QTest::addColumn<history::HistorySummary>("expected");
        const QDateTime open = utc("2026-05-04T10:00:00Z");

        // Revenue is 1000 + 500 and card 400 + 500. The voided bill adds neither its 700 nor its
        // method nor its 90 minutes, so the mean is (30 + 45) / 2 = 37.5, rounded to 38.
        QTest::newRow("voided left out, methods in first order, mean rounded half up")
            << QList<ClosedBillEntry>{entry("a", BillStatus::closed, 1000, open, open.addSecs(30 * 60), {pay("cash", 600), pay("card", 400)}),
                                      entry("b", BillStatus::voided, 700, open, open.addSecs(90 * 60), {pay("meal_voucher", 700)}),
                                      entry("c", BillStatus::closed, 500, open, open.addSecs(45 * 60), {pay("card", 500)})}
            << history::HistorySummary{1500, 2, 1, Sums{{"cash", 600}, {"card", 900}}, 38};
        // The voided bill has a stay of ten minutes, yet the mean is empty and not 0, since no
        // closed bill is there to average.
        QTest::newRow("only voided")
            << QList<ClosedBillEntry>{entry("a", BillStatus::voided, 0, open, open.addSecs(600))}
            << history::HistorySummary{0, 0, 1, {}, std::nullopt};
        // Cash comes to 1000 - 1000 = 0 and still keeps its place in the list.
        QTest::newRow("reversals count with their own amounts")
            << QList<ClosedBillEntry>{entry("a", BillStatus::closed, 1000, open, open.addSecs(600),
                                            {pay("cash", 1000), pay("cash", -1000, true), pay("card", 1000)})}
            << history::HistorySummary{1000, 1, 0, Sums{{"cash", 0}, {"card", 1000}}, 10};
        // All three bills count for the revenue, but only the last for the mean. Its 59 min 59 s
        // are cut to 59 before averaging; rounding the seconds would give 60. With no payments at
        // all the revenue is still 300, so it comes from the bill totals.
        QTest::newRow("negative and missing stays are not averaged; minutes are whole")
            << QList<ClosedBillEntry>{entry("a", BillStatus::closed, 100, open, open.addSecs(-300)),
                                      entry("b", BillStatus::closed, 100, open, std::nullopt),
                                      entry("c", BillStatus::closed, 100, open, open.addSecs(59 * 60 + 59))}
            << history::HistorySummary{300, 3, 0, {}, 59};
        QTest::newRow("nothing") << QList<ClosedBillEntry>{} << history::HistorySummary{};
    }
    void summary()
    {
        QFETCH(QList<ClosedBillEntry>, entries);
        QFETCH(history::HistorySummary, expected);
        const history::HistorySummary got = history::summarize(entries);
        // Compared one by one, so a failure points at the figure that is wrong.
        QCOMPARE(got.revenue, expected.revenue);
        QCOMPARE(got.closedCount, expected.closedCount);
        QCOMPARE(got.voidCount, expected.voidCount);
        QCOMPARE(got.byMethod, expected.byMethod);
        QCOMPARE(got.avgMinutes, expected.avgMinutes);
    }

    void days_data()
    {
        QTest::addColumn<QList<ClosedBillEntry>>("entries");
        QTest::addColumn<QStringList>("expected"); // "day:ids"
        // An opening far from the closings: were a closed bill grouped by it, the day would read
        // 2026-01-01.
        const QDateTime open = utc("2026-01-01T00:00:00Z");

        // Berlin is one hour ahead of UTC in January, so 23:10Z is 00:10 on the 15th and 22:50Z is
        // 23:50 on the 14th.
        QTest::newRow("23:50 and 00:10 local are two days, newest first as listed")
            << QList<ClosedBillEntry>{entry("b", BillStatus::closed, 1, open, utc("2026-01-14T23:10:00Z")),
                                      entry("a", BillStatus::closed, 1, open, utc("2026-01-14T22:50:00Z"))}
            << QStringList{"2026-01-15:b", "2026-01-14:a"};
        // In local time a closes at 23:30 on the 28th and b at 00:30 on the 29th, both one hour
        // ahead of UTC. By the evening the offset is two hours, so c closes at 23:30, still on the
        // 29th.
        QTest::newRow("the night the clocks go forward")
            << QList<ClosedBillEntry>{entry("c", BillStatus::closed, 1, open, utc("2026-03-29T21:30:00Z")),
                                      entry("b", BillStatus::closed, 1, open, utc("2026-03-28T23:30:00Z")),
                                      entry("a", BillStatus::closed, 1, open, utc("2026-03-28T22:30:00Z"))}
            << QStringList{"2026-03-29:c,b", "2026-03-28:a"};
        // 24 hours apart, yet one calendar day: it has 25 hours.
        QTest::newRow("the long day the clocks go back")
            << QList<ClosedBillEntry>{entry("b", BillStatus::closed, 1, open, utc("2026-10-25T22:30:00Z")),
                                      entry("a", BillStatus::closed, 1, open, utc("2026-10-24T22:30:00Z"))}
            << QStringList{"2026-10-25:b,a"};
        // b was opened at 00:30 local time on the 3rd and so joins a, which closed at 11:00 that
        // day.
        QTest::newRow("without a closing time the opening counts")
            << QList<ClosedBillEntry>{entry("b", BillStatus::voided, 0, utc("2026-02-02T23:30:00Z"), std::nullopt),
                                      entry("a", BillStatus::closed, 1, open, utc("2026-02-03T10:00:00Z"))}
            << QStringList{"2026-02-03:b,a"};
    }
    void days()
    {
        QFETCH(QList<ClosedBillEntry>, entries);
        QFETCH(QStringList, expected);
        QStringList got;
        for (const auto &[day, bills] : history::groupByDay(entries)) {
            QStringList ids;
            for (const ClosedBillEntry &e : bills)
                ids.append(e.bill().id());
            // Written as "day:id,id", so one comparison covers the order of the days and that of
            // the bills within each.
            got.append(day.toString(Qt::ISODate) + QLatin1Char(':') + ids.join(QLatin1Char(',')));
        }
        QCOMPARE(got, expected);
    }

    void texts_data()
    {
        // The texts are made while the rows are built; the test itself only compares two strings.
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        QTest::newRow("59 minutes") << history::durationText(59, &m_tr) << QStringLiteral("59 min");
        // From 60 minutes on the hours are split off and the rest is padded to two digits: 125 = 2
        // * 60 + 5 gives "2 h 05 min".
        QTest::newRow("60 minutes") << history::durationText(60, &m_tr) << QStringLiteral("1 h 00 min");
        QTest::newRow("125 minutes") << history::durationText(125, &m_tr) << QStringLiteral("2 h 05 min");
        QTest::newRow("known method") << history::methodLabel(QStringLiteral("meal_voucher"), &m_tr) << QStringLiteral("Meal voucher");
        // A method without a label of its own shows as Other and not as its raw key.
        QTest::newRow("new method") << history::methodLabel(QStringLiteral("crypto"), &m_tr) << QStringLiteral("Other");
        const QHash<QString, QString> names{{"us_1", "Ada"}, {"us_2", "Bo"}, {"us_open", "Cem"}};
        const QDateTime t = utc("2026-01-01T00:00:00Z");
        // From us_2, an empty one, us_1 and us_2 again remain us_2 and us_1: the first appearance
        // sets the place, and the empty waiter is skipped.
        QTest::newRow("waiters in item order, once each")
            << history::personNames(history::waiterIds(entry("a", BillStatus::closed, 1, t, t, {}, {item("us_2"), item(""), item("us_1"), item("us_2")})), names)
            << QStringLiteral("Bo, Ada");
        QTest::newRow("no waiter on the items: the opener")
            << history::personNames(history::waiterIds(entry("a", BillStatus::closed, 1, t, t, {}, {item("")})), names) << QStringLiteral("Cem");
        QTest::newRow("unknown people left out")
            << history::personNames({QStringLiteral("us_9"), QStringLiteral("us_1")}, names) << QStringLiteral("Ada");
        // When both ends are the same day, the date is written once and without a dash.
        QTest::newRow("one-day range") << history::rangeText(QDate(2026, 3, 5), QDate(2026, 3, 5), QStringLiteral("en")) << QStringLiteral("Mar 5");
        QTest::newRow("several days")
            << history::rangeText(QDate(2026, 3, 5), QDate(2026, 3, 9), QStringLiteral("en")) << QStringLiteral("Mar 5 \u2013 Mar 9");
    }
    void texts()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    // "Today" is the day the list was built on: left open past midnight, its pages and quiet
    // reloads still ask for that day; a new build (retry, another period) takes the new one.
    void spanIsFixedWhenTheListIsBuilt()
    {
        // The holders are built in the order in which they depend on each other and so are
        // destroyed the other way round, the history first.
        BranchListHolder list([]() -> QCoro::Task<ApiResult<QList<ManagedBranch>>> {
            co_return ApiResult<QList<ManagedBranch>>::ok({ManagedBranch(QStringLiteral("br_1"), QStringLiteral("b"), QStringLiteral("B"), std::nullopt, true)});
        }, [] { return std::optional<AppUser>(someone()); });
        SelectedBranchHolder selected(&list);
        // The branch list comes from a coroutine, so the choice of br_1 is waited for before the
        // history is built on it.
        QTRY_COMPARE(selected.branchId(), std::optional<QString>(QStringLiteral("br_1")));
        HistoryFilterHolder filter;
        filter.setPeriod(HistoryPeriod::today);
        ClockHolder clock;
        QDateTime now(QDate(2026, 3, 31), QTime(23, 50));
        // Captured by reference, so setting `now` further down moves the time the holder sees.
        clock.setNowFunction([&now] { return now; });
        QList<std::optional<QDateTime>> asked;
        // Full pages all the way down, so the list is cut and a next page can be asked for.
        SessionHistoryFetch fetch = [&asked](QString, std::optional<PreciseTime> before, int limit, std::optional<QDateTime> from,
                                             std::optional<QDateTime>) -> QCoro::Task<ApiResult<QList<ClosedBillEntry>>> {
            asked.append(from);
            // The first page counts back from 23:00 on 31 March, a later one from the time given
            // in `before`.
            const QDateTime top = before ? before->at : QDateTime(QDate(2026, 3, 31), QTime(23, 0));
            QList<ClosedBillEntry> page;
            // Entries close one second apart, newest first, and there are as many as asked for, so
            // no page looks like the last. `top` is part of the id because `i` starts at 1 again
            // on each page.
            for (int i = 1; i <= limit; ++i)
                page.append(entry(QByteArray("bi_" + top.toString(Qt::ISODate).toLatin1() + QByteArray::number(i)).constData(), BillStatus::closed, 100, top.addSecs(-i - 60), top.addSecs(-i)));
            co_return ApiResult<QList<ClosedBillEntry>>::ok(page);
        };
        HistoryHolder history(fetch, &selected, &filter, &clock, nullptr);
        QTRY_VERIFY(history.hasData());
        QVERIFY(history.truncated());
        // Midnight in Berlin, where summer time has begun, so this is 22:00Z on 30 March. Both
        // sides are compared in UTC.
        const QDateTime day = QDateTime(QDate(2026, 3, 31), QTime(0, 0)).toUTC();
        QCOMPARE(asked.last(), std::optional<QDateTime>(day));

        // Past midnight now: a span worked out afresh would start on 1 April.
        now = QDateTime(QDate(2026, 4, 1), QTime(0, 10));
        asked.clear();
        history.reload();
        QTRY_VERIFY(!history.isRefreshing());
        QVERIFY(!asked.isEmpty());
        // Emptied so that the loop below sees just the asks of the next page and of the quiet
        // refresh.
        asked.clear();
        QVERIFY(QCoro::waitFor(history.loadMoreHistory()));
        QVERIFY(!asked.isEmpty());
        QCoro::waitFor(history.refreshQuietly());
        // An ask without a start becomes an invalid date here and fails the comparison instead of
        // being passed over.
        for (const auto &from : asked)
            QCOMPARE(from.value_or(QDateTime()).toUTC(), day);

        asked.clear();
        // Here the list is built anew, so its first ask must take the day from the clock, which
        // stands at 00:10 on 1 April.
        history.invalidate();
        QTRY_VERIFY(history.isReady());
        QCOMPARE(asked.first().value_or(QDateTime()).toUTC(), QDateTime(QDate(2026, 4, 1), QTime(0, 0)).toUTC());
    }
};

QTEST_GUILESS_MAIN(TestHistoryView)
#include "tst_history_view.moc"
