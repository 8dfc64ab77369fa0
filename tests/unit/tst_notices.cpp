/*
 * Checks the rules that turn a remote configuration into what the app shows: which update link is
 * usable, when an update is prompted, which mode the notice centre is in and which announcements
 * stay on view. The plain functions get tables of inputs; NoticeCenter is fed with setConfig and
 * then read back, keeping its state in an ini file under a temporary directory. Opening a link
 * goes through one replaceable opener, which init sets to a recorder before each test.
 */
#include "config/notices.h"
#include "platform/externalurl.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

namespace {
// The id doubles as the title, so one string is enough to tell a card apart in the checks.
Announcement note(const QString &id, bool dismissible = true)
{
    Announcement a;
    a.id = id;
    a.title = id;
    a.dismissible = dismissible;
    return a;
}
} // namespace

class TestNotices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // URLs handed to the recording opener since the last init; the count tells a refused URL from
    // an opened one.
    QList<QUrl> m_opened;

private slots:
    void init()
    {
        m_opened.clear();
        // Installed anew for each test because the opener belongs to ExternalUrl, not to this
        // object, and updateActionReportsFailure puts its own in place. Returning true stands for
        // a link that did open.
        ExternalUrl::setOpener([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
    }

    void links_data()
    {
        QTest::addColumn<QString>("download");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("expected");
        QTest::newRow("download link trimmed") << "  https://get.example.com/pelvo.deb " << "" << "https://get.example.com/pelvo.deb";
        // The ftp link is passed over as if it were missing, and the https store link is used
        // instead.
        QTest::newRow("other scheme falls back to store") << "ftp://x.example.com/a" << "https://store.example.com/p" << "https://store.example.com/p";
        // Three slashes leave the host empty, so the right scheme alone does not make a link
        // usable.
        QTest::newRow("no host") << "https:///path" << "" << "";
        QTest::newRow("both missing") << "" << "" << "";
        QTest::newRow("javascript refused") << "javascript:alert(1)" << "" << "";
    }
    void links()
    {
        QFETCH(QString, download);
        QFETCH(QString, store);
        QFETCH(QString, expected);
        UpdateInfo u;
        u.downloadUrl = download;
        u.storeUrl = store;
        QCOMPARE(updateLinkOf(u).toString(), expected);
        // An empty expected link also stands for the route none, which ties both functions to the
        // same idea of a usable link.
        QCOMPARE(chooseUpdateRoute(u), expected.isEmpty() ? UpdateRoute::none : UpdateRoute::browser);
    }

    void openingIsLimitedToWebSchemes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://example.com/x" << true;
        QTest::newRow("http elsewhere") << "http://example.com/x" << true;
        // QUrl lower-cases the scheme while parsing, so this counts as plain http.
        QTest::newRow("scheme in capitals") << "HTTP://get.example.com/p.deb" << true;
        QTest::newRow("http without host") << "http:///p.deb" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8787/menu" << true;
        QTest::newRow("http localhost") << "http://localhost/menu" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("custom scheme") << "steam://run/1" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("mail") << "mailto:a@example.com" << false;
        QTest::newRow("relative") << "/v1/app/update" << false;
    }
    void openingIsLimitedToWebSchemes()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(ExternalUrl::openExternalUrl(QUrl(url)), allowed);
        // The return value alone would not show that a refused URL was kept from the opener; the
        // recorded count does.
        QCOMPARE(m_opened.size(), allowed ? 1 : 0);
    }

    void prompt_data()
    {
        QTest::addColumn<bool>("required");
        QTest::addColumn<bool>("recommended");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("snoozed");
        QTest::addColumn<bool>("prompt");
        QTest::newRow("recommended") << false << true << "2.0" << true << "" << true;
        QTest::newRow("no latest") << false << true << "" << true << "" << false;
        QTest::newRow("required wins") << true << true << "2.0" << true << "" << false;
        QTest::newRow("snoozed this version") << false << true << "2.0" << true << "2.0" << false;
        QTest::newRow("snoozed an older one") << false << true << "2.1" << true << "2.0" << true;
        // An empty snoozed text proves nothing until the snooze is known, so the prompt waits
        // although the update is recommended.
        QTest::newRow("snooze still unknown") << false << true << "2.0" << false << "" << false;
    }
    void prompt()
    {
        QFETCH(bool, required);
        QFETCH(bool, recommended);
        QFETCH(QString, latest);
        QFETCH(bool, known);
        QFETCH(QString, snoozed);
        QFETCH(bool, prompt);
        UpdateInfo u;
        u.required = required;
        u.recommended = recommended;
        u.latest = latest;
        QCOMPARE(shouldPromptUpdate(u, known, snoozed), prompt);
    }

    void gateModes()
    {
        // m_dir lasts as long as the test object, so each test takes its own file name; otherwise
        // one test's snoozes and dismissals would reach another.
        QSettings prefs(m_dir.filePath(QStringLiteral("gate.ini")), QSettings::IniFormat);
        NoticeCenter center(&prefs);
        QCOMPARE(center.mode(), NoticeCenter::Mode::Content);
        RemoteConfig c;
        c.maintenance.active = true;
        center.setConfig(c);
        QCOMPARE(center.mode(), NoticeCenter::Mode::Maintenance);
        // Maintenance is still active in c, so both conditions hold at once in the next check.
        c.update.required = true;
        center.setConfig(c);
        QCOMPARE(center.mode(), NoticeCenter::Mode::ForcedUpdate); // required beats maintenance
        QVERIFY(center.announcementCards().isEmpty());
    }

    void cardsAboveTheContent()
    {
        QSettings prefs(m_dir.filePath(QStringLiteral("cards.ini")), QSettings::IniFormat);
        NoticeCenter center(&prefs);
        RemoteConfig c;
        c.announcements = {note(QStringLiteral("a")), note(QStringLiteral("b")), note(QStringLiteral("c"))};
        center.setConfig(c);
        // Asks the centre again on each call, so the same lambda shows the effect of each later
        // step.
        auto ids = [&] {
            QStringList out;
            for (const auto &v : center.announcementCards())
                out << v.toMap().value(QStringLiteral("id")).toString();
            return out;
        };
        QCOMPARE(ids(), (QStringList{"a", "b"}));
        // Two cards is the limit without a prompt; dismissing a frees a place and c moves up
        // behind b.
        center.dismissAnnouncement(QStringLiteral("a"));
        QCOMPARE(ids(), (QStringList{"b", "c"}));

        c.update.recommended = true;
        c.update.latest = QStringLiteral("3.0");
        // The new configuration still lists a, yet a does not come back: the dismissal outlasts
        // setConfig.
        center.setConfig(c);
        QVERIFY(center.promptVisible());
        QCOMPARE(ids(), (QStringList{"b"})); // a prompt leaves room for one

        // Snoozed: gone, and still gone for a fresh centre (a restart).
        center.snoozeUpdate();
        QVERIFY(!center.promptVisible());
        // Shares nothing with center but prefs, so the snoozed version 3.0 has to travel through
        // the settings.
        NoticeCenter later(&prefs);
        later.setConfig(c);
        QVERIFY(!later.promptVisible());
        QCOMPARE(later.announcementCards().size(), 2);
    }

    void nonDismissibleStaysEvenWhenItsIdWasDismissed()
    {
        const auto shown = visibleAnnouncements({note(QStringLiteral("x"), false), note(QStringLiteral("y"))},
                                                {QStringLiteral("x"), QStringLiteral("y")});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().id, QStringLiteral("x"));
    }

    void dismissedListKeepsFiftyOne()
    {
        QStringList stored;
        // Entries 0 to 50 fill the list. Adding one makes 52, so the oldest, 0, falls off the
        // front and 1 becomes the first.
        for (int i = 0; i < 51; ++i)
            stored << QString::number(i);
        const QStringList next = withDismissed(stored, QStringLiteral("new"));
        QCOMPARE(next.size(), 51);
        QCOMPARE(next.first(), QStringLiteral("1"));
        QCOMPARE(next.last(), QStringLiteral("new"));
        // An id already stored is appended again, not merged, so repeats take up places too.
        QCOMPARE(withDismissed({QStringLiteral("a")}, QStringLiteral("a")), (QStringList{"a", "a"}));
    }

    void updateActionReportsFailure()
    {
        QSettings prefs(m_dir.filePath(QStringLiteral("act.ini")), QSettings::IniFormat);
        NoticeCenter center(&prefs);
        RemoteConfig c;
        c.update.required = true;
        c.update.downloadUrl = QStringLiteral("https://get.example.com/x");
        center.setConfig(c);
        UpdateAction action;
        // The link itself is usable, so the failure can come only from the opener saying no.
        ExternalUrl::setOpener([](const QUrl &) { return false; });
        action.run(&center);
        QVERIFY(action.failed());
        QVERIFY(!action.busy());
        ExternalUrl::setOpener([](const QUrl &) { return true; });
        // Runs the same action again: a success has to clear the failure left by the first run.
        action.run(&center);
        QVERIFY(!action.failed());
    }
};

QTEST_GUILESS_MAIN(TestNotices)
#include "tst_notices.moc"
