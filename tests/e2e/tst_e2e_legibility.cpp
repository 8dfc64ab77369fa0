/*
 * Runs the real program against a sandbox to check that a pinned page header hides the rows
 * scrolled beneath it, and to take pictures for judging by eye. A test launches a signed-in app,
 * opens a page by navigation item or route, and waits for a marker item before it scrolls, resizes
 * or switches theme and language. Only the header test compares pixels; the other three skip
 * unless PELVO_SCREENSHOT_DIR is set. The theme belongs to a singleton that outlives each app, so
 * tests that change it set it back to light, then call beforeExit as they end.
 */
#include "e2ehost.h"
#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "navigation/navigator.h"
#include "startup/appstartup.h"
#include "theme/theme.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <functional>
#include <cstdlib>

using namespace pelvo;

namespace {
const QString kDevice = QStringLiteral("e2e-legibility-device");

// Visible flickables of the page, the scrolling ones first.
void collectFlickables(QQuickItem *at, QList<QQuickItem *> &out)
{
    // A hidden item ends the walk for its whole subtree, so flickables on covered or inactive
    // pages are left alone.
    if (!at->isVisible())
        return;
    // Matched by class name, which also takes in types derived from it, such as ListView, without
    // needing Qt's private headers.
    if (at->inherits("QQuickFlickable"))
        out << at;
    // The walk goes on inside a flickable too, so nested ones are collected after the one that
    // holds them.
    for (QQuickItem *child : at->childItems())
        collectFlickables(child, out);
}
QList<QQuickItem *> flickables(QQuickItem *page)
{
    QList<QQuickItem *> out;
    // Without a page the list is empty, which makes scrollTo do nothing.
    if (page)
        collectFlickables(page, out);
    return out;
}
// Moves every visible flickable under the item to y, measured from the top of its content and
// capped at its own range. With content 1000 high in a view of 700, a y of 400 ends at 300.
void scrollTo(QQuickItem *page, qreal y)
{
    for (QQuickItem *f : flickables(page)) {
        const qreal maxY = std::max<qreal>(0, f->property("contentHeight").toReal() - f->height());
        // Content that fits its view stays put. originY is added because a list view's content
        // need not start at 0.
        if (maxY > 0)
            f->setProperty("contentY", std::min(y, maxY) + f->property("originY").toReal());
    }
}
} // namespace

// Pinned bars over scrolled content; with PELVO_SCREENSHOT_DIR also pictures of them, of switches
// and of a tip, in both themes, both text directions and the narrow and wide window.
class TestE2ELegibility : public QObject
{
    Q_OBJECT

    E2EHost m_host;

    std::unique_ptr<AppStartup> signedIn()
    {
        // Each launch uses the same device id. The wait then asks for more than a visible shell:
        // the navigator must also accept OrderRoute, or a push right after launch could be
        // refused. A null result means failure, so callers check it first.
        auto app = m_host.launchSignedIn(demo::owner(), kDevice);
        if (!app || !QTest::qWaitFor([&] {
                QQuickItem *page = e2e::currentPage(*app);
                return page && page->objectName() == u"homeShellPage" && app->container()->navigator()->canOpen(QStringLiteral("OrderRoute"));
            }, 20000))
            return nullptr;
        return app;
    }
    // Searches from the window's root, not the current page, so the shell's navigation items and
    // open dialogs are found as well.
    static QQuickItem *anywhere(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }
    // Opens a page in one of three ways: a "navItem_" name is clicked once it appears, OrderRoute
    // is pushed with the table it needs, and other names are pushed bare. It succeeds only when
    // the marker is shown and has settled.
    static bool open(AppStartup &app, const QString &how, const QString &marker)
    {
        if (how.startsWith(u"navItem_")) {
            QQuickItem *item = nullptr;
            if (!QTest::qWaitFor([&] { return (item = anywhere(app, how)) != nullptr; }, 8000) || !e2e::click(item))
                return false;
        } else if (how == u"OrderRoute") {
            if (!app.container()->navigator()->push(how, {{"tableId", "tb_1"}, {"tableName", "Masa 1"}, {"branchId", "br_1"}}))
                return false;
        } else if (!app.container()->navigator()->push(how)) {
            return false;
        }
        QQuickItem *m = nullptr;
        return QTest::qWaitFor([&] { return (m = anywhere(app, marker)) != nullptr; }, 10000) && e2e::waitSettled(m);
    }
    // A page left scrolled past its title crashes Qt 6.4's window teardown.
    static void beforeExit(AppStartup &app)
    {
        // Starts from the window's root so that flickables outside the current page go back to the
        // top too. The pointer is then parked in the corner, away from whatever it hovered.
        scrollTo(app.window()->contentItem(), 0);
        QTest::mouseMove(app.window(), QPoint(1, 1));
        QTest::qWait(50);
    }

private slots:
    void initTestCase() { QVERIFY(m_host.startSandbox()); }
    // Runs before each data row, so every row starts with fresh settings while the sandbox from
    // initTestCase keeps running.
    void init() { m_host.freshSettings(); }

