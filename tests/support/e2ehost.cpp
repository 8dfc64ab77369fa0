/*
 * Runs a sandbox server inside the test process, starts the program against it, and finds, watches
 * and clicks the program's QML items. startSandbox has to succeed before a launch, because
 * launching reads the server's address and signing in uses the HTTP client made there. Each start
 * builds a new in-memory secret store, while the settings path stays the same until freshSettings
 * is called. The waiting helpers poll while the event loop runs, so the program keeps working in
 * the same thread during a wait.
 */
#include "e2ehost.h"

#include "container/appcontainer.h"
#include "platform/desktopsettings.h"
#include "realtime/realtimesubscription.h"
#include "router/approuter.h"

#include <QJsonDocument>
#include <algorithm>
#include <cmath>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

using namespace pelvo;

// A settings path exists from the start, so a first launch needs no call to freshSettings.
E2EHost::E2EHost()
{
    freshSettings();
}

E2EHost::~E2EHost() = default;

bool E2EHost::startSandbox(const QJsonObject &seed)
{
    m_server = std::make_unique<sandbox::SandboxServer>(seed);
    if (!m_server->start(0))
        return false;
    // The client gets the address without its path, since callers pass full paths such as
    // /_sandbox/reset and /v1/auth/login. The program gets the unshortened address in startApp.
    m_http = std::make_unique<SandboxControl>(m_server->baseUrl().adjusted(QUrl::RemovePath));
    return true;
}

// Also false when startSandbox has not yet made the client.
bool E2EHost::resetSandbox()
{
    return m_http && m_http->send("POST", QStringLiteral("/_sandbox/reset")).status == 200;
}

// Only the path changes, run1/pelvo.ini, then run2/pelvo.ini, and nothing is written here. The
// temporary folder is shared by all runs and goes away with the host.
void E2EHost::freshSettings()
{
    if (!m_home)
        m_home = std::make_unique<QTemporaryDir>();
    m_settings = m_home->filePath(QStringLiteral("run%1/pelvo.ini").arg(++m_runs));
}

std::unique_ptr<AppStartup> E2EHost::startApp(const Launch &launch)
{
    // A script error on a screen fails the test that launched it: QML only logs it, and a
    // handler that throws half-way leaves its work undone without a visible sign.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("(TypeError|ReferenceError): ")));
    // Settled states only: no transition or growing panel is caught half-way.
    DesktopSettings::instance()->setAnimationsEnabled(launch.animations);

    AppStartup::Options o;
    o.container.apiBaseUrl = m_server->baseUrl();
    o.container.settingsFile = m_settings;
    o.deviceLocale = launch.deviceLocale;
    // The secrets and the flag are captured by value, so the factory does not depend on the
    // caller's Launch staying alive. It does use this host, which must still exist whenever the
    // factory runs.
    o.makeSecureStore = [this, secrets = launch.secrets, atOnce = launch.storeReadsAtOnce] {
        auto *store = new MemorySecureStore;
        store->setReadsAtOnce(atOnce);
        for (auto it = secrets.cbegin(); it != secrets.cend(); ++it)
            store->put(it.key(), *it);
        // The host only watches the store: the QPointer turns null when the store is deleted, and
        // a later start replaces it.
        m_store = store;
        return store;
    };
    auto app = std::make_unique<AppStartup>(o);
    if (!app->start())
        return nullptr;
    return app;
}

std::unique_ptr<AppStartup> E2EHost::launch(const Launch &launch)
{
    auto app = startApp(launch);
    if (!app || !QTest::qWaitForWindowExposed(app->window()))
        return nullptr;
    // The root view with its router comes right after the first frame.
    const bool up = QTest::qWaitFor([&] {
        return app->window()->findChild<AppRouter *>(QStringLiteral("appRouter")) != nullptr;
    }, 10000);
    // After a timeout the half-started program is destroyed on return, so a failed launch leaves
    // no window behind.
    return up ? std::move(app) : nullptr;
}

