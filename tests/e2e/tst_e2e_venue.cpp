/*
 * Drives the venue administration screens (branches, tables, QR codes, table order) of a running
 * app against a sandbox server. Before each test a sandbox is started, settings are made fresh and
 * the Downloads folder is redirected. A test then launches the app signed in, pushes a route,
 * finds items by object name, and clicks or types as a user would. Results are checked on the
 * screen and often also at the service, through an HTTP login separate from the app's. Work
 * finishes asynchronously, so most checks poll with a timeout, and a step that relies on an
 * earlier one waits for its visible result first.
 */
#include "qrdecode.h"
#include "api/publicweblink.h"
#include "container/appcontainer.h"
#include "e2ehost.h"
#include "providers/selectedbranchholder.h"
#include "router/approuter.h"
#include "startup/appstartup.h"
#include "store/securestore.h"
#include "feedback/toastcontroller.h"
#include "i18n/translator.h"
#include "theme/theme.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

namespace {
// Every launch signs in with this same device id, whatever the user or locale.
const QString kDevice = QStringLiteral("e2e-venue-device");

using testsupport::decodeQr;
} // namespace

// Venue administration through the real screens against the in-process sandbox.
class TestE2EVenue : public QObject
{
    Q_OBJECT

    E2EHost m_host;
    // One folder serves the whole run, and init() does not empty it, so an exported file is still
    // there for later tests. A new test that exports should use a table name of its own.
    QTemporaryDir m_downloads;

