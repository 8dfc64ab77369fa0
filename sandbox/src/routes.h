#pragma once

#include "sandboxserver.h"

#include <memory>
#include <vector>

namespace sandbox {

// One area of the service (auth, config, branches, ...): its routes, what each needs, its state.
//
// To add an area:
//  1. routes_<area>.h/.cpp: `class XRoutes : public Routes`; its constructor lists the routes,
//        on("GET", QStringLiteral("/v1/tables/:id"), needs::member,
//           [this](const Request &r, const Caller &caller) { ... });
//     The Needs value is the whole access rule: the server refuses the request before the handler
//     runs (404 to other peers, 503 in maintenance, 401 without a live token). A route that needs
//     a caller takes `const Caller &`; one that does not takes only the request.
//  2. Keep the area's own state in the class and restore it in reset(), which runs on every reset.
//  3. Add one line to makeAreas() in areas.cpp. The server core stays as it is.
class Routes
{
public:
    explicit Routes(SandboxServer &server) : m_server(server) {}
    virtual ~Routes() = default;
    Routes(const Routes &) = delete;
    Routes &operator=(const Routes &) = delete;

    // After the shared state was restored from the seed.
    virtual void reset() {}

protected:
    void on(const char *method, const QString &pattern, Needs needs, Handler handler);
    void on(const char *method, const QString &pattern, Needs needs, MemberHandler handler);

    SandboxServer &server() const { return m_server; }
    SandboxState &state() const { return m_server.state(); }
    AuthBook &auth() const { return m_server.auth(); }
    RealtimeHub &hub() const { return m_server.hub(); }
    FaultTable &faults() const { return m_server.faults(); }
    RequestLog &log() const { return m_server.log(); }

private:
    SandboxServer &m_server;
};

// Every area, in the order their routes are matched.
std::vector<std::unique_ptr<Routes>> makeAreas(SandboxServer &server);

} // namespace sandbox
