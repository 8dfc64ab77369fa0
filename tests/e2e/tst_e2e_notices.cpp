/*
 * Puts remote configurations into the sandbox and checks what the app makes of them on its sign-in
 * window: blocking pages, the update prompt, announcements, replaced texts, branding and glass
 * quality, plus the offline strip, which is driven by hand. configure() changes the server side;
 * the app sees it at launch() or at the next refresh(), so one of those has to follow. One sandbox
 * serves the whole class and is reset before each test along with the stored settings. External
 * links go to a recording opener instead of a browser, and its answer can be switched to failure.
 */
#include "config/remoteconfigholder.h"
#include "e2ehost.h"
#include "glass/glassquality.h"
#include "platform/externalurl.h"
#include "theme/theme.h"

#include <QAccessible>
#include <QDir>
#include <QJsonArray>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace pelvo;

// The real app in-process against the sandbox, on the sign-in page (no stored session), with the
// configuration gate around it.
class TestE2ENotices : public QObject
{
    Q_OBJECT

private:
    E2EHost m_host;
    QList<QUrl> m_opened;
    // What the replaced opener reports back; false plays a system that cannot open the link.
    bool m_openerResult = true;

    // Starts the app and waits until the gate is up and the first refresh has finished.
    std::unique_ptr<AppStartup> launch(bool animations = false)
    {
        E2EHost::Launch options;
        options.deviceLocale = QStringLiteral("tr_TR.UTF-8");
        options.animations = animations;
        auto app = m_host.launch(options);
        if (!app)
            return nullptr;
        RemoteConfigHolder *config = app->container()->remoteConfig();
        config->setRandom([](int) { return 0; });
        // Waits for the gate item and for a fetch that is counted and no longer running, so tests
        // can read the configuration without racing the first request.
        const bool up = QTest::qWaitFor([&] {
            return item(*app, "remoteConfigGate") && config->fetchCount() > 0 && !config->isRefreshing();
        }, 10000);
        // The conditional expression builds a new unique_ptr, which cannot be copied, so the move
        // has to be spelled out. On a timeout the app is destroyed here and the caller gets null.
        return up ? std::move(app) : nullptr;
    }

    // Searches by QObject parentage and finds hidden items too, so a hit says nothing about
    // visibility. Delegates made by a Repeater need collect() instead.
    static QQuickItem *item(const AppStartup &app, const char *name)
    {
        return app.window()->findChild<QQuickItem *>(QLatin1String(name));
    }
    // False for a missing item as well as a hidden one. isVisible() takes the ancestors into
    // account, so a page inside a hidden parent counts as not shown.
    static bool shown(const AppStartup &app, const char *name)
    {
        QQuickItem *i = item(app, name);
        return i && i->isVisible();
    }
    // Repeater delegates have no QObject parent: walk the item tree, in paint order.
    static void collect(QQuickItem *at, const QString &name, QList<QQuickItem *> &out)
    {
        if (at->objectName() == name && at->isVisible())
            out.append(at);
        for (QQuickItem *child : at->childItems())
            collect(child, name, out);
    }
    static QList<QQuickItem *> banners(const AppStartup &app)
    {
        QList<QQuickItem *> out;
        collect(app.window()->contentItem(), QStringLiteral("announcementBanner"), out);
        return out;
    }
    // Null when the banner has no visible dismiss button, since value(0) on an empty list gives a
    // default pointer.
    static QQuickItem *dismissButtonOf(QQuickItem *banner)
    {
        QList<QQuickItem *> out;
        collect(banner, QStringLiteral("announcementDismissButton"), out);
        return out.value(0);
    }

    // Runs a refresh and waits up to 10 seconds for its end. The screen may still be catching up
    // when this returns, which is why callers go on with QTRY checks.
    static bool refresh(AppStartup &app)
    {
        RemoteConfigHolder *config = app.container()->remoteConfig();
        QSignalSpy done(config, &RemoteConfigHolder::refreshed);
        config->refresh();
        return done.wait(10000);
    }