// Secrets that are not set are left out rather than added as empty strings. The result is empty
// once the store is deleted, so read it before that when preparing a restart.
QHash<QString, QString> E2EHost::sessionSecrets() const
{
    QHash<QString, QString> kept;
    if (!m_store)
        return kept;
    for (const char *key : {SecureStore::kRefreshToken, SecureStore::kDeviceId, SecureStore::kTenantSlug})
        if (const auto v = m_store->peek(QString::fromLatin1(key)))
            kept.insert(QString::fromLatin1(key), *v);
    return kept;
}

// The same device id goes into the sign-in header and into the stored secrets, so the program
// continues the session as the device that opened it.
std::unique_ptr<pelvo::AppStartup> E2EHost::launchSignedIn(const DemoUser &user, const QString &deviceId,
                                                           const QString &locale)
{
    using pelvo::SecureStore;
    const HttpAnswer login = m_http->send(
        "POST", QStringLiteral("/v1/auth/login"),
        QJsonDocument(QJsonObject{{"tenant", demo::tenant()}, {"email", user.email}, {"password", user.password}})
            .toJson(QJsonDocument::Compact),
        {{"Content-Type", "application/json"}, {"X-Device-Id", deviceId.toUtf8()}, {"X-Platform", "linux"}});
    const QString refresh = login.json.value("session").toObject().value("refresh_token").toString();
    // Success is judged by the refresh token, not by the status: missing JSON keys read as an
    // empty string, so any answer without a token ends here.
    if (refresh.isEmpty()) {
        qWarning() << "sign-in failed" << login.status << login.body;
        return nullptr;
    }
    Launch l;
    l.deviceLocale = locale;
    // These are the three keys sessionSecrets reads back, so its result can serve as the secrets
    // of another launch.
    l.secrets = {{QString::fromLatin1(SecureStore::kRefreshToken), refresh},
                 {QString::fromLatin1(SecureStore::kDeviceId), deviceId},
                 {QString::fromLatin1(SecureStore::kTenantSlug), demo::tenant()}};
    return launch(l);
}

