/*
 * Answers the health check and gives tests their levers over the running sandbox. Each route is a
 * thin lambda that checks the body and hands the work to a shared part of the server: the fault
 * table, the realtime hub, the request log or the state. Clock and maintenance changes are written
 * to the state, so other routes that read it see them from then on. Apart from health, the routes
 * are registered as control calls.
 */
#include "routes_frame.h"

#include <QJsonDocument>

namespace sandbox {

namespace {

// Close codes a server may send: not the reserved 1004-1006 and 1015, nothing past 4999.
bool isCloseCode(qint64 code)
{
    // The last condition also shuts out the gap from 1016 to 2999. So 1012 and 4401 pass, while
    // 1005 and 2000 do not.
    return code >= 1000 && code <= 4999 && code != 1004 && code != 1005 && code != 1006 && code != 1015
           && (code < 1016 || code >= 3000);
}

} // namespace

FrameRoutes::FrameRoutes(SandboxServer &server)
    : Routes(server)
{
    // The time comes from the sandbox's clock, so a shift made through the clock control shows up
    // here.
    on("GET", QStringLiteral("/v1/health"), needs::open, [this](const Request &) {
        return Reply::json({{QStringLiteral("status"), QStringLiteral("ok")},
                            {QStringLiteral("server_time"), SandboxState::iso(state().now())}});
    });

    on("POST", QStringLiteral("/_sandbox/reset"), needs::control, [this](const Request &) {
        // Written with this-> because the constructor's parameter has the same name and would hide
        // the member function.
        this->server().reset();
        return Reply::json({});
    });

    on("POST", QStringLiteral("/_sandbox/faults"), needs::control, [this](const Request &r) {
        Refusal refusal;
        // On failure add returns no id and the reason is read from refusal, so refusal counts only
        // in that branch.
        const auto id = faults().add(r.body, &refusal);
        if (!id)
            return Reply::error(refusal.status, refusal.code, refusal.message);
        return Reply::json({{QStringLiteral("id"), *id}}, 201);
    });
    on("GET", QStringLiteral("/_sandbox/faults"), needs::control, [this](const Request &) { return Reply::list(faults().list()); });
    on("DELETE", QStringLiteral("/_sandbox/faults"), needs::control, [this](const Request &) {
        faults().clear();
        return Reply::json({});
    });
    on("DELETE", QStringLiteral("/_sandbox/faults/:id"), needs::control, [this](const Request &r) {
        return faults().remove(r.param(QStringLiteral("id"))) ? Reply::json({}) : Reply::error(404, QStringLiteral("not_found"));
    });

    on("POST", QStringLiteral("/_sandbox/realtime/close"), needs::control, [this](const Request &r) {
        const QJsonValue code = r.body.value(QStringLiteral("code"));
        // A missing code is fine and falls back to 4401 below, but null is refused. For 4401.5
        // toInt gives 0, so the comparison fails and the fraction is caught.
        if (!code.isUndefined() && (!code.isDouble() || code.toDouble() != double(code.toInt()) || !isCloseCode(code.toInt())))
            return Reply::error(400, QStringLiteral("invalid_close_code"), QStringLiteral("code is not a close code a server may send"));
        const int closed = hub().close(r.body.value(QStringLiteral("user_id")).toString(), QString(),
                                        r.body.value(QStringLiteral("code")).toInt(4401),
                                        r.body.value(QStringLiteral("reason")).toString(),
                                        r.body.value(QStringLiteral("abort")).toBool());
        return Reply::json({{QStringLiteral("closed"), closed}});
    });
    on("POST", QStringLiteral("/_sandbox/realtime/emit"), needs::control, [this](const Request &r) {
        // The mere presence of raw decides, even when it is empty; type, branch_id and data are
        // then ignored. Raw text skips the event form, which lets a test send clients a message
        // that is not a proper event.
        if (r.body.contains(QStringLiteral("raw"))) {
            hub().sendRaw(r.body.value(QStringLiteral("raw")).toString().toUtf8(),
                           r.body.value(QStringLiteral("binary")).toBool());
        } else {
            const QString type = r.body.value(QStringLiteral("type")).toString();
            if (type.isEmpty())
                return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("type is required"));
            hub().emitEvent(type, r.body.value(QStringLiteral("branch_id")).toString(),
                             r.body.value(QStringLiteral("data")).toObject());
        }
        return Reply::json({});
    });
    on("GET", QStringLiteral("/_sandbox/realtime/sockets"), needs::control, [this](const Request &) { return Reply::list(hub().sockets()); });

