#pragma once

#include "records/enums.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QSettings;

namespace pelvo {

// The Station whose name is the text; kitchen when none is.
[[nodiscard]] Station stationFromName(QStringView name);

// The kitchen display's station filter, kept under "kitchen.station": none shows every station.
// The stored choice is read at once when the holder starts, so the first board already obeys it.
class KitchenStationHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the feature service")
    // The station's name, "" for all stations. Writing "" chooses all, any other text
    // stationFromName of it.
    Q_PROPERTY(QString station READ stationName WRITE setStationName NOTIFY stationChanged)
    Q_PROPERTY(bool allStations READ allStations NOTIFY stationChanged)

public:
    static constexpr auto kKey = "kitchen.station";

    explicit KitchenStationHolder(QSettings *preferences, QObject *parent = nullptr);

    const std::optional<Station> &station() const { return m_station; }
    QString stationName() const { return m_station ? enumName(*m_station) : QString(); }
    bool allStations() const { return !m_station.has_value(); }

    // Takes effect at once; the write is best effort.
    void setKitchenStation(std::optional<Station> station);
    void setStationName(const QString &name);

signals:
    void stationChanged();

private:
    QSettings *m_preferences;
    std::optional<Station> m_station;
};

} // namespace pelvo