namespace e2e {

namespace {
// Adds a parent before its children and goes on below a match, so nested matches are all
// collected.
void collectNamed(QQuickItem *at, const QString &prefix, QList<QQuickItem *> &out)
{
    if (at->objectName().startsWith(prefix))
        out.append(at);
    for (QQuickItem *child : at->childItems())
        collectNamed(child, prefix, out);
}
} // namespace

// The starting item itself counts too. The prefix "row" finds "row1" as well as "rowHeader"; a
// null start gives an empty list.
QList<QQuickItem *> allNamed(QQuickItem *at, const QString &prefix)
{
    QList<QQuickItem *> out;
    if (at)
        collectNamed(at, prefix, out);
    return out;
}

// Searches depth first and skips everything below a hidden item, so a name used on both a hidden
// and a visible page finds the visible one.
QQuickItem *shown(QQuickItem *at, const QString &name)
{
    if (!at || !at->isVisible())
        return nullptr;
    if (at->objectName() == name)
        return at;
    for (QQuickItem *child : at->childItems())
        if (QQuickItem *found = shown(child, name))
            return found;
    return nullptr;
}

QQuickItem *currentPage(const AppStartup &app)
{
    auto *stack = app.window()->findChild<QQuickItem *>(QStringLiteral("pageStack"));
    return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

// The first poll only records the item's place; a later poll, after at least one more frame, has
// to find it unchanged. Any movement makes the new place the one to compare with.
bool waitSettled(QQuickItem *item, int timeoutMs)
{
    // The event loop runs during the wait and can destroy the item or its window; the guards then
    // read null and the wait ends in false.
    QPointer<QQuickItem> guard(item);
    QPointer<QQuickWindow> window(item ? item->window() : nullptr);
    if (!window)
        return false;
    // Frames are counted on the GUI thread; the counter outlives this call for late deliveries.
    auto frames = std::make_shared<int>(0);
    const auto counting = QObject::connect(window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; },
                                           Qt::QueuedConnection);
    // Differs from the counter's starting value of 0, so the first poll can record a place before
    // any frame has been counted.
    int seenFrame = -1;
    QRectF seenRect;
    const bool settled = QTest::qWaitFor([&] {
        if (!guard || !window || !guard->isVisible() || !guard->isEnabled())
            return false;
        // An item without this property gives an invalid variant and is not held back by it.
        const QVariant interactive = guard->property("interactive");
        if (interactive.isValid() && !interactive.toBool())
            return false;
        if (*frames == seenFrame)
            return false;
        const QRectF rect = guard->mapRectToScene(QRectF(0, 0, guard->width(), guard->height()));
        const bool same = seenFrame >= 0 && rect == seenRect;
        seenFrame = *frames;
        seenRect = rect;
        // A scene at rest may draw nothing by itself, so a frame is requested; without one the
        // counter could stand still until the timeout.
        window->update();
        // An item with no width or height never counts as settled.
        return same && !rect.isEmpty();
    }, timeoutMs);
    QObject::disconnect(counting);
    return settled;
}

// Looks at this moment only and does not wait, so a caller that expects the traffic to end has to
// poll it.
bool networkIdle(AppStartup &app)
{
    // Replies are deleted late; one that has been answered does not count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Requests are found as descendants of the container; a reply parented elsewhere would not be
    // seen.
    QObject *container = app.container();
    if (!container->findChildren<QNetworkReply *>().isEmpty())
        return false;
    const auto subscriptions = container->findChildren<RealtimeSubscription *>();
    return std::none_of(subscriptions.cbegin(), subscriptions.cend(), [](auto *s) { return s->isPending(); });
}

// True means the click was sent, not that the item received it. Whether the centre lies inside the
// window is not checked here; bringIntoView sees to that.
bool click(QQuickItem *item, int timeoutMs)
{
    if (!waitSettled(item, timeoutMs))
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
    return true;
}

bool bringIntoView(QQuickItem *item, int timeoutMs)
{
    if (!item || !item->window())
        return false;
    // The page's own flickable, else the nearest one that scrolls vertically.
    QQuickItem *page = nullptr;
    // The walk goes on after a scrolling ancestor is found, because a pageFlickable further up
    // takes its place.
    for (QQuickItem *at = item->parentItem(); at; at = at->parentItem()) {
        if (at->objectName() == QLatin1String("pageFlickable")) {
            page = at;
            break;
        }
        if (!page && at->property("contentY").isValid() && at->property("flickableDirection").isValid()
            && at->property("contentHeight").toReal() > at->height())
            page = at;
    }
    const QRectF window(QPointF(0, 0), item->window()->size());
    int inside = 0;
    return QTest::qWaitFor([&] {
        if (page) {
            const QRectF r = item->mapRectToItem(page->property("contentItem").value<QQuickItem *>(),
                                                 QRectF(0, 0, item->width(), item->height()));
            // Within the page's bounds, so it does not spring back under a click.
            const qreal most = std::max<qreal>(0, page->property("contentHeight").toReal() - page->height());
            // Aims to put the item in the middle. With a page 600 high and content of 1000, a
            // centre at 900 asks for 600 and is held to 400, and a centre at 200 asks for -100 and
            // is held to 0.
            const qreal y = std::clamp<qreal>(r.center().y() - page->height() / 2, 0, most);
            if (std::abs(page->property("contentY").toReal() - y) > 0.5)
                page->setProperty("contentY", y);
        }
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        // Three polls in a row must find the centre inside; one miss starts the count again.
        // Without a scrolling ancestor nothing is moved and this only waits.
        inside = window.contains(centre) ? inside + 1 : 0;
        return inside >= 3;
    }, timeoutMs);
}

} // namespace e2e