    // Returns null when the sign-in fails or no branch is selected within 20 seconds, so each test
    // checks the result before it uses the app.
    std::unique_ptr<AppStartup> launchAs(const DemoUser &user, const QString &locale = QStringLiteral("en_GB.UTF-8"))
    {
        auto app = m_host.launchSignedIn(user, kDevice, locale);
        if (!app)
            return nullptr;
        // Waiting here lets tests go straight to screens that work on the selected branch, and
        // compare its id without a wait of their own.
        if (!QTest::qWaitFor([&] { return app->container()->selectedBranch()->hasBranch(); }, 20000))
            return nullptr;
        return app;
    }
    // Looked up by object name in the window's object tree on each call, so nothing is kept from
    // one launch to the next.
    static AppRouter *router(AppStartup &app) { return app.window()->findChild<AppRouter *>(QStringLiteral("appRouter")); }
    // Null means that no such item is shown. Tests use it both ways: waiting for an item to
    // appear, and waiting for a sheet's content to go.
    static QQuickItem *find(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }
    // Types into the item called field + "Input", so "branchNameField" reaches
    // "branchNameFieldInput". Text already there is not cleared first. True means the keys were
    // sent, not that the field kept them as typed; compare with textOf() for that.
    static bool type(AppStartup &app, const QString &field, const QString &text)
    {
        QQuickItem *input = nullptr;
        // The assignment inside the condition leaves the item found by the last poll in input, so
        // no second lookup is needed.
        if (!QTest::qWaitFor([&] { return (input = find(app, field + QStringLiteral("Input"))) != nullptr; }, 5000))
            return false;
        if (!e2e::waitSettled(input))
            return false;
        // Key events go to the window, which hands them to the item with active focus. Without the
        // wait below, the first characters could land in the field typed into before.
        input->forceActiveFocus();
        if (!QTest::qWaitFor([&] { return input->hasActiveFocus(); }, 2000))
            return false;
        // The text travels with the event and the key code stays unknown, so letters such as ı, ö
        // and ç need no key of their own.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, app.window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        return true;
    }
    // A missing field gives a null string, which compares equal to an empty one. Where that
    // difference matters, check the field with find() as well.
    static QString textOf(AppStartup &app, const QString &field)
    {
        QQuickItem *input = find(app, field + QStringLiteral("Input"));
        return input ? input->property("text").toString() : QString();
    }
    // Asks the service itself, so a test can tell what was saved from what the screen merely
    // shows. Each call logs in anew as the owner, whoever the app is signed in as. A failed login
    // or request ends as an empty array, not as an error.
    QJsonArray tablesOf(const QString &branchId)
    {
        const QJsonObject login = m_host.http().sendJson("POST", QStringLiteral("/v1/auth/login"),
                                                         {{"tenant", demo::tenant()}, {"email", demo::owner().email}, {"password", demo::owner().password}}).json;
        const QString token = login.value("session").toObject().value("access_token").toString();
        return m_host.http().send("GET", QStringLiteral("/v1/branches/") + branchId + QStringLiteral("/tables"), {},
                                  {{"Authorization", "Bearer " + token.toUtf8()}}).json.value("items").toArray();
    }
    // A failed QVERIFY2 marks the test as failed but returns only from this helper, so the calling
    // test runs on.
    static void saveShot(AppStartup &app, const QString &name) { QVERIFY2(e2e::saveShot(app, name), qPrintable(name)); }
    // The desktop's Downloads folder is the test's own.
    void pointDownloadsHere()
    {
        // With an empty value the path below would become "/user-dirs.dirs" at the root of the
        // file system, so the check has to come before any write.
        QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        QVERIFY(!config.isEmpty());
        QVERIFY(QDir().mkpath(config));
        QFile f(config + QStringLiteral("/user-dirs.dirs"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The user-dirs format wants the value in double quotes. The file is flushed and closed
        // when f goes out of scope, before the app is launched.
        f.write("XDG_DOWNLOAD_DIR=\"" + m_downloads.path().toUtf8() + "\"\n");
    }

private slots:
    // Qt Test runs this before every test function and every data row. The tests name ids such as
    // br_1 and tb_1 and expect the next branch to be br_3, so each one needs the same starting
    // data.
    void init()
    {
        QVERIFY(m_host.startSandbox());
        m_host.freshSettings();
        pointDownloadsHere();
    }

    // The owner adds a branch, three tables in it, and exports a QR code that reads back as the link.
    void ownerSetsUpABranchAndExportsAQr()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QVERIFY(router(*app)->push(QStringLiteral("BranchesRoute")));
        // The tile of an existing branch shows that the list has loaded before a new one is added.
        QTRY_VERIFY(find(*app, QStringLiteral("branchTile_br_2")));
        QVERIFY(e2e::click(find(*app, QStringLiteral("branchesAdd"))));
        QVERIFY(type(*app, QStringLiteral("branchNameField"), QStringLiteral("Kadıköy İskele")));
        QVERIFY(type(*app, QStringLiteral("branchSlugField"), QStringLiteral("Iskele-1")));
        // The field lowers what is typed: "Iskele-1" becomes "iskele-1", with a dotted i and not
        // the Turkish ı. The tile and the public link below rely on this form.
        QTRY_COMPARE(textOf(*app, QStringLiteral("branchSlugField")), QStringLiteral("iskele-1"));
        QVERIFY(type(*app, QStringLiteral("branchAddressField"), QStringLiteral("Rıhtım 3")));
        saveShot(*app, QStringLiteral("venue-branch-editor"));
        QVERIFY(e2e::click(find(*app, QStringLiteral("branchEditorSave"))));
        QTRY_VERIFY(!find(*app, QStringLiteral("branchEditorContent")));
        QQuickItem *tile = nullptr;
        // The sandbox already holds br_1 and br_2, so the new branch gets br_3.
        QTRY_VERIFY_WITH_TIMEOUT((tile = find(*app, QStringLiteral("branchTile_br_3"))), 5000);
        QCOMPARE(tile->property("slugText").toString(), QStringLiteral("/iskele-1"));
        // The floor's picker keeps the branch that was selected.
        QCOMPARE(app->container()->selectedBranch()->branchIdText(), QStringLiteral("br_1"));

        QVERIFY(router(*app)->pop());
        QVERIFY(router(*app)->push(QStringLiteral("TablesAdminRoute")));
        QTRY_VERIFY(find(*app, QStringLiteral("tablesAdminScreen")));
        QVERIFY(e2e::click(find(*app, QStringLiteral("branchPicker"))));
        QQuickItem *option = nullptr;
        // Options count from zero: br_1 is 0, br_2 is 1 and the new br_3 is 2. The selected id
        // checked after the click confirms it.
        QTRY_VERIFY((option = find(*app, QStringLiteral("option_2"))));
        QVERIFY(e2e::click(option));
        QTRY_COMPARE(app->container()->selectedBranch()->branchIdText(), QStringLiteral("br_3"));
        QTRY_VERIFY(find(*app, QStringLiteral("tablesAdminEmpty")));

        const QStringList names{QStringLiteral("Bahçe 1"), QStringLiteral("Bahçe 2"), QStringLiteral("Salon 1")};
        for (const QString &name : names) {
            QVERIFY(e2e::click(find(*app, QStringLiteral("tablesAdminAdd"))));
            // The result is kept so that a picture can be taken before the check ends the test.
            const bool typed = type(*app, QStringLiteral("tableNameField"), name);
            if (!typed)
                saveShot(*app, QStringLiteral("venue-add-table-failed"));
            QVERIFY(typed);
            // The area follows the first letter: "Bahçe 1" and "Bahçe 2" go to Bahçe, "Salon 1" to
            // Salon.
            QVERIFY(type(*app, QStringLiteral("tableAreaField"), name.startsWith(u'B') ? QStringLiteral("Bahçe") : QStringLiteral("Salon")));
            QVERIFY(type(*app, QStringLiteral("tableCapacityField"), QStringLiteral("4")));
            QVERIFY(e2e::click(find(*app, QStringLiteral("tableEditorSave"))));
            // The sheet must be gone before the next round, or type() could find the fields of the
            // old one.
            QTRY_VERIFY_WITH_TIMEOUT(!find(*app, QStringLiteral("tableEditorContent")), 5000);
        }
        const QJsonArray tables = tablesOf(QStringLiteral("br_3"));
        QCOMPARE(tables.size(), 3);
        // The service lists "Bahçe 1" first, and the exported file name expected below depends on
        // that.
        const QJsonObject first = tables.first().toObject();
        QCOMPARE(first.value("capacity").toInt(), 4);
        // The id comes from the service and completes the object names of the row and its QR
        // button.
        const QString id = first.value("id").toString();
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("adminTableTile_") + id), 5000);
        saveShot(*app, QStringLiteral("venue-tables-admin"));

