/*
 * Exercises the guest reviews of a branch from both sides: staff read, answer and hide them under
 * /v1, and guests write them through the sandbox's control path. page() fetches a reply with items
 * and summary together, and ids() reduces it to the review ids, so filters and paging are compared
 * as ordered lists. Tests that write read the list again afterwards to see what was stored. The
 * expected ids, counts and averages come from the seed, which a new sandbox restores before each
 * test and each row.
 */
#include "sandboxtest.h"

#include <QJsonArray>
#include <QNetworkInterface>
#include <QTest>

using sandbox::SandboxServer;

// The sandbox's guest reviews: the list with its filters, paging and summary, replies, hiding,
// and the control through which guests write.
class TestSandboxReviews : public SandboxTest
{
    Q_OBJECT

    QJsonObject page(const QString &query, const QString &who = QStringLiteral("owner"))
    {
        // The query brings its own "?". A status other than 200 is logged and the body returned
        // all the same, so a comparison that fails later has its cause in the log.
        const HttpAnswer a = as(who, "GET", "/v1/branches/br_1/reviews" + query);
        if (a.status != 200)
            qWarning() << "reviews" << a.status << a.body;
        return a.json;
    }
    static QStringList ids(const QJsonObject &reply)
    {
        // Keeps the order of the reply, which makes the expected lists a check of the sorting too.
        QStringList out;
        for (const auto &v : reply.value("items").toArray())
            out << v.toObject().value("id").toString();
        return out;
    }

private slots:
    void init() { QVERIFY(startSandbox()); }
    void cleanup() { stopSandbox(); }

