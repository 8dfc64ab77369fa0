/*
 * Drives RemoteConfigHolder against a fake API to check when it fetches, how it joins triggers,
 * what it keeps in the settings and when it downloads texts. Each test creates the fake and the
 * settings before the holder, because the holder receives functions that point into the fake and a
 * raw pointer to the settings. The fake records every request as it begins; a test fires triggers,
 * lets the event loop run until isRefreshing turns false, and then compares the recorded lists
 * with what it expects.
 */
#include "config/remoteconfigholder.h"
#include "settle.h"

#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotimer.h>

using namespace pelvo;

namespace {

// A fake API: answers after a delay with the document as it was when asked, or fails.
struct FakeApi {
    QJsonObject document{{"version", 1}};
    // Read after the delay, unlike the document, so switching it during a running request still
    // changes how that request ends.
    bool down = false;
    // With 0 the request finishes without going back to the event loop.
    int delayMs = 0;
    int inFlight = 0;
    // The highest inFlight ever reached; a 1 at the end of a test proves that no two requests
    // overlapped.
    int mostInFlight = 0;
    QStringList paths;
    QList<QUrlQuery> queries;
    QList<int> syncs;
    bool syncOk = true;

    // The coroutine reaches the fake through the lambda's capture, also after its wait, so both
    // the fake and the stored function must outlive a running request.
    RemoteConfigHolder::JsonGet get()
    {
        return [this](QString path, QUrlQuery query) -> QCoro::Task<std::optional<QJsonObject>> {
            paths << path;
            queries << query;
            // The copy has to be taken before the wait; otherwise a document changed in the
            // meantime would leak into an answer that was asked for earlier.
            const QJsonObject answer = document;
            mostInFlight = std::max(mostInFlight, ++inFlight);
            if (delayMs > 0) {
                QTimer timer;
                timer.setSingleShot(true);
                timer.start(delayMs);
                // The timer lives in the coroutine's frame, so it survives the suspension and is
                // destroyed at the end of this block.
                co_await timer;
            }
            --inFlight;
            if (down)
                co_return std::nullopt;
            co_return answer;
        };
    }
    RemoteConfigHolder::TextSync sync()
    {
        return [this](int version) -> QCoro::Task<bool> {
            syncs << version;
            co_return syncOk;
        };
    }
};

} // namespace

class TestRemoteConfigNotifier : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_file = 0;

    // Each call counts m_file up and so opens a new, empty file in the temporary folder, which
    // keeps rows and tests from seeing each other's cache. Handing one result to two holders
    // imitates a restart.
    std::unique_ptr<QSettings> prefs()
    {
        return std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("p%1.ini").arg(++m_file)), QSettings::IniFormat);
    }

