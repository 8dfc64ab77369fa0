#pragma once

#include "demousers.h"
#include "sandboxcontrol.h"
#include "sandboxserver.h"
#include "shots.h"
#include "startup/appstartup.h"
#include "store/securestore.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

class QQuickItem;
class QQuickWindow;

// The end-to-end tests' host: the sandbox in-process on a free port and the real program on top of
// it, started the way the program starts (window, container, root view), with its settings in a
// private folder and its secrets in memory. Animations are off unless a test asks for them, so
// every state a test waits for is the settled one.
class E2EHost
{
public:
    struct Launch {
        QString deviceLocale = QStringLiteral("en_GB.UTF-8");
        // Put into the secure store before the start (a stored session, a device id).
        QHash<QString, QString> secrets;
        bool animations = false;
        // The store's reads answer at once, as the keyring's early reads do; otherwise after a turn
        // of the event loop.
        bool storeReadsAtOnce = false;
    };

    E2EHost();
    ~E2EHost();

    // The demo data unless `seed` gives other data.
    [[nodiscard]] bool startSandbox(const QJsonObject &seed = {});
    // The sandbox back to its demo data, faults and logs cleared.
    [[nodiscard]] bool resetSandbox();
    sandbox::SandboxServer &server() { return *m_server; }
    SandboxControl &http() { return *m_http; }

    // A new, empty settings file for the next launches; launches share it until then.
    void freshSettings();
    QString settingsFile() const { return m_settings; }

    // Starts the program; null when it could not create its window. Nothing is awaited.
    std::unique_ptr<pelvo::AppStartup> startApp(const Launch &launch);
    // Starts the program and waits until its window is exposed and the root view with its router
    // is up; null otherwise.
    std::unique_ptr<pelvo::AppStartup> launch(const Launch &launch);
    std::unique_ptr<pelvo::AppStartup> launch() { return launch(Launch()); }
    // Signs `user` in over HTTP as device `deviceId` and launches on that stored session, so the
    // program starts signed in; null when the sign-in or the launch failed.
    std::unique_ptr<pelvo::AppStartup> launchSignedIn(const DemoUser &user, const QString &deviceId,
                                                      const QString &locale = QStringLiteral("en_GB.UTF-8"));

    // The secure store of the last start, and the session secrets in it (for a restart).
    pelvo::MemorySecureStore *store() const { return m_store; }
    QHash<QString, QString> sessionSecrets() const;

private:
    std::unique_ptr<sandbox::SandboxServer> m_server;
    std::unique_ptr<SandboxControl> m_http;
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_settings;
    int m_runs = 0;
    QPointer<pelvo::MemorySecureStore> m_store;
};

namespace e2e {

// The first visible item of that name in the visual tree below `at` (repeaters and loaders hang
// their items there, not under the page's objects).
QQuickItem *shown(QQuickItem *at, const QString &name);
// Every item below `at` whose name starts with `prefix`, shown or not (views may not draw far rows).
QList<QQuickItem *> allNamed(QQuickItem *at, const QString &prefix);
// The page on top of the router's stack.
QQuickItem *currentPage(const pelvo::AppStartup &app);

// Waits until the item is visible, enabled and interactive (where it has that property) and has
// kept its place in the window between two frames.
[[nodiscard]] bool waitSettled(QQuickItem *item, int timeoutMs = 5000);
// True once the program has no request on its way and no debounced reload pending: until the
// server or the user brings something new, it sends nothing more. For "nothing went out" checks.
[[nodiscard]] bool networkIdle(pelvo::AppStartup &app);
// Clicks the item's centre once it is settled; false when it never was.
[[nodiscard]] bool click(QQuickItem *item, int timeoutMs = 5000);
// Scrolls the page the item lies in until the item's centre stays inside the window; false when it
// never did. The page can still move as it settles (a list laid out again, the focus kept in sight),
// so one scroll is not enough.
[[nodiscard]] bool bringIntoView(QQuickItem *item, int timeoutMs = 5000);

} // namespace e2e
