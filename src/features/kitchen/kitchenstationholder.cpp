/*
 * Keeps the chosen station in memory and in the settings: the constructor reads it once, and later
 * both setters pass through setKitchenStation, which signals and stores it.
 */
#include "kitchenstationholder.h"

#include <QSettings>

namespace pelvo {

Station stationFromName(QStringView name)
{
    return parseStation(name);
}

KitchenStationHolder::KitchenStationHolder(QSettings *preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    if (!m_preferences)
        return;
    const QString stored = m_preferences->value(QLatin1StringView(kKey)).toString();
    if (!stored.isEmpty())
        m_station = stationFromName(stored);
}

void KitchenStationHolder::setKitchenStation(std::optional<Station> station)
{
    if (m_station != station) {
        m_station = station;
        emit stationChanged();
    }
    // Runs also when the station is unchanged. No station is written as an empty string, which the
    // constructor reads as none.
    if (m_preferences)
        m_preferences->setValue(QLatin1StringView(kKey), stationName());
}

void KitchenStationHolder::setStationName(const QString &name)
{
    setKitchenStation(name.isEmpty() ? std::nullopt : std::optional<Station>(stationFromName(name)));
}

} // namespace pelvo