private slots:
    // The start, the window becoming active, a restored sign-in and a maintenance answer of the
    // same moment asked for the configuration two or three times.
    void coincidingTriggersAreOneFetch_data()
    {
        QTest::addColumn<int>("together");  // triggers of one turn, the start's among them
        QTest::addColumn<int>("during");    // triggers while that fetch runs
        QTest::addColumn<int>("after");     // triggers once everything has finished
        QTest::addColumn<int>("fetches");
        QTest::newRow("the start alone") << 1 << 0 << 0 << 1;
        QTest::newRow("start, active, sign-in, maintenance") << 4 << 0 << 0 << 1;
        QTest::newRow("one trigger during the fetch") << 4 << 1 << 0 << 2;
        // Five triggers during one fetch are joined into a single follow-up, hence 2 and not 6.
        QTest::newRow("many triggers during the fetch") << 1 << 5 << 0 << 2;
        QTest::newRow("a later trigger is its own fetch") << 3 << 0 << 1 << 2;
        // Three fetches: the first, one follow-up for both triggers during it, and one for the two
        // later triggers, which again fall into the same turn.
        QTest::newRow("during and later") << 2 << 2 << 2 << 3;
    }
    void coincidingTriggersAreOneFetch()
    {
        QFETCH(int, together);
        QFETCH(int, during);
        QFETCH(int, after);
        QFETCH(int, fetches);
        FakeApi api;
        // Long enough for the triggers of the second group to arrive while the first request is
        // still open.
        api.delayMs = 60;
        auto p = prefs();
        RemoteConfigHolder n(p.get(), api.get(), api.sync());
        // The order matters: start comes first, so that a row with one trigger tests the start
        // alone, and the loop for triggers during the fetch can skip it by beginning at index 1.
        const std::function<void()> kinds[] = {
            [&] { n.start(); },
            [&] { n.onApplicationActive(); },
            [&] { n.refresh(); }, // a fresh sign-in
            [&] { n.onMaintenanceAnswer(QStringLiteral("/v1/me")); },
        };
        for (int i = 0; i < together; ++i)
            kinds[i % 4]();
        QVERIFY(n.isRefreshing());
        QTRY_COMPARE(api.paths.size(), 1);
        if (during > 0) {
            // Changed after the running fetch was answered: only a follow-up can see it.
            api.document = QJsonObject{{"version", 2}};
            // For 5 triggers the indexes are 1, 2, 3, 1, 2: start is not called a second time.
            for (int i = 0; i < during; ++i)
                kinds[1 + i % 3]();
        }
        QTRY_VERIFY(!n.isRefreshing());
        for (int i = 0; i < after; ++i)
            n.onApplicationActive();
        QTRY_VERIFY(!n.isRefreshing());
        // Nothing further trails behind: a follow-up starts as the answer before it is handled.
        QVERIFY(holdsFor(100, [&] { return api.paths.size() == fetches && !n.isRefreshing(); }));
        QCOMPARE(api.paths.size(), fetches);
        QCOMPARE(n.fetchCount(), fetches);
        QCOMPARE(api.mostInFlight, 1);
        // The first answer was copied while the document still said 1, so a 2 can come from the
        // follow-up alone. A later trigger without any during the fetch reads 1 again.
        QCOMPARE(n.config().version, during > 0 ? 2 : 1);
    }

    // The awaitable refresh ends with a fetch that began after it was asked for.
    void awaitedRefreshEndsWithItsOwnFetch()
    {
        FakeApi api;
        api.delayMs = 60;
        auto p = prefs();
        RemoteConfigHolder n(p.get(), api.get(), api.sync());
        n.refresh();
        QTRY_COMPARE(api.paths.size(), 1);
        api.document = QJsonObject{{"version", 2}};
        bool done = false;
        // Kept in a named variable because the coroutine uses the lambda's captures after its
        // wait; a temporary lambda would be gone by then.
        auto waiter = [&]() -> QCoro::Task<> {
            co_await n.refreshRemoteConfig();
            done = true;
        };
        // The returned task is dropped on purpose: the coroutine starts at once, runs to its wait
        // and finishes from the event loop.
        waiter();
        QTRY_VERIFY(done);
        // The second request shows that the waiter did not settle for the fetch that was already
        // running.
        QCOMPARE(api.paths.size(), 2);
        QCOMPARE(n.config().version, 2);
    }

    void queryNamesPlatformVersionAndSystemLocale_data()
    {
        QTest::addColumn<QString>("language"); // "-": never set
        QTest::addColumn<QString>("locale");
        QTest::newRow("system locale") << "de_DE.UTF-8" << "de";
        QTest::newRow("never set: the process locale") << "-" << "fr";
        // The other rows are cut down to the bare language, but this one must arrive unshortened.
        QTest::newRow("C.UTF-8 whole") << "C.UTF-8" << "C.UTF-8";
        QTest::newRow("canonical code") << "iw_IL.UTF-8" << "he";
    }
    void queryNamesPlatformVersionAndSystemLocale()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        FakeApi api;
        auto p = prefs();
        const QByteArray lcAll = qgetenv("LC_ALL");
        // Set just while the holder is constructed and put back before the refresh. The "fr"
        // expected for a language never set therefore has to be picked up in the constructor.
        qputenv("LC_ALL", "fr_FR.UTF-8");
        RemoteConfigHolder n(p.get(), api.get(), api.sync());
        if (lcAll.isNull())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", lcAll);
        n.setAppVersion(QStringLiteral("1.2.3"));
        if (language != "-")
            n.setLanguage(language);
        n.refresh();
        QTRY_COMPARE(api.queries.size(), 1);
        QCOMPARE(api.queries[0].queryItemValue("platform"), QStringLiteral("linux"));
        QCOMPARE(api.queries[0].queryItemValue("version"), QStringLiteral("1.2.3"));
        QCOMPARE(api.queries[0].queryItemValue("locale"), locale);
    }

    void triggers_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("fetchesSoon");   // within 40 ms
        QTest::addColumn<int>("fetchesLater");  // after 400 ms
        // The fake random number gives a delay of 150 ms, which lies between the two checks at 40
        // ms and 400 ms.
        QTest::newRow("config.changed waits its random delay") << "event:config.changed" << 0 << 1;
        QTest::newRow("other events are ignored") << "event:table.updated" << 0 << 0;
        QTest::newRow("maintenance answer of another request") << "maintenance:/v1/tables" << 1 << 1;
        // Ignored, because a fetch that meets maintenance would otherwise set off the next fetch
        // by its own answer.
        QTest::newRow("maintenance answer of the config request") << "maintenance:/v1/app/config" << 0 << 0;
        // The first fetch has ended before the second answer comes, so this tests a pause between
        // fetches and not the joining of triggers.
        QTest::newRow("two maintenance answers close together") << "maintenance2:/v1/me" << 1 << 1;
        QTest::newRow("application active") << "active" << 1 << 1;
        // The -1 skips the early check, since the periodic case promises a minimum number of
        // fetches and no exact count.
        QTest::newRow("periodic timer") << "period" << -1 << 1;
    }
    void triggers()
    {
        QFETCH(QString, trigger);
        QFETCH(int, fetchesSoon);
        QFETCH(int, fetchesLater);
        FakeApi api;
        auto p = prefs();
        RemoteConfigHolder n(p.get(), api.get(), api.sync());
        QList<int> bounds;
        // Records the upper bound it is asked with and returns a fixed value, so the delay is
        // known and the bound can be checked at the end.
        n.setRandom([&](int bound) {
            bounds << bound;
            return 150;
        });
        if (trigger.startsWith("event:")) {
            n.onRealtimeEvent(trigger.mid(6));
        } else if (trigger.startsWith("maintenance2:")) {
            n.onMaintenanceAnswer(trigger.mid(13));
            QTRY_VERIFY(!n.isRefreshing());
            n.onMaintenanceAnswer(trigger.mid(13));
        } else if (trigger.startsWith("maintenance:")) {
            n.onMaintenanceAnswer(trigger.mid(12));
        } else if (trigger == "active") {
            n.onApplicationActive();
        } else if (trigger == "period") {
            // Set before start, so that the timer runs with the short period from the beginning.
            n.setPeriodMs(150);
            n.start();
            QTRY_VERIFY(n.fetchCount() >= 1); // the start's own refresh
            // Forgets the start's own request, so that what is counted below comes from the timer.
            api.paths.clear();
        }
        QTest::qWait(40);
        if (fetchesSoon >= 0)
            QCOMPARE(api.paths.size(), fetchesSoon);
        QTest::qWait(360);
        if (trigger == "period") // a timer keeps ticking: at least one more fetch
            QVERIFY2(api.paths.size() >= fetchesLater, qPrintable(QString::number(api.paths.size())));
        else
            QCOMPARE(api.paths.size(), fetchesLater);
        // Exactly one draw, with a bound of 4000, for one event.
        if (trigger == "event:config.changed")
            QCOMPARE(bounds, QList<int>{4000});
    }

    void cacheRestoresFlagsWhenTheNetworkIsDown()
    {
        FakeApi api;
        api.down = true;
        auto p = prefs();
        {
            // This API and its holder are gone before the second holder is built, so the settings
            // are all that links the two.
            FakeApi up;
            up.document = QJsonDocument::fromJson(
                R"({"version": 5, "flags": {"reviews": false}, "translations_version": 2, "announcements": [{"id": "x"}], "update": {"required": true}})").object();
            RemoteConfigHolder first(p.get(), up.get(), up.sync());
            first.refresh();
            QTRY_COMPARE(first.config().version, 5);
        }
        RemoteConfigHolder n(p.get(), api.get(), api.sync());
        n.start();
        QTRY_COMPARE(api.paths.size(), 1);
        QTRY_VERIFY(!n.isRefreshing());
        // The request failed, so version 5 and the switched-off reviews can come from the cache
        // alone.
        QCOMPARE(n.config().version, 5);
        QVERIFY(!n.config().featureEnabled(Feature::reviews));
        QVERIFY(n.config().featureEnabled(Feature::kitchenTab));
        QVERIFY(n.config().announcements.isEmpty());
        QVERIFY(!n.config().update.required);
    }

    void unreadableReplyKeepsTheCurrentConfig()
    {
        FakeApi api;
        api.document = QJsonDocument::fromJson(R"({"version": 3, "branding": {"currency": "EUR"}})").object();
        auto p = prefs();
        RemoteConfigHolder n(p.get(), api.get(), api.sync());
        QSignalSpy changed(&n, &RemoteConfigHolder::configChanged);
        n.refresh();
        QTRY_COMPARE(n.config().currency, QStringLiteral("EUR"));
        api.document = QJsonDocument::fromJson(R"({"version": 4, "update": {"message": 7}})").object();
        n.refresh();
        // Waiting for the second request first matters: isRefreshing could otherwise be checked
        // before that request had gone out.
        QTRY_COMPARE(api.paths.size(), 2);
        QTRY_VERIFY(!n.isRefreshing());
        QCOMPARE(n.config().version, 3);
        // One signal, from the first reply; the refused reply changes neither the version nor the
        // currency and announces nothing.
        QCOMPARE(changed.size(), 1);
    }

    void textsDownloadWhenTheirVersionDiffers_data()
    {
        QTest::addColumn<int>("stored"); // -1: nothing stored
        QTest::addColumn<int>("remote");
        QTest::addColumn<bool>("downloads");
        // Nothing stored is not the same as version 0, so even a remote 0 is downloaded once.
        QTest::newRow("nothing stored, remote 0") << -1 << 0 << true;
        QTest::newRow("same version") << 4 << 4 << false;
        QTest::newRow("newer remote") << 4 << 5 << true;
    }
    void textsDownloadWhenTheirVersionDiffers()
    {
        QFETCH(int, stored);
        QFETCH(int, remote);
        QFETCH(bool, downloads);
        FakeApi api;
        api.document = QJsonObject{{"version", 1}, {"translations_version", remote}};
        auto p = prefs();
        // Stored before the holder exists, as if left over from an earlier run.
        if (stored >= 0)
            p->setValue("pelvo.text_overrides_version", stored);
        RemoteConfigHolder n(p.get(), api.get(), api.sync());
        n.refresh();
        QTRY_VERIFY(!n.isRefreshing());
        // Compares the whole list, so a second download of the same version would fail as well.
        QCOMPARE(api.syncs, downloads ? QList<int>{remote} : QList<int>{});
    }
};

QTEST_GUILESS_MAIN(TestRemoteConfigNotifier)
#include "tst_remoteconfignotifier.moc"
