/*
 * Drives an asynchronous holder through loads whose results the test releases by hand, in whatever
 * order a case needs. FakeHolder passes load() on to a FakeLoader; loads are numbered from 0 in
 * the order they start, and succeed() or fail() finishes one by its number. The sequence rows are
 * step strings run by play(), while the other tests put a translator, an access rule or signal
 * spies around the same holder. Two rules run through the cases: only the newest load counts, and
 * a failing quiet reload leaves existing data alone.
 */
#include "fakeloader.h"

#include "container/appcontainer.h"
#include "holders/stateholder.h"
#include "i18n/translator.h"

#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

namespace {

// The using line makes restart() callable from the tests, which play a change of key with it.
class FakeHolder : public AsyncHolder<int>
{
public:
    // Public so that a test can finish loads by number and read how many were started.
    FakeLoader<int> loader;
    // Plays the key a load depends on. While it is false canLoad() refuses, and no load may start.
    bool keyed = true;
    using AsyncHolder::restart;

protected:
    QCoro::Task<ApiResult<int>> load() override { return loader.next(); }
    bool canLoad() const override { return keyed; }
};

// For cases where only the fact of failing matters, not the text of the error.
ApiError offline() { return ApiError::networkError(QStringLiteral("connectionError")); }

// Steps: "i" invalidate, "q" quiet reload, "r" restart (key changed), "ok<n>=<v>" load n gives v,
// "err<n>" load n fails.
void play(FakeHolder &h, const QString &steps)
{
    // Steps run strictly from left to right, and i, q and r each take the next load number: in "i
    // ok0=5 q ok1=7" the q starts load 1.
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == u"i") {
            h.invalidate();
        } else if (step == u"q") {
            h.reload();
        } else if (step == u"r") {
            h.restart();
        } else if (step.startsWith(u"ok")) {
            // "ok1=2" loses its prefix and splits into 1 and 2, so load 1 yields the value 2.
            const QStringList parts = step.mid(2).split(QLatin1Char('='));
            h.loader.succeed(parts[0].toInt(), parts[1].toInt());
        } else if (step.startsWith(u"err")) {
            h.loader.fail(step.mid(3).toInt(), offline());
        } else {
            // QFAIL returns from play() only. The test is marked as failed, and the caller still
            // goes on to its comparisons.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

} // namespace

class TestStateHolder : public QObject
{
    Q_OBJECT

private slots:
    // Loads a test left open end here, after the holders that awaited them.
    void cleanup() { settleLoads(); }

    void sequences_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<HolderStatus>("status");
        QTest::addColumn<int>("data"); // -1: none
        QTest::addColumn<bool>("hasError");

        QTest::newRow("first load") << "i ok0=5" << HolderStatus::ready << 5 << false;
        QTest::newRow("first load fails") << "i err0" << HolderStatus::error << -1 << true;
        // Loads 0 and 1 both run. Load 1 is the newer one, so its 2 stays and the late 1 from load
        // 0 changes nothing.
        QTest::newRow("older result arriving last is dropped") << "i i ok1=2 ok0=1" << HolderStatus::ready << 2 << false;
        // Arriving first does not help: load 0 is already outdated when it ends, and the holder
        // keeps waiting for load 1.
        QTest::newRow("older result arriving first is dropped") << "i i ok0=1" << HolderStatus::loading << -1 << false;
        QTest::newRow("older failure arriving last is dropped") << "i i ok1=2 err0" << HolderStatus::ready << 2 << false;
        QTest::newRow("quiet reload replaces the data") << "i ok0=5 q ok1=7" << HolderStatus::ready << 7 << false;
        QTest::newRow("quiet reload keeps status and data while running") << "i ok0=5 q" << HolderStatus::ready << 5 << false;
        QTest::newRow("quiet reload failure keeps the data") << "i ok0=5 q err1" << HolderStatus::ready << 5 << false;
        // There is no data to protect here, so the failure has to show. In the row before, the 5
        // stays and the error is kept quiet.
        QTest::newRow("quiet reload without data reports its failure") << "i err0 q err1" << HolderStatus::error << -1 << true;
        QTest::newRow("invalidate keeps the data while loading") << "i ok0=5 i" << HolderStatus::loading << 5 << false;
        // A failed invalidate drops the old 5, unlike a failed quiet reload.
        QTest::newRow("invalidate failure shows the error") << "i ok0=5 i err1" << HolderStatus::error << -1 << true;
        // The quiet load 2 outdates load 1, which invalidate started. When load 2 fails, the
        // holder has to return to ready with its 5, because the 9 of load 1 is dropped and nothing
        // else would end the loading status.
        QTest::newRow("quiet failure during an invalidate keeps the data") << "i ok0=5 i q err2 ok1=9" << HolderStatus::ready << 5 << false;
        QTest::newRow("a retry clears the error") << "i err0 i ok1=3" << HolderStatus::ready << 3 << false;
        QTest::newRow("a result from before the key changed is dropped") << "i r ok0=5" << HolderStatus::loading << -1 << false;
        // Here restart differs from invalidate: the old value belongs to the previous key, so it
        // goes before the new load has answered.
        QTest::newRow("the key change drops the data at once") << "i ok0=5 r" << HolderStatus::loading << -1 << false;
        QTest::newRow("the load after the key change counts") << "i r ok0=5 ok1=6" << HolderStatus::ready << 6 << false;
        QTest::newRow("a failure from before the key change is dropped") << "i r err0 ok1=6" << HolderStatus::ready << 6 << false;
    }
    void sequences()
    {
        QFETCH(QString, steps);
        QFETCH(HolderStatus, status);
        QFETCH(int, data);
        QFETCH(bool, hasError);
        FakeHolder h;
        play(h, steps);
        QCOMPARE(h.status(), status);
        // -1 marks missing data, so no row may use it as a loaded value.
        QCOMPARE(h.data().value_or(-1), data);
        QCOMPARE(h.error().has_value(), hasError);
        QCOMPARE(h.errorMessage().isEmpty(), !hasError);
        // Only a step string that ends in q leaves a quiet reload running; in the other rows it
        // has finished or was never started.
        QCOMPARE(h.isRefreshing(), steps.endsWith(u" q"));
    }

