/*
 * Checks the date arithmetic behind report and history filters, the holders that keep the current
 * filter, and the per-container services that hand those holders out. The range tests pass a fixed
 * "now" to plain functions and compare days or UTC instants. The holder tests replay a short text
 * script through the setters, then compare the filter's text form and, for reports and history,
 * the number of change signals. The last tests reach the holders from JavaScript, from an
 * AppContainer and from a QML engine. Local times depend on the zone that initTestCase sets before
 * any other test runs.
 */
#include "container/appcontainer.h"
#include "activityactorfilter.h"
#include "activityservices.h"
#include "historyfilterholder.h"
#include "historyservices.h"
#include "providers/clockholder.h"
#include "reportfilterholder.h"
#include "reportsservices.h"
#include "reviewfilterholder.h"
#include "reviewsservices.h"
#include "records/filters.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace pelvo;

namespace {

// "-" gives an invalid date, which the notifier scripts pass on as "no day". Other text must be in
// ISO form, or the result is invalid too.
QDate day(const QString &text)
{
    return text == u"-" ? QDate() : QDate::fromString(text, Qt::ISODate);
}

// "2024-03-01 10:00" in local time; a trailing "Z" makes it UTC.
QDateTime moment(const QString &text)
{
    // "2024-02-29 23:30Z" splits into the first ten characters, the five from position 11 and the
    // UTC mark. In the test zone that instant is already 00:30 on 1 March.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    const QTime time = QTime::fromString(text.mid(11, 5), u"HH:mm");
    return QDateTime(date, time, text.endsWith(u'Z') ? Qt::UTC : Qt::LocalTime);
}

// Each step is "name arg arg"; steps are split by ';'.
QList<QStringList> steps(const QString &script)
{
    // "target product p1;reset" becomes [target, product, p1] and [reset]. An empty script gives
    // no steps, which is how the rows on the initial state work. An argument cannot contain a
    // space or a semicolon.
    QList<QStringList> out;
    for (const QString &step : script.split(u';', Qt::SkipEmptyParts))
        out.append(step.trimmed().split(u' ', Qt::SkipEmptyParts));
    return out;
}

QString boundText(const std::optional<QDateTime> &bound)
{
    // Converting to UTC makes the zone offset visible: midnight of 1 March in Berlin prints as
    // 2024-02-29T23:00:00Z, while a bound wrongly placed at UTC midnight would print as 00:00:00Z.
    return bound ? bound->toUTC().toString(Qt::ISODate) : QStringLiteral("-");
}

} // namespace