    void listFilters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // Without a status filter the staff list includes the hidden rv_6. rv_3 appears in none of
        // this branch's lists.
        QTest::newRow("newest first") << "?limit=20" << QStringList{"rv_1", "rv_2", "rv_4", "rv_5", "rv_6"};
        QTest::newRow("venue only") << "?limit=20&target=cafe" << QStringList{"rv_1", "rv_5"};
        QTest::newRow("one product") << "?limit=20&product_id=pr_11" << QStringList{"rv_2"};
        QTest::newRow("stars") << "?limit=20&rating=5" << QStringList{"rv_1", "rv_4"};
        QTest::newRow("hidden") << "?limit=20&status=hidden" << QStringList{"rv_6"};
        // Together with the row above this splits the five reviews: one hidden and four visible.
        QTest::newRow("visible") << "?limit=20&status=visible" << QStringList{"rv_1", "rv_2", "rv_4", "rv_5"};
        QTest::newRow("a page") << "?limit=2" << QStringList{"rv_1", "rv_2"};
    }
    void listFilters()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        QCOMPARE(ids(page(query)), expected);
    }

    void pagingAndTheSummary()
    {
        const QJsonObject first = page("?limit=2");
        // The cursor is the time of the last review on the page, here rv_2.
        const QString cursor = first.value("items").toArray().last().toObject().value("created_at").toString();
        // Encoded because a timestamp can hold characters such as ":" and "+", and a "+" in a
        // query may be read as a space.
        const QJsonObject next = page("?limit=2&before=" + QString::fromLatin1(QUrl::toPercentEncoding(cursor)));
        // "before" excludes the cursor itself: the second page starts at rv_4 and does not repeat
        // rv_2.
        QCOMPARE(ids(next), (QStringList{"rv_4", "rv_5"}));
        // The summary covers the subject, not the stars, the visibility or the page.
        const QJsonObject expected{{"average", 4.25}, {"count", 4}, {"distribution", QJsonObject{{"1", 0}, {"2", 0}, {"3", 1}, {"4", 1}, {"5", 2}}},
                                   {"hidden_count", 1}};
        // One review with 3 stars, one with 4 and two with 5 make 17, and 17 / 4 = 4.25. The
        // hidden review is left out of the average and counted apart.
        QCOMPARE(next.value("summary").toObject(), expected);
        // Only reviews with 3 stars are asked for, yet the summary stays the same as for the
        // second page.
        QCOMPARE(page("?limit=20&rating=3&status=visible").value("summary").toObject(), expected);
        // The target does change the subject, so only rv_1 and rv_5 are counted.
        QCOMPARE(page("?limit=20&target=cafe").value("summary").toObject().value("count").toInt(), 2);
        // A seeded reply reads with its time.
        const QJsonObject rv4 = byId(page("?limit=20").value("items").toArray(), "rv_4");
        // Checks that a time is present, not its value.
        QVERIFY(!rv4.value("reply").toObject().value("created_at").toString().isEmpty());
    }

    void whoMayRead_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("owner") << "owner" << "/v1/branches/br_1/reviews" << 200;
        QTest::newRow("waiter lacks the permission") << "waiter" << "/v1/branches/br_1/reviews" << 403;
        QTest::newRow("unknown branch") << "owner" << "/v1/branches/br_9/reviews" << 404;
        // Stars and cursor are validated: a rating of 6 or a "before" that is no time is refused,
        // not ignored.
        QTest::newRow("bad stars") << "owner" << "/v1/branches/br_1/reviews?rating=6" << 422;
        QTest::newRow("bad cursor") << "owner" << "/v1/branches/br_1/reviews?before=soon" << 422;
        // The method is packed into the path column, so this table can cover one write without a
        // further column.
        QTest::newRow("waiter may not reply") << "waiter" << "PUT /v1/reviews/rv_1/reply" << 403;
    }
    void whoMayRead()
    {
        QFETCH(QString, who);
        QFETCH(QString, path);
        QFETCH(int, status);
        // "PUT " is four characters long, so mid(4) leaves "/v1/reviews/rv_1/reply". Rows without
        // the prefix are sent as GET.
        const bool put = path.startsWith("PUT ");
        const HttpAnswer a = put ? as(who, "PUT", path.mid(4), {{"text", "hi"}}) : as(who, "GET", path);
        QCOMPARE(a.status, status);
    }

    void replies_data()
    {
        QTest::addColumn<QJsonValue>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("stored"); // "-" for no reply
        QTest::newRow("trimmed") << QJsonValue("  Thank you  ") << 200 << "Thank you";
        QTest::newRow("empty removes") << QJsonValue("") << 200 << "-";
        // Refused rows expect "Old", the reply that replies() stores before each attempt.
        QTest::newRow("not a text") << QJsonValue(5) << 422 << "Old";
        QTest::newRow("too long") << QJsonValue(QString(1001, QLatin1Char('x'))) << 422 << "Old";
    }
    void replies()
    {
        QFETCH(QJsonValue, text);
        QFETCH(int, status);
        QFETCH(QString, stored);
        // Gives each row a reply to start from: the empty text has something to remove, and a
        // refused one has something it must leave alone.
        QCOMPARE(as("owner", "PUT", "/v1/reviews/rv_1/reply", {{"text", "Old"}}).status, 200);
        const HttpAnswer a = as("owner", "PUT", "/v1/reviews/rv_1/reply", {{"text", text}});
        QCOMPARE(a.status, status);
        const QJsonObject now = byId(page("?limit=20").value("items").toArray(), "rv_1");
        // Tells a removed reply from an empty one: only a missing key becomes "-", while an empty
        // text would show up as an empty string.
        QCOMPARE(now.contains("reply") ? now.value("reply").toObject().value("text").toString() : QStringLiteral("-"), stored);
        // The name of the person who replied must come and go with the reply, so no name is left
        // once the reply is removed.
        QCOMPARE(now.contains("replied_by_name"), stored != "-");
        if (status == 200 && stored != "-")
            QCOMPARE(a.json.value("replied_by_name").toString(), QStringLiteral("Deniz Aydın"));
    }

    void hidingAndShowing()
    {
        const HttpAnswer hidden = as("owner", "PATCH", "/v1/reviews/rv_1", {{"hidden", true}});
        QCOMPARE(hidden.status, 200);
        QCOMPARE(hidden.json.value("status").toString(), QStringLiteral("hidden"));
        QVERIFY(!hidden.json.value("hidden_at").toString().isEmpty());
        // The seed has one hidden review, and hiding rv_1 makes it two.
        QCOMPARE(page("?limit=20").value("summary").toObject().value("hidden_count").toInt(), 2);
        const HttpAnswer shown = as("owner", "PATCH", "/v1/reviews/rv_1", {{"hidden", false}});
        QCOMPARE(shown.json.value("status").toString(), QStringLiteral("visible"));
        // Showing a review again removes the key altogether instead of leaving it empty.
        QVERIFY(!shown.json.contains("hidden_at"));
        // The text "yes" is not converted to a boolean.
        QCOMPARE(as("owner", "PATCH", "/v1/reviews/rv_1", {{"hidden", "yes"}}).status, 422);
        QCOMPARE(as("owner", "PATCH", "/v1/reviews/rv_404", {{"hidden", true}}).status, 404);
    }

    void aGuestWritesThroughTheControl_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        // The comment holds markup, and the test below expects it back unchanged, so any escaping
        // is left to whoever displays it.
        QTest::newRow("venue review") << QJsonObject{{"branch_id", "br_1"}, {"rating", 4}, {"comment", "<i>nice</i>"}} << 201;
        QTest::newRow("product review") << QJsonObject{{"branch_id", "br_1"}, {"product_id", "pr_2"}, {"rating", 5}} << 201;
        QTest::newRow("unknown branch") << QJsonObject{{"branch_id", "br_9"}, {"rating", 4}} << 404;
        QTest::newRow("unknown product") << QJsonObject{{"branch_id", "br_1"}, {"product_id", "pr_999"}, {"rating", 4}} << 404;
        QTest::newRow("no stars") << QJsonObject{{"branch_id", "br_1"}} << 422;
        QTest::newRow("six stars") << QJsonObject{{"branch_id", "br_1"}, {"rating", 6}} << 422;
        // 3.5 lies between valid ratings but is refused, not rounded.
        QTest::newRow("half a star") << QJsonObject{{"branch_id", "br_1"}, {"rating", 3.5}} << 422;
        // The accepted rows send no nickname, so it is optional, but when given it has to be text.
        QTest::newRow("nickname not a text") << QJsonObject{{"branch_id", "br_1"}, {"rating", 3}, {"nickname", 1}} << 422;
    }
    void aGuestWritesThroughTheControl()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        // Sent without signing in as a role, since guests have no account here.
        const HttpAnswer a = m_http->sendJson("POST", "/_sandbox/reviews", body);
        QCOMPARE(a.status, status);
        if (status != 201) {
            // Makes the check for a missing event meaningful, because one still under way would
            // not be in the list yet.
            QVERIFY(eventsDelivered());
            QVERIFY(!eventTypes().contains("review.created"));
            return;
        }
        const QString id = a.json.value("id").toString();
        // A page of one holds the newest review, so the new one must have moved to the top.
        QCOMPARE(ids(page("?limit=1")), QStringList{id});
        // In the row without a comment both sides read as an empty string, so a missing key is
        // accepted too.
        QCOMPARE(a.json.value("comment").toString(), body.value("comment").toString());
        QTRY_VERIFY(eventTypes().contains("review.created"));
        // The line above waited until at least one such event was there, so this loop cannot pass
        // by finding none.
        for (const QJsonObject &e : events())
            if (e.value("type") == "review.created") {
                QCOMPARE(e.value("branch_id").toString(), QStringLiteral("br_1"));
                QCOMPARE(e.value("data").toObject().value("review_id").toString(), id);
            }
    }

    void theControlAnswersLoopbackOnly()
    {
        // Ends up with the last IPv4 address that is neither loopback nor link-local, and stays
        // null when the machine has none; the test is then skipped, not failed.
        QHostAddress outside;
        for (const QHostAddress &a : QNetworkInterface::allAddresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isLinkLocal())
                outside = a;
        if (outside.isNull())
            QSKIP("this machine has no address outside loopback");
        SandboxServer server;
        // A second server, apart from the one init() started, is bound to the outside address.
        // Port 0 lets the system choose a free port, and a result of 0 means that the start
        // failed.
        const quint16 port = server.start(0, outside);
        QVERIFY(port);
        // A valid review for a known branch, so the refusal below cannot be blamed on the body.
        const QByteArray body = R"({"branch_id":"br_1","rating":5})";
        // Written by hand as raw HTTP. Content-Length is computed from the body, so the two still
        // agree if the JSON is changed.
        const QByteArray raw = "POST /_sandbox/reviews HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: "
                               + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        // Answers 404, as if the path did not exist, and not 403.
        QCOMPARE(SandboxControl::sendRaw(outside, port, raw).status, 404);
        // Six reviews across all branches are the seed, so nothing was stored. The server's state
        // is read directly, not through its API.
        QCOMPARE(server.state().collection(QStringLiteral("reviews")).all().size(), 6);
    }
};

QTEST_GUILESS_MAIN(TestSandboxReviews)
#include "tst_sandbox_reviews.moc"
