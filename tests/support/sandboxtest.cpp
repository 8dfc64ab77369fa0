/*
 * Runs a sandbox server for a test and talks to it over HTTP and, if asked, over a web socket
 * whose frames a spy records. startSandbox() has to succeed first, as the HTTP calls go through
 * the client it makes. Access tokens are fetched at first use and kept until stopSandbox().
 * eventsDelivered() sends a numbered marker through the server's event hub and waits for it on the
 * socket, after which events() can be read.
 */
#include "sandboxtest.h"

#include <QDebug>
#include <QJsonDocument>
#include <QTest>

namespace {
// eventsDelivered() emits this type and events() filters it out, so both have to use the same
// string.
const char *const kMarker = "test.marker";
} // namespace

bool SandboxTest::startSandbox(bool watchEvents)
{
    // Tokens and frames of an earlier server must not carry over to the new one.
    stopSandbox();
    m_server = std::make_unique<sandbox::SandboxServer>();
    if (!m_server->start(0))
        return false;
    m_http = std::make_unique<SandboxControl>(m_server->baseUrl().adjusted(QUrl::RemovePath));
    if (!watchEvents)
        return true;
    QUrl ws = m_server->baseUrl();
    ws.setScheme("ws");
    ws.setPath(sandbox::SandboxServer::kSocketPath);
    // The ticket comes straight from the server's state, so the socket needs no sign-in over HTTP
    // first.
    ws.setQuery("ticket=" + m_server->state().issueTicket({"us_1", "s1", {}}));
    m_socket = std::make_unique<QWebSocket>();
    // The spy is attached before open(), so that the hello is recorded too; the wait below counts
    // on it.
    m_frames = std::make_unique<QSignalSpy>(m_socket.get(), &QWebSocket::textMessageReceived);
    m_socket->open(ws);
    return QTest::qWaitFor([this] { return m_frames->size() >= 1; }); // hello
}

void SandboxTest::stopSandbox()
{
    // Taken down in the reverse order of their making: the spy before the socket it watches, the
    // clients before the server.
    m_frames.reset();
    m_socket.reset();
    m_http.reset();
    m_server.reset();
    m_tokens.clear();
}

HttpAnswer SandboxTest::login(const QString &email, const QString &password)
{
    return m_http->login(email, password);
}

QString SandboxTest::tokenOf(const QString &who)
{
    if (!m_tokens.contains(who))
        m_tokens.insert(who, login(who + "@demo.pelvo.test", kDemoPassword).json.value("session").toObject().value("access_token").toString());
    return m_tokens.value(who);
}

HttpAnswer SandboxTest::as(const QString &who, const QByteArray &method, const QString &path, const QJsonObject &body,
                           int timeoutMs)
{
    // An empty object is sent as no body at all, not as "{}".
    const QByteArray bytes = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    return m_http->send(method, path, bytes, {{"Authorization", "Bearer " + tokenOf(who).toUtf8()}}, timeoutMs);
}

bool SandboxTest::eventsDelivered()
{
    if (!m_frames)
        return false;
    // stopSandbox() does not reset the count, so a number is not used twice by the same test
    // object.
    const int marker = ++m_markers;
    m_server->hub().emitEvent(QString::fromLatin1(kMarker), {}, {{"marker", marker}});
    return QTest::qWaitFor([&] {
        if (m_frames->isEmpty())
            return false;
        const QJsonObject last = QJsonDocument::fromJson(m_frames->last().first().toString().toUtf8()).object();
        // The number has to match as well: the marker of an earlier call may still be the last
        // frame and would end the wait at once.
        return last.value("type").toString() == QLatin1String(kMarker)
               && last.value("data").toObject().value("marker").toInt() == marker;
    });
}

QList<QJsonObject> SandboxTest::events() const
{
    QList<QJsonObject> out;
    if (!m_frames)
        return out;
    for (const auto &args : *m_frames) {
        // Each record of the spy is the signal's argument list, whose first entry is the frame's
        // text.
        const QJsonObject e = QJsonDocument::fromJson(args.first().toString().toUtf8()).object();
        const QString type = e.value("type").toString();
        if (type != QLatin1String("hello") && type != QLatin1String(kMarker))
            out.append(e);
    }
    return out;
}

QStringList SandboxTest::eventTypes() const
{
    QStringList out;
    for (const QJsonObject &e : events())
        out << e.value("type").toString();
    return out;
}

QJsonObject SandboxTest::line(const QString &product, int quantity, const QString &note)
{
    QJsonObject o{{"product_id", product}, {"quantity", quantity}};
    if (!note.isEmpty())
        o.insert("note", note);
    return o;
}

QJsonObject SandboxTest::byId(const QJsonArray &items, const QString &id)
{
    // The first match wins; an empty object means that no item has this id.
    for (const auto &v : items)
        if (v.toObject().value("id").toString() == id)
            return v.toObject();
    return {};
}

QJsonObject SandboxTest::openBill(const QString &table, const QString &waiterId, const QJsonArray &items)
{
    QJsonObject body{{"table_id", table}, {"items", items}};
    if (!waiterId.isEmpty())
        body.insert("waiter_id", waiterId);
    const HttpAnswer a = m_http->sendJson("POST", "/_sandbox/bills", body);
    // Any other status only warns; the caller still gets the answer's JSON and can tell from it
    // that no bill was opened.
    if (a.status != 201 && a.status != 200)
        qWarning() << "opening a bill failed" << a.status << a.body;
    return a.json;
}
