// bench_menu_admin: the menu administration page over 2,000 products in 40 categories, against
// the bare Qt Quick list of the same names: the time from opening the page to the first frame
// that shows the menu, and search as you type; then a 6000 × 4000 photo made ready to send, with
// the peak memory it took next to the size of one decoded copy.
// Run under a display: xvfb-run -a build/bench/menu/bench_menu_admin
#include "e2ehost.h"
#include "menubench.h"
#include "menuviewmodel.h"
#include "photopicker.h"
#include "providers/catalogholders.h"
#include "providers/catalogservices.h"
#include "repositories/catalog/catalogrepository.h"
#include "startup/appstartup.h"
#include "store/securestore.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace pelvo;
using namespace menubench;

namespace {

// Ratio of the menu page to the bare list, so 2.00 means twice as long; it prints 0.00 when the
// bare time is zero.
void report(const char *what, double ours, double bare)
{
    std::printf("%-34s menu page %8.1f ms   bare list %8.1f ms   ratio %5.2f\n", what, ours, bare, bare > 0 ? ours / bare : 0.0);
}

// The process's peak resident size in KiB since the last reset (Linux).
qint64 peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The line reads like "VmHWM:   123456 kB": dropping the six characters of the label, trimming
    // and taking the first word leaves the number. Returns -1 if the file can't be opened or has
    // no such line.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}
// Writing 5 to clear_refs sets the kernel's peak back to the current resident size. The file
// closes as the function returns, which flushes the buffered write before the next peakKiB() call.
// If it can't be opened, the old peak stays and nothing is reported.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);

    // The photo first, before the program's own memory blurs the figure.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.jpg"));
    {
        // The scope frees this image of about 92 MiB before the measurement starts. The gradient
        // covers the whole rectangle, which matters because a new QImage has uninitialised pixels,
        // and the painter must end before the image is saved.
        QImage big(6000, 4000, QImage::Format_RGB32);
        QPainter painter(&big);
        QLinearGradient gradient(0, 0, 6000, 4000);
        gradient.setColorAt(0, QColor(180, 90, 30));
        gradient.setColorAt(1, QColor(40, 60, 120));
        painter.fillRect(big.rect(), gradient);
        painter.end();
        big.save(path, "JPEG", 80);
    }
    const qint64 fileBytes = QFileInfo(path).size();
    // The reset has to come between making the photo and reading the base. Otherwise the peak from
    // drawing and encoding it would still stand and could hide what the scaling takes.
    resetPeak();
    const qint64 base = peakKiB();
    QElapsedTimer scaling;
    scaling.start();
    const PhotoCheck check = readPhotoFile(path);
    const double scaleMs = scaling.nsecsElapsed() / 1e6;
    // Read before the result is decoded again for printing, so that second decode is not counted.
    const qint64 peak = peakKiB();
    // Four bytes a pixel: 93,750 KiB, or 91.6 MiB. A ratio of 0.25 would mean the scaling took
    // about 23 MiB over the start.
    const double copyKiB = 6000.0 * 4000 * 4 / 1024;
    if (check.photo) {
        const QImage sent = QImage::fromData(check.photo->bytes);
        std::printf("photo 6000 x 4000 (%lld bytes) -> %d x %d, %lld bytes, %.1f ms\n", (long long)fileBytes, sent.width(), sent.height(),
                    (long long)check.photo->bytes.size(), scaleMs);
    } else {
        std::printf("photo 6000 x 4000 (%lld bytes) refused: %s\n", (long long)fileBytes, qPrintable(check.errorKey));
    }
    std::printf("peak memory while scaling: %.1f MiB over the start, one decoded copy %.1f MiB, ratio %.2f\n", (peak - base) / 1024.0,
                copyKiB / 1024, (peak - base) / copyKiB);

    E2EHost host;
    if (!host.startSandbox())
        return 1;
    // The catalogue goes in before the program is launched, so the program finds the 2,000
    // products from its first load.
    if (host.http().sendJson("PUT", "/_sandbox/catalog", catalogue()).status != 200)
        return 2;
    const DemoUser user = demo::owner();
    // Signs in over HTTP and hands the refresh token to the launch as a stored secret, so no login
    // form has to be filled in. The device id sent here is the same one put in the secrets below.
    const HttpAnswer login = host.http().send(
        "POST", QStringLiteral("/v1/auth/login"),
        QJsonDocument(QJsonObject{{"tenant", demo::tenant()}, {"email", user.email}, {"password", user.password}}).toJson(),
        {{"Content-Type", "application/json"}, {"X-Device-Id", "bench-menu-admin"}, {"X-Platform", "linux"}});
    E2EHost::Launch launch;
    launch.secrets = {{QString::fromLatin1(SecureStore::kRefreshToken), login.json.value("session").toObject().value("refresh_token").toString()},
                      {QString::fromLatin1(SecureStore::kDeviceId), QStringLiteral("bench-menu-admin")},
                      {QString::fromLatin1(SecureStore::kTenantSlug), demo::tenant()}};
    auto app = host.launch(launch);
    if (!app)
        return 3;
    QQuickWindow *window = app->window();
    window->resize(1280, 820);
    QQuickItem *nav = nullptr;
    QTest::qWaitFor([&] { return (nav = e2e::shown(window->contentItem(), QStringLiteral("navItem_MenuRoute"))) != nullptr; }, 20000);
    if (!nav)
        return 4;

