#pragma once

#include "routes.h"

#include <QHash>
#include <QJsonObject>

namespace sandbox {

// The one global configuration document and the remote texts per language, with their controls.
// The maintenance switch lives in the state; the document reports it.
class ConfigRoutes : public Routes
{
public:
    explicit ConfigRoutes(SandboxServer &server);

    QJsonObject document() const;
    void mergeConfig(const QJsonObject &partial);
    void setTranslations(const QString &code, const QJsonObject &items);

    void reset() override;

private:
    void announceChange();

    QJsonObject m_config;
    QHash<QString, QJsonObject> m_translations;
};

} // namespace sandbox
