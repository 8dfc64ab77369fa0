/*
 * Loads the branch list through the repository over HTTP against the fixture's server and checks
 * who sees which branches, how odd replies are read and what happens when the user changes.
 * Signing in gives the API client its token, and the tests keep the returned user in m_user. The
 * list holder fetches through the repository, and a selection holder built on the list picks the
 * current branch. Tests that need a user set it before making the list, then read the holders'
 * state and the fixture's request log.
 */
#include "netfixture.h"

#include "providers/branchlistholder.h"
#include "repositories/branches/branchrepository.h"
#include "providers/selectedbranchholder.h"

#include <QJsonArray>
#include <QTest>

using namespace pelvo;

namespace {
QStringList ids(const QList<Branch> &list)
{
    QStringList out;
    for (const Branch &b : list)
        out.append(b.id());
    return out;
}
} // namespace

class TestBranchList : public QObject
{
    Q_OBJECT
    NetFixture f;
    // Holders from makeList read this when they call their user lambda. Assigning it notifies
    // nobody, so a test that switches users must also call onUserChanged.
    std::optional<AppUser> m_user;
    std::unique_ptr<BranchRepository> m_repository;

    // Signs the member in and hands the access token to the client; returns the reply's user.
    AppUser signIn(const QString &email)
    {
        const QJsonObject reply = f.login(email);
        const QJsonObject session = reply.value("session").toObject();
        f.api->setAccessToken(session.value("access_token").toString());
        auto user = AppUser::fromJson(reply.value("user").toObject());
        // QVERIFY expands to a bare return, which a function with a return value cannot use, so a
        // failed sign-in aborts the whole run instead.
        if (!user.ok())
            qFatal("sign-in of %s gave no user", qPrintable(email));
        return user.value();
    }
    std::unique_ptr<BranchListHolder> makeList()
    {
        // Both lambdas capture this and look the members up at call time, so a user assigned later
        // is seen without a new holder. The list must not fetch after cleanup has reset
        // m_repository; the tests keep it as a local, which is gone by then.
        return std::make_unique<BranchListHolder>([this] { return m_repository->list(); },
                                                  [this] { return m_user; });
    }

private slots:
    void init()
    {
        f.start();
        // One test object runs all the tests, so a user left from the previous one would still be
        // signed in here; signedOutAsksNothing depends on this reset.
        m_user.reset();
        m_repository = std::make_unique<BranchRepository>(f.api.get());
    }
    void cleanup()
    {
        // The repository was built on the raw pointer from f.api, so it goes before the fixture
        // stops.
        m_repository.reset();
        f.stop();
    }

