#include "startup/appstartup.h"

#include "config/remoteconfigholder.h"
#include "feedback/toastcontroller.h"
#include "i18n/translator.h"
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
    connect(auth, &AuthController::sessionNotRemembered, router,
            [translator = QPointer<Translator>(m_translator.get())] {
                if (translator)
                    ToastController::instance()->show(translator->t(QStringLiteral("auth.notice.not_remembered")));
            });
    if (auth->state().kind() != AuthState::Kind::restoring)
        navigateOnAuthState(std::nullopt, auth->state(), nav);
}

} // namespace pelvo
