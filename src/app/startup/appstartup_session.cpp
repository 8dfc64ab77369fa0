#include "startup/appstartup.h"

#include "feedback/toastcontroller.h"
#include "i18n/translator.h"
#include "router/approuter.h"
#include "session/authcontroller.h"
#include "session/authnavigation.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace pelvo {

void AppStartup::connectSession()
{
    AppRouter *router = AppRouter::current();
    if (!router || !m_container)
        return;
    const AuthNavigation nav = router->authNavigation(true);
    AuthController *auth = m_container->authController();
    // Set once the session's state changes after this point: a page opened for the state found
    // here would then be out of date.
    auto moved = std::make_shared<bool>(false);
    connect(auth, &AuthController::stateChanged, router,
            [nav, moved](const AuthState &previous, const AuthState &next) {
                *moved = true;
                navigateOnAuthState(previous, next, nav);
            });
    connect(auth, &AuthController::sessionNotRemembered, router,
            [translator = QPointer<Translator>(m_translator.get())] {
                if (translator)
                    ToastController::instance()->show(translator->t(QStringLiteral("auth.notice.not_remembered")));
            });
    // A state known when the router was made opened its page as the first; one found since (a
    // session restored while the root view was made) opens its page a turn later.
    if (auth->state().kind() != AuthState::Kind::restoring && router->currentRoute() == authroutes::splash)
        QTimer::singleShot(0, router, [auth = QPointer<AuthController>(auth), nav, moved] {
            if (auth && !*moved)
                navigateOnAuthState(std::nullopt, auth->state(), nav);
        });
}

} // namespace pelvo