    // The lists the page shows are loaded first and held, so the figure is the page's own work;
    // the loads alone are timed apart.
    auto *catalog = app->container()->catalogServices();
    QElapsedTimer fetch;
    fetch.start();
    // The lease is kept in a local that lives until main() returns, so it is still held while the
    // page opens and during the search.
    auto products = catalog->branchProducts()->lease(QStringLiteral("br_1"));
    // Both are asked for before the wait because its condition stops at the first list without
    // data; without these calls the later ones would be asked for only once the earlier ones had
    // arrived.
    catalog->allCategories();
    catalog->catalogIndex();
    QTest::qWaitFor([&] { return products->hasData() && catalog->allCategories()->hasData() && catalog->catalogIndex()->hasData(); }, 20000);
    const double requestMs = fetch.nsecsElapsed() / 1e6;

    QElapsedTimer opened;
    // Started before the click, so handling the click and building the page both count.
    opened.start();
    if (!e2e::click(nav))
        return 5;
    QObject *vm = nullptr;
    // The page counts as shown only when its model has reached Sections and the first product's
    // item is on screen. The search below goes on using the vm found here; it is null again if the
    // page was not shown at the last check.
    const double oursShow = untilFrame(window, opened, [&] {
        QQuickItem *page = e2e::shown(window->contentItem(), QStringLiteral("menuScreen"));
        vm = page ? page->findChild<QObject *>(QStringLiteral("menuViewModel")) : nullptr;
        return vm && vm->property("bodyState").value<MenuAdminViewModel::BodyState>() == MenuAdminViewModel::BodyState::Sections && e2e::shown(window->contentItem(), QStringLiteral("menuProduct_pr_0"));
    });
    std::printf("the page's lists loaded beforehand in %.1f ms (not in the menu page's time)\n", requestMs);
    if (!vm)
        return 6;

    QQuickView bare;
    QQmlComponent component(bare.engine());
    component.setData(kBare, QUrl(QStringLiteral("qrc:/bench/Bare.qml")));
    auto *list = qobject_cast<QQuickItem *>(component.create());
    bare.setContent(QUrl(), &component, list);
    bare.resize(1280, 820);
    bare.show();
    QTest::qWaitForWindowExposed(&bare);
    // Built before the clock starts, so making the strings is not charged to the bare list.
    QStringList names;
    for (int i = 0; i < kCategories * kPerCategory; ++i)
        names << productName(i);
    QElapsedTimer bareStart;
    bareStart.start();
    list->setProperty("all", names);
    // The window is already exposed and only the names are new, so any frame will do. This figure
    // is for filling a list, without the cost of opening a window.
    const double bareShow = untilFrame(&bare, bareStart, [] { return true; });
    report("show 2,000 products", oursShow, bareShow);

    const QString typed = QStringLiteral("izgara k");
    QList<double> oursKeys, bareKeys;
    // Each step sets the whole text so far, as a search field would hold it: "i", then "iz", up to
    // all eight characters. The two lists take turns on each key, so a slow spell of the machine
    // tends to fall on both.
    for (qsizetype i = 1; i <= typed.size(); ++i) {
        QElapsedTimer t;
        t.start();
        // Sets the model's property directly, so the figure leaves out key events and the text
        // field.
        vm->setProperty("searchText", typed.left(i));
        oursKeys << untilFrame(window, t, [] { return true; });
        QElapsedTimer b;
        b.start();
        list->setProperty("needle", typed.left(i));
        bareKeys << untilFrame(&bare, b, [] { return true; });
    }
    report("search keystroke (median)", median(oursKeys), median(bareKeys));
    // max_element is dereferenced without a check, which relies on the typed text not being empty;
    // here each list has eight entries.
    report("search keystroke (worst)", *std::max_element(oursKeys.begin(), oursKeys.end()),
           *std::max_element(bareKeys.begin(), bareKeys.end()));
    return 0;
}
