// bench_kitchen: resident memory per ticket while orders go through the kitchen display, against
// the same orders while the program shows the floor (the baseline, in the same run). Three phases
// with the board open: 40 tickets held on the board, the same 40 served (memory given back), then
// a day of service (TICKETS, 300 by default) where each ticket is served a few tickets later.
// Memory is read after malloc_trim, so what is printed is what the program still holds; the held
// and served figures are given again after the script engine's collection, measured from a collected start.
// Run under a display: xvfb-run -a build/bench/kitchen/bench_kitchen
#include "e2ehost.h"
#include "kitchenboard.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

using namespace pelvo;

namespace {

double rssMb()
{
    malloc_trim(0);
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

class Service
{
public:
    explicit Service(E2EHost &host) : m_host(host) {}

    QString tokenOf(const DemoUser &user)
    {
        return m_host.http()
            .sendJson("POST", "/v1/auth/login", {{"tenant", demo::tenant()}, {"email", user.email}, {"password", user.password}})
            .json.value("session").toObject().value("access_token").toString();
    }
    // One order of three lines on one of the branch's tables; its item ids.
    QStringList order(int n)
    {
        const QJsonArray lines{QJsonObject{{"product_id", "pr_5"}, {"quantity", 1 + n % 3}},
                               QJsonObject{{"product_id", "pr_1"}, {"quantity", 1}},
                               QJsonObject{{"product_id", "pr_2"}, {"quantity", 2}}};
        const HttpAnswer a = m_host.http().sendJson("POST", "/_sandbox/bills",
                                                    {{"table_id", QStringLiteral("tb_%1").arg(1 + n % 6)}, {"items", lines}});
        QStringList ids;
        const QString orderId = a.json.value("order_id").toString();
        for (const auto &v : a.json.value("session").toObject().value("items").toArray())
            if (v.toObject().value("order_id").toString() == orderId)
                ids << v.toObject().value("id").toString();
        if (ids.isEmpty())
            qFatal("the order was not taken: %d", a.status);
        return ids;
    }
    void serve(const QString &token, const QStringList &ids)
    {
        const HttpAnswer a = m_host.http().send(
            "POST", "/v1/order-items/prep",
            QJsonDocument(QJsonObject{{"item_ids", QJsonArray::fromStringList(ids)}, {"status", "served"}}).toJson(QJsonDocument::Compact),
            {{"Authorization", "Bearer " + token.toUtf8()}, {"Content-Type", "application/json"}});
        if (a.status != 200)
            qFatal("serving failed: %d", a.status);
    }

private:
    E2EHost &m_host;
};

KitchenBoard *boardOf(AppStartup &app)
{
    QQuickItem *screen = e2e::shown(app.window()->contentItem(), QStringLiteral("kitchenScreen"));
    return screen ? screen->findChild<KitchenBoard *>(QStringLiteral("kitchenBoard")) : nullptr;
}

// Orders through, `hold` tickets behind: each new ticket serves the one `hold` before it. `settled`
// says when the program has taken in the last change.
template <typename Settled>
void day(Service &service, const QString &token, int tickets, int hold, int &serial, Settled settled,
         const std::function<void(int, double)> &sample)
{
    QList<QStringList> open;
    for (int i = 0; i < tickets; ++i) {
        open << service.order(serial++);
        if (open.size() > hold)
            service.serve(token, open.takeFirst());
        if (i % 5 == 4 || i == tickets - 1) {
            if (!QTest::qWaitFor([&] { return settled(int(open.size())); }, 10000))
                qFatal("the program did not take in ticket %d", i);
            sample(i + 1, rssMb());
        }
    }
    for (const QStringList &ids : std::as_const(open))
        service.serve(token, ids);
    QTest::qWaitFor([&] { return settled(0); }, 10000);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    E2EHost host;
    if (!host.startSandbox())
        return 1;
    Service service(host);
    const int tickets = qEnvironmentVariableIntValue("TICKETS") > 0 ? qEnvironmentVariableIntValue("TICKETS") : 300;
    int serial = 0;
    auto quiet = [](int, double) {};

    // Baseline: the same orders while a waiter's program shows the floor.
    double baseStart = 0, baseEnd = 0;
    {
        auto app = host.launchSignedIn(demo::waiter(), QStringLiteral("bench-kitchen-floor"));
        if (!app)
            return 2;
        app->window()->resize(1280, 820);
        const QString token = service.tokenOf(demo::kitchen());
        QTest::qWaitFor([&] { return e2e::shown(app->window()->contentItem(), QStringLiteral("tableTile")) != nullptr; }, 15000);
        auto settled = [](int) { QTest::qWait(300); return true; }; // the floor's debounced reload
        day(service, token, 20, 5, serial, settled, quiet); // warm-up
        baseStart = rssMb();
        day(service, token, tickets, 5, serial, settled, quiet);
        baseEnd = rssMb();
    }

    auto app = host.launchSignedIn(demo::kitchen(), QStringLiteral("bench-kitchen"));
    if (!app)
        return 3;
    app->window()->resize(1280, 820);
    const QString token = service.tokenOf(demo::kitchen());
    KitchenBoard *board = nullptr;
    QTest::qWaitFor([&] { return (board = boardOf(*app)) && board->ticketCount() > 0; }, 15000);
    if (!board)
        return 4;
    const int seeded = board->ticketCount();
    QPointer<KitchenBoard> watched(board);
    auto settled = [&](int open) { return watched && watched->ticketCount() == seeded + open; };
    day(service, token, 20, 5, serial, settled, quiet); // warm-up: fonts, icons, first cards

    // 1. Forty tickets held on the board, then all served.
    // The script engine's collection: what is left is what the cards themselves keep.
    auto collect = [&] {
        if (QQmlEngine *engine = watched ? qmlEngine(watched.data()) : nullptr)
            engine->collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(200);
        return rssMb();
    };
    const double start = rssMb();
    const double startCollected = collect();
    QList<QStringList> held;
    for (int i = 0; i < 40; ++i)
        held << service.order(serial++);
    QTest::qWaitFor([&] { return settled(40); }, 20000);
    QTest::qWait(500);
    const double holding = rssMb();
    const double holdingCollected = collect();
    for (const QStringList &ids : std::as_const(held))
        service.serve(token, ids);
    QTest::qWaitFor([&] { return settled(0); }, 20000);
    QTest::qWait(500);
    const double drained = rssMb();
    // What the script engine's next collection gives back of what the served cards left.
    const double collected = collect();
    std::printf("kitchen board, 40 tickets held: %.1f -> %.1f MB (+%.2f MB a ticket; %+.1f MB, +%.2f MB a ticket after the "
                "script engine's collection); all served: %.1f MB (%+.1f MB left; %+.1f MB after the collection)\n",
                start, holding, (holding - start) / 40, holdingCollected - startCollected, (holdingCollected - startCollected) / 40, drained,
                drained - start, collected - startCollected);

    // 2. A day of service, ten tickets on the board at any time.
    const double dayStart = rssMb();
    std::printf("a day of %d tickets, 10 on the board (MB after each 50):", tickets);
    day(service, token, tickets, 10, serial, settled, [](int n, double mb) {
        if (n % 50 == 0)
            std::printf(" %d:%.1f", n, mb);
        std::fflush(stdout);
    });
    const double dayEnd = rssMb();
    const double ours = (dayEnd - dayStart) / tickets;
    const double base = (baseEnd - baseStart) / tickets;
    std::printf("\n  kitchen open: %+.1f MB over %d tickets, %+.3f MB a ticket\n", dayEnd - dayStart, tickets, ours);
    std::printf("  floor only (baseline, same orders): %+.1f MB, %+.3f MB a ticket\n", baseEnd - baseStart, base);
    std::printf("  growth a ticket, kitchen against baseline: %+.3f MB (ratio %.2f)\n", ours - base,
                std::abs(base) > 1e-3 ? ours / base : 0.0);
    return 0;
}
