/*
 * Runs the real program against a sandbox server and checks both ends: what the page shows and
 * what the server holds after a save. A test launches an app with a demo user already signed in,
 * goes from the shell to the profile, and looks items up by object name from the window's root.
 * click and type wait for their item, scroll it into view and then act, so a test needs no
 * knowledge of the scroll position. The sandbox must be started and reset before a launch, and a
 * finished test scrolls back to the top before its app goes.
 */
#include "e2ehost.h"
#include "container/appcontainer.h"
#include "feedback/toastcontroller.h"
#include "i18n/translator.h"
#include "navigation/navigator.h"
#include "router/approuter.h"
#include "theme/theme.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

using namespace pelvo;

// The business settings page through the real program: reached from the profile, a rule changed
// and saved, and hidden from those without the right.
class TestE2ESettings : public QObject
{
    Q_OBJECT

    E2EHost m_host;

    // Starts at the window's root, so shell tabs, profile links and settings fields are found the
    // same way, whichever page holds them.
    static QQuickItem *anywhere(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }
    static AppRouter *router(AppStartup &app) { return app.window()->findChild<AppRouter *>(QStringLiteral("appRouter")); }

    // Scrolls the page so that the item stands inside the window.
    static void reveal(QQuickItem *target)
    {
        // Climbs to the nearest scrolling ancestor. An item outside one, such as a navigation tab,
        // ends the loop with nothing moved, so callers need not tell the two apart.
        for (QQuickItem *at = target->parentItem(); at; at = at->parentItem()) {
            if (at->objectName() != QLatin1String("pageFlickable"))
                continue;
            // Measured against the content item, not the window, so the present scroll offset does
            // not enter the result.
            const QRectF inContent = target->mapRectToItem(at->property("contentItem").value<QQuickItem *>(),
                                                           QRectF(0, 0, target->width(), target->height()));
            // Content shorter than the view gives a negative range (700 - 900 = -200); clamp needs
            // its upper bound no lower than 0.
            const qreal maxY = std::max<qreal>(0, at->property("contentHeight").toReal() - at->height());
            // Centres the item where the range allows. With content 2000 and view 900, maxY is
            // 1100: a centre at 1500 scrolls to 1050, one at 200 gives -250 and stays at 0.
            at->setProperty("contentY", std::clamp<qreal>(inContent.center().y() - at->height() / 2, 0, maxY));
            return;
        }
    }
    // Goes through the whole visual tree without asking for visibility, so hidden pages are reset
    // as well.
    static void scrollAllToTop(QQuickItem *at)
    {
        if (at->objectName() == QLatin1String("pageFlickable"))
            at->setProperty("contentY", 0);
        for (QQuickItem *child : at->childItems())
            scrollAllToTop(child);
    }
    // A page left scrolled past its title crashes Qt 6.4's window teardown.
    static void beforeExit(AppStartup &app)
    {
        scrollAllToTop(app.window()->contentItem());
        QTest::mouseMove(app.window(), QPoint(1, 1));
        // A zero wait still runs the event loop once, so what the scroll and the mouse move queued
        // is handled before teardown.
        QTest::qWait(0);
    }
    static bool click(AppStartup &app, const QString &name)
    {
        QQuickItem *target = nullptr;
        // The lambda stores what it finds on each poll, so after a successful wait target is the
        // item from the last one.
        if (!QTest::qWaitFor([&] { return (target = anywhere(app, name)) != nullptr; }, 8000))
            return false;
        reveal(target);
        return e2e::click(target);
    }
    static bool type(AppStartup &app, const QString &fieldName, const QString &text)
    {
        QQuickItem *field = nullptr;
        if (!QTest::qWaitFor([&] { return (field = anywhere(app, fieldName)) != nullptr; }, 8000))
            return false;
        reveal(field);
        // The scroll has just moved the field; typing waits until it stands still.
        if (!e2e::waitSettled(field))
            return false;
        // The named item is a wrapper; focus and text belong to the editor it exposes as "input".
        QQuickItem *input = field->property("input").value<QQuickItem *>();
        input->forceActiveFocus();
        // The final check compares the whole text, so a value loaded from the server must be gone
        // before the first character.
        input->setProperty("text", QString());
        QMetaObject::invokeMethod(input, "selectAll");
        QTest::keyClick(app.window(), Qt::Key_Backspace);
        // Characters travel as the event's text with no key code, so "." and "," need no mapping
        // to a key.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, app.window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        return input->property("text").toString() == text;
    }
    static void shot(AppStartup &app, const QString &name) { QVERIFY2(e2e::saveShot(app, name), qPrintable(name)); }
    bool openProfile(AppStartup &app)
    {
        // The launch may still be on its way to the shell, hence the longer limit than for items
        // on a page.
        if (!QTest::qWaitFor([&] { return router(app)->currentRoute() == u"HomeShellRoute"; }, 15000))
            return false;
        return click(app, QStringLiteral("navItem_ProfileRoute"))
               && QTest::qWaitFor([&] { return anywhere(app, QStringLiteral("profileLogout")) != nullptr; }, 8000);
    }
    // Read straight from the sandbox's state, not through the app, so it proves what arrived and
    // not what the page believes.
    QJsonObject serverRules() { return m_host.server().state().settings().value("bills").toObject(); }

private slots:
    void init()
    {
        QVERIFY(m_host.startSandbox());
        QVERIFY(m_host.resetSandbox());
        m_host.freshSettings();
    }

