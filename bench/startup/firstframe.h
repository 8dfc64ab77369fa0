#pragma once

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>

#include <chrono>
#include <ctime>

// Prints the time from process start to the first frame a window shows, in milliseconds, then
// quits. Process start comes from the kernel's own clock for this process.
inline double msSinceProcessStart()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // /proc/self/stat field 22 is the start time in clock ticks since boot.
    FILE *f = fopen("/proc/self/stat", "r");
    unsigned long long startTicks = 0;
    if (f) {
        char buf[1024];
        if (fgets(buf, sizeof buf, f)) {
            const char *p = strrchr(buf, ')');
            int field = 2;
            for (; p && *p; ++p)
                if (*p == ' ' && ++field == 22) {
                    startTicks = strtoull(p + 1, nullptr, 10);
                    break;
                }
        }
        fclose(f);
    }
    const double startMs = 1000.0 * double(startTicks) / double(sysconf(_SC_CLK_TCK));
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double bootMs = boot.tv_sec * 1000.0 + boot.tv_nsec / 1e6;
    return bootMs - startMs;
}

// The time is taken on the thread that swapped the frame, so work the GUI thread queued meanwhile
// does not count.
inline void reportFirstFrame(QQuickWindow *window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        const double ms = msSinceProcessStart();
        QMetaObject::invokeMethod(qApp, [ms] {
            QTextStream(stdout) << "first_frame_ms " << ms << Qt::endl;
            QCoreApplication::quit();
        }, Qt::QueuedConnection);
    }, static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
}
