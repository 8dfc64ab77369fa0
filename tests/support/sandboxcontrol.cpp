/*
 * Sends a request and blocks until the answer is in, with an event loop running so that a server
 * in the same thread can do its part. One way goes through QNetworkAccessManager; the other writes
 * the caller's bytes to a TCP socket and parses the reply itself. Both fill the same answer: a
 * status of 0 comes with networkError set, and the JSON object is empty when the body holds none.
 */
#include "sandboxcontrol.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

HttpAnswer SandboxControl::send(const QByteArray &method, const QString &path, const QByteArray &body,
                                const QList<QPair<QByteArray, QByteArray>> &headers, int timeoutMs)
{
    QUrl url = m_root;
    // setPath() would take a '?' as part of the path, so the query is split off: "/a?path=/b"
    // gives the path "/a" and the query "path=/b".
    const qsizetype q = path.indexOf(QLatin1Char('?'));
    url.setPath(q < 0 ? path : path.left(q));
    if (q >= 0)
        url.setQuery(path.mid(q + 1));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    for (const auto &[k, v] : headers)
        request.setRawHeader(k, v);
    QNetworkReply *reply = m_nam.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context, so a timer still running when this call returns dies with
    // it.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    HttpAnswer answer;
    if (!reply->isFinished()) {
        reply->abort();
        answer.networkError = true;
    }
    // An HTTP error such as 404 still has a status and is no network error; with no response the
    // attribute is invalid and reads as 0.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.networkError = answer.networkError || (answer.status == 0);
    answer.body = reply->readAll();
    answer.json = QJsonDocument::fromJson(answer.body).object();
    answer.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    return answer;
}

HttpAnswer SandboxControl::sendRaw(const QHostAddress &host, quint16 port, const QByteArray &bytes, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(host, port);
    QByteArray in;
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { in += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] { socket.write(bytes); });
    HttpAnswer answer;
    qsizetype bodyStart = -1;
    qsizetype length = -1;
    const bool complete = QTest::qWaitFor([&] {
        if (bodyStart < 0) {
            const qsizetype end = in.indexOf("\r\n\r\n");
            // Until the blank line after the headers is in, only a closed connection ends the wait
            // early; the status is then still 0.
            if (end < 0)
                return socket.state() == QAbstractSocket::UnconnectedState;
            bodyStart = end + 4;
            const QList<QByteArray> lines = in.left(end).split('\n');
            // "HTTP/1.1 204 No Content" gives 204; a line without a second word gives 0.
            answer.status = lines.value(0).split(' ').value(1).toInt();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon <= 0)
                    continue;
                answer.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
                if (line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
                    length = line.mid(colon + 1).trimmed().toLongLong();
            }
        }
        // With the body starting at byte 40 and a Content-Length of 5, the wait ends at 45 bytes,
        // or sooner if the server closes.
        return in.size() - bodyStart >= qMax<qsizetype>(length, 0) || socket.state() == QAbstractSocket::UnconnectedState;
    }, timeoutMs);
    if (bodyStart >= 0)
        answer.body = in.mid(bodyStart, length >= 0 ? length : -1);
    answer.json = QJsonDocument::fromJson(answer.body).object();
    answer.networkError = !complete || answer.status == 0;
    socket.abort();
    return answer;
}
