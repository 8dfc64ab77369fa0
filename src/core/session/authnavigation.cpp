/*
 * Maps a session state to the single route that the page stack then holds. Hooks left empty in the
 * navigation are skipped, so a caller may supply only some of them.
 */
#include "session/authnavigation.h"

namespace pelvo {

void navigateOnAuthState(const std::optional<AuthState> &previous, const AuthState &next, const AuthNavigation &nav)
{
    auto replace = [&nav](const QString &route) {
        if (nav.replaceStack)
            nav.replaceStack({route});
    };
    switch (next.kind()) {
    case AuthState::Kind::signedIn:
        if (!previous || previous->kind() != AuthState::Kind::signedIn) {
            if (nav.refreshRemoteConfig)
                nav.refreshRemoteConfig();
            replace(authroutes::home);
        } else if (nav.currentRoute && nav.currentRoute() == authroutes::changePassword) {
            // Signed in before and after: a refreshed user leaves the open page alone, and only
            // the password page gives way to home.
            replace(authroutes::home);
        }
        return;
    case AuthState::Kind::totpRequired:
        replace(authroutes::totp);
        return;
    case AuthState::Kind::mustChangePassword:
        replace(authroutes::changePassword);
        return;
    case AuthState::Kind::signedOut:
        replace(authroutes::login);
        return;
    case AuthState::Kind::restoring:
        // The stack stays as it is until the restore ends in another state.
        return;
    }
}

} // namespace pelvo
