/*
 * Drives the activity log as a signed-in owner and checks both what the screens show and which
 * query reached the sandbox. Before each test, init starts the sandbox and resets the settings;
 * the test then launches the app, reaches the log by route or by clicks, and finds items by object
 * name. Pages load while the event loop runs, so most steps poll with a timeout. Edits and
 * sign-ins that a test expects to see are made before the log opens.
 */
#include "e2ehost.h"
#include "container/appcontainer.h"
#include "navigation/navigator.h"
#include "providers/selectedbranchholder.h"
#include "router/approuter.h"
#include "startup/appstartup.h"
#include "theme/theme.h"

#include <QDir>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace pelvo;

namespace {
const QString kDevice = QStringLiteral("e2e-activity-device");
} // namespace

// The activity log through the real screens against the in-process sandbox.
class TestE2EActivity : public QObject
{
    Q_OBJECT

    E2EHost m_host;

    // Null when the sign-in fails or no branch is selected within 20 seconds, so callers check the
    // pointer before using it.
    std::unique_ptr<AppStartup> launchAs(const DemoUser &user, const QString &locale = QStringLiteral("en_GB.UTF-8"))
    {
        auto app = m_host.launchSignedIn(user, kDevice, locale);
        if (!app)
            return nullptr;
        if (!QTest::qWaitFor([&] { return app->container()->selectedBranch()->hasBranch(); }, 20000))
            return nullptr;
        return app;
    }
    static AppRouter *router(AppStartup &app) { return app.window()->findChild<AppRouter *>(QStringLiteral("appRouter")); }
    static QQuickItem *find(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }
    static QString pageName(AppStartup &app)
    {
        QQuickItem *p = e2e::currentPage(app);
        return p ? p->objectName() : QString();
    }
    static QString textOf(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }
    // The tiles of the log, in the order shown.
    static QList<QQuickItem *> tiles(AppStartup &app)
    {
        QList<QQuickItem *> out;
        // The trailing underscore keeps a tile's inner items, such as activityTileTitle, out of
        // the match.
        for (QQuickItem *item : e2e::allNamed(app.window()->contentItem(), QStringLiteral("activityTile_")))
            if (item->isVisible())
                out.append(item);
        // The order in the item tree need not be the order on screen. Sorting by scene y makes
        // first() the topmost tile, which the tests rely on as the newest entry.
        std::sort(out.begin(), out.end(), [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
        return out;
    }
    static QString childText(QQuickItem *at, const QString &name)
    {
        return at ? textOf(e2e::shown(at, name)) : QString();
    }
    // The first tile whose title is `title`.
    static QQuickItem *tileTitled(AppStartup &app, const QString &title)
    {
        for (QQuickItem *t : tiles(app))
            if (childText(t, QStringLiteral("activityTileTitle")) == title)
                return t;
        return nullptr;
    }
    // Replaces a field's text through key events and gives false at the first step that fails. The
    // input is looked up as the field's name plus "Input", so tableNameField leads to
    // tableNameFieldInput.
    static bool clearAndType(AppStartup &app, const QString &field, const QString &text)
    {
        QQuickItem *input = nullptr;
        if (!QTest::qWaitFor([&] { return (input = find(app, field + QStringLiteral("Input"))) != nullptr; }, 5000))
            return false;
        if (!e2e::waitSettled(input))
            return false;
        input->forceActiveFocus();
        // The keys below go to the window, which hands them to the item with active focus; typing
        // earlier could land in another field.
        if (!QTest::qWaitFor([&] { return input->hasActiveFocus(); }, 2000))
            return false;
        QTest::keyClick(app.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(app.window(), Qt::Key_Backspace);
        // Each character travels as the event's text with no key code, so spaces and digits need
        // no mapping.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, app.window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Comparing the whole text catches leftovers of the old value as well as lost characters.
        return QTest::qWaitFor([&] { return input->property("text").toString() == text; }, 2000);
    }
    QJsonObject lastAuditQuery()
    {
        // The last recorded request counts as the current one; with none recorded the result is an
        // empty object.
        const QJsonArray items = m_host.http().send("GET", "/_sandbox/requests?path=/v1/audit-logs").json.value("items").toArray();
        return items.isEmpty() ? QJsonObject() : items.last().toObject().value("query").toObject();
    }
    // Returns void because the test macros leave the function without a value when a check fails.
    void openActivity(AppStartup &app)
    {
        QVERIFY(router(app)->push(QStringLiteral("ActivityRoute")));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(app), QStringLiteral("activityScreen"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!tiles(app).isEmpty(), 10000);
    }
    static void shot(AppStartup &app, const QString &name) { QVERIFY2(e2e::saveShot(app, name), qPrintable(name)); }

private slots:
    void init()
    {
        QVERIFY(m_host.startSandbox());
        m_host.freshSettings();
    }

    // The owner renames a table and changes its seats in the table editor; the log lists the change
    // with the old and new values, and the raw data keeps the fields in the service's order
    // (name before capacity, which sorted keys would swap).
    void tableChangeShowsBeforeAndAfter()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QVERIFY(router(*app)->push(QStringLiteral("TablesAdminRoute")));
        QQuickItem *tableTile = nullptr;
        // The macro evaluates its condition repeatedly, so the assignment inside keeps the pointer
        // from the latest try.
        QTRY_VERIFY_WITH_TIMEOUT((tableTile = find(*app, QStringLiteral("adminTableTile_tb_1"))), 10000);
        QVERIFY(e2e::click(tableTile));
        // Waits until the editor holds the stored name, so the typing below does not start on a
        // field that is still being filled.
        QTRY_COMPARE(textOf(find(*app, QStringLiteral("tableNameFieldInput"))), QStringLiteral("S1"));
        QVERIFY(clearAndType(*app, QStringLiteral("tableNameField"), QStringLiteral("Terrace 1")));
        QVERIFY(clearAndType(*app, QStringLiteral("tableCapacityField"), QStringLiteral("6")));
        QVERIFY(e2e::click(find(*app, QStringLiteral("tableEditorSave"))));
        QTRY_VERIFY_WITH_TIMEOUT(!find(*app, QStringLiteral("tableEditorContent")), 5000);

        openActivity(*app);
        // Newest first: the change heads today's card.
        QCOMPARE(textOf(find(*app, QStringLiteral("activityDayHeading"))), QStringLiteral("TODAY"));
        QQuickItem *tile = tiles(*app).first();
        QCOMPARE(childText(tile, QStringLiteral("activityTileTitle")), QStringLiteral("Table updated · Terrace 1"));
        QVERIFY(childText(tile, QStringLiteral("activityTileSubtitle")).startsWith(demo::owner().name + QStringLiteral(" · Owner · ")));
        // The change lines are absent while the tile is collapsed, which shows that the click
        // below is what reveals them.
        QVERIFY(!e2e::shown(tile, QStringLiteral("activityChange_0")));

        QVERIFY(e2e::click(tile));
        // Two fields change, so the lines are numbered 0 and 1; the wait is for the second.
        QTRY_VERIFY(e2e::shown(tile, QStringLiteral("activityChange_1")));
        QStringList lines;
        for (int i = 0; i < 2; ++i) {
            QQuickItem *line = e2e::shown(tile, QStringLiteral("activityChange_%1").arg(i));
            lines.append(childText(line, QStringLiteral("activityChangeValue")));
        }
        QCOMPARE(lines, QStringList({QStringLiteral("S1 → Terrace 1"), QStringLiteral("4 → 6")}));
        QTRY_VERIFY(childText(tile, QStringLiteral("activityTileIp")).startsWith(QStringLiteral("IP: 127.0.0.1")));
        QVERIFY(tile->property("label").toString().endsWith(QStringLiteral(", hide details")));

        // The toggle's name ends in the entry's id, which is the tile's name without its prefix:
        // activityTile_7 would give 7.
        const QString entryId = tile->objectName().mid(QStringLiteral("activityTile_").size());
        QVERIFY(e2e::click(e2e::shown(tile, QStringLiteral("activityRawToggle_") + entryId)));
        QTRY_VERIFY(e2e::shown(tile, QStringLiteral("activityRaw_before")));
        // An exact match, so the indent and the unquoted number count as well as the field order.
        QCOMPARE(textOf(e2e::shown(tile, QStringLiteral("activityRaw_before"))), QStringLiteral("{\n  \"name\": \"S1\",\n  \"capacity\": 4\n}"));
        QCOMPARE(textOf(e2e::shown(tile, QStringLiteral("activityRaw_after"))), QStringLiteral("{\n  \"name\": \"Terrace 1\",\n  \"capacity\": 6\n}"));
        shot(*app, QStringLiteral("activity-expanded"));
    }

    // "View activity" on a member's sheet opens the log filtered to that member; clearing the
    // filter lists everyone again.
    void viewActivityFromTheStaffDetail()
    {
        const DemoUser waiter = demo::waiter();
        // The waiter signs in on another terminal twice; the owner then signs in here.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(m_host.http().sendJson("POST", QStringLiteral("/v1/auth/login"),
                                            {{"tenant", demo::tenant()}, {"email", waiter.email}, {"password", waiter.password}}).status, 200);
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        // Tall enough for the whole staff list without scrolling.
        app->window()->resize(1280, 1000);
        QVERIFY(router(*app)->push(QStringLiteral("StaffRoute")));
        QQuickItem *member = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((member = find(*app, QStringLiteral("staffTile_") + waiter.id)), 10000);
        QVERIFY(e2e::click(member));
        QQuickItem *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = find(*app, QStringLiteral("staffViewActivity"))), 10000);
        QVERIFY(e2e::click(view));

        QTRY_COMPARE_WITH_TIMEOUT(pageName(*app), QStringLiteral("activityScreen"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(tiles(*app).size(), 2, 10000);
        // The filter has to be in the request itself; the tile count alone would not tell it from
        // hiding tiles on the screen.
        QCOMPARE(lastAuditQuery().value("actor_id").toString(), waiter.id);
        QTRY_COMPARE(textOf(find(*app, QStringLiteral("activityPersonChoice"))), waiter.name);
        for (QQuickItem *t : tiles(*app)) {
            QCOMPARE(childText(t, QStringLiteral("activityTileTitle")), QStringLiteral("Signed in"));
            QVERIFY(childText(t, QStringLiteral("activityTileSubtitle")).startsWith(waiter.name + QStringLiteral(" · Waiter · ")));
        }
        shot(*app, QStringLiteral("activity-person"));

        QVERIFY(e2e::click(find(*app, QStringLiteral("activityClearPerson"))));
        QTRY_COMPARE(textOf(find(*app, QStringLiteral("activityPersonChoice"))), QStringLiteral("Everyone"));
        // The filtered list also holds "Signed in" tiles, so the title alone proves nothing. More
        // than 2 tiles means that entries beyond the waiter's two have arrived.
        QTRY_VERIFY_WITH_TIMEOUT(tileTitled(*app, QStringLiteral("Signed in")) && tiles(*app).size() > 2, 10000);
        // Without a person the key is left out of the query altogether, not sent empty.
        QVERIFY(!lastAuditQuery().contains("actor_id"));
        QVERIFY(!find(*app, QStringLiteral("activityClearPerson")));

        // The person sheet: everyone first and marked, then the people; picking one filters again.
        QVERIFY(e2e::click(find(*app, QStringLiteral("activityPersonFilter"))));
        QQuickItem *everyone = nullptr;
        QTRY_VERIFY((everyone = find(*app, QStringLiteral("option_0"))));
        QCOMPARE(everyone->property("label").toString(), QStringLiteral("Everyone"));
        QVERIFY(everyone->property("checked").toBool());
        QQuickItem *pick = nullptr;
        // Only the place of "Everyone" is fixed, at option_0, so the waiter is looked up by label.
        for (QQuickItem *o : e2e::allNamed(app->window()->contentItem(), QStringLiteral("option_")))
            if (o->property("label").toString() == waiter.name)
                pick = o;
        QVERIFY(pick);
        shot(*app, QStringLiteral("activity-person-sheet"));
        QVERIFY(e2e::click(pick));
        QTRY_COMPARE(textOf(find(*app, QStringLiteral("activityPersonChoice"))), waiter.name);
        // The full list had more than 2 tiles, so reaching 2 again shows that the filtered answer
        // has replaced it, and the query read next belongs to it.
        QTRY_COMPARE_WITH_TIMEOUT(tiles(*app).size(), 2, 10000);
        QCOMPARE(lastAuditQuery().value("actor_id").toString(), waiter.id);
    }

    // Pictures for a look by eye (PELVO_SCREENSHOT_DIR): narrow and wide, light and dark, Arabic.
    void shots_data()
    {
        // Each row's tag is also passed to the pictures as their language part.
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << QStringLiteral("en_GB.UTF-8");
        QTest::newRow("ar") << QStringLiteral("ar_EG.UTF-8");
    }
    void shots()
    {
        // Skips before the app is launched, so a run without the variable spends no time on it.
        if (qEnvironmentVariableIsEmpty("PELVO_SCREENSHOT_DIR"))
            QSKIP("no PELVO_SCREENSHOT_DIR");
        QFETCH(QString, locale);
        // Puts a waiter's sign-in into the log, so the pictures do not depend on the owner's
        // entries alone.
        QCOMPARE(m_host.http().sendJson("POST", QStringLiteral("/v1/auth/login"),
                                        {{"tenant", demo::tenant()}, {"email", demo::waiter().email}, {"password", demo::waiter().password}}).status, 200);
        auto app = launchAs(demo::owner(), locale);
        QVERIFY(app);
        openActivity(*app);
        QVERIFY(e2e::click(tiles(*app).first()));
        e2e::Shots shots(*app, QStringLiteral("activity"));
        // Two widths by two themes make 4 pictures for a locale, 8 over both rows.
        for (int width : {420, 1280})
            for (bool dark : {false, true})
                QVERIFY2(shots.take({width, 820, dark, QString::fromLatin1(QTest::currentDataTag())}), qPrintable(shots.error()));
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a source file, not
// in a header.
QTEST_MAIN(TestE2EActivity)
#include "tst_e2e_activity.moc"
