#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QSettings;

namespace pelvo {

// A sound switch kept in the preference store ("kitchen.muted", "ready.muted"). The stored value
// is read at once when the holder starts, so the first chime already obeys it.
class MuteFlagHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the container")
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY mutedChanged)

public:
    static constexpr auto kKitchenKey = "kitchen.muted";
    static constexpr auto kReadyKey = "ready.muted";

    MuteFlagHolder(QSettings *preferences, QString key, QObject *parent = nullptr);

    bool muted() const { return m_muted; }
    // Takes effect at once; the write is best effort.
    void setMuted(bool muted);

signals:
    void mutedChanged();

private:
    QSettings *m_preferences;
    QString m_key;
    bool m_muted = false;
};

} // namespace pelvo