        QVERIFY(e2e::click(find(*app, QStringLiteral("tableQr_") + id)));
        QQuickItem *exportButton = nullptr;
        QTRY_VERIFY((exportButton = find(*app, QStringLiteral("tableQrExport"))));
        saveShot(*app, QStringLiteral("venue-table-qr"));
        // The expected link is put together from the lowered slug and the code the service holds,
        // not read from the dialog, so the dialog's text is checked against a separate source.
        const QString link = buildPublicWebLink(app->container()->apiBaseUrl(), QStringLiteral("iskele-1"),
                                                first.value("qr_code").toString(), demo::tenant());
        QCOMPARE(find(*app, QStringLiteral("tableQrLink"))->property("text").toString(), link);
        QVERIFY(e2e::click(exportButton));
        // The file is named after the table: "Bahçe 1" is lowered, ç becomes c, the space a
        // hyphen, and "-qr.png" follows.
        const QString path = m_downloads.filePath(QStringLiteral("bahce-1-qr.png"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 5000);
        QCOMPARE(decodeQr(path), link);
        // After a new code the next export replaces the file: the name a manager prints from
        // always holds the working link.
        QTRY_VERIFY(exportButton->isEnabled());
        QVERIFY(e2e::click(find(*app, QStringLiteral("tableQrRotate"))));
        QQuickItem *confirm = nullptr;
        QTRY_VERIFY((confirm = find(*app, QStringLiteral("confirmButton"))));
        QVERIFY(e2e::click(confirm));
        QQuickItem *linkText = find(*app, QStringLiteral("tableQrLink"));
        // The dialog stays open and the same text item changes, so a text other than the old link
        // marks the end of the rotation.
        QTRY_VERIFY_WITH_TIMEOUT(linkText->property("text").toString() != link, 5000);
        const QString fresh = linkText->property("text").toString();
        QTRY_VERIFY(exportButton->isEnabled());
        QVERIFY(e2e::click(exportButton));
        // The file exists since the first export, so its presence proves nothing here. Decoding is
        // repeated until the picture holds the new link.
        QTRY_COMPARE_WITH_TIMEOUT(decodeQr(path), fresh, 5000);
        // A numbered second file would mean that the export had kept the old picture beside the
        // new one.
        QVERIFY(!QFile::exists(m_downloads.filePath(QStringLiteral("bahce-1-qr (2).png"))));
    }