    static void click(AppStartup &, QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(e2e::click(target));
    }

    // Lays the given keys over the configuration in force and keeps the others. The snooze test
    // relies on this: it sends a new latest alone and the update is still recommended.
    void configure(const QJsonObject &partial) { QCOMPARE(m_host.http().sendJson("PUT", "/_sandbox/config", partial).status, 200); }

    static void saveShots(AppStartup &app, const QString &name)
    {
        e2e::Shots shots(app, name);
        for (bool dark : {false, true})
            QVERIFY2(shots.take({0, 820, dark}), qPrintable(shots.error()));
    }

    // The image is in physical pixels, so positions from the scene have to be multiplied by the
    // device pixel ratio.
    QImage grab(AppStartup &app) { return app.window()->grabWindow(); }

private slots:
    // Runs once for the class. The opener is global and captures this, so the tests share m_opened
    // and m_openerResult and init() puts both back.
    void initTestCase()
    {
        QVERIFY(m_host.startSandbox());
        ExternalUrl::setOpener([this](const QUrl &url) {
            m_opened.append(url);
            return m_openerResult;
        });
    }

    void init()
    {
        // Clears what the previous test left on both sides: the configuration in the sandbox, and
        // snoozed versions and dismissed announcements in the app's settings.
        QVERIFY(m_host.resetSandbox());
        m_host.freshSettings();
        m_opened.clear();
        m_openerResult = true;
    }

    void requiredUpdateBlocksTheApp()
    {
        // Three notices compete here: a required update, a recommended one and maintenance. The
        // link carries spaces at both ends, and the opened URL below must come without them.
        configure({{"update", QJsonObject{{"required", true}, {"recommended", true}, {"latest", "3.0.0"},
                                          {"download_url", " https://get.example.com/pelvo-3.deb "},
                                          {"message", "Sürüm 3 zorunlu."}}},
                   {"maintenance", QJsonObject{{"active", true}}}});
        auto app = launch();
        QVERIFY(app);

        // Required wins over maintenance; the routed pages and the prompt stay out of sight.
        QTRY_VERIFY(shown(*app, "forcedUpdatePage"));
        // The absent items are checked after the update page has appeared; before that they might
        // be missing just because nothing was up yet.
        QVERIFY(!shown(*app, "maintenancePage"));
        QVERIFY(!shown(*app, "updatePromptCard"));
        QVERIFY(!shown(*app, "loginScreen"));
        QCOMPARE(item(*app, "forcedUpdatePage")->property("body").toString(), QStringLiteral("Sürüm 3 zorunlu."));
        QVERIFY(shown(*app, "updateBrowserHint"));
        saveShots(*app, QStringLiteral("notices-forced-update"));

        // The browser cannot be opened: the failure shows and the button can be pressed again.
        m_openerResult = false;
        click(*app, item(*app, "forcedUpdateButton"));
        QTRY_VERIFY(shown(*app, "updateFailedHint"));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://get.example.com/pelvo-3.deb"))});
        m_openerResult = true;
        click(*app, item(*app, "forcedUpdateButton"));
        QTRY_VERIFY(!shown(*app, "updateFailedHint"));
        QCOMPARE(m_opened.size(), 2);
    }

    void forcedUpdateWithoutUsableLinkOffersNoWayOn()
    {
        // Neither javascript nor ftp is accepted as a download link, so there is nothing for the
        // button to open. No message is sent either, which brings up the translated standard text.
        configure({{"update", QJsonObject{{"required", true}, {"latest", "3.0.0"},
                                          {"download_url", "javascript:alert(1)"}, {"store_url", "ftp://x.example.com"}}}});
        auto app = launch();
        QVERIFY(app);
        QTRY_VERIFY(shown(*app, "forcedUpdatePage"));
        QVERIFY(!item(*app, "forcedUpdateButton")->property("interactive").toBool());
        QVERIFY(!shown(*app, "updateBrowserHint"));
        QCOMPARE(item(*app, "forcedUpdatePage")->property("body").toString(),
                 app->container()->translator()->t(QStringLiteral("remote.update_body")));
    }

