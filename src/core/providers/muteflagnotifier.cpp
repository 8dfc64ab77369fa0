/*
 * Reads a mute flag from the preferences at construction and writes it back on setMuted().
 */
#include "providers/muteflagnotifier.h"

#include <QSettings>

namespace pelvo {

MuteFlagNotifier::MuteFlagNotifier(QSettings *preferences, QString key, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_key(std::move(key))
{
    if (m_preferences) {
        const QVariant stored = m_preferences->value(m_key);
        m_muted = stored.isValid() && stored.toBool();
    }
}

void MuteFlagNotifier::setMuted(bool muted)
{
    if (m_muted != muted) {
        m_muted = muted;
        // Emitted before the value is stored, so a directly connected slot must ask this object,
        // not the preferences.
        emit mutedChanged();
    }
    if (m_preferences)
        m_preferences->setValue(m_key, muted);
}

} // namespace pelvo
