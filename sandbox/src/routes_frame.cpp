#include "sandboxserver.h"

#include <QJsonDocument>

namespace sandbox {

void SandboxServer::registerFrameRoutes()
{
    route(QStringLiteral("GET"), QStringLiteral("/v1/health"), [this](const Request &) {
        return Reply::json({{QStringLiteral("status"), QStringLiteral("ok")},
                            {QStringLiteral("server_time"), SandboxState::iso(m_state.now())}});
    });
}

void SandboxServer::registerControlRoutes()
{
    const QString post = QStringLiteral("POST"), get = QStringLiteral("GET"), del = QStringLiteral("DELETE"),
                  put = QStringLiteral("PUT");

    route(post, QStringLiteral("/_sandbox/reset"), [this](const Request &) {
        reset();
        return Reply::json({});
    });

    route(post, QStringLiteral("/_sandbox/faults"), [this](const Request &r) {
        QString error;
        const auto id = m_faults.add(r.body, &error);
        if (!id)
            return Reply::error(422, QStringLiteral("invalid_body"), error);
        return Reply::json({{QStringLiteral("id"), *id}}, 201);
    });
    route(get, QStringLiteral("/_sandbox/faults"), [this](const Request &) { return Reply::list(m_faults.list()); });
    route(del, QStringLiteral("/_sandbox/faults"), [this](const Request &) {
        m_faults.clear();
        return Reply::json({});
    });
    route(del, QStringLiteral("/_sandbox/faults/:id"), [this](const Request &r) {
        return m_faults.remove(r.param(QStringLiteral("id"))) ? Reply::json({}) : Reply::error(404, QStringLiteral("not_found"));
    });

    route(post, QStringLiteral("/_sandbox/realtime/close"), [this](const Request &r) {
        const int closed = m_hub->close(r.body.value(QStringLiteral("user_id")).toString(), QString(),
                                        r.body.value(QStringLiteral("code")).toInt(4401),
                                        r.body.value(QStringLiteral("reason")).toString(),
                                        r.body.value(QStringLiteral("abort")).toBool());
        return Reply::json({{QStringLiteral("closed"), closed}});
    });
    route(post, QStringLiteral("/_sandbox/realtime/emit"), [this](const Request &r) {
        if (r.body.contains(QStringLiteral("raw"))) {
            m_hub->sendRaw(r.body.value(QStringLiteral("raw")).toString().toUtf8(),
                           r.body.value(QStringLiteral("binary")).toBool());
        } else {
            const QString type = r.body.value(QStringLiteral("type")).toString();
            if (type.isEmpty())
                return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("type is required"));
            m_hub->emitEvent(type, r.body.value(QStringLiteral("branch_id")).toString(),
                             r.body.value(QStringLiteral("data")).toObject());
        }
        return Reply::json({});
    });
    route(get, QStringLiteral("/_sandbox/realtime/sockets"), [this](const Request &) { return Reply::list(m_hub->sockets()); });

    route(get, QStringLiteral("/_sandbox/requests"), [this](const Request &r) {
        const QString method = r.query.queryItemValue(QStringLiteral("method")).toUpper();
        const QString path = r.query.queryItemValue(QStringLiteral("path"));
        const qint64 since = r.query.queryItemValue(QStringLiteral("since")).toLongLong();
        QJsonArray items;
        for (const auto &v : std::as_const(m_log)) {
            const QJsonObject e = v.toObject();
            if (!method.isEmpty() && e.value(QStringLiteral("method")).toString() != method)
                continue;
            if (!path.isEmpty() && !FaultTable::matches(path, e.value(QStringLiteral("path")).toString()))
                continue;
            if (e.value(QStringLiteral("seq")).toInteger() <= since)
                continue;
            items.append(e);
        }
        return Reply::list(items);
    });
    route(del, QStringLiteral("/_sandbox/requests"), [this](const Request &) {
        m_log = {};
        return Reply::json({});
    });

    route(post, QStringLiteral("/_sandbox/clock"), [this](const Request &r) {
        if (r.body.contains(QStringLiteral("now"))) {
            const QDateTime t = QDateTime::fromString(r.body.value(QStringLiteral("now")).toString(), Qt::ISODateWithMs);
            if (!t.isValid())
                return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("now is not a date-time"));
            m_state.setNow(t);
        } else {
            m_state.setClockOffset(r.body.value(QStringLiteral("offset_seconds")).toInteger());
        }
        return Reply::json({{QStringLiteral("now"), SandboxState::iso(m_state.now())}});
    });
    Q_UNUSED(put);
}

} // namespace sandbox
