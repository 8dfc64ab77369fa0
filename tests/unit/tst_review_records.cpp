/*
 * Checks how review JSON becomes records and how the reviews screen's filters and replies become
 * request data. Most tests are table-driven: Qt Test runs each slot once per row of its matching
 * `_data` slot, and QFETCH finds columns by name and type. The reading tests flatten a parsed
 * record into one string, so a row states its whole outcome in a single value. Nothing is sent
 * over a network; the repository is used only through its static query and body builders.
 */
#include "records/review.h"
#include "repositories/reviews/reviewsrepository.h"

#include <QJsonDocument>
#include <QTest>

using namespace pelvo;

namespace {
// Text that does not parse gives an empty object rather than an error, so a typo in a literal
// shows up as missing fields.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
} // namespace

// What the reviews screen reads from the service and what it asks for.
class TestReviewRecords : public QObject
{
    Q_OBJECT

private slots:
    void reviewReading_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected"); // "productId|rating|status|hiddenAt set|reply"

        // The two fields a review cannot be read without, left without braces so that `with` can
        // append to them.
        const QByteArray base = R"("id":"rv_1","created_at":"2025-03-01T18:04:05.120Z")";
        // The comma is added only when there is something to append: an empty `more` must still
        // give valid JSON.
        auto with = [&](const char *more) { return "{" + base + (*more ? QByteArray(",") + more : QByteArray()) + "}"; };
        QTest::newRow("venue review, defaults") << with("") << true << "-|0|visible|no|-";
        QTest::newRow("product review") << with(R"("product_id":"pr_2","rating":3)") << true << "pr_2|3|visible|no|-";
        // The fraction is cut, not rounded: 4.9 gives 4, where rounding would give 5.
        QTest::newRow("rating fraction dropped") << with(R"("rating":4.9)") << true << "-|4|visible|no|-";
        QTest::newRow("status hidden") << with(R"("status":"hidden","hidden_at":"2025-03-02T10:00:00Z")") << true << "-|0|hidden|yes|-";
        // A status that is not recognised falls back to visible and does not fail the review.
        QTest::newRow("unknown status is visible") << with(R"("status":"archived")") << true << "-|0|visible|no|-";
        QTest::newRow("status of another type is visible") << with(R"("status":7)") << true << "-|0|visible|no|-";
        QTest::newRow("empty hidden_at is none") << with(R"("hidden_at":"")") << true << "-|0|visible|no|-";
        QTest::newRow("numeric hidden_at is none") << with(R"("hidden_at":5)") << true << "-|0|visible|no|-";
        // Only an empty or non-string hidden_at counts as absent. A non-empty string that is no
        // date fails the whole review.
        QTest::newRow("malformed hidden_at fails") << with(R"("hidden_at":"yesterday")") << false << "";
        QTest::newRow("reply read") << with(R"("reply":{"text":"Thanks","created_at":"2025-03-01T19:00:00Z"})") << true << "-|0|visible|no|Thanks";
        QTest::newRow("reply that is not an object is none") << with(R"("reply":"Thanks")") << true << "-|0|visible|no|-";
        // Once reply is an object its created_at is required, and its absence fails the review,
        // not just the reply.
        QTest::newRow("reply without created_at fails") << with(R"("reply":{"text":"Thanks"})") << false << "";
        QTest::newRow("missing id fails") << QByteArray(R"({"created_at":"2025-03-01T18:04:05Z"})") << false << "";
        QTest::newRow("missing created_at fails") << QByteArray(R"({"id":"rv_1"})") << false << "";
        QTest::newRow("malformed created_at fails") << QByteArray(R"({"id":"rv_1","created_at":"March"})") << false << "";
        // Unlike status and reply, nickname and rating do not tolerate a wrong type.
        QTest::newRow("nickname of another type fails") << with(R"("nickname":12)") << false << "";
        QTest::newRow("rating as text fails") << with(R"("rating":"5")") << false << "";
    }
    void reviewReading()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        const auto read = Review::fromJson(QJsonDocument::fromJson(body).object());
        QCOMPARE(read.ok(), ok);
        // Failing rows stop here, as there is no value to read; their empty `expected` is never
        // compared.
        if (!ok)
            return;
        const Review &r = read.value();
        const QString got = QStringList{r.productId().value_or(QStringLiteral("-")), QString::number(r.rating()), enumName(r.status()),
                                        r.hiddenAt() ? QStringLiteral("yes") : QStringLiteral("no"),
                                        r.reply() ? r.reply()->text() : QStringLiteral("-")}
                                .join(QLatin1Char('|'));
        QCOMPARE(got, expected);
        // A review is about the venue exactly when it has no product id, whichever row is running.
        QCOMPARE(r.isAboutVenue(), !r.productId().has_value());
    }

    void summaryReading_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected"); // "average|count|1,2,3,4,5|hidden"

        QTest::newRow("no summary") << QByteArray(R"({})") << true << "0|0|0,0,0,0,0|0";
        QTest::newRow("full") << QByteArray(R"({"summary":{"average":4.46,"count":9,"distribution":{"1":1,"2":0,"3":2,"4":3,"5":3},"hidden_count":2}})")
                              << true << "4.46|9|1,0,2,3,3|2";
        // Stars absent from the distribution read as 0 and the key "9" is ignored. The count stays
        // 0 although the stars add up to 4, so it is taken from its own field and not summed.
        QTest::newRow("missing and foreign stars") << QByteArray(R"({"summary":{"distribution":{"5":3,"1":1,"9":2}}})") << true << "0|0|1,0,0,0,3|0";
        // Each number is cut towards zero: 3.7 gives 3, 2.9 gives 2 and 1.2 gives 1.
        QTest::newRow("real counts truncated") << QByteArray(R"({"summary":{"count":3.7,"hidden_count":1.2,"distribution":{"2":2.9}}})")
                                               << true << "0|3|0,2,0,0,0|1";
        QTest::newRow("distribution not an object") << QByteArray(R"({"summary":{"distribution":[1,2]}})") << false << "";
        QTest::newRow("average as text") << QByteArray(R"({"summary":{"average":"4.5"}})") << false << "";
        // The second item lacks created_at. The page is refused as a whole instead of being
        // returned with the one good review.
        QTest::newRow("one bad review fails the page")
            << QByteArray(R"({"items":[{"id":"a","created_at":"2025-03-01T18:04:05Z"},{"id":"b"}],"summary":{"count":2}})") << false << "";
    }
    void summaryReading()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        const auto read = ReviewsPage::fromJson(QJsonDocument::fromJson(body).object());
        QCOMPARE(read.ok(), ok);
        if (!ok)
            return;
        const ReviewSummary &s = read.value().summary();
        QStringList stars;
        for (int n = 1; n <= 5; ++n)
            stars << QString::number(s.countOf(n));
        // QString::number prints a double with up to six significant digits and no trailing zeros,
        // so 4.46 stays "4.46" and a zero average is "0".
        QCOMPARE(QStringList({QString::number(s.average()), QString::number(s.count()), stars.join(QLatin1Char(',')),
                              QString::number(s.hiddenCount())})
                     .join(QLatin1Char('|')),
                 expected);
        // No row that gets this far has an items key, so a missing list must read as empty, not as
        // an error.
        QVERIFY(read.value().items().isEmpty());
    }

    void pageKeepsTheServiceOrder()
    {
        // "b" comes first here, so sorting by id or by ascending date would swap the two and fail
        // the test.
        const auto read = ReviewsPage::fromJson(json(R"({"items":[{"id":"b","created_at":"2025-03-02T00:00:00Z"},
                                                                  {"id":"a","created_at":"2025-03-01T00:00:00Z"}]})"));
        QVERIFY(read.ok());
        QCOMPARE(read.value().items().size(), 2);
        QCOMPARE(read.value().items().at(0).id(), QStringLiteral("b"));
        // A page without a summary still succeeds and equals a default-constructed one.
        QCOMPARE(read.value().summary(), ReviewSummary());
    }

    void listQuery_data()
    {
        QTest::addColumn<bool>("cafeOnly");
        QTest::addColumn<QString>("productId");
        QTest::addColumn<int>("rating");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDateTime>("before");
        QTest::addColumn<QString>("expected");

        // 21:04:05.120 at three hours ahead of UTC is 18:04:05.120Z, the text expected in the
        // query. Sending the local time unconverted would fail the row.
        const QDateTime cursor(QDate(2025, 3, 1), QTime(21, 4, 5, 120), Qt::OffsetFromUTC, 3 * 3600);
        // An empty string, 0 and an invalid QDateTime stand for "not set" in this table, and such
        // filters must leave no parameter behind.
        QTest::newRow("first page, no filter") << false << "" << 0 << "" << QDateTime() << "limit=20";
        QTest::newRow("venue only") << true << "" << 0 << "" << QDateTime() << "limit=20&target=cafe";
        QTest::newRow("product, 4 stars, hidden, next page")
            << false << "pr_7" << 4 << "hidden" << cursor
            << "limit=20&product_id=pr_7&rating=4&status=hidden&before=2025-03-01T18:04:05.120Z";
        QTest::newRow("visible 5 stars") << false << "" << 5 << "visible" << QDateTime() << "limit=20&rating=5&status=visible";
    }
    void listQuery()
    {
        QFETCH(bool, cafeOnly);
        QFETCH(QString, productId);
        QFETCH(int, rating);
        QFETCH(QString, status);
        QFETCH(QDateTime, before);
        QFETCH(QString, expected);
        // Turns the table's "not set" values into empty optionals. The status goes through
        // enumFromName even when empty, and the rows with an empty status expect no status
        // parameter.
        const QUrlQuery q = ReviewsRepository::reviewsQuery(
            before.isValid() ? std::optional<QDateTime>(before) : std::nullopt, cafeOnly, 20,
            productId.isEmpty() ? std::nullopt : std::optional<QString>(productId),
            rating ? std::optional<int>(rating) : std::nullopt, enumFromName<ReviewStatus>(status));
        // The comparison is on text, so the order of parameters matters as well as their values.
        // Full decoding keeps the colons of the timestamp readable.
        QCOMPARE(q.toString(QUrl::FullyDecoded), expected);
    }

    void replyBodyIsTrimmed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("blanks around") << "  Thank you!\n" << "Thank you!";
        // Blank input still produces the text key, with an empty value.
        QTest::newRow("blanks only") << " \t " << "";
        QTest::newRow("inner blanks kept") << "See  you" << "See  you";
    }
    void replyBodyIsTrimmed()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro arguments at the comma inside the braces.
        QCOMPARE(ReviewsRepository::replyBody(typed), (QJsonObject{{"text", sent}}));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestReviewRecords)
#include "tst_review_records.moc"
