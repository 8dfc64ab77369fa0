#pragma once

#include "routes.h"

namespace sandbox {

// The photo storage that upload grants point at: one multipart post per grant, and the stored
// objects served back without sign-in.
class StorageRoutes : public Routes
{
public:
    explicit StorageRoutes(SandboxServer &server);

    // A grant for one upload of `contentType`, valid for ten minutes: {"url", "fields", "key"}.
    static QJsonObject grant(SandboxServer &server, const QString &contentType);
    // The absolute address of a stored object, or "" when nothing was uploaded under the key.
    static QString objectUrl(SandboxServer &server, const QString &key);
};

// One part of a multipart/form-data body.
struct FormPart {
    QString name;
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};
// The parts of a multipart/form-data body; empty when the body does not read as one.
QList<FormPart> readMultipart(const QByteArray &contentTypeHeader, const QByteArray &body);

} // namespace sandbox