class TestFilters : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // A zone with daylight saving, so that day arithmetic done in hours would show.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library take up the changed TZ; setting the variable alone may leave an
        // already loaded zone in use.
        tzset();
    }

    void reportRange_data()
    {
        // Report ranges are whole days with both ends included, unlike the history bounds further
        // down, whose end is excluded.
        QTest::addColumn<QString>("now");
        QTest::addColumn<ReportPreset>("preset");
        QTest::addColumn<QString>("custom");  // "first last", "" for none
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");

        const QString leapMarch = QStringLiteral("2024-03-01 10:00");
        QTest::newRow("today") << leapMarch << ReportPreset::today << "" << "2024-03-01" << "2024-03-01";
        QTest::newRow("yesterday of 1 March is 29 February") << leapMarch << ReportPreset::yesterday << "" << "2024-02-29" << "2024-02-29";
        // Today counts as one of the seven: six days from 24 to 29 February, plus 1 March.
        QTest::newRow("last 7 days reach into February") << leapMarch << ReportPreset::last7 << "" << "2024-02-24" << "2024-03-01";
        // 29 days of February and 1 March make 30. In the plain year of the next row February
        // gives only 28, so the range has to begin on 31 January.
        QTest::newRow("last 30 days of a leap February") << leapMarch << ReportPreset::last30 << "" << "2024-02-01" << "2024-03-01";
        QTest::newRow("last 30 days of a plain February") << "2023-03-01 10:00" << ReportPreset::last30 << "" << "2023-01-31" << "2023-03-01";
        QTest::newRow("yesterday of 1 January is last year") << "2025-01-01 08:00" << ReportPreset::yesterday << "" << "2024-12-31" << "2024-12-31";
        QTest::newRow("last 7 days across the new year") << "2025-01-03 23:59" << ReportPreset::last7 << "" << "2024-12-28" << "2025-01-03";
        // 23:30 UTC is 00:30 in Berlin, so the local day is one ahead of the day written in the
        // text.
        QTest::newRow("today is the local day of a UTC now") << "2024-02-29 23:30Z" << ReportPreset::today << "" << "2024-03-01" << "2024-03-01";
        QTest::newRow("custom range as chosen") << leapMarch << ReportPreset::custom << "2024-01-10 2024-02-05" << "2024-01-10" << "2024-02-05";
        // The holder can reach this state, since choosing the custom preset before any dates is
        // accepted. The fallback gives the report a valid range even then.
        QTest::newRow("custom without a range is today") << leapMarch << ReportPreset::custom << "" << "2024-03-01" << "2024-03-01";
        QTest::newRow("a kept custom range is ignored by a preset") << leapMarch << ReportPreset::yesterday << "2024-01-10 2024-02-05" << "2024-02-29" << "2024-02-29";
    }
    void reportRange()
    {
        QFETCH(QString, now);
        QFETCH(ReportPreset, preset);
        QFETCH(QString, custom);
        QFETCH(QString, first);
        QFETCH(QString, last);
        std::optional<DateRange> range;
        // An empty text leaves the range unset, which differs from a range made of invalid days.
        if (!custom.isEmpty())
            range = DateRange(day(custom.section(u' ', 0, 0)), day(custom.section(u' ', 1, 1)));
        const DateRange got = computeReportRange(ReportFilter(preset, range, false), moment(now));
        QCOMPARE(got, DateRange(day(first), day(last)));
    }

    void validateRange_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("error");  // "" for accepted

        const QString june = QStringLiteral("2025-06-01 10:00");
        // The limit is 366 days with both ends counted. All of 2024 is exactly that; in the next
        // row the 365 days of 2023 plus 1 January 2024 reach it again, and one more day is
        // refused.
        QTest::newRow("a leap year, 366 days, passes") << june << "2024-01-01" << "2024-12-31" << "";
        QTest::newRow("366 days over a plain year passes") << june << "2023-01-01" << "2024-01-01" << "";
        QTest::newRow("367 days are refused") << june << "2023-01-01" << "2024-01-02" << "ReportRangeError.tooLong";
        QTest::newRow("one day, today") << june << "2025-06-01" << "2025-06-01" << "";
        QTest::newRow("ending tomorrow is in the future") << june << "2025-05-20" << "2025-06-02" << "ReportRangeError.future";
        // This range breaks both rules, so the row fixes which error is reported: the future check
        // takes precedence.
        QTest::newRow("future wins over too long") << june << "2023-01-01" << "2025-06-02" << "ReportRangeError.future";
        // 22:30 UTC on 31 May is 00:30 on 1 June in Berlin summer time, so a range ending on 1
        // June ends today. Comparing with the UTC date would refuse it.
        QTest::newRow("today is the local day of a UTC now") << "2025-05-31 22:30Z" << "2025-05-25" << "2025-06-01" << "";
        QTest::newRow("a last day late in the evening is not the future") << "2025-06-01 23:59" << "2025-06-01" << "2025-06-01" << "";
    }
    void validateRange()
    {
        QFETCH(QString, now);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, error);
        const std::optional<ReportRangeError> got = validateReportRange(DateRange(day(first), day(last)), moment(now));
        // No error becomes an empty string, matching the empty column of the accepted rows.
        QCOMPARE(got ? enumText(*got) : QString(), error);
    }

    // Expected bounds are UTC instants, so a range built in hours or from a UTC date shows.
    void historyRange_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<HistoryPeriod>("period");
        QTest::addColumn<QString>("from");  // the filter's days, "-" for none
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("rangeFrom");
        QTest::addColumn<QString>("rangeTo");

        const QString leapMarch = QStringLiteral("2024-03-01 10:00");
        // "-" in the last two columns means no bound at all, so the history is not limited in
        // time.
        QTest::newRow("all has no bounds") << leapMarch << HistoryPeriod::all << "-" << "-" << "-" << "-";
        // The end is the first instant after the period, here midnight between 1 and 2 March. In
        // winter Berlin is one hour ahead of UTC, hence 23:00 on the day before.
        QTest::newRow("today to tomorrow's midnight") << leapMarch << HistoryPeriod::today << "-" << "-" << "2024-02-29T23:00:00Z" << "2024-03-01T23:00:00Z";
        QTest::newRow("yesterday is 29 February") << leapMarch << HistoryPeriod::yesterday << "-" << "-" << "2024-02-28T23:00:00Z" << "2024-02-29T23:00:00Z";
        QTest::newRow("last 7 days, end excluded") << leapMarch << HistoryPeriod::last7 << "-" << "-" << "2024-02-23T23:00:00Z" << "2024-03-01T23:00:00Z";
        QTest::newRow("last 30 days") << leapMarch << HistoryPeriod::last30 << "-" << "-" << "2024-01-31T23:00:00Z" << "2024-03-01T23:00:00Z";
        QTest::newRow("today on new year's eve ends next year") << "2024-12-31 23:59" << HistoryPeriod::today << "-" << "-" << "2024-12-30T23:00:00Z" << "2024-12-31T23:00:00Z";
        QTest::newRow("yesterday of 1 January") << "2025-01-01 00:05" << HistoryPeriod::yesterday << "-" << "-" << "2024-12-30T23:00:00Z" << "2024-12-31T23:00:00Z";
        // The clocks go forward on 31 March, so the start lies one hour ahead of UTC and the end
        // two. The seven days last 167 hours; adding 7 * 24 hours to the start would overshoot
        // midnight by one.
        QTest::newRow("last 7 days over the spring clock change") << "2024-04-02 10:00" << HistoryPeriod::last7 << "-" << "-" << "2024-03-26T23:00:00Z" << "2024-04-02T22:00:00Z";
        QTest::newRow("today of a UTC now is the local day") << "2024-02-29 23:30Z" << HistoryPeriod::today << "-" << "-" << "2024-02-29T23:00:00Z" << "2024-03-01T23:00:00Z";
        QTest::newRow("custom through the last day") << leapMarch << HistoryPeriod::custom << "2024-02-10" << "2024-02-12" << "2024-02-09T23:00:00Z" << "2024-02-12T23:00:00Z";
        // A single chosen day is a full range: it runs to the following midnight, not to the
        // present.
        QTest::newRow("custom without a last day is the first day") << leapMarch << HistoryPeriod::custom << "2024-01-31" << "-" << "2024-01-30T23:00:00Z" << "2024-01-31T23:00:00Z";
        QTest::newRow("custom ending 31 December") << leapMarch << HistoryPeriod::custom << "2023-12-31" << "2023-12-31" << "2023-12-30T23:00:00Z" << "2023-12-31T23:00:00Z";
        // The opposite change: 29 October has 25 hours, so these two days last 49. The start is at
        // 22:00 UTC and the end at 23:00 UTC.
        QTest::newRow("custom ending on the autumn change") << leapMarch << HistoryPeriod::custom << "2023-10-28" << "2023-10-29" << "2023-10-27T22:00:00Z" << "2023-10-29T23:00:00Z";
        // A last day alone does not give a half-open range. Both bounds are dropped, and the
        // result is as unlimited as the period "all".
        QTest::newRow("custom without a first day is no range") << leapMarch << HistoryPeriod::custom << "-" << "2024-02-12" << "-" << "-";
        QTest::newRow("dates outside custom are ignored") << leapMarch << HistoryPeriod::today << "2024-02-10" << "2024-02-12" << "2024-02-29T23:00:00Z" << "2024-03-01T23:00:00Z";
    }
    void historyRange()
    {
        QFETCH(QString, now);
        QFETCH(HistoryPeriod, period);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, rangeFrom);
        QFETCH(QString, rangeTo);
        // A missing day must be an empty optional here. Passing on the invalid date from day()
        // would give the filter a value that is present but unusable.
        auto optionalDay = [](const QString &t) { return t == u"-" ? std::nullopt : std::optional<QDate>(day(t)); };
        const HistoryRange got = historyRangeFor(HistoryFilter(period, optionalDay(from), optionalDay(to)), moment(now));
        QCOMPARE(boundText(got.from()), rangeFrom);
        QCOMPARE(boundText(got.to()), rangeTo);
        // Checking the first bound is enough, because in these rows the two bounds are absent
        // together.
        QCOMPARE(got.isUnbounded(), rangeFrom == u"-");
        if (got.from())
            QCOMPARE(got.from()->toLocalTime().time(), QTime(0, 0));
        // The loader's name for the span is the same value.
        QCOMPARE(HistoryDateSpan(got.from(), got.to()), got);
    }

    // Steps: "preset <member>", "custom <first> <last>" ("-" for an invalid day), "all <true|false>".
    void reportNotifier_data()
    {
        // The last column counts filterChanged signals. A step that leaves the filter equal to
        // what it was must add nothing to it.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("changes");

        QTest::newRow("starts with today for this branch") << ""
            << "ReportFilter(preset: ReportPreset.today, customRange: null, allBranches: false)" << 0;
        // The range stays stored while another preset is active, so the user's dates are still
        // there on return. The history holder behaves differently and drops them.
        QTest::newRow("a preset keeps the custom range") << "custom 2024-02-01 2024-02-10;preset last7"
            << "ReportFilter(preset: ReportPreset.last7, customRange: DateRange(first: 2024-02-01, last: 2024-02-10), allBranches: false)" << 2;
        QTest::newRow("the custom chip again replaces the range") << "custom 2024-02-01 2024-02-10;preset today;custom 2024-01-05 2024-01-06"
            << "ReportFilter(preset: ReportPreset.custom, customRange: DateRange(first: 2024-01-05, last: 2024-01-06), allBranches: false)" << 3;
        QTest::newRow("all branches survive period changes") << "all true;custom 2024-02-01 2024-02-10;preset yesterday"
            << "ReportFilter(preset: ReportPreset.yesterday, customRange: DateRange(first: 2024-02-01, last: 2024-02-10), allBranches: true)" << 3;
        QTest::newRow("scope changes keep the period") << "custom 2024-02-01 2024-02-10;all true;all false"
            << "ReportFilter(preset: ReportPreset.custom, customRange: DateRange(first: 2024-02-01, last: 2024-02-10), allBranches: false)" << 3;
        // The custom preset is stored without dates. The range calculation then treats it as
        // today.
        QTest::newRow("custom preset without a range") << "preset custom"
            << "ReportFilter(preset: ReportPreset.custom, customRange: null, allBranches: false)" << 1;
        // A range with one bad day is refused as a whole: neither preset nor range changes, and
        // the single signal comes from the first step.
        QTest::newRow("a range with an invalid day is ignored") << "preset last30;custom - 2024-02-10"
            << "ReportFilter(preset: ReportPreset.last30, customRange: null, allBranches: false)" << 1;
        // Only the first step counts. The second repeats the preset, and the third sets the scope
        // that already applies from the start.
        QTest::newRow("the same choice again reloads nothing") << "preset last7;preset last7;all false"
            << "ReportFilter(preset: ReportPreset.last7, customRange: null, allBranches: false)" << 1;
    }
    void reportNotifier()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QFETCH(int, changes);
        ReportFilterHolder notifier;
        // The spy has to be connected before the first step, or early signals would be missing
        // from the count.
        QSignalSpy spy(&notifier, &ReportFilterHolder::filterChanged);
        for (const QStringList &s : steps(script)) {
            // The enum lookup is dereferenced unchecked, so a script must use member names that
            // exist.
            if (s[0] == u"preset")
                notifier.setPreset(*enumFromName<ReportPreset>(s[1]));
            else if (s[0] == u"custom")
                notifier.setCustomRange(day(s[1]), day(s[2]));
            else if (s[0] == u"all")
                notifier.setAllBranches(s[1] == u"true");
        }
        QCOMPARE(notifier.filter().toString(), expected);
        QCOMPARE(spy.count(), changes);
        // This follows the stored range, not the preset: it is true even while "last7" is active,
        // as long as dates were kept.
        QCOMPARE(notifier.hasCustomRange(), notifier.filter().customRange().has_value());
    }

    // Steps: "period <member>", "custom <first> <last>" ("-" for none).
    void historyNotifier_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("customInForce");
        QTest::addColumn<int>("changes");

        QTest::newRow("starts with everything") << "" << "HistoryFilter(period: HistoryPeriod.all, from: null, to: null)" << false << 0;
        // Choosing a period clears both dates, so each of the two steps changes the filter and
        // signals.
        QTest::newRow("a period drops the custom dates") << "custom 2024-02-01 2024-02-10;period today"
            << "HistoryFilter(period: HistoryPeriod.today, from: null, to: null)" << false << 2;
        // Even the custom period clears the dates when set this way. What remains has no first
        // day, so hasCustomRange is false and the range calculation would give no bounds.
        QTest::newRow("custom picked again without dates has no range") << "custom 2024-02-01 2024-02-10;period custom"
            << "HistoryFilter(period: HistoryPeriod.custom, from: null, to: null)" << false << 2;
        QTest::newRow("custom range replaces a period") << "period last30;custom 2024-02-01 2024-02-10"
            << "HistoryFilter(period: HistoryPeriod.custom, from: 2024-02-01, to: 2024-02-10)" << true << 2;
        // A first day alone is enough for the range to be in force; the missing last day is kept
        // as null and filled in when the bounds are calculated.
        QTest::newRow("custom without a last day") << "custom 2024-02-01 -"
            << "HistoryFilter(period: HistoryPeriod.custom, from: 2024-02-01, to: null)" << true << 1;
        // One signal for three steps: "all" is already the starting period, and the second
        // "yesterday" changes nothing.
        QTest::newRow("the same period again reloads nothing") << "period all;period yesterday;period yesterday"
            << "HistoryFilter(period: HistoryPeriod.yesterday, from: null, to: null)" << false << 1;
    }
    void historyNotifier()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QFETCH(bool, customInForce);
        QFETCH(int, changes);
        HistoryFilterHolder notifier;
        QSignalSpy spy(&notifier, &HistoryFilterHolder::filterChanged);
        for (const QStringList &s : steps(script)) {
            if (s[0] == u"period")
                notifier.setPeriod(*enumFromName<HistoryPeriod>(s[1]));
            else if (s[0] == u"custom")
                notifier.setCustomRange(day(s[1]), day(s[2]));
        }
        QCOMPARE(notifier.filter().toString(), expected);
        QCOMPARE(notifier.hasCustomRange(), customInForce);
        QCOMPARE(spy.count(), changes);
    }

    // Steps: "target <member> [product id]", "rating <n>" (0 for all), "status <name>" ("-" for all), "reset".
    void reviewNotifier_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("unfiltered");

        QTest::newRow("starts unfiltered") << ""
            << "ReviewFilter(target: ReviewTarget.all, productId: null, rating: null, status: null)" << true;
        QTest::newRow("target product keeps its product") << "target product p1"
            << "ReviewFilter(target: ReviewTarget.product, productId: p1, rating: null, status: null)" << false;
        // The product id is passed along with the new target and still ignored: only the product
        // target keeps one. Otherwise a stale id could go on narrowing the list.
        QTest::newRow("another target drops the product") << "target product p1;target cafe p1"
            << "ReviewFilter(target: ReviewTarget.cafe, productId: null, rating: null, status: null)" << false;
        QTest::newRow("all drops the product") << "target product p1;target all"
            << "ReviewFilter(target: ReviewTarget.all, productId: null, rating: null, status: null)" << true;
        QTest::newRow("a target keeps rating and status") << "rating 4;status hidden;target product p2"
            << "ReviewFilter(target: ReviewTarget.product, productId: p2, rating: 4, status: ReviewStatus.hidden)" << false;
        // A rating of 0 clears just the rating; product and status stay as they were.
        QTest::newRow("rating and status keep the product") << "target product p2;rating 2;status visible;rating 0"
            << "ReviewFilter(target: ReviewTarget.product, productId: p2, rating: null, status: ReviewStatus.visible)" << false;
        QTest::newRow("a rating alone filters") << "rating 5" << "ReviewFilter(target: ReviewTarget.all, productId: null, rating: 5, status: null)" << false;
        QTest::newRow("a status alone filters") << "status hidden" << "ReviewFilter(target: ReviewTarget.all, productId: null, rating: null, status: ReviewStatus.hidden)" << false;
        // The bad value does not leave the earlier 3 in place. It clears the rating, so the filter
        // is back to unfiltered.
        QTest::newRow("a rating outside 1 to 5 means all") << "rating 3;rating 9"
            << "ReviewFilter(target: ReviewTarget.all, productId: null, rating: null, status: null)" << true;
        QTest::newRow("reset clears everything") << "target product p1;rating 3;status hidden;reset"
            << "ReviewFilter(target: ReviewTarget.all, productId: null, rating: null, status: null)" << true;
    }
    void reviewNotifier()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QFETCH(bool, unfiltered);
        ReviewFilterHolder notifier;
        for (const QStringList &s : steps(script)) {
            // value(2) yields an empty string for steps without a product, where s[2] would read
            // past the end of the list. For the status step, "-" likewise becomes an empty string,
            // meaning any status.
            if (s[0] == u"target")
                notifier.setTarget(*enumFromName<ReviewTarget>(s[1]), s.value(2));
            else if (s[0] == u"rating")
                notifier.setRatingValue(s[1].toInt());
            else if (s[0] == u"status")
                notifier.setStatusName(s[1] == u"-" ? QString() : s[1]);
            else if (s[0] == u"reset")
                notifier.resetFilter();
        }
        QCOMPARE(notifier.filter().toString(), expected);
        QCOMPARE(notifier.isUnfiltered(), unfiltered);
    }

    void activityActor()
    {
        ActivityActorFilter filter;
        // Expected signals: one for the first "us_7", none for its repetition and one for
        // clearing, which makes two.
        QSignalSpy spy(&filter, &ActivityActorFilter::actorIdChanged);
        QVERIFY(!filter.hasActor());
        filter.setActorId(QStringLiteral("us_7"));
        filter.setActorId(QStringLiteral("us_7"));
        QCOMPARE(filter.actorId(), std::optional<QString>(QStringLiteral("us_7")));
        // An empty id would ask the log for nobody's actions.
        filter.setActorId(QString());
        QVERIFY(!filter.hasActor());
        QCOMPARE(spy.count(), 2);
    }

    // The screens drive the holders through their properties.
    void drivenFromScript()
    {
        ReportFilterHolder report;
        ReviewFilterHolder review;
        QJSEngine engine;
        // An object without a parent that is given to the engine would otherwise belong to
        // JavaScript, whose garbage collector could delete it. Both holders live on the stack, so
        // C++ must keep them; being declared before the engine, they also outlive it.
        QJSEngine::setObjectOwnership(&report, QJSEngine::CppOwnership);
        QJSEngine::setObjectOwnership(&review, QJSEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("report"), engine.newQObject(&report));
        engine.globalObject().setProperty(QStringLiteral("review"), engine.newQObject(&review));
        // JavaScript counts months from 0, so Date(2024, 1, 3) is 3 February. The script passes
        // enums as numbers, 2 being last7 for the preset and product for the target; reordering
        // either enum would change its meaning. The preset is set after the dates, which therefore
        // stay stored.
        const QJSValue result = engine.evaluate(QStringLiteral(
            "report.setCustomRange(new Date(2024, 1, 3), new Date(2024, 1, 9)); report.preset = 2; report.allBranches = true;"
            "review.setTarget(2, 'p1'); review.rating = 4; review.status = 'hidden';"
            "[report.hasCustomRange, report.preset, review.productId, review.unfiltered].join(',')"));
        // On failure the script's own error text is printed, which a plain comparison with the
        // expected string would not explain.
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        QCOMPARE(result.toString(), QStringLiteral("true,2,p1,false"));
        QCOMPARE(report.filter(), ReportFilter(ReportPreset::last7, DateRange(QDate(2024, 2, 3), QDate(2024, 2, 9)), true));
        QCOMPARE(review.filter(), ReviewFilter(ReviewTarget::product, QStringLiteral("p1"), 4, ReviewStatus::hidden));
    }

    void clockCanBePinned()
    {
        ClockHolder clock;
        const QDateTime before = QDateTime::currentDateTime();
        // The clock reads the time itself, so the two values cannot match exactly; five seconds
        // leaves room for a slow machine.
        QVERIFY(qAbs(clock.now().msecsTo(before)) < 5000);
        const QDateTime pinned = moment(QStringLiteral("2024-03-01 10:00"));
        clock.setNowFunction([pinned] { return pinned; });
        QCOMPARE(clock.now(), pinned);
        // An empty function removes the pin and brings the system time back.
        clock.setNowFunction({});
        QVERIFY(qAbs(clock.now().msecsTo(QDateTime::currentDateTime())) < 5000);
    }

    void eachFeatureHasOneOfEach()
    {
        // The container takes ownership of the settings object. The explicit INI file in the
        // temporary folder keeps the user's real preferences out of the test.
        AppContainer container({QUrl(QStringLiteral("http://127.0.0.1:1/v1")), {}},
                               std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat), nullptr);
        // Repeated lookups must give the same pointer, because the filter and clock live inside
        // the service: a second instance would mean a second, separate filter.
        ReportsServices *reports = ReportsServices::of(&container);
        HistoryServices *history = HistoryServices::of(&container);
        QCOMPARE(ReportsServices::of(&container), reports);
        QCOMPARE(HistoryServices::of(&container), history);
        QCOMPARE(ReviewsServices::of(&container), ReviewsServices::of(&container));
        QCOMPARE(ActivityServices::of(&container), ActivityServices::of(&container));
        QCOMPARE(container.service<ReportsServices>(), reports);
        // Pinning the reports' time leaves the history on the system clock.
        QVERIFY(reports->clock() != history->clock());
        const QDateTime pinned = moment(QStringLiteral("2020-01-01 00:00"));
        reports->clock()->setNowFunction([pinned] { return pinned; });
        // The pin is in 2020, so a history clock that shared it could not be past the start of
        // 2021, while the system clock is.
        QVERIFY(history->clock()->now() > pinned.addYears(1));
        // What QML reads is the same holder.
        QCOMPARE(ReviewsServices::of(&container)->property("filter").value<ReviewFilterHolder *>(), ReviewsServices::of(&container)->filter());
        QCOMPARE(history->property("clock").value<ClockHolder *>(), history->clock());
        // Nothing is kept in the preference store.
        reports->filter()->setPreset(ReportPreset::last30);
        ActivityServices::of(&container)->actorFilter()->setActorId(QStringLiteral("us_1"));
        // This must come after the two setters above, as they are the changes that could have left
        // a key behind.
        QVERIFY(container.preferences()->allKeys().isEmpty());
    }

    // A QML engine gets the feature's service of its container, kept by C++.
    void servicesReachQmlFromTheEnginesContainer()
    {
        AppContainer container({QUrl(QStringLiteral("http://127.0.0.1:1/v1")), {}},
                               std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat), nullptr);
        // Declared after the container, so it is destroyed first. Nothing in this test ties the
        // two together by hand, yet the lookup through the engine has to find this container.
        QQmlEngine engine;
        QCOMPARE(AppContainer::of(&engine), &container);
        // The same object serves as both arguments, since a QQmlEngine is also a QJSEngine. The
        // call must hand out the container's existing service, not build another.
        ReportsServices *reports = ReportsServices::create(&engine, &engine);
        QCOMPARE(reports, ReportsServices::of(&container));
        // Without this mark the engine would treat the singleton as its own and delete it on
        // shutdown, while the container still refers to it.
        QCOMPARE(QJSEngine::objectOwnership(reports), QJSEngine::CppOwnership);
    }
};

// Runs with a core application only, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestFilters)
#include "tst_filters.moc"
