/*
 * Drives the receivables page in the running program against a sandbox server and checks the
 * results both on the screen and in the server's own stored records. Before each test the sandbox
 * is reset; the test then launches a signed-in app and reaches its items by object name. The
 * helpers look items up anew on each call, because cards, dialogs and pages come and go while a
 * test runs. The server holds amounts as whole numbers of hundredths, while the collect dialog
 * takes them as decimal text. A record is read from the server only after the screen shows that
 * the request behind it is over.
 */
#include "container/appcontainer.h"
#include "e2ehost.h"
#include "feedback/toastcontroller.h"
#include "i18n/translator.h"
#include "navigation/navigator.h"
#include "realtime/realtimeservice.h"
#include "receivablesservices.h"
#include "receivablesviewmodel.h"
#include "startup/appstartup.h"
#include "theme/theme.h"

#include <QDir>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace pelvo;

namespace {
const QString kDevice = QStringLiteral("e2e-receivables-device");
} // namespace

// The receivables page through the real screens: a bill closed on account in the bill page turns
// up there, and is collected in parts until it is settled, also when a reply is lost.
class TestE2EReceivables : public QObject
{
    Q_OBJECT

    E2EHost m_host;

    // Returns null when the sign-in fails or the app is not ready within 20 seconds, so callers
    // check the pointer first. Ready means that the receivables route may be opened and the
    // realtime connection is up; a test that started earlier could have its push refused or miss
    // an update.
    std::unique_ptr<AppStartup> launch()
    {
        auto app = m_host.launchSignedIn(demo::owner(), kDevice);
        if (!app)
            return nullptr;
        app->window()->resize(1280, 820);
        const bool up = QTest::qWaitFor([&] {
            return app->container()->navigator()->canOpen(QStringLiteral("ReceivablesRoute"))
                   && app->container()->realtimeService()->status() == RealtimeStatus::connected;
        }, 20000);
        // The move is needed because the conditional operator would otherwise try to copy the
        // unique_ptr.
        return up ? std::move(app) : nullptr;
    }
    // Searches from the window's content item, so dialogs outside the receivables screen are found
    // too. The tests also use a null result as proof that something is gone.
    static QQuickItem *anywhere(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }
    static QQuickItem *screen(AppStartup &app) { return anywhere(app, QStringLiteral("receivablesScreen")); }
    // Looks only inside the receivables screen and gives null while that screen is absent, which
    // lets callers poll it during navigation.
    static QQuickItem *card(AppStartup &app, const QString &id)
    {
        QQuickItem *s = screen(app);
        return s ? e2e::shown(s, QStringLiteral("receivableCard_") + id) : nullptr;
    }
    static QObject *viewModel(AppStartup &app)
    {
        QQuickItem *s = screen(app);
        return s ? s->findChild<QObject *>(QStringLiteral("receivablesViewModel")) : nullptr;
    }
    // Looks the item up again on each try, so one that is rebuilt while waiting is still hit. The
    // container is fixed by the caller, and a null container means the whole window.
    static bool tap(AppStartup &app, const QString &name, QQuickItem *within = nullptr)
    {
        return QTest::qWaitFor([&] {
            QQuickItem *item = within ? e2e::shown(within, name) : anywhere(app, name);
            return item && e2e::click(item, 1000);
        }, 8000);
    }
    // Replaces what the field holds by typing, as a user would.
    static bool typeOver(AppStartup &app, const QString &fieldName, const QString &text)
    {
        // Fails in three ways: no settled field within 8 seconds, no inner input, or a final text
        // that differs from what was typed.
        QQuickItem *field = nullptr;
        if (!QTest::qWaitFor([&] { return (field = anywhere(app, fieldName)) && e2e::waitSettled(field, 500); }, 8000))
            return false;
        QQuickItem *input = field->property("input").value<QQuickItem *>();
        if (!input)
            return false;
        input->forceActiveFocus();
        // With everything selected, the first typed character replaces the old content.
        QMetaObject::invokeMethod(input, "selectAll");
        // Each character travels as the event's text with no key code, so letters, spaces and the
        // decimal comma all go the same way.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, app.window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        return input->property("text").toString() == text;
    }
    // A missing field and an empty one both give an empty string.
    static QString fieldText(AppStartup &app, const QString &fieldName)
    {
        QQuickItem *field = anywhere(app, fieldName);
        return field ? field->property("text").toString() : QString();
    }
    QJsonObject receivable(const QString &id) { return m_host.server().state().collection(QStringLiteral("receivables")).value(id); }
    // The server makes up the id when a bill is closed on account, so the record is found by its
    // exact customer name. The first match wins, and no match gives an empty string.
    QString receivableOf(const QString &customer)
    {
        for (const QJsonObject &r : m_host.server().state().collection(QStringLiteral("receivables")).all())
            if (r.value("customer_name").toString() == customer)
                return r.value("id").toString();
        return {};
    }
    // Reads the sandbox's request log, which counts what the app sent rather than what was booked.
    // The query narrows by path only, so the method is checked here.
    QJsonArray collectRequests(const QString &id)
    {
        QJsonArray out;
        for (const auto &v : m_host.http().send("GET", "/_sandbox/requests?path=/v1/receivables/" + id + "/collect").json.value("items").toArray())
            if (v.toObject().value("method").toString() == u"POST")
                out.append(v);
        return out;
    }
    QString t(AppStartup &app, const char *key) { return app.container()->translator()->t(QString::fromLatin1(key)); }
    static void shots(AppStartup &app, const QString &name)
    {
        // A failed check returns from this helper alone: the test is marked as failed but runs on.
        e2e::Shots set(app, name);
        QVERIFY2(set.takeSet(), qPrintable(set.error()));
    }

private slots:
    void initTestCase() { QVERIFY(m_host.startSandbox()); }
    void init()
    {
        QVERIFY(m_host.resetSandbox());
        m_host.freshSettings();
        // The toast controller is shared by the whole process, so a message left by one test could
        // satisfy the same comparison in the next.
        ToastController::instance()->dismiss();
    }

