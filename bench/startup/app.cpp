#include "firstframe.h"
#include "router/approuter.h"
#include "startup/appstartup.h"
#include "store/securestore.h"

#include <QGuiApplication>
#include <QQuickItem>

#include <atomic>

// The app's first frame, or with --login the first frame that shows the sign-in page (no stored
// session, so the start goes straight there). Secrets stay in memory: this measures the screen.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const bool untilLogin = app.arguments().contains(QStringLiteral("--login"));
    auto options = pelvo::AppStartup::defaultOptions();
    options.makeSecureStore = [] { return new pelvo::MemorySecureStore; };
    pelvo::AppStartup startup(options);
    if (!startup.start())
        return 1;
    QQuickWindow *window = startup.window();
    if (!untilLogin) {
        reportFirstFrame(window);
        return QGuiApplication::exec();
    }
    // The page must be current when a frame's scene is synchronized, and that frame swapped: the
    // check runs on the render thread while the GUI thread waits, the time is taken at the swap.
    static std::atomic_bool synced = false;
    static std::atomic_bool reported = false;
    QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [window] {
        auto *stack = window->findChild<QQuickItem *>(QStringLiteral("pageStack"));
        auto *page = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        if (page && page->objectName() == QLatin1String("loginScreen"))
            synced = true;
    }, Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        if (!synced || reported.exchange(true))
            return;
        const double ms = msSinceProcessStart();
        QMetaObject::invokeMethod(qApp, [ms] {
            QTextStream(stdout) << "first_frame_ms " << ms << Qt::endl;
            QCoreApplication::quit();
        }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    return QGuiApplication::exec();
}