    void scope_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("branches");
        QTest::newRow("owner: every branch") << "owner@demo.pelvo.test" << QStringList{"br_1", "br_2"};
        QTest::newRow("waiter of br_1") << "waiter@demo.pelvo.test" << QStringList{"br_1"};
        QTest::newRow("kitchen of br_1") << "kitchen@demo.pelvo.test" << QStringList{"br_1"};
        QTest::newRow("custom role of br_2") << "cashier@demo.pelvo.test" << QStringList{"br_2"};
    }
    void scope()
    {
        QFETCH(QString, email);
        QFETCH(QStringList, branches);
        m_user = signIn(email);
        auto list = makeList();
        SelectedBranchHolder selected(list.get());
        QTRY_VERIFY(list->isReady());
        QCOMPARE(ids(list->branches()), branches);
        // Nothing calls select here, so the selection has to fall to the first branch in the list:
        // br_1 for the owner, br_2 for the cashier.
        QCOMPARE(selected.branchIdText(), branches.first());
        QCOMPARE(f.requests("/v1/branches").size(), 1);
    }

    void readsTheWholeRecord()
    {
        f.signInOwner();
        const auto managed = settle(m_repository->list());
        QVERIFY(managed.isOk());
        QCOMPARE(managed.value().first(), ManagedBranch("br_1", "moda", "Moda", QStringLiteral("Moda Cad. 12, Kadıköy, İstanbul"), true));
        const auto compact = settle(m_repository->listCompact());
        QVERIFY(compact.isOk());
        QCOMPARE(compact.value().last(), Branch("br_2", "nisantasi", "Nişantaşı", QStringLiteral("Abdi İpekçi Cad. 40, Şişli, İstanbul")));
    }

    void replyShapes_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("count");
        // A missing or null items key counts as an empty list, while an items value of the wrong
        // type is an error.
        QTest::newRow("no items") << "{}" << true << 0;
        QTest::newRow("items null") << R"({"items":null})" << true << 0;
        QTest::newRow("no address, no is_active") << R"({"items":[{"id":"b","slug":"s","name":"n"}]})" << true << 1;
        QTest::newRow("one item without a name fails the list") << R"({"items":[{"id":"a","slug":"s","name":"n"},{"id":"b","slug":"s"}]})" << false << 0;
        QTest::newRow("items not a list") << R"({"items":{"id":"b"}})" << false << 0;
    }
    void replyShapes()
    {
        QFETCH(QString, raw);
        QFETCH(bool, ok);
        QFETCH(int, count);
        f.signInOwner();
        f.fault({{"path", "/v1/branches"}, {"action", "body"}, {"status", 200}, {"raw", raw}});
        const auto result = settle(m_repository->list());
        QCOMPARE(result.isOk(), ok);
        if (!ok) {
            QVERIFY(result.error().isUnknownError());
            return;
        }
        QCOMPARE(result.value().size(), count);
        // The rows with no items stop here, because first() needs a non-empty list. The one-item
        // row proves the defaults: no address gives nullopt, no is_active gives true.
        if (count) {
            QCOMPARE(result.value().first().address(), std::nullopt);
            QVERIFY(result.value().first().isActive());
        }
    }

    void failedLoadAndRetry()
    {
        m_user = signIn(QStringLiteral("owner@demo.pelvo.test"));
        // Set before the holder exists, so the fault meets the first load. The retry below has to
        // succeed, so the fault must be spent by then.
        f.fault({{"path", "/v1/branches"}, {"action", "error"}, {"status", 403}, {"code", "forbidden"}});
        auto list = makeList();
        SelectedBranchHolder selected(list.get());
        QTRY_VERIFY(list->isError());
        QCOMPARE(list->errorCode(), QStringLiteral("forbidden"));
        QVERIFY(!list->errorMessage().isEmpty());
        QVERIFY(!selected.hasBranch());
        list->invalidate(); // the screen's retry
        QTRY_VERIFY(list->isReady());
        QCOMPARE(list->count(), 2);
        QCOMPARE(selected.branchIdText(), QStringLiteral("br_1"));
    }

    void anotherUserSeesOwnBranches()
    {
        m_user = signIn(QStringLiteral("owner@demo.pelvo.test"));
        auto list = makeList();
        SelectedBranchHolder selected(list.get());
        QTRY_VERIFY(list->isReady());
        // Picks the branch that is not the default and that the waiter lacks, so the later br_1
        // shows that the old choice was dropped.
        selected.select(QStringLiteral("br_2"));
        QCOMPARE(selected.branchIdText(), QStringLiteral("br_2"));

        m_user = signIn(QStringLiteral("waiter@demo.pelvo.test"));
        list->onUserChanged();
        QVERIFY2(!list->hasData(), "the previous user's list is not shown while the new one loads");
        QVERIFY(!selected.hasBranch());
        QTRY_VERIFY(list->isReady());
        QCOMPARE(ids(list->branches()), QStringList{"br_1"});
        QCOMPARE(selected.branchIdText(), QStringLiteral("br_1"));
        QCOMPARE(f.requests("/v1/branches").size(), 2);
    }

    // Fault: the previous user's slow reply landed after the sign-in of the next user.
    void slowReplyOfThePreviousUserIsDropped()
    {
        m_user = signIn(QStringLiteral("owner@demo.pelvo.test"));
        f.fault({{"path", "/v1/branches"}, {"action", "delay"}, {"delay_ms", 400}});
        auto list = makeList();
        // The owner's request must have reached the server before the user changes; otherwise
        // there would be no late reply to drop.
        QTRY_COMPARE(f.requests("/v1/branches").size(), 1);

        m_user = signIn(QStringLiteral("cashier@demo.pelvo.test"));
        list->onUserChanged();
        QTRY_VERIFY(list->isReady());
        QCOMPARE(ids(list->branches()), QStringList{"br_2"});
        // Let the owner's reply come in.
        QTRY_COMPARE(f.requests("/v1/branches").first().toObject().value("status").toInt(), 200);
        QTRY_VERIFY(f.settled());
        // Had the late reply been applied, the list would now read br_1, br_2.
        QCOMPARE(ids(list->branches()), QStringList{"br_2"});
    }

    void signedOutAsksNothing()
    {
        auto list = makeList();
        QTRY_VERIFY(f.settled());
        // Without a user the holder stays in its loading state; it turns neither ready with an
        // empty list nor into an error.
        QVERIFY(list->isLoading());
        QCOMPARE(f.requests("/v1/branches").size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBranchList)
#include "tst_branch_list.moc"
