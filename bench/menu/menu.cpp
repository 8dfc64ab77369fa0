// bench_menu: the order page over 2,000 products in 40 categories, against a bare Qt Quick list of
// the same 2,000 names in the same run: the time from the products' arrival to the first frame
// that shows them, search as you type over every name, and frame times while scrolling the whole
// menu. Prints each side by side with its ratio.
// Run under a display: xvfb-run -a build/bench/menu/bench_menu
#include "e2ehost.h"
#include "menubench.h"
#include "navigation/navigator.h"
#include "orderviewmodel.h"
#include "providers/catalogholders.h"
#include "providers/catalogservices.h"
#include "repositories/catalog/catalogrepository.h"
#include "startup/appstartup.h"
#include "store/securestore.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace pelvo;
using namespace menubench;

namespace {

void report(const char *what, double ours, double bare)
{
    std::printf("%-34s order page %8.1f ms   bare list %8.1f ms   ratio %5.2f\n", what, ours, bare, bare > 0 ? ours / bare : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    E2EHost host;
    if (!host.startSandbox())
        return 1;
    if (host.http().sendJson("PUT", "/_sandbox/catalog", catalogue()).status != 200)
        return 2;

    const DemoUser user = demo::waiter();
    const HttpAnswer login = host.http().send(
        "POST", QStringLiteral("/v1/auth/login"),
        QJsonDocument(QJsonObject{{"tenant", demo::tenant()}, {"email", user.email}, {"password", user.password}}).toJson(),
        {{"Content-Type", "application/json"}, {"X-Device-Id", "bench-menu"}, {"X-Platform", "linux"}});
    E2EHost::Launch launch;
    launch.secrets = {{QString::fromLatin1(SecureStore::kRefreshToken), login.json.value("session").toObject().value("refresh_token").toString()},
                      {QString::fromLatin1(SecureStore::kDeviceId), QStringLiteral("bench-menu")},
                      {QString::fromLatin1(SecureStore::kTenantSlug), demo::tenant()}};
    auto app = host.launch(launch);
    if (!app)
        return 3;
    QQuickWindow *window = app->window();
    window->resize(1280, 820);
    QTest::qWaitFor([&] {
        QQuickItem *page = e2e::currentPage(*app);
        return page && page->objectName() == u"homeShellPage" && app->container()->navigator()->canOpen(QStringLiteral("OrderRoute"));
    }, 20000);
    // The categories first, so the page waits only for the products.
    app->container()->catalogServices()->activeCategories();
    QTest::qWaitFor([&] { return app->container()->catalogServices()->activeCategories()->hasData(); }, 10000);

    // 1. From the push to the first frame with the menu, less the request alone (timed apart).
    auto *catalog = app->container()->catalogServices();
    QElapsedTimer fetch;
    fetch.start();
    bool fetched = false;
    [](CatalogRepository *repo, bool *done) -> QCoro::Task<void> {
        auto task = repo->fetchBranchProducts(QStringLiteral("br_1"));
        (void)co_await std::move(task);
        *done = true;
    }(catalog->catalogRepository(), &fetched);
    QTest::qWaitFor([&] { return fetched; }, 20000);
    const double requestMs = fetch.nsecsElapsed() / 1e6;

    QElapsedTimer pushed;
    pushed.start();
    app->container()->navigator()->push(QStringLiteral("OrderRoute"), {{"tableId", "tb_1"}, {"tableName", "Masa 1"}, {"branchId", "br_1"}});
    QObject *vm = nullptr;
    const double oursShow = untilFrame(window, pushed, [&] {
        QQuickItem *page = e2e::shown(window->contentItem(), QStringLiteral("orderScreen"));
        vm = page ? page->findChild<QObject *>(QStringLiteral("orderViewModel")) : nullptr;
        return vm && vm->property("content").value<OrderViewModel::Content>() == OrderViewModel::Content::Sections;
    }) - requestMs;
    std::printf("the products request alone: %.1f ms (left out of the order page's time)\n", requestMs);

    QQuickView bare;
    QQmlComponent component(bare.engine());
    component.setData(kBare, QUrl(QStringLiteral("qrc:/bench/Bare.qml")));
    auto *list = qobject_cast<QQuickItem *>(component.create());
    bare.setContent(QUrl(), &component, list);
    bare.resize(1280, 820);
    bare.show();
    QTest::qWaitForWindowExposed(&bare);
    QStringList names;
    for (int i = 0; i < kCategories * kPerCategory; ++i)
        names << productName(i);
    QElapsedTimer bareStart;
    bareStart.start();
    list->setProperty("all", names);
    const double bareShow = untilFrame(&bare, bareStart, [] { return true; });
    report("show 2,000 products", oursShow, bareShow);

    // 2. Search as you type: each keystroke to the next frame.
    const QString typed = QStringLiteral("izgara k");
    QList<double> oursKeys, bareKeys;
    for (qsizetype i = 1; i <= typed.size(); ++i) {
        QElapsedTimer t;
        t.start();
        vm->setProperty("searchText", typed.left(i));
        oursKeys << untilFrame(window, t, [] { return true; });
        QElapsedTimer b;
        b.start();
        list->setProperty("needle", typed.left(i));
        bareKeys << untilFrame(&bare, b, [] { return true; });
    }
    report("search keystroke (median)", median(oursKeys), median(bareKeys));
    report("search keystroke (worst)", *std::max_element(oursKeys.begin(), oursKeys.end()),
           *std::max_element(bareKeys.begin(), bareKeys.end()));
    vm->setProperty("searchText", QString());
    list->setProperty("needle", QString());
    QTest::qWait(200);

    // 3. Scrolling the whole menu, 120 px a frame.
    auto *menu = qobject_cast<QQuickItem *>(e2e::shown(window->contentItem(), QStringLiteral("orderMenu")));
    auto scroller = [](QQuickItem *flick) {
        return [flick] {
            const qreal next = flick->property("contentY").toReal() + 120;
            const qreal end = flick->property("contentHeight").toReal() - flick->height();
            flick->setProperty("contentY", std::min(next, end));
            return next >= end;
        };
    };
    const QList<double> ours = scrollFrames(window, scroller(menu));
    const QList<double> theirs = scrollFrames(&bare, scroller(list));
    auto over = [](const QList<double> &v) { return std::count_if(v.begin(), v.end(), [](double d) { return d > 16.0; }); };
    report("scroll frame (median)", median(ours), median(theirs));
    report("scroll frame (worst)", ours.isEmpty() ? 0 : *std::max_element(ours.begin(), ours.end()),
           theirs.isEmpty() ? 0 : *std::max_element(theirs.begin(), theirs.end()));
    std::printf("frames over 16 ms while scrolling: order page %lld of %lld, bare list %lld of %lld\n", (long long)over(ours),
                (long long)ours.size(), (long long)over(theirs), (long long)theirs.size());
    return 0;
}
