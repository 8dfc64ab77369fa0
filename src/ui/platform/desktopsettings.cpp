/*
 * Keeps the desktop's display preferences in one shared object for C++ and QML. watchPortal
 * subscribes to the portal's changes and sends the first reads; replies and later signals both
 * pass through unwrap and apply into the setters, which notify bindings. Until something arrives,
 * the defaults hold.
 */
#include "platform/desktopsettings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QJSEngine>
#include <QLoggingCategory>

// Debug output is off by default, so a setting the portal lacks logs nothing unless the category
// is enabled.
Q_LOGGING_CATEGORY(lcDesktop, "pelvo.ui.desktop", QtInfoMsg)

namespace pelvo {

namespace {
const auto kService = QStringLiteral("org.freedesktop.portal.Desktop");
const auto kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const auto kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const auto kAppearance = QStringLiteral("org.freedesktop.appearance");
const auto kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const auto kGnomeA11y = QStringLiteral("org.gnome.desktop.a11y.interface");

DesktopSettings *s_instance = nullptr;

// The portal wraps the value in one or two variants depending on its version.
QVariant unwrap(QVariant v)
{
    // Loops until the value is no longer a QDBusVariant, so any depth of wrapping gives the same
    // plain value.
    while (v.canConvert<QDBusVariant>() && v.metaType() == QMetaType::fromType<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}
} // namespace

DesktopSettings::DesktopSettings(QObject *parent)
    : QObject(parent)
{
}

DesktopSettings *DesktopSettings::instance()
{
    if (!s_instance)
        s_instance = new DesktopSettings(QCoreApplication::instance());
    return s_instance;
}

DesktopSettings *DesktopSettings::create(QQmlEngine *, QJSEngine *)
{
    DesktopSettings *settings = instance();
    // The object belongs to the application; without this the QML engine would take ownership and
    // could delete it while C++ still uses it.
    QJSEngine::setObjectOwnership(settings, QJSEngine::CppOwnership);
    return settings;
}

void DesktopSettings::watchPortal()
{
    if (m_watching)
        return;
    // Set before the bus is checked, so a missing session bus is not tried again by later calls.
    m_watching = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the reads, so a change made while they are under way is not missed. The
    // slot is looked up by its signature as text, so the two must be changed together.
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    read(kAppearance, QStringLiteral("color-scheme"));
    read(kAppearance, QStringLiteral("contrast"));
    read(kGnomeInterface, QStringLiteral("enable-animations"));
    read(kGnomeA11y, QStringLiteral("high-contrast"));
}

void DesktopSettings::read(const QString &ns, const QString &key)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << ns << key;
    // The call is asynchronous, so a slow portal does not block the interface; after 2000 ms it
    // ends as an error, which leaves the current value alone.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, ns, key](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *w;
        if (reply.isError()) {
            qCDebug(lcDesktop) << "portal has no" << ns << key;
            return;
        }
        apply(ns, key, unwrap(QVariant::fromValue(reply.value())));
    });
}

void DesktopSettings::onSettingChanged(const QString &ns, const QString &key, const QDBusVariant &value)
{
    apply(ns, key, unwrap(value.variant()));
}

void DesktopSettings::apply(const QString &ns, const QString &key, const QVariant &value)
{
    // Other settings the portal announces match no branch and are ignored. A value that does not
    // convert to a number reads as 0, hence false.
    if (ns == kAppearance && key == QLatin1String("color-scheme"))
        setPrefersDark(value.toUInt() == 1); // 1: prefer dark, 2: prefer light, 0: no preference
    else if (ns == kAppearance && key == QLatin1String("contrast"))
        setHighContrast(value.toUInt() == 1);
    else if (ns == kGnomeInterface && key == QLatin1String("enable-animations"))
        setAnimationsEnabled(value.toBool());
    else if (ns == kGnomeA11y && key == QLatin1String("high-contrast"))
        setHighContrast(value.toBool());
}

void DesktopSettings::setPrefersDark(bool value)
{
    // A reply that repeats the current value, such as false at startup, emits nothing and bindings
    // are not evaluated again.
    if (m_prefersDark == value)
        return;
    m_prefersDark = value;
    emit prefersDarkChanged();
}

void DesktopSettings::setAnimationsEnabled(bool value)
{
    if (m_animationsEnabled == value)
        return;
    m_animationsEnabled = value;
    emit animationsEnabledChanged();
}

void DesktopSettings::setHighContrast(bool value)
{
    if (m_highContrast == value)
        return;
    m_highContrast = value;
    emit highContrastChanged();
}

} // namespace pelvo