    // What scrolls under a pinned header must not read through it: the header's strip looks the
    // same whichever rows lie below it.
    void pinnedHeaderHidesScrolledText_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("dark");
        // Three pages in two themes give six rows; a tag such as "staff-dark" also ends the name
        // of that row's picture.
        for (const bool dark : {false, true}) {
            const char *mode = dark ? "dark" : "light";
            QTest::addRow("staff-%s", mode) << "StaffRoute" << "staffTile_us_1" << dark;
            QTest::addRow("settings-%s", mode) << "BusinessSettingsRoute" << "paymentsCard" << dark;
            QTest::addRow("profile-%s", mode) << "navItem_ProfileRoute" << "profileName" << dark;
        }
    }
    void pinnedHeaderHidesScrolledText()
    {
        QFETCH(QString, how);
        QFETCH(QString, marker);
        QFETCH(bool, dark);
        auto app = signedIn();
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(open(*app, how, marker));
        // The page is opened in the wide window and narrowed afterwards, so open() meets the wide
        // layout while the comparison is made on the narrow one.
        app->window()->resize(420, 760);
        Theme::instance()->setThemeMode(dark ? ThemeModeHolder::Dark : ThemeModeHolder::Light);
        QQuickItem *page = e2e::currentPage(*app);
        // Scrolls to y, lets the page come to rest and cuts the header's area out of a window
        // grab. A header that isn't shown gives a null image, caught below.
        auto strip = [&](qreal y) {
            scrollTo(page, y);
            QTest::qWait(500);
            QQuickItem *bar = anywhere(*app, QStringLiteral("headerBackground"));
            if (!bar)
                return QImage();
            const QRect r = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height())).toRect();
            // The two lowest pixel rows are left out, so the header's bottom edge takes no part in
            // the comparison.
            return app->window()->grabWindow().copy(r.adjusted(0, 0, 0, -2));
        };
        // Both offsets lie past the top, so the header is compared with itself in its scrolled
        // state. The rows below shift only if the page can scroll beyond 260: a range of 280 gives
        // 260 and 280, but a range of 200 gives 200 twice.
        const QImage first = strip(260);
        const QImage second = strip(300);
        QVERIFY(!first.isNull());
        // The loop reads both images within the first one's bounds, so their sizes must match.
        QCOMPARE(first.size(), second.size());
        int differing = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x) {
                const QColor a = first.pixelColor(x, y), b = second.pixelColor(x, y);
                // A pixel counts when its most changed channel moves by more than 10, which leaves
                // room for slight rendering noise. From (250, 250, 250) to (244, 250, 238) the
                // largest change is 12, so it counts.
                if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) > 10)
                    ++differing;
            }
        e2e::saveShot(*app, QStringLiteral("legible-header-%1").arg(QTest::currentDataTag()));
        Theme::instance()->setThemeMode(ThemeModeHolder::Light);
        beforeExit(*app);
        // Checked last because a failed QVERIFY2 returns at once and would skip restoring the
        // theme and the scroll position. One pixel in 500 may differ: a strip of 420 by 54 has
        // 22680 pixels, so up to 45 pass.
        QVERIFY2(differing <= first.width() * first.height() / 500, qPrintable(QString::number(differing)));
    }

    void scrolledUnderBars_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("marker");
        QTest::newRow("reports") << "navItem_ReportsRoute" << "reportsBody";
        QTest::newRow("profile") << "navItem_ProfileRoute" << "profileLogout";
        QTest::newRow("settings") << "BusinessSettingsRoute" << "paymentsCard";
        QTest::newRow("staff") << "StaffRoute" << "staffTile_us_1";
        QTest::newRow("order") << "OrderRoute" << "orderScreen";
    }
    void scrolledUnderBars()
    {
        // Skips before anything is launched, so a run without pictures costs no start-up time.
        if (qEnvironmentVariableIsEmpty("PELVO_SCREENSHOT_DIR"))
            QSKIP("screenshots only when PELVO_SCREENSHOT_DIR is set");
        QFETCH(QString, how);
        QFETCH(QString, marker);
        auto app = signedIn();
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(open(*app, how, marker));
        if (how == u"OrderRoute") {
            // Products are added only once their cards are there. The view model is found by
            // object name and called through the meta-object system, so the test needs no header
            // for its type.
            QTRY_VERIFY(!e2e::allNamed(anywhere(*app, QStringLiteral("orderScreen")), QStringLiteral("productCard-")).isEmpty());
            QObject *vm = anywhere(*app, QStringLiteral("orderScreen"))->findChild<QObject *>(QStringLiteral("orderViewModel"));
            QVERIFY(vm);
            for (const char *product : {"pr_1", "pr_2", "pr_2"})
                QMetaObject::invokeMethod(vm, "addProduct", Q_ARG(QString, QString::fromLatin1(product)));
        }
        // Language, width and theme change while the page stays open, giving eight pictures a row,
        // named like "legible-order-ar-420-dark".
        for (const char *lang : {"tr", "ar"}) {
            app->container()->translator()->setLanguage(QString::fromLatin1(lang));
            for (const int width : {420, 1280}) {
                app->window()->resize(width, width == 420 ? 760 : 820);
                for (const auto mode : {ThemeModeHolder::Light, ThemeModeHolder::Dark}) {
                    Theme::instance()->setThemeMode(mode);
                    // The layout has to follow the new size and theme before scrolling, since
                    // scrollTo caps the offset by the content height it reads at that moment.
                    QTest::qWait(300);
                    scrollTo(e2e::currentPage(*app), 260);
                    QTest::qWait(600);
                    e2e::saveShot(*app, QStringLiteral("legible-%1-%2-%3-%4").arg(QTest::currentDataTag(), QLatin1String(lang))
                                            .arg(width).arg(mode == ThemeModeHolder::Dark ? "dark" : "light"));
                    // Back to the top, so the next resize starts from an unscrolled page.
                    scrollTo(e2e::currentPage(*app), 0);
                }
            }
        }
        Theme::instance()->setThemeMode(ThemeModeHolder::Light);
        beforeExit(*app);
    }

    // A tip over a page's back button, and the settings' switches that are on.
    void tipAndSwitches()
    {
        if (qEnvironmentVariableIsEmpty("PELVO_SCREENSHOT_DIR"))
            QSKIP("screenshots only when PELVO_SCREENSHOT_DIR is set");
        auto app = signedIn();
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QVERIFY(open(*app, QStringLiteral("BusinessSettingsRoute"), QStringLiteral("paymentsCard")));
        for (const char *lang : {"tr", "ar"}) {
            app->container()->translator()->setLanguage(QString::fromLatin1(lang));
            for (const auto mode : {ThemeModeHolder::Light, ThemeModeHolder::Dark}) {
                Theme::instance()->setThemeMode(mode);
                QTest::qWait(300);
                // Looked up again on each pass, as its position may change with the text
                // direction.
                QQuickItem *back = anywhere(*app, QStringLiteral("settingsBack"));
                QVERIFY(back);
                // The pointer first leaves the button; otherwise it would already rest there from
                // the previous pass and no new hover would open the tip.
                QTest::mouseMove(app->window(), QPoint(1, 1));
                QTest::qWait(50);
                QTest::mouseMove(app->window(), back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
                QQuickItem *loader = e2e::shown(back, QStringLiteral("tipLoader"));
                QVERIFY(loader);
                // The loader has no item until the tip is made, so the item is tested before its
                // "opened" property is read.
                QTRY_VERIFY(loader->property("item").value<QObject *>() && loader->property("item").value<QObject *>()->property("opened").toBool());
                QTest::qWait(1200);
                e2e::saveShot(*app, QStringLiteral("legible-tip-%1-%2").arg(QLatin1String(lang), mode == ThemeModeHolder::Dark ? "dark" : "light"));
            }
        }
        Theme::instance()->setThemeMode(ThemeModeHolder::Light);
        beforeExit(*app);
    }

    // Pictures of the bill, the collect dialog and the date-range picker in Turkish and Arabic.
    void figuresInTurkishAndArabic()
    {
        if (qEnvironmentVariableIsEmpty("PELVO_SCREENSHOT_DIR"))
            QSKIP("screenshots only when PELVO_SCREENSHOT_DIR is set");
        auto app = signedIn();
        QVERIFY(app);
        app->window()->resize(1280, 820);
        Translator *tr = app->container()->translator();
        // Each is opened after the language is set, as a user would see it.
        auto both = [&](const QString &name, const std::function<bool()> &openIt, const std::function<void()> &closeIt) {
            // Opens, photographs and closes one view per language. A failed openIt returns false
            // at once, and the caller's QVERIFY ends the test.
            for (const char *lang : {"tr", "ar"}) {
                tr->setLanguage(QString::fromLatin1(lang));
                QTest::qWait(300);
                if (!openIt())
                    return false;
                for (const int width : {1280, 420}) {
                    app->window()->resize(width, width == 420 ? 760 : 820);
                    QTest::qWait(700);
                    e2e::saveShot(*app, QStringLiteral("figures-%1-%2-%3").arg(name, QLatin1String(lang)).arg(width));
                }
                // The window is wide again before closing, so the next view also opens in the wide
                // layout.
                app->window()->resize(1280, 820);
                closeIt();
            }
            tr->setLanguage(QStringLiteral("tr"));
            return true;
        };
        // Leaves a pushed page with Escape and waits for the home shell to be current, so the next
        // push starts from there.
        auto back = [&] {
            QTest::keyClick(app->window(), Qt::Key_Escape);
            QTest::qWaitFor([&] { return anywhere(*app, QStringLiteral("homeShellPage")) != nullptr && e2e::currentPage(*app)->objectName() == u"homeShellPage"; }, 5000);
            QTest::qWait(300);
        };
        QVERIFY(both(QStringLiteral("bill"), [&] {
            if (!app->container()->navigator()->push(QStringLiteral("BillRoute"), {{"tableId", "tb_2"}, {"tableName", "S2"}}))
                return false;
            QQuickItem *close = nullptr;
            return QTest::qWaitFor([&] { return (close = anywhere(*app, QStringLiteral("billCloseButton"))) != nullptr; }, 10000)
                   && e2e::waitSettled(close);
        }, back));
        QVERIFY(both(QStringLiteral("collect"), [&] {
            if (!app->container()->navigator()->push(QStringLiteral("ReceivablesRoute")))
                return false;
            QQuickItem *collect = nullptr;
            // Takes the first visible collect button; the assignment inside the return both keeps
            // it for the click and ends the wait.
            if (!QTest::qWaitFor([&] {
                    for (QQuickItem *c : e2e::allNamed(app->window()->contentItem(), QStringLiteral("receivableCollect_")))
                        if (c->isVisible())
                            return (collect = c) != nullptr;
                    return false;
                }, 10000) || !e2e::click(collect))
                return false;
            return QTest::qWaitFor([&] { return anywhere(*app, QStringLiteral("collectDialog")) != nullptr; }, 5000);
        }, [&] {
            // Two Escapes are needed, one for the dialog and one in back() for the page under it.
            // The wait between them keeps the second from reaching a dialog that is still closing.
            QTest::keyClick(app->window(), Qt::Key_Escape);
            QTest::qWaitFor([&] { return anywhere(*app, QStringLiteral("collectDialog")) == nullptr; }, 5000);
            back();
        }));
        QVERIFY(both(QStringLiteral("picker"), [&] {
            if (!open(*app, QStringLiteral("navItem_ReportsRoute"), QStringLiteral("reportsBody")))
                return false;
            QQuickItem *custom = anywhere(*app, QStringLiteral("reportsCustom"));
            return custom && e2e::click(custom)
                   && QTest::qWaitFor([&] { return anywhere(*app, QStringLiteral("dateRangePicker")) != nullptr; }, 5000);
        }, [&] {
            // Reports is a section of the shell, not a pushed page, so only the picker is closed
            // and back() isn't needed.
            QTest::keyClick(app->window(), Qt::Key_Escape);
            QTest::qWaitFor([&] { return anywhere(*app, QStringLiteral("dateRangePicker")) == nullptr; }, 5000);
            QTest::qWait(300);
        }));
        beforeExit(*app);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestE2ELegibility)
#include "tst_e2e_legibility.moc"