    // Closed on account in the bill page, found in the receivables, collected in two parts, settled.
    void closeOnAccountThenCollectPartAndTheRest()
    {
        // The bill is opened on the server before the launch, so the bill page finds table tb_7
        // already occupied.
        m_host.http().sendJson("POST", "/_sandbox/bills", {{"table_id", "tb_7"}, {"items", QJsonArray{QJsonObject{{"product_id", "pr_2"}, {"quantity", 2}}}}});
        auto app = launch();
        QVERIFY(app);
        // Tall enough for the customer fields and the close button together.
        app->window()->resize(1280, 1000);
        QVERIFY(app->container()->navigator()->push(QStringLiteral("BillRoute"), {{"tableId", "tb_7"}, {"tableName", "S7"}}));
        QVERIFY(tap(*app, "billMethod-on_account"));
        QVERIFY(typeOver(*app, "billCustomerName", "Ada Yilmaz"));
        QVERIFY(tap(*app, "billCloseButton"));
        // Being back on the home page means the close went through, so the new record is read
        // below without waiting.
        QTRY_COMPARE_WITH_TIMEOUT(e2e::currentPage(*app)->objectName(), QString("homeShellPage"), 10000);
        const QString id = receivableOf("Ada Yilmaz");
        QVERIFY(!id.isEmpty());
        const qint64 owed = receivable(id).value("amount").toInteger();
        QVERIFY(owed > 2);

        app->window()->resize(1280, 820);
        QVERIFY(app->container()->navigator()->push(QStringLiteral("ReceivablesRoute")));
        QTRY_VERIFY_WITH_TIMEOUT(card(*app, id), 10000);
        QCOMPARE(card(*app, id)->property("customerName").toString(), QString("Ada Yilmaz"));
        // The expected total adds what is still outstanding, not the original amounts, over the
        // open records of branch br_1 alone.
        qint64 openTotal = 0;
        for (const QJsonObject &r : m_host.server().state().collection(QStringLiteral("receivables")).all())
            if (r.value("branch_id").toString() == u"br_1" && r.value("status").toString() == u"open")
                openTotal += r.value("outstanding").toInteger();
        QCOMPARE(viewModel(*app)->property("totalOpen").toDouble(), double(openTotal));
        QVERIFY(anywhere(*app, "receivablesTotal"));

        // Part of it by card: the field starts at what is owed, and more than that is refused.
        QVERIFY(tap(*app, "receivableCollect_" + id));
        QTRY_VERIFY(anywhere(*app, "collectDialog"));
        // An owed amount of 12305 gives "123.05": the padding to two digits keeps the zero.
        QCOMPARE(fieldText(*app, "collectAmount"), QStringLiteral("%1.%2").arg(owed / 100).arg(owed % 100, 2, 10, QLatin1Char('0')));
        // One whole unit above the rounded-down amount is more than the debt in every case: 12345
        // gives "124", which is 12400.
        QVERIFY(typeOver(*app, "collectAmount", QStringLiteral("%1").arg(owed / 100 + 1)));
        QTRY_VERIFY(anywhere(*app, "collectAmountRule"));
        QVERIFY(!anywhere(*app, "collectSubmit")->isEnabled());
        // Half the debt, rounded down to whole units: 12345 gives 6172, then 6100, typed as
        // "61,00" and leaving 6245. The comma also shows that the field takes it as a decimal
        // separator, although it displays a point.
        const qint64 part = owed / 2 / 100 * 100;
        QVERIFY(typeOver(*app, "collectAmount", QStringLiteral("%1,00").arg(part / 100)));
        QTRY_VERIFY(!anywhere(*app, "collectAmountRule"));
        // The search is limited to the method selector, because the page's status selector has a
        // segment_1 as well.
        QVERIFY(tap(*app, "segment_1", anywhere(*app, "collectMethods")));
        shots(*app, "receivables-collect");
        QVERIFY(tap(*app, "collectSubmit"));
        QTRY_VERIFY_WITH_TIMEOUT(!anywhere(*app, "collectDialog"), 10000);
        QCOMPARE(ToastController::instance()->message(), t(*app, "receivables.collected"));
        QCOMPARE(receivable(id).value("outstanding").toInteger(), owed - part);
        QCOMPARE(receivable(id).value("collections").toArray().at(0).toObject().value("method").toString(), QString("card"));
        // The card is polled, since the list may catch up only after the dialog has closed.
        QTRY_COMPARE_WITH_TIMEOUT(card(*app, id)->property("shownAmount").toDouble(), double(owed - part), 10000);
        QVERIFY(!card(*app, id)->property("originalText").toString().isEmpty());
        shots(*app, "receivables-open");

        // The rest, as the field offers it: the receivable leaves the open list.
        QVERIFY(tap(*app, "receivableCollect_" + id));
        // Nothing is typed this time: submitting the amount the field starts with must clear the
        // debt exactly.
        QTRY_VERIFY(anywhere(*app, "collectDialog"));
        QVERIFY(tap(*app, "collectSubmit"));
        QTRY_VERIFY_WITH_TIMEOUT(!card(*app, id), 10000);
        QCOMPARE(receivable(id).value("status").toString(), QString("settled"));
        // The two parts add up to the whole debt, so the total drops by all of it.
        QTRY_COMPARE(viewModel(*app)->property("totalOpen").toDouble(), double(openTotal - owed));

        QVERIFY(tap(*app, "segment_1", anywhere(*app, "receivablesStatus")));
        QTRY_VERIFY_WITH_TIMEOUT(card(*app, id), 10000);
        // A settled card shows the full amount that was owed, not the zero that is left.
        QCOMPARE(card(*app, id)->property("shownAmount").toDouble(), double(owed));
        QVERIFY(!e2e::shown(card(*app, id), "receivableCollect_" + id));
        QVERIFY(!anywhere(*app, "receivablesTotal"));
        shots(*app, "receivables-settled");

        // Leaving drops the list and its subscription; the page opens on the open ones again.
        QVERIFY(app->container()->navigator()->pop());
        QTRY_VERIFY_WITH_TIMEOUT(!ReceivablesServices::of(app->container())->peekReceivables(), 8000);
        QVERIFY(app->container()->navigator()->push(QStringLiteral("ReceivablesRoute")));
        // Waiting for the content state matters for the last check: while the list is loading, the
        // card would be absent anyway.
        QTRY_VERIFY_WITH_TIMEOUT(viewModel(*app) && viewModel(*app)->property("bodyState").value<ReceivablesViewModel::BodyState>() == ReceivablesViewModel::BodyState::Content, 10000);
        QCOMPARE(viewModel(*app)->property("status").toString(), QString("open"));
        QVERIFY(!card(*app, id));
    }

