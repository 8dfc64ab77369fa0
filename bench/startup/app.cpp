#include "firstframe.h"
#include "router/approuter.h"
#include "startup/appstartup.h"
#include "store/securestore.h"

#include <QGuiApplication>
#include <QQuickItem>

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
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window] {
        auto *stack = window->findChild<QQuickItem *>(QStringLiteral("pageStack"));
        auto *page = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        if (!page || page->objectName() != QLatin1String("loginScreen"))
            return;
        static bool reported = false;
        if (std::exchange(reported, true))
            return;
        QTextStream(stdout) << "first_frame_ms " << msSinceProcessStart() << Qt::endl;
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    return QGuiApplication::exec();
}