    void ownerChangesARuleFromTheProfile()
    {
        auto app = m_host.launchSignedIn(demo::owner(), QStringLiteral("settings-e2e-owner"));
        QVERIFY(app);
        QVERIFY(openProfile(*app));
        QVERIFY(click(*app, QStringLiteral("profileLink_BusinessSettingsRoute")));
        QTRY_COMPARE(router(*app)->currentRoute(), QStringLiteral("BusinessSettingsRoute"));
        QTRY_VERIFY(anywhere(*app, QStringLiteral("save-rules")));
        QVERIFY(anywhere(*app, QStringLiteral("delegationCard")));
        // The switches have moved to the loaded values.
        QTRY_COMPARE(anywhere(*app, QStringLiteral("method-on_account"))->property("visualPosition").toReal(), 1.0);
        e2e::Shots page(*app, QStringLiteral("settings")), rules(*app, QStringLiteral("settings-rules"));
        for (int width : {1280, 420}) {
            app->window()->resize(width, 900);
            QTRY_COMPARE(app->window()->width(), width);
            QVERIFY(e2e::waitSettled(anywhere(*app, QStringLiteral("paymentsCard"))));
            for (bool dark : {false, true})
                QVERIFY2(page.take({0, 900, dark}), qPrintable(page.error()));
            page.restore();
        }
        // The loop above ends at 420; the editing steps run in the wide layout.
        app->window()->resize(1280, 900);

        // A refused number is marked and nothing goes out.
        QVERIFY(type(*app, QStringLiteral("rule-service"), QStringLiteral("10.5")));
        QVERIFY(click(*app, QStringLiteral("save-rules")));
        const QString percentError = app->container()->translator()->t("settings.errors.percent");
        QTRY_COMPARE(anywhere(*app, QStringLiteral("rule-serviceHint"))->property("text").toString(), percentError);
        // toInt also gives 0 for a missing key, so this holds whether the rule is unset or zero.
        QCOMPARE(serverRules().value("service_charge_pct").toInt(), 0);

        QVERIFY(type(*app, QStringLiteral("rule-service"), QStringLiteral("12")));
        // A decimal comma is accepted: "12,5" reaches the server as 1250 hundredths and comes back
        // to the field as "12.50".
        QVERIFY(type(*app, QStringLiteral("rule-max-writeoff"), QStringLiteral("12,5")));
        QVERIFY(click(*app, QStringLiteral("settingsRow_rule-tips")));
        QTRY_VERIFY(!anywhere(*app, QStringLiteral("rule-tips"))->property("checked").toBool());
        QVERIFY(click(*app, QStringLiteral("save-rules")));
        // Waited for because the save is asynchronous. The next two are read at once, so the three
        // rules must arrive together.
        QTRY_COMPARE(serverRules().value("max_writeoff").toInt(), 1250);
        QCOMPARE(serverRules().value("service_charge_pct").toInt(), 12);
        // The default is true, so a missing key fails here instead of passing as switched off.
        QCOMPARE(serverRules().value("tips_enabled").toBool(true), false);
        QTRY_COMPARE(ToastController::instance()->message(), app->container()->translator()->t("common.saved"));
        // The fields show what the service kept.
        QQuickItem *writeoff = anywhere(*app, QStringLiteral("rule-max-writeoff"));
        QTRY_COMPARE(writeoff->property("text").toString(), QStringLiteral("12.50"));
        reveal(anywhere(*app, QStringLiteral("reasonChips")));
        QVERIFY2(rules.take({}), qPrintable(rules.error()));

        app->container()->translator()->setLanguage(QStringLiteral("ar"));
        scrollAllToTop(app->window()->contentItem());
        QTRY_VERIFY(e2e::waitSettled(anywhere(*app, QStringLiteral("paymentsCard"))));
        QVERIFY2(page.take({0, 900, false, QStringLiteral("ar")}), qPrintable(page.error()));
        reveal(anywhere(*app, QStringLiteral("reasonChips")));
        QVERIFY2(rules.take({0, 900, false, QStringLiteral("ar")}), qPrintable(rules.error()));
        rules.restore();
        page.restore();
        app->container()->translator()->setLanguage(QStringLiteral("en"));
        // Escape leaves the page, even from a field.
        anywhere(*app, QStringLiteral("rule-service"))->property("input").value<QQuickItem *>()->forceActiveFocus();
        QTest::keyClick(app->window(), Qt::Key_Escape);
        QTRY_COMPARE(router(*app)->currentRoute(), QStringLiteral("HomeShellRoute"));
        beforeExit(*app);
    }

    void withoutTheRightThereIsNoLink()
    {
        auto app = m_host.launchSignedIn(demo::waiter(), QStringLiteral("settings-e2e-waiter"));
        QVERIFY(app);
        QVERIFY(openProfile(*app));
        // openProfile has already seen the logout item, so a missing link means it is withheld,
        // not that the profile is still loading.
        QVERIFY(!anywhere(*app, QStringLiteral("profileLink_BusinessSettingsRoute")));
        // Hiding the link is not enough: the navigator must refuse the route too.
        QVERIFY(!app->container()->navigator()->canOpen(QStringLiteral("BusinessSettingsRoute")));
        beforeExit(*app);
    }
};

QTEST_MAIN(TestE2ESettings)
#include "tst_e2e_settings.moc"