    // The collect's reply is lost after it was booked: the reload finds it booked, so the dialog
    // closes as after a reply and the list shows the one booking; nothing sent it twice.
    void lostCollectReplyShowsOneBooking()
    {
        // Stored before the launch so that the first load brings it. Of the 8000 owed, typing "30"
        // collects 3000 and leaves 5000.
        const QString id = QStringLiteral("rc_e2e");
        m_host.server().state().collection(QStringLiteral("receivables"))
            .put({{"id", id}, {"branch_id", "br_1"}, {"customer_name", "Nur"}, {"amount", 8000}, {"outstanding", 8000},
                  {"status", "open"}, {"created_at", "2026-03-01T10:00:00.000Z"}, {"collections", QJsonArray()}});
        auto app = launch();
        QVERIFY(app);
        QVERIFY(app->container()->navigator()->push(QStringLiteral("ReceivablesRoute")));
        QTRY_VERIFY_WITH_TIMEOUT(card(*app, id), 10000);
        // The fault is set after the page has loaded and before the collect is sent. The sandbox
        // must confirm it with 201, or the test could pass on an ordinary reply.
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/faults",
                                        {{"method", "POST"}, {"path", "/v1/receivables/*/collect"}, {"action", "drop"}, {"phase", "after_commit"}})
                     .status, 201);
        QVERIFY(tap(*app, "receivableCollect_" + id));
        QVERIFY(typeOver(*app, "collectAmount", "30"));
        QVERIFY(tap(*app, "collectSubmit"));
        QTRY_VERIFY_WITH_TIMEOUT(!anywhere(*app, "collectDialog"), 10000);
        QVERIFY(!ToastController::instance()->isError());
        QCOMPARE(ToastController::instance()->message(), t(*app, "receivables.collected"));
        QTRY_COMPARE_WITH_TIMEOUT(card(*app, id)->property("shownAmount").toDouble(), 5000.0, 10000);
        // One booking alone would not rule out a repeat that the server had ignored, so the
        // requests are counted as well.
        QCOMPARE(receivable(id).value("collections").toArray().size(), 1);
        QCOMPARE(collectRequests(id).size(), 1);
    }
};

QTEST_MAIN(TestE2EReceivables)
#include "tst_e2e_receivables.moc"