    void snoozedUpdateStaysHiddenAfterRestart()
    {
        configure({{"update", QJsonObject{{"recommended", true}, {"latest", "2.1.0"},
                                          {"download_url", "https://get.example.com/pelvo-2.1.deb"},
                                          {"notes", "Daha hızlı masa planı."}}}});
        {
            // The first app lives in this block alone and is gone before the second starts. The
            // settings are not reset in between, so the second start reads what the first one
            // stored.
            auto app = launch();
            QVERIFY(app);
            QTRY_VERIFY(shown(*app, "updatePromptCard"));
            QVERIFY(shown(*app, "loginScreen"));
            // Beside a prompt only one announcement fits.
            QCOMPARE(banners(*app).size(), 1);
            saveShots(*app, QStringLiteral("notices-prompt-announcement"));

            click(*app, item(*app, "updatePromptLaterButton"));
            QTRY_VERIFY(!shown(*app, "updatePromptCard"));
            QVERIFY(shown(*app, "loginScreen"));
            // The version itself is stored, not a plain flag, which is what lets 2.2.0 through
            // later.
            QCOMPARE(app->container()->preferences()->value("pelvo.update_snoozed").toString(), QStringLiteral("2.1.0"));
        }
        auto app = launch();
        QVERIFY(app);
        QVERIFY(refresh(*app));
        // Proves the recommendation did arrive. Without it a missing prompt could also mean a
        // missing configuration.
        QCOMPARE(app->container()->remoteConfig()->config().update.latest, QStringLiteral("2.1.0"));
        // Settled once the announcements show; the snoozed prompt is not among them.
        QTRY_COMPARE(banners(*app).size(), 1);
        QVERIFY(!shown(*app, "updatePromptCard"));

        // Another version brings the prompt back.
        configure({{"update", QJsonObject{{"latest", "2.2.0"}}}});
        QVERIFY(refresh(*app));
        QTRY_VERIFY(shown(*app, "updatePromptCard"));
        QCOMPARE(item(*app, "updatePromptTitle")->property("text").toString(),
                 app->container()->translator()->t(QStringLiteral("remote.update_available"), {{"version", "2.2.0"}}));
    }