    void errorTextFollowsTheContainersTranslator()
    {
        // Declared before the container, so the directory is removed only after the settings
        // object that has its file in there is gone.
        QTemporaryDir dir;
        Translator tr;
        // The same table for whatever language is asked, since this test is about which entry is
        // picked for an error code.
        tr.setTableLoader([](const QString &) {
            return QJsonDocument::fromJson(R"({"errors":{"forbidden":"Not allowed","generic":"Something went wrong"}})").object();
        });
        tr.start(nullptr, QStringLiteral("tr"));
        AppContainer container({}, std::make_unique<QSettings>(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat), &tr);

        FakeHolder h;
        h.setTranslator(container.translator());
        h.invalidate();
        // The translated text for the code wins over the text the server sent along.
        h.loader.fail(0, ApiError::serverError(403, QStringLiteral("forbidden"), QStringLiteral("server text")));
        QCOMPARE(h.errorMessage(), QStringLiteral("Not allowed"));
        QCOMPARE(h.errorCode(), QStringLiteral("forbidden"));
        h.invalidate();
        // The table has no entry for boom, so the generic message is expected.
        h.loader.fail(1, ApiError::serverError(500, QStringLiteral("boom")));
        QCOMPARE(h.errorMessage(), QStringLiteral("Something went wrong"));
        // A new attempt clears the message at once, before its load has ended.
        h.invalidate();
        QCOMPARE(h.errorMessage(), QString());
    }

    // An error already on screen is written again in the new language, and its binding hears of it.
    void errorTextFollowsALanguageSwitch()
    {
        Translator tr;
        // This table depends on the language, so a switch gives another text for the same error
        // code.
        tr.setTableLoader([](const QString &language) {
            const QByteArray text = language == u"de" ? R"({"errors":{"forbidden":"Nicht erlaubt"}})"
                                                       : R"({"errors":{"forbidden":"Not allowed"}})";
            return QJsonDocument::fromJson(text).object();
        });
        tr.start(nullptr, QStringLiteral("en"));
        tr.setLanguage(QStringLiteral("en"));
        FakeHolder h;
        h.setTranslator(&tr);
        h.invalidate();
        h.loader.fail(0, ApiError::serverError(403, QStringLiteral("forbidden")));
        QCOMPARE(h.errorMessage(), QStringLiteral("Not allowed"));
        // Created once the first message is in place, so it records only what the switch causes.
        QSignalSpy changed(&h, &StateHolder::errorMessageChanged);
        tr.setLanguage(QStringLiteral("de"));
        QVERIFY(changed.size() >= 1);
        QCOMPARE(h.errorMessage(), QStringLiteral("Nicht erlaubt"));
        // Without an error a switch is no news.
        h.invalidate();
        h.loader.succeed(1, 1);
        // Clearing the error changes the message as well; emptying the spy leaves only signals
        // that come from the switch below.
        changed.clear();
        tr.setLanguage(QStringLiteral("en"));
        QCOMPARE(changed.size(), 0);
    }

