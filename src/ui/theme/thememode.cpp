/*
 * Keeps the appearance mode in memory and mirrors it to the settings as a name. The restore queued
 * by the constructor and a direct choice both end in publish, which signals only real changes. A
 * direct choice sets m_chosen, so a restore that runs later leaves it alone.
 */
#include "theme/thememode.h"

#include <QSettings>
#include <QTimer>

namespace pelvo {

ThemeModeHolder::ThemeModeHolder(QSettings *preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    // The first value is system; the stored one follows from the event loop.
    QTimer::singleShot(0, this, &ThemeModeHolder::restore);
}

QString ThemeModeHolder::modeName(Mode mode)
{
    switch (mode) {
    case Light:
        return QStringLiteral("light");
    case Dark:
        return QStringLiteral("dark");
    case System:
        break;
    }
    return QStringLiteral("system");
}

std::optional<ThemeModeHolder::Mode> ThemeModeHolder::modeFromName(const QString &name)
{
    for (Mode m : {System, Light, Dark})
        if (name == modeName(m))
            return m;
    return std::nullopt;
}

void ThemeModeHolder::restore()
{
    if (!m_preferences || m_chosen)
        return;
    const QVariant stored = m_preferences->value(QLatin1String(kPreferenceKey));
    // A missing key gives an invalid QVariant, which stops here and leaves the mode at system.
    if (stored.metaType().id() != QMetaType::QString)
        return;
    if (const auto mode = modeFromName(stored.toString()))
        publish(*mode);
}

void ThemeModeHolder::setThemeMode(Mode mode)
{
    // Set even when the mode stays the same, so choosing system still blocks the pending restore.
    m_chosen = true;
    publish(mode);
    if (m_preferences)
        m_preferences->setValue(QLatin1String(kPreferenceKey), modeName(mode)); // flushed by QSettings later
}

void ThemeModeHolder::publish(Mode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

} // namespace pelvo
