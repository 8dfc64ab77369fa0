#pragma once

#include <QHostAddress>
#include <QJsonArray>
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

    // The sign-in of a demo business's user, as the program sends it.
    HttpAnswer login(const QString &email, const QString &password)
    {
        return sendJson("POST", QStringLiteral("/v1/auth/login"), {{"tenant", "demo"}, {"email", email}, {"password", password}});
    }
    // What the sandbox logged for `path`, oldest first.
    QJsonArray requests(const QString &path)
    {
        return send("GET", QStringLiteral("/_sandbox/requests?path=") + path).json.value("items").toArray();
    }
    // Arms a fault; false when the sandbox refused it.
    [[nodiscard]] bool fault(const QJsonObject &body)
    {
        return sendJson("POST", QStringLiteral("/_sandbox/faults"), body).status == 201;
    }

    // Writes `bytes` as they are on a fresh connection and reads one reply (by its Content-Length):
    // for request targets and headers that QNetworkAccessManager would rewrite or refuse.
    HttpAnswer sendRaw(const QByteArray &bytes, int timeoutMs = 10000) const
    {
        return sendRaw(QHostAddress(m_root.host()), quint16(m_root.port()), bytes, timeoutMs);
    }
    static HttpAnswer sendRaw(const QHostAddress &host, quint16 port, const QByteArray &bytes, int timeoutMs = 10000);

private:
    QUrl m_root;
    QNetworkAccessManager m_nam;
};
