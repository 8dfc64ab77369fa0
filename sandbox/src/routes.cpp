#include "routes.h"

namespace sandbox {

void Routes::on(const char *method, const QString &pattern, Needs needs, Handler handler)
{
    Q_ASSERT_X(!needs.caller, "Routes::on", "a route that needs a caller takes it as an argument");
    m_server.route(QString::fromLatin1(method), pattern, needs, std::move(handler));
}

void Routes::on(const char *method, const QString &pattern, Needs needs, MemberHandler handler)
{
    needs.caller = true;
    m_server.route(QString::fromLatin1(method), pattern, needs, [handler = std::move(handler)](const Request &r) {
        // The server resolves the caller first; this only holds if a route bypassed it.
        if (!r.caller)
            return Reply::error(401, QStringLiteral("unauthorized"), QStringLiteral("missing or unknown token"));
        return handler(r, *r.caller);
    });
}

} // namespace sandbox
