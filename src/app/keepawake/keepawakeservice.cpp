/*
 * Holds off the desktop's screen blanking through the ScreenSaver interface on the session bus.
 * toggle() records the wanted state, and reconcile() compares it with the held cookie and starts
 * at most one inhibit or uninhibit call at a time. The completion callback clears m_busy and,
 * unless an inhibit was refused, reconciles again, so changes made during a call are settled after
 * it. m_alive is shared with those callbacks, which must check it before touching a service that
 * may be gone.
 */
#include "keepawake/keepawakeservice.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusMessage>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKeepAwake, "pelvo.keepawake")

namespace pelvo {

namespace {

class DesktopScreenSaverBus final : public ScreenSaverBus
{
public:
    void inhibit(const QString &application, const QString &reason,
                 std::function<void(std::optional<quint32>)> done) override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Without a bus the callback runs before this method returns, so a caller has to put its
        // own state in order first.
        if (!bus.isConnected()) {
            done(std::nullopt);
            return;
        }
        auto message = QDBusMessage::createMethodCall(service(), path(), interface(), QStringLiteral("Inhibit"));
        message << application << reason;
        // The watcher has no parent and is the context of its own connection; the deleteLater() in
        // the handler is what frees it.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [done = std::move(done)](QDBusPendingCallWatcher *w) {
                             QDBusPendingReply<quint32> reply = *w;
                             w->deleteLater();
                             if (reply.isError()) {
                                 qCDebug(lcKeepAwake) << "inhibit refused:" << reply.error().name();
                                 done(std::nullopt);
                             } else {
                                 done(reply.value());
                             }
                         });
    }

    void uninhibit(quint32 cookie, std::function<void()> done) override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            done();
            return;
        }
        auto message = QDBusMessage::createMethodCall(service(), path(), interface(), QStringLiteral("UnInhibit"));
        message << cookie;
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [done = std::move(done)](QDBusPendingCallWatcher *w) {
                             // The reply is not examined: done() runs after an error as well, so
                             // the service can go on.
                             w->deleteLater();
                             done();
                         });
    }

private:
    static QString service() { return QStringLiteral("org.freedesktop.ScreenSaver"); }
    static QString path() { return QStringLiteral("/org/freedesktop/ScreenSaver"); }
    static QString interface() { return QStringLiteral("org.freedesktop.ScreenSaver"); }
};

} // namespace

KeepAwakeService::KeepAwakeService(std::unique_ptr<ScreenSaverBus> bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

KeepAwakeService::~KeepAwakeService()
{
    *m_alive = false;
    // Leaving the program releases the inhibition on the desktop side as well; ask anyway.
    if (m_cookie && m_bus)
        m_bus->uninhibit(*m_cookie, [] {});
}

std::unique_ptr<ScreenSaverBus> KeepAwakeService::desktopBus()
{
    return std::make_unique<DesktopScreenSaverBus>();
}

void KeepAwakeService::toggle(bool enabled)
{
    m_wanted = enabled;
    reconcile();
}

void KeepAwakeService::reconcile()
{
    if (m_busy || !m_bus)
        return;
    if (m_wanted && !m_cookie) {
        // Set before the call, because the bus may answer at once; set afterwards, it would
        // overwrite the callback's false and block every later step.
        m_busy = true;
        m_bus->inhibit(QStringLiteral("Pelvo"), QStringLiteral("Service in progress"),
                       [this, alive = m_alive](std::optional<quint32> cookie) {
                           if (!*alive)
                               return;
                           m_busy = false;
                           m_cookie = cookie;
                           // A refusal is final until the next toggle; no retry loop.
                           if (!cookie)
                               return;
                           // With toggle(true) and then toggle(false) during the call, cookie 7
                           // arrives while m_wanted is false, and this pass releases 7.
                           reconcile();
                       });
    } else if (!m_wanted && m_cookie) {
        m_busy = true;
        const quint32 cookie = *m_cookie;
        // Cleared before the call, so isInhibited() turns false at once and the destructor cannot
        // release the same cookie twice.
        m_cookie.reset();
        m_bus->uninhibit(cookie, [this, alive = m_alive] {
            if (!*alive)
                return;
            m_busy = false;
            reconcile();
        });
    }
}

} // namespace pelvo
