#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>

namespace sandbox {

class SandboxServer;

// The one global configuration document and the remote texts per language, with their controls.
// The maintenance switch lives in the state; the document reports it.
class ConfigRoutes : public QObject
{
    Q_OBJECT

public:
    explicit ConfigRoutes(SandboxServer *server);

    QJsonObject document() const;
    void mergeConfig(const QJsonObject &partial);
    void setTranslations(const QString &code, const QJsonObject &items);

private:
    void reset();
    void announceChange();

    SandboxServer *m_server;
    QJsonObject m_config;
    QHash<QString, QJsonObject> m_translations;
};

} // namespace sandbox
