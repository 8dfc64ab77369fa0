#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrl>

// Blocking HTTP helper for tests: talks to an in-process sandbox while the event loop spins.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QJsonObject json;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool networkError = false;
};

class SandboxControl
{
public:
    explicit SandboxControl(QUrl root) : m_root(std::move(root)) {}

    // `path` is absolute on the server ("/v1/health", "/_sandbox/faults").
    HttpAnswer send(const QByteArray &method, const QString &path, const QByteArray &body = {},
                    const QList<QPair<QByteArray, QByteArray>> &headers = {}, int timeoutMs = 10000);
    HttpAnswer sendJson(const QByteArray &method, const QString &path, const QJsonObject &body)
    {
        return send(method, path, QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

private:
    QUrl m_root;
    QNetworkAccessManager m_nam;
};