    void maintenanceShowsItsPageUntilRetryFindsItOver()
    {
        auto app = launch();
        QVERIFY(app);
        QVERIFY(shown(*app, "loginScreen"));

        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/maintenance",
                                  {{"active", true}, {"message", "<b>14:00</b> gibi döneriz"}}).status, 200);
        QVERIFY(refresh(*app));
        QTRY_VERIFY(shown(*app, "maintenancePage"));
        QVERIFY(!shown(*app, "loginScreen"));
        // Server text is shown as it came, markup included.
        QCOMPARE(item(*app, "maintenancePage")->property("body").toString(), QStringLiteral("<b>14:00</b> gibi döneriz"));
        saveShots(*app, QStringLiteral("notices-maintenance"));

        // Retry while still in maintenance: the button is busy while it asks, then the page stays.
        m_host.http().sendJson("POST", "/_sandbox/faults", {{"path", "/v1/app/config"}, {"action", "delay"}, {"delay_ms", 600}});
        // Read before the click, so the growth seen below comes from the retry. The fetch is held
        // back 600 ms to leave time to see the busy state.
        const int before = app->container()->remoteConfig()->fetchCount();
        QQuickItem *retry = item(*app, "maintenanceRetryButton");
        click(*app, retry);
        QTRY_VERIFY(retry->property("busy").toBool());
        QVERIFY(!retry->property("interactive").toBool());
        QTRY_VERIFY(app->container()->remoteConfig()->fetchCount() > before);
        QTRY_VERIFY(!app->container()->remoteConfig()->isRefreshing());
        QTRY_VERIFY(!retry->property("busy").toBool());
        QVERIFY(retry->property("interactive").toBool());
        QVERIFY(shown(*app, "maintenancePage"));

        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/maintenance", {{"active", false}}).status, 200);
        click(*app, item(*app, "maintenanceRetryButton"));
        QTRY_VERIFY(!shown(*app, "maintenancePage"));
        QTRY_VERIFY(shown(*app, "loginScreen"));
    }

    void dismissedAnnouncementStaysDismissed()
    {
        // Three announcements for two places. a1 leaves dismissible out and gets a close button,
        // a2 sets it to false and gets none.
        configure({{"announcements", QJsonArray{
                       QJsonObject{{"id", "a1"}, {"level", "warning"}, {"title", "Kasa bakımı"}, {"body", "Yarın 09:00"}},
                       QJsonObject{{"id", "a2"}, {"level", "critical"}, {"title", "Ödeme sorunu"}, {"dismissible", false}},
                       QJsonObject{{"id", "a3"}, {"level", "info"}, {"title", "Yeni menü"}}}}});
        {
            auto app = launch();
            QVERIFY(app);
            QTRY_COMPARE(banners(*app).size(), 2);
            QCOMPARE(banners(*app).at(0)->property("announcementId").toString(), QStringLiteral("a1"));
            QCOMPARE(banners(*app).at(1)->property("announcementId").toString(), QStringLiteral("a2"));
            // The non-dismissible one has no close button.
            QCOMPARE(banners(*app).at(0)->property("levelColor").value<QColor>(), QColor(QStringLiteral("#F2A93B")));
            QCOMPARE(banners(*app).at(1)->property("levelColor").value<QColor>(), QColor(QStringLiteral("#E5484D")));
            QCOMPARE(banners(*app).at(1)->property("levelIcon").toString(), QStringLiteral("error_outline"));
            QVERIFY(dismissButtonOf(banners(*app).at(0)));
            QVERIFY(!dismissButtonOf(banners(*app).at(1)));
            saveShots(*app, QStringLiteral("notices-announcements"));

            click(*app, dismissButtonOf(banners(*app).at(0)));
            // The third moves up.
            QTRY_COMPARE(banners(*app).size(), 2);
            // a1 goes, a2 takes the first place and a3 the second. The size is 2 both before and
            // after, so the id is what shows the change.
            QTRY_COMPARE(banners(*app).at(1)->property("announcementId").toString(), QStringLiteral("a3"));
            QCOMPARE(app->container()->preferences()->value("pelvo.dismissed_announcements").toStringList(),
                     QStringList{QStringLiteral("a1")});
        }
        auto app = launch();
        QVERIFY(app);
        QTRY_COMPARE(banners(*app).size(), 2);
        QCOMPARE(banners(*app).at(0)->property("announcementId").toString(), QStringLiteral("a2"));
        QCOMPARE(banners(*app).at(1)->property("announcementId").toString(), QStringLiteral("a3"));
    }

    void newTranslationsVersionShowsOverriddenTextsAtOnce()
    {
        auto app = launch();
        QVERIFY(app);
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/maintenance", {{"active", true}}).status, 200);
        QVERIFY(refresh(*app));
        QTRY_VERIFY(shown(*app, "maintenancePage"));
        QCOMPARE(item(*app, "maintenancePage")->property("title").toString(),
                 app->container()->translator()->t(QStringLiteral("remote.maintenance_title")));

        // Empties the request log, so the paths read later belong to the next refresh.
        QCOMPARE(m_host.http().send("DELETE", "/_sandbox/requests").status, 200);
        QCOMPARE(m_host.http().sendJson("PUT", "/_sandbox/translations/tr",
                                  {{"items", QJsonObject{{"remote.maintenance_title", "Kısa bir mola"},
                                                         {"auth.login.title", "Oturum açın"}}}}).status, 200);
        QCOMPARE(m_host.http().sendJson("PUT", "/_sandbox/translations/de",
                                  {{"items", QJsonObject{{"remote.maintenance_title", "Kurze Pause"}}}}).status, 200);
        QVERIFY(refresh(*app));

        QTRY_COMPARE(item(*app, "maintenancePage")->property("title").toString(), QStringLiteral("Kısa bir mola"));
        QSet<QString> fetched;
        const QJsonArray log = m_host.http().send("GET", "/_sandbox/requests?method=GET").json.value("items").toArray();
        for (const auto &e : log) {
            const QString path = e.toObject().value("path").toString();
            if (path.startsWith("/v1/app/translations/"))
                fetched.insert(path.mid(int(qstrlen("/v1/app/translations/"))));
        }
        // Ten languages are fetched although two were changed. A set is compared, so order and
        // repeats play no part.
        QCOMPARE(fetched, (QSet<QString>{"tr", "en", "es", "ar", "pt", "ru", "fr", "de", "zh", "ja"}));
        QCOMPARE(app->container()->preferences()->value("pelvo.text_overrides_version").toInt(), 2);

        // The routed page underneath follows as well.
        QCOMPARE(m_host.http().sendJson("POST", "/_sandbox/maintenance", {{"active", false}}).status, 200);
        QVERIFY(refresh(*app));
        QTRY_VERIFY(shown(*app, "loginScreen"));
        QAccessibleInterface *splash = QAccessible::queryAccessibleInterface(item(*app, "loginScreen"));
        QVERIFY(splash);
        // The override arrived while this page was hidden behind maintenance, and it has to show
        // without a restart.
        QTRY_COMPARE(splash->text(QAccessible::Name), QStringLiteral("Oturum açın"));
    }

    void brandingRecoloursAndReformatsTheOpenScreen()
    {
        configure({{"update", QJsonObject{{"required", true}, {"latest", "3.0.0"},
                                          {"download_url", "https://get.example.com/p.deb"}}},
                   {"branding", QJsonObject{{"accent_color", "#3E7BFA"}, {"currency", "TRY"}}}});
        auto app = launch();
        QVERIFY(app);
        QTRY_VERIFY(shown(*app, "forcedUpdatePage"));
        QTRY_COMPARE(Theme::instance()->accentInput(), QColor(QStringLiteral("#3E7BFA")));

        // An amount on screen, formatted by the kit.
        QQmlComponent moneyComponent(app->engine());
        // The amount is in hundredths: 3000000000 reads as 30.000.000,00. It is above 2147483647,
        // the largest signed 32-bit value.
        moneyComponent.setData("import QtQuick\nimport Pelvo.Ui\nMoneyText { objectName: \"probeAmount\"; amount: 3000000000 }", QUrl());
        std::unique_ptr<QObject> money(moneyComponent.create());
        QVERIFY2(money, qPrintable(moneyComponent.errorString()));
        // Gives the text a place in the window; ownership stays with the unique_ptr, as a parent
        // item does not own its children.
        qobject_cast<QQuickItem *>(money.get())->setParentItem(item(*app, "appRoot"));
        QVERIFY(money->property("text").toString().contains(QStringLiteral("₺")));
        // Above the 32-bit range, unwrapped.
        QVERIFY2(money->property("text").toString().contains(QStringLiteral("30.000.000,00")), qPrintable(money->property("text").toString()));

        QQuickItem *button = item(*app, "forcedUpdateButton");
        // A colour sampled during a fade or a move would be a mixture, so the button has to be
        // opaque and at rest.
        QTRY_VERIFY(button->isVisible() && button->opacity() == 1.0);
        QVERIFY(e2e::waitSettled(button));
        const QPoint probe = button->mapToScene(QPointF(12, button->height() / 2)).toPoint();
        // With a ratio of 2 the scene point 100, 40 is read at pixel 200, 80.
        const QColor before = grab(*app).pixelColor(probe * app->window()->devicePixelRatio());

        configure({{"branding", QJsonObject{{"accent_color", "#2E9E6A"}, {"currency", "EUR"}}}});
        QVERIFY(refresh(*app));
        QTRY_COMPARE(Theme::instance()->accentInput(), QColor(QStringLiteral("#2E9E6A")));
        QTRY_VERIFY(money->property("text").toString().contains(QStringLiteral("€")));
        // Channels are compared, not exact colours. #3E7BFA has blue 250 over green 123, and
        // #2E9E6A has green 158 over blue 106, so the comparison turns round.
        QVERIFY2(before.blue() > before.green(), qPrintable(before.name()));
        QColor after;
        QTRY_VERIFY2((after = grab(*app).pixelColor(probe * app->window()->devicePixelRatio())).green() > after.blue(),
                     qPrintable(before.name() + QStringLiteral(" -> ") + after.name()));

        // An accent that is not "#" and six digits falls back to the default.
        configure({{"branding", QJsonObject{{"accent_color", "2E9E6A"}}}});
        QVERIFY(refresh(*app));
        QTRY_COMPARE(Theme::instance()->accentInput(), QColor(QStringLiteral("#D9733B")));
    }

    void offlineStripFollowsTheStatus()
    {
        // This one is about the strip's motion.
        auto app = launch(true);
        QVERIFY(app);
        // The strip is created on its own and its offline property is set by hand, so no
        // connection status is involved.
        QQmlComponent component(app->engine(), QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/App/qml/notices/OfflineBanner.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *strip = qobject_cast<QQuickItem *>(object.get());
        QQuickItem *root = item(*app, "appRoot");
        strip->setParentItem(root);
        strip->setWidth(root->width());
        strip->setZ(10);

        // No status yet: an empty box.
        QCOMPARE(strip->property("offline").toBool(), false);
        QCOMPARE(strip->height(), 0.0);

        strip->setProperty("offline", true);
        QTRY_VERIFY(strip->height() > 20);
        QTRY_COMPARE(strip->height(), strip->implicitHeight());
        saveShots(*app, QStringLiteral("notices-offline"));

        // It closes in steps rather than at once.
        const qreal open = strip->height();
        strip->setProperty("offline", false);
        // Checked before the event loop runs again: a strip that jumped shut would already be at
        // 0.
        QVERIFY(strip->height() > 0);
        // Has to catch a height strictly between closed and open, which exists while the animation
        // runs.
        QTRY_VERIFY(strip->height() > 0 && strip->height() < open);
        QTRY_COMPARE(strip->height(), 0.0);
    }

    void displaySectionPinsTheGlassQuality()
    {
        const auto display = [](const QJsonValue &quality) {
            return QJsonObject{{"settings", QJsonObject{{"display", QJsonObject{{"glass_quality", quality}}}}}};
        };
        configure(display("solid"));
        auto app = launch();
        QVERIFY(app);
        GlassQualityHolder *glass = GlassQualityHolder::of(app->container());
        QTRY_COMPARE(glass->quality(), GlassQualityHolder::Solid);
        QVERIFY(glass->isForced());

        // A new value applies without a restart; one that names no quality forces nothing.
        configure(display("reduced"));
        QVERIFY(refresh(*app));
        QTRY_COMPARE(glass->quality(), GlassQualityHolder::Reduced);
        QVERIFY(glass->isForced());
        // 42 names no quality, so the forcing ends and the holder goes back to Full.
        configure(display(42));
        QVERIFY(refresh(*app));
        QTRY_VERIFY(!glass->isForced());
        QCOMPARE(glass->quality(), GlassQualityHolder::Full);
    }
};

QTEST_MAIN(TestE2ENotices)
#include "tst_e2e_notices.moc"