    on("GET", QStringLiteral("/_sandbox/requests"), needs::control, [this](const Request &r) {
        // Upper-cased because the comparison below is exact, so a query for get is compared as
        // GET.
        const QString method = r.query.queryItemValue(QStringLiteral("method")).toUpper();
        // By default queryItemValue can leave some percent codes in place; the pattern needs the
        // plain characters.
        const QString path = r.query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded);
        const qint64 since = r.query.queryItemValue(QStringLiteral("since")).toLongLong();
        // An empty path is compiled too, but its result is never used: the tests below look at
        // path first, and past the check a non-empty path surely has a pattern to dereference.
        const auto pattern = FaultTable::compile(path);
        if (!path.isEmpty() && !pattern)
            return Reply::error(400, QStringLiteral("invalid_pattern"), QStringLiteral("path is not a pattern"));
        QJsonArray items;
        for (const QJsonObject &e : log().entries()) {
            if (!method.isEmpty() && e.value(QStringLiteral("method")).toString() != method)
                continue;
            // Empty parts are skipped so that the leading slash does not yield an empty first
            // segment.
            if (!path.isEmpty()
                && !FaultTable::matchSegments(*pattern, e.value(QStringLiteral("path")).toString().split(QLatin1Char('/'), Qt::SkipEmptyParts)))
                continue;
            // The bound is exclusive: since=7 returns entries from 8 on, so a client can pass the
            // last seq it has seen. A missing or unreadable value counts as 0.
            if (e.value(QStringLiteral("seq")).toInteger() <= since)
                continue;
            items.append(e);
        }
        return Reply::list(items);
    });
    on("DELETE", QStringLiteral("/_sandbox/requests"), needs::control, [this](const Request &) {
        log().clear();
        return Reply::json({});
    });

    on("POST", QStringLiteral("/_sandbox/clock"), needs::control, [this](const Request &r) {
        // A hundred years either way; further out the date arithmetic overflows.
        constexpr qint64 kMaxShift = qint64(100) * 366 * 24 * 3600;
        // now wins when both keys are sent. Its distance is measured from the real clock and not
        // the shifted one, so repeated calls cannot creep past the limit.
        if (r.body.contains(QStringLiteral("now"))) {
            const QDateTime t = QDateTime::fromString(r.body.value(QStringLiteral("now")).toString(), Qt::ISODateWithMs);
            if (!t.isValid())
                return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("now is not a date-time"));
            if (qAbs(QDateTime::currentDateTimeUtc().secsTo(t)) > kMaxShift)
                return Reply::error(400, QStringLiteral("invalid_clock"), QStringLiteral("now is more than a hundred years away"));
            state().setNow(t);
        } else {
            // A missing offset counts as 0. The range test comes first, and the last comparison
            // refuses fractions such as 1.5, for which toInteger gives 0.
            const QJsonValue offset = r.body.value(QStringLiteral("offset_seconds"));
            if (!offset.isUndefined()
                && (!offset.isDouble() || !(qAbs(offset.toDouble()) <= double(kMaxShift)) || offset.toDouble() != double(offset.toInteger())))
                return Reply::error(400, QStringLiteral("invalid_clock"), QStringLiteral("offset_seconds is not a whole number within a hundred years"));
            state().setClockOffset(offset.toInteger());
        }
        return Reply::json({{QStringLiteral("now"), SandboxState::iso(state().now())}});
    });

    on("POST", QStringLiteral("/_sandbox/maintenance"), needs::control, [this](const Request &r) {
        // An empty body switches maintenance off. The state is set before the event goes out, so a
        // client that reloads the configuration on hearing it finds the new value.
        state().setMaintenance(r.body.value(QStringLiteral("active")).toBool(),
                               r.body.value(QStringLiteral("message")).toString());
        hub().emitEvent(QStringLiteral("config.changed"), QString(), {});
        return Reply::json({});
    });
}

} // namespace sandbox
