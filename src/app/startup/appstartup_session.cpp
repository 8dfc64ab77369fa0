#include "startup/appstartup.h"

#include "config/remoteconfignotifier.h"
#include "router/approuter.h"
#include "session/authcontroller.h"
#include "session/authnavigation.h"

namespace pelvo {

void AppStartup::connectSession()
{
    AppRouter *router = AppRouter::current();
    if (!router || !m_container)
        return;
    AuthNavigation nav;
    QPointer<AppRouter> guard(router);
    nav.currentRoute = [guard] { return guard ? guard->currentRoute() : QString(); };
    nav.replaceStack = [guard](const QStringList &names) {
        if (guard)
            guard->replaceStack(names);
    };
    nav.refreshRemoteConfig = [container = QPointer<AppContainer>(m_container.get())] {
        if (container)
            container->remoteConfig()->refresh();
    };
    AuthController *auth = m_container->authController();
    connect(auth, &AuthController::stateChanged, router,
            [nav](const AuthState &previous, const AuthState &next) { navigateOnAuthState(previous, next, nav); });
    if (auth->state().kind() != AuthState::Kind::restoring)
        navigateOnAuthState(std::nullopt, auth->state(), nav);
}

} // namespace pelvo