    // Two rotations in a row: the dialog shows the second new link, the old ones are gone.
    void rotatingTwiceShowsTheSecondLink()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QVERIFY(router(*app)->push(QStringLiteral("TablesAdminRoute")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("adminTableTile_tb_1")), 10000);
        QVERIFY(e2e::click(find(*app, QStringLiteral("tableQr_tb_1"))));
        QQuickItem *linkText = nullptr;
        QTRY_VERIFY((linkText = find(*app, QStringLiteral("tableQrLink"))));
        // Starts with the link shown before any rotation, so two rounds leave three entries.
        QStringList links{linkText->property("text").toString()};
        for (int i = 0; i < 2; ++i) {
            QVERIFY(e2e::click(find(*app, QStringLiteral("tableQrRotate"))));
            QQuickItem *confirm = nullptr;
            // The result of the wait is left aside on purpose: the picture is taken either way,
            // and the check after it decides.
            QTest::qWaitFor([&] { return (confirm = find(*app, QStringLiteral("confirmButton"))) != nullptr; }, 3000);
            saveShot(*app, QStringLiteral("venue-rotate-confirm-%1").arg(i));
            QVERIFY(confirm);
            QVERIFY(e2e::click(confirm));
            // Compares with the link of the round before, so the second round cannot pass on the
            // first round's change.
            QTRY_VERIFY_WITH_TIMEOUT(linkText->property("text").toString() != links.last(), 5000);
            links << linkText->property("text").toString();
        }
        const QString code = tablesOf(QStringLiteral("br_1")).first().toObject().value("qr_code").toString();
        // The link on screen must carry the code the service holds now, not just any new one.
        QVERIFY(links.last().endsWith(QStringLiteral("table=") + code));
        // A set drops duplicates, so a size of 3 shows that the second rotation did not bring back
        // the original link, which the wait in the loop would let through.
        QCOMPARE(QSet<QString>(links.begin(), links.end()).size(), 3);
    }

    // A taken slug is refused inside the sheet, with the inputs kept; pausing a branch shows in
    // its row.
    void branchEditorKeepsRefusalsInside()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QVERIFY(router(*app)->push(QStringLiteral("BranchesRoute")));
        QTRY_VERIFY(find(*app, QStringLiteral("branchTile_br_1")));
        QVERIFY(e2e::click(find(*app, QStringLiteral("branchesAdd"))));
        QVERIFY(type(*app, QStringLiteral("branchNameField"), QStringLiteral("Moda 2")));
        QVERIFY(type(*app, QStringLiteral("branchSlugField"), QStringLiteral("moda")));
        QVERIFY(e2e::click(find(*app, QStringLiteral("branchEditorSave"))));
        QQuickItem *error = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((error = find(*app, QStringLiteral("branchEditorError"))), 5000);
        // The expected text comes from the app's own translator, so the check holds in whatever
        // language the app runs.
        QCOMPARE(error->property("text").toString(), app->container()->translator()->t(QStringLiteral("branches.errors.slug_taken")));
        QCOMPARE(textOf(*app, QStringLiteral("branchNameField")), QStringLiteral("Moda 2"));
        // Saving has to be possible again after a refusal, so that the slug can be corrected and
        // sent once more.
        QVERIFY(find(*app, QStringLiteral("branchEditorSave"))->isEnabled());
        QTest::keyClick(app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!find(*app, QStringLiteral("branchEditorContent")));

        // The list may still be settling after the sheet went: click once the row stands still.
        const bool clicked = QTest::qWaitFor([&] { return e2e::click(find(*app, QStringLiteral("branchTile_br_2")), 1000); }, 20000);
        // Notes the state of the tile and takes a picture before the check below ends the test.
        if (!clicked) {
            QQuickItem *t = find(*app, QStringLiteral("branchTile_br_2"));
            qWarning() << "tile" << t << (t ? t->isVisible() : false) << (t ? t->isEnabled() : false)
                       << find(*app, QStringLiteral("branchesList"));
            saveShot(*app, QStringLiteral("venue-branch-tile-failed"));
        }
        QVERIFY(clicked);
        // An existing branch shows its slug as fixed text, and the input used when adding one must
        // be absent.
        QQuickItem *fixed = nullptr;
        QTest::qWaitFor([&] { return (fixed = find(*app, QStringLiteral("branchSlugFixed"))) != nullptr; }, 3000);
        if (!fixed)
            saveShot(*app, QStringLiteral("venue-branch-edit-failed"));
        QVERIFY(fixed);
        QVERIFY(!find(*app, QStringLiteral("branchSlugField")));
        // The switch toggles, so this relies on br_2 being active at the start; the row must then
        // report false.
        QVERIFY(e2e::click(find(*app, QStringLiteral("branchActiveSwitch"))));
        QVERIFY(e2e::click(find(*app, QStringLiteral("branchEditorSave"))));
        QTRY_VERIFY_WITH_TIMEOUT(!find(*app, QStringLiteral("branchEditorContent")), 5000);
        QTRY_COMPARE(find(*app, QStringLiteral("branchTile_br_2"))->property("isActive").toBool(), false);
    }

    // Editing a table starts from its values; emptying the capacity clears it at the service.
    void editingATableClearsItsCapacity()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QVERIFY(router(*app)->push(QStringLiteral("TablesAdminRoute")));
        QQuickItem *tile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((tile = find(*app, QStringLiteral("adminTableTile_tb_1"))), 10000);
        QVERIFY(e2e::click(tile));
        QTRY_COMPARE(textOf(*app, QStringLiteral("tableNameField")), QStringLiteral("S1"));
        QCOMPARE(textOf(*app, QStringLiteral("tableCapacityField")), QStringLiteral("4"));
        QVERIFY(find(*app, QStringLiteral("tableEditorDelete")));
        QQuickItem *capacity = find(*app, QStringLiteral("tableCapacityFieldInput"));
        capacity->forceActiveFocus();
        QTRY_VERIFY(capacity->hasActiveFocus());
        QTest::keyClick(app->window(), Qt::Key_End);
        // End puts the cursor behind the last digit, so one Backspace empties "4". A starting
        // capacity of two digits would need two.
        QTest::keyClick(app->window(), Qt::Key_Backspace);
        QTRY_COMPARE(textOf(*app, QStringLiteral("tableCapacityField")), QString());
        QVERIFY(e2e::click(find(*app, QStringLiteral("tableEditorSave"))));
        QTRY_VERIFY_WITH_TIMEOUT(!find(*app, QStringLiteral("tableEditorContent")), 5000);
        QJsonObject s1;
        for (const auto &v : tablesOf(QStringLiteral("br_1")))
            if (v.toObject().value("id").toString() == QLatin1String("tb_1"))
                s1 = v.toObject();
        // If tb_1 were not found, s1 would be an empty object and the capacity check below would
        // pass by itself. The name rules that out.
        QCOMPARE(s1.value("name").toString(), QStringLiteral("S1"));
        // A cleared capacity is left out of the answer altogether, not sent as 0.
        QVERIFY(!s1.contains("capacity"));
        QTRY_COMPARE(tile->property("seatsText").toString(), QString());
    }

    // A reorder saves one at a time: while it runs no other move is taken. When the tables changed
    // meanwhile the service refuses it, the refusal is shown and the list is the service's again.
    void reorderSavesOneAtATimeAndFallsBack()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QVERIFY(router(*app)->push(QStringLiteral("TablesAdminRoute")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("adminTableTile_tb_1")), 10000);
        // The view model is reached directly because the screen offers no way to try a move while
        // its handles are disabled.
        QObject *vm = find(*app, QStringLiteral("tablesAdminScreen"))->findChild<QObject *>(QStringLiteral("tablesAdminViewModel"));
        QVERIFY(vm);
        QVERIFY(e2e::click(find(*app, QStringLiteral("tablesAdminReorder"))));
        QQuickItem *handle = nullptr;
        QTRY_VERIFY((handle = find(*app, QStringLiteral("reorderHandle_tb_1"))));
        // Holds the save for 1.5 seconds, leaving time to look at the saving state and add a table
        // from outside. It has to be set before the key press that starts the save.
        QCOMPARE(m_host.http().sendJson("POST", QStringLiteral("/_sandbox/faults"),
                                        {{"method", "PUT"}, {"path", "/v1/branches/br_1/tables/order"}, {"action", "delay"}, {"delay_ms", 1500}})
                     .status, 201);
        handle->forceActiveFocus();
        QTRY_VERIFY(handle->hasActiveFocus());
        // Down on the focused handle moves tb_1 one place, below tb_2, and the save starts without
        // a further step.
        QTest::keyClick(app->window(), Qt::Key_Down);
        QTRY_VERIFY(vm->property("saving").toBool());
        // The moved table shows in its new place at once, and nothing else can be moved meanwhile.
        QTRY_COMPARE(find(*app, QStringLiteral("reorderItem_tb_1"))->y(), find(*app, QStringLiteral("reorderItem_tb_2"))->y() + 64 + 8);
        QVERIFY(!handle->isEnabled());
        // Starts as true so that only a real refusal turns it false; invokeMethod's own result
        // merely says that the call was made.
        bool taken = true;
        QVERIFY(QMetaObject::invokeMethod(vm, "move", Q_RETURN_ARG(bool, taken), Q_ARG(int, 2), Q_ARG(int, 3)));
        QVERIFY(!taken);
        // Another client adds a table before the save arrives.
        const QJsonObject login = m_host.http().sendJson("POST", QStringLiteral("/v1/auth/login"),
                                                         {{"tenant", demo::tenant()}, {"email", demo::owner().email}, {"password", demo::owner().password}}).json;
        const QByteArray token = login.value("session").toObject().value("access_token").toString().toUtf8();
        // The order on its way was made without this table, so it no longer matches the branch's
        // tables when the service checks it.
        const HttpAnswer late = m_host.http().send("POST", QStringLiteral("/v1/branches/br_1/tables"), R"({"name":"Late 1"})",
                                                   {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}});
        QCOMPARE(late.status, 201);
        QTRY_VERIFY_WITH_TIMEOUT(!vm->property("saving").toBool(), 5000);
        // This is not retried, so the toast must already be set when saving turns false.
        QCOMPARE(ToastController::instance()->message(),
                 app->container()->translator()->t(QStringLiteral("tables_admin.errors.invalid_order")));
        QVERIFY(ToastController::instance()->isError());
        QTRY_VERIFY(find(*app, QStringLiteral("reorderItem_tb_1"))->y() < find(*app, QStringLiteral("reorderItem_tb_2"))->y());
        // The refused order left nothing behind at the service: tb_1 is still first there too.
        QCOMPARE(tablesOf(QStringLiteral("br_1")).first().toObject().value("id").toString(), QStringLiteral("tb_1"));
        QVERIFY(handle->isEnabled());
        // The other client's table has reached this one.
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("reorderItem_") + late.json.value("id").toString()), 5000);
        // Reorder mode stays on after a save.
        QVERIFY(vm->property("reordering").toBool());
    }

    // Pictures for a look by eye (PELVO_SCREENSHOT_DIR): narrow and wide, light and dark.
    void shots_data()
    {
        QTest::addColumn<QString>("locale");
        // The row name is also passed to takeAll() as a label, which tells the pictures of the two
        // languages apart. Arabic shows the screens laid out from right to left.
        QTest::newRow("tr") << "tr_TR.UTF-8";
        QTest::newRow("ar") << "ar_SA.UTF-8";
    }
    void shots()
    {
        QFETCH(QString, locale);
        // Skips before the launch, so a run without pictures does not pay for starting the app.
        if (qEnvironmentVariableIsEmpty("PELVO_SCREENSHOT_DIR"))
            QSKIP("no PELVO_SCREENSHOT_DIR");
        auto app = launchAs(demo::owner(), locale);
        QVERIFY(app);
        for (const QString &route : {QStringLiteral("TablesAdminRoute"), QStringLiteral("BranchesRoute")}) {
            QVERIFY(router(*app)->push(route));
            QTRY_VERIFY(e2e::waitSettled(e2e::currentPage(*app)));
            {
                // The block ends the life of shots before pop() takes away the page it pictures.
                e2e::Shots shots(*app, route);
                QVERIFY2(shots.takeAll({1280, 420}, {QString::fromLatin1(QTest::currentDataTag())}), qPrintable(shots.error()));
            }
            // Going back each time lets the next route open from the same page as the first.
            QVERIFY(router(*app)->pop());
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included at the end,
// after the definition.
QTEST_MAIN(TestE2EVenue)
#include "tst_e2e_venue.moc"