    void withoutKeyItWaitsWithoutRequest()
    {
        FakeHolder h;
        // Two calls ask for data without a key and neither may start a load. The status stays
        // loading instead of turning into an error.
        h.keyed = false;
        h.invalidate();
        h.reload();
        QCOMPARE(h.loader.started(), 0);
        QCOMPARE(h.status(), HolderStatus::loading);
        h.keyed = true;
        // Once the key is there, restart() starts the very first load.
        h.restart();
        QCOMPARE(h.loader.started(), 1);
    }

    // Fault: the owner's holders, still alive on the window, loaded again for the waiter who signed
    // in next and were refused (403) each time.
    void accessRuleFollowsTheSignedInUser_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("loads");
        QTest::newRow("owner") << int(Role::owner) << true;
        QTest::newRow("manager by the role's defaults") << int(Role::manager) << true;
        QTest::newRow("waiter") << int(Role::waiter) << false;
        QTest::newRow("kitchen") << int(Role::kitchen) << false;
        // -1 marks the case without a user, for which signedIn stays empty.
        QTest::newRow("nobody signed in") << -1 << false;
    }
    void accessRuleFollowsTheSignedInUser()
    {
        QFETCH(int, role);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        AppContainer container({}, std::make_unique<QSettings>(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat), nullptr);
        std::optional<AppUser> signedIn = AppUser(QStringLiteral("us_1"), QStringLiteral("owner@demo.test"), QStringLiteral("Owner"), Role::owner,
                                                  TenantInfo(QStringLiteral("tn_1"), QStringLiteral("demo"), QStringLiteral("Demo"), std::nullopt),
                                                  {}, QDateTime(), PermissionSet());
        // The lambda captures signedIn by reference, so the change of user further down reaches
        // the container without another call.
        container.setCurrentUserSource([&] { return signedIn; });

        FakeHolder h;
        // The rule is set once, while the owner is signed in, and must be evaluated anew for later
        // loads. An answer remembered from here would let the waiter's loads through.
        h.setAccessRule(container.accessRule({Permission::reports}));
        h.invalidate();
        h.loader.succeed(0, 5);
        QCOMPARE(h.data(), std::optional<int>(5));

        signedIn.reset();
        if (role >= 0)
            signedIn = AppUser(QStringLiteral("us_2"), QStringLiteral("next@demo.test"), QStringLiteral("Next"), Role(role),
                               TenantInfo(QStringLiteral("tn_1"), QStringLiteral("demo"), QStringLiteral("Demo"), std::nullopt),
                               {}, QDateTime(), PermissionSet());
        // The owner's load was the first. For an allowed user these two calls add two more, which
        // makes 3; for a refused user the count stays at 1.
        h.restart();
        h.reload();
        // The previous user's figures never stay on screen for the next one.
        QVERIFY(!h.hasData());
        // The restart and the reload that follows it (a branch list coming in) each load, or neither.
        QCOMPARE(h.loader.started(), loads ? 3 : 1);
        // No result has been delivered since the switch, so an allowed user is still waiting, and
        // a refused one sees loading rather than an error.
        QCOMPARE(h.status(), HolderStatus::loading);
    }

    void signalsTellWhatChanged()
    {
        FakeHolder h;
        QSignalSpy status(&h, &StateHolder::statusChanged);
        QSignalSpy data(&h, &StateHolder::dataChanged);
        QSignalSpy restarted(&h, &StateHolder::restarted);
        h.invalidate();
        h.loader.succeed(0, 1);
        QCOMPARE(data.count(), 1);
        QVERIFY(status.count() >= 1);
        h.reload();
        h.loader.fail(1, offline());
        // The failed quiet reload leaves the value as it was, so the count must not move.
        QCOMPARE(data.count(), 1);
        h.restart();
        QCOMPARE(restarted.count(), 1);
        // Dropping the old value on restart is a data change of its own, the second after the
        // arrival of the 1.
        QCOMPARE(data.count(), 2);
    }

    // Fault: a load finishing after its holder was deleted wrote into freed memory.
    void holderGoneBeforeTheResult()
    {
        auto *h = new FakeHolder;
        h->invalidate();
        FakeLoader<int> keep = h->loader; // the pending gates outlive the holder
        delete h;
        // Finishes load 0 after its holder is gone; the result has no place to go and must be
        // dropped.
        keep.succeed(0, 5);
        // Reaching this line is the check. A stray write would show up as a crash or in a memory
        // checker.
        QVERIFY(true);
    }
};

QTEST_GUILESS_MAIN(TestStateHolder)
#include "tst_state_holder.moc"
