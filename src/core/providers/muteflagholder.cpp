/*
 * Keeps a mute switch in memory and copies it to the preferences, if there are any.
 */
#include "providers/muteflagholder.h"

#include <QSettings>

namespace pelvo {

MuteFlagHolder::MuteFlagHolder(QSettings *preferences, QString key, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_key(std::move(key))
{
    if (m_preferences) {
        const QVariant stored = m_preferences->value(m_key);
        m_muted = stored.isValid() && stored.toBool();
    }
}

void MuteFlagHolder::setMuted(bool muted)
{
    if (m_muted != muted) {
        m_muted = muted;
        emit mutedChanged();
    }
    // Written even when nothing changed, so setMuted(false) also stores a key that was absent
    // until then.
    if (m_preferences)
        m_preferences->setValue(m_key, muted);
}

} // namespace pelvo
