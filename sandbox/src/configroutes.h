#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>

namespace sandbox {

class SandboxServer;

// The one global configuration document, the remote texts per language, and the maintenance
// switch, with their controls.
class ConfigRoutes : public QObject
{
    Q_OBJECT

public:
    explicit ConfigRoutes(SandboxServer *server);

    QJsonObject document() const;
    bool maintenanceActive() const { return m_maintenance; }
    void setMaintenance(bool active, const QString &message);
    void mergeConfig(const QJsonObject &partial);
    void setTranslations(const QString &code, const QJsonObject &items);

private:
    void reset();
    void announceChange();

    SandboxServer *m_server;
    QJsonObject m_config;
    QHash<QString, QJsonObject> m_translations;
    bool m_maintenance = false;
    QString m_maintenanceMessage;
};

} // namespace sandbox
