#pragma once

#include "sandboxcontrol.h"
#include "sandboxserver.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStringList>
#include <QWebSocket>

#include <memory>

// Base of the tests that talk to a sandbox of their own over HTTP: the server, its control client,
// the demo users signed in by name, and optionally a socket that keeps every event the server sends.
// It declares no slots, so none of it runs as a test case.
class SandboxTest : public QObject
{
public:
    static inline const QString kDemoPassword = QStringLiteral("Pelvo-Demo-2026");
    static QString errorCode(const HttpAnswer &a) { return a.json.value("error").toObject().value("code").toString(); }
    // An order line as the order call and the bill control take it.
    static QJsonObject line(const QString &product, int quantity, const QString &note = {});
    static QJsonObject byId(const QJsonArray &items, const QString &id);

protected:
    std::unique_ptr<sandbox::SandboxServer> m_server;
    std::unique_ptr<SandboxControl> m_http;
    std::unique_ptr<QWebSocket> m_socket;
    std::unique_ptr<QSignalSpy> m_frames;
    QHash<QString, QString> m_tokens;
    int m_markers = 0;

    // Starts a fresh sandbox; with `watchEvents` also a socket of the owner's, ready once its hello came.
    bool startSandbox(bool watchEvents = true);
    void stopSandbox();

    HttpAnswer login(const QString &email, const QString &password);
    // The access token of the demo user "<who>@demo.pelvo.test", signed in once per sandbox.
    QString tokenOf(const QString &who);
    HttpAnswer as(const QString &who, const QByteArray &method, const QString &path, const QJsonObject &body = {},
                  int timeoutMs = 10000);

    // Opens a bill on `table` through the sandbox control, taken by `waiterId` (the seed's owner when empty).
    QJsonObject openBill(const QString &table, const QString &waiterId, const QJsonArray &items);

    // Waits until every event the server sent so far has reached the socket: a marker sent after
    // them comes last on the same connection. For "nothing was announced" without a wait.
    [[nodiscard]] bool eventsDelivered();
    // The events the socket received, without its hello and the markers.
    QList<QJsonObject> events() const;
    QStringList eventTypes() const;
};
