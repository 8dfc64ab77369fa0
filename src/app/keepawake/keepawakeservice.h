#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace pelvo {

// The desktop's screen-blanking inhibition, behind a seam so tests can count calls.
class ScreenSaverBus
{
public:
    virtual ~ScreenSaverBus() = default;
    // Completes with the cookie, or none when the desktop refused or did not answer.
    virtual void inhibit(const QString &application, const QString &reason,
                         std::function<void(std::optional<quint32>)> done) = 0;
    virtual void uninhibit(quint32 cookie, std::function<void()> done) = 0;
};

// Keeps at most one inhibition alive. Calls are reconciled one at a time, so a quick
// true/false/true never leaves a stray cookie behind; every failure is swallowed.
class KeepAwakeService : public QObject
{
    Q_OBJECT

public:
    explicit KeepAwakeService(std::unique_ptr<ScreenSaverBus> bus, QObject *parent = nullptr);
    ~KeepAwakeService() override;

    // org.freedesktop.ScreenSaver on the session bus.
    static std::unique_ptr<ScreenSaverBus> desktopBus();

    void toggle(bool enabled);
    bool isInhibited() const { return m_cookie.has_value(); }

private:
    void reconcile();

    std::unique_ptr<ScreenSaverBus> m_bus;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::optional<quint32> m_cookie;
    bool m_wanted = false;
    bool m_busy = false;
};

} // namespace pelvo
