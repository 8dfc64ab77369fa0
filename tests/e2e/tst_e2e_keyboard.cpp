/*
 * Sends key events to the signed-in window and checks which route is current and which item holds
 * the focus afterwards. Each test launches its own app through one helper, which returns only once
 * the home page is up, and then looks items up by object name. The sandbox is started once and not
 * reset between tests; only the settings are renewed.
 */
#include "e2ehost.h"
#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "navigation/navigator.h"
#include "router/approuter.h"
#include "startup/appstartup.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace pelvo;

namespace {
const QString kDevice = QStringLiteral("e2e-keyboard-device");

// Climbs the visual parents, not the QObject ones. An item counts as inside itself, and a null
// item or a null ancestor gives false.
bool isInside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (; item; item = item->parentItem())
        if (item == ancestor)
            return true;
    return false;
}
} // namespace

// The keyboard alone through the real window: Escape leaves a pushed page from wherever the focus
// stands in it, and a language switch keeps the focus where the user was.
class TestE2EKeyboard : public QObject
{
    Q_OBJECT

    E2EHost m_host;

    std::unique_ptr<AppStartup> signedIn()
    {
        auto app = m_host.launchSignedIn(demo::owner(), kDevice);
        // The test for null comes first because the lambda dereferences app. The tests act on the
        // navigator and the home page straight away, so both are waited for; after 20 s without
        // them the caller gets null.
        if (!app || !QTest::qWaitFor([&] {
                QQuickItem *page = e2e::currentPage(*app);
                return page && page->objectName() == u"homeShellPage" && app->container()->navigator()->canOpen(QStringLiteral("OrderRoute"));
            }, 20000))
            return nullptr;
        app->window()->resize(1280, 820);
        return app;
    }
    static QQuickItem *anywhere(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }
    static AppRouter *router(AppStartup &app) { return app.window()->findChild<AppRouter *>(QStringLiteral("appRouter")); }

private slots:
    void initTestCase() { QVERIFY(m_host.startSandbox()); }
    // Two of the tests switch the language, so each run starts from fresh settings.
    void init() { m_host.freshSettings(); }

    void escapeLeavesPushedPage_data()
    {
        // The marker is an item whose appearance shows that the pushed page is up. An empty
        // focusIn leaves the focus where the page put it.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("marker");
        // Where the focus stands when Escape comes: as the page put it, or in one of its fields.
        QTest::addColumn<QString>("focusIn");
        QTest::newRow("staff") << "StaffRoute" << "staffTile_us_1" << "";
        QTest::newRow("staff, from its search") << "StaffRoute" << "staffSearch" << "staffSearch";
        QTest::newRow("settings") << "BusinessSettingsRoute" << "paymentsCard" << "";
        QTest::newRow("activity") << "ActivityRoute" << "activityScreen" << "";
    }
    void escapeLeavesPushedPage()
    {
        QFETCH(QString, route);
        QFETCH(QString, marker);
        QFETCH(QString, focusIn);
        auto app = signedIn();
        QVERIFY(app);
        QVERIFY(app->container()->navigator()->push(route));
        QTRY_COMPARE(router(*app)->currentRoute(), route);
        QQuickItem *m = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((m = anywhere(*app, marker)) != nullptr, 10000);
        QVERIFY(e2e::waitSettled(m));
        if (!focusIn.isEmpty()) {
            QQuickItem *field = anywhere(*app, focusIn);
            QVERIFY(field);
            // A field without an "input" property yields null here and then takes the focus
            // itself.
            QQuickItem *input = field->property("input").value<QQuickItem *>();
            (input ? input : field)->forceActiveFocus();
            // The active focus may sit on an item nested in the field, hence the test by ancestry
            // and not by equality.
            QTRY_VERIFY(app->window()->activeFocusItem() && isInside(app->window()->activeFocusItem(), field));
        }
        // The key is sent to the window, which passes it to whichever item has the focus. One
        // press must lead back to the home route.
        QTest::keyClick(app->window(), Qt::Key_Escape);
        QTRY_COMPARE(router(*app)->currentRoute(), QStringLiteral("HomeShellRoute"));
    }

    // The focus stays on the control it was on, in the page, through a switch of language and
    // of direction, and the next Tab still moves on from there.
    void focusKeptOverLanguageSwitch()
    {
        auto app = signedIn();
        QVERIFY(app);
        QQuickItem *tile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((tile = anywhere(*app, QStringLiteral("tableTile_tb_1"))) != nullptr, 10000);
        // The test never sets this focus: the home page has to give it to the first table's tile
        // by itself.
        QTRY_VERIFY(tile->hasActiveFocus());
        Translator *tr = app->container()->translator();
        // Going from Arabic to German turns the direction round; going from German to Turkish
        // keeps it.
        for (const char *lang : {"ar", "de", "tr"}) {
            tr->setLanguage(QString::fromLatin1(lang));
            // A fixed wait, because the expected state already holds before the switch: a polling
            // check would pass at once, before the switch could disturb the focus.
            QTest::qWait(400);
            // The focus is read afresh and compared by name, so a tile rebuilt under the same name
            // passes too.
            QQuickItem *focused = app->window()->activeFocusItem();
            QVERIFY2(focused, lang);
            QCOMPARE(focused->objectName(), QStringLiteral("tableTile_tb_1"));
            QVERIFY(focused->isVisible());
            QVERIFY(isInside(focused, e2e::currentPage(*app)));
        }
        QTest::keyClick(app->window(), Qt::Key_Tab);
        QTRY_VERIFY(app->window()->activeFocusItem() && app->window()->activeFocusItem()->objectName() != u"tableTile_tb_1");
        QVERIFY(isInside(app->window()->activeFocusItem(), e2e::currentPage(*app)));
    }

    // The user's own way: the profile's language row, its sheet and a choice, by keys only; the
    // focus comes back to the row, now in the other direction.
    void focusBackOnLanguageRowAfterChoosing()
    {
        auto app = signedIn();
        QVERIFY(app);
        QQuickItem *nav = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((nav = anywhere(*app, QStringLiteral("navItem_ProfileRoute"))) != nullptr, 10000);
        QVERIFY(e2e::click(nav));
        QQuickItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = anywhere(*app, QStringLiteral("profileLanguage"))) != nullptr, 10000);
        QVERIFY(e2e::waitSettled(row));
        // The focus is given with the Tab reason, so the row is told that it came by keyboard.
        row->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(row->hasActiveFocus());
        QTest::keyClick(app->window(), Qt::Key_Return);
        QQuickItem *arabic = nullptr;
        // The lambda is called again on each poll, so options that appear late are still found.
        // The option is picked by its label, which must be in Arabic script whatever the current
        // language is.
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            for (QQuickItem *option : e2e::allNamed(app->window()->contentItem(), QStringLiteral("option_")))
                if (option->isVisible() && option->property("label").toString() == u"العربية")
                    return (arabic = option) != nullptr;
            return false;
        }(), 5000);
        QVERIFY(e2e::waitSettled(arabic));
        arabic->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(app->window(), Qt::Key_Return);
        QTRY_COMPARE(app->container()->translator()->language(), QStringLiteral("ar"));
        // Looked up by name, since the row pointer from before the switch may no longer be the
        // item on screen.
        QTRY_VERIFY(app->window()->activeFocusItem() && app->window()->activeFocusItem()->objectName() == u"profileLanguage");
        QVERIFY(app->window()->activeFocusItem()->isVisible());
    }
};

// As the class is declared in this .cpp file, its moc output is included at the end.
QTEST_MAIN(TestE2EKeyboard)
#include "tst_e2e_keyboard.moc"
