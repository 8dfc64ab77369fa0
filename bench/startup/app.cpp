#include "firstframe.h"
#include "startup/appstartup.h"
#include "store/securestore.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTimer>

#include <atomic>

namespace {

// Writes (three values) or, with none, clears the stored session in the desktop keyring, then quits.
QCoro::Task<int> storeSession(QStringList values)
{
    pelvo::KeychainSecureStore store;
    const char *keys[] = {pelvo::SecureStore::kRefreshToken, pelvo::SecureStore::kDeviceId, pelvo::SecureStore::kTenantSlug};
    try {
        for (int i = 0; i < 3; ++i) {
            if (values.isEmpty())
                co_await store.remove(QString::fromLatin1(keys[i]));
            else
                co_await store.write(QString::fromLatin1(keys[i]), values.at(i));
        }
    } catch (const pelvo::SecureStoreError &e) {
        qWarning("keyring: %s", e.what());
        co_return 1;
    }
    co_return 0;
}

} // namespace

// Start-up until a page is shown and settled: with --login the sign-in page (no stored session),
// with --shell the signed-in shell restored from the session in the desktop keyring. The page
// must be the stack's current one with no transition running when a frame's scene is synchronized,
// and that frame swapped; the time is taken at the swap.
//   --store-session <refresh token> <device id> <tenant>, --clear-session: set up the keyring.
int main(int argc, char *argv[])
{
    const double entered = msSinceProcessStart();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // TIMELINE=1 also prints when each step was reached and every frame until the page settled.
    static const bool timeline = qEnvironmentVariableIsSet("TIMELINE");
    auto mark = [](const char *what, double ms = msSinceProcessStart()) {
        if (timeline)
            QTextStream(stderr) << "at " << QString::number(ms, 'f', 1) << " ms: " << what << Qt::endl;
    };
    mark("main", entered);
    mark("application made");
    if (args.contains(QStringLiteral("--store-session")) || args.contains(QStringLiteral("--clear-session"))) {
        const qsizetype at = args.indexOf(QStringLiteral("--store-session"));
        const QStringList values = at >= 0 ? args.mid(at + 1, 3) : QStringList();
        if (at >= 0 && values.size() != 3)
            return 2;
        int rc = 1;
        auto run = [&]() -> QCoro::Task<void> {
            rc = co_await storeSession(values);
            QCoreApplication::quit();
        };
        QTimer::singleShot(0, &app, [&] { (void)run(); });
        QGuiApplication::exec();
        return rc;
    }
    const QString target = args.contains(QStringLiteral("--shell")) ? QStringLiteral("homeShellPage")
                                                                   : QStringLiteral("loginScreen");
    pelvo::AppStartup startup(pelvo::AppStartup::defaultOptions());
    if (!startup.start())
        return 1;
    mark("start-up done");
    QQuickWindow *window = startup.window();
    // What the frame shows, noted while the GUI thread waits for the scene's synchronization.
    static QByteArray shown;
    static std::atomic_bool settled = false;
    static std::atomic_bool reported = false;
    QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [window, target, mark] {
        auto *stack = window->findChild<QQuickItem *>(QStringLiteral("pageStack"));
        auto *page = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        if (page && page->objectName() == target && !stack->property("busy").toBool())
            settled = true;
        if (timeline) {
            mark("scene synchronizing");
            shown = "frame swapped, page " + (page ? page->objectName().toUtf8() : QByteArray("none"))
                    + (stack && stack->property("busy").toBool() ? " (in transition)" : "");
        }
    }, Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [mark] {
        mark(shown.constData());
        if (!settled || reported.exchange(true))
            return;
        const double ms = msSinceProcessStart();
        QMetaObject::invokeMethod(qApp, [ms] {
            QTextStream(stdout) << "first_frame_ms " << ms << Qt::endl;
            QCoreApplication::quit();
        }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    return QGuiApplication::exec();
}
