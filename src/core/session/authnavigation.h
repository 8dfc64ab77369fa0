#pragma once

#include "records/session.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace pelvo {

// What the page stack needs from the app's router, so that the session core does not depend on it.
struct AuthNavigation {
    std::function<QString()> currentRoute;
    std::function<void(const QStringList &)> replaceStack;
    // Started without waiting.
    std::function<void()> refreshRemoteConfig;
};

namespace authroutes {
inline const QString splash = QStringLiteral("SplashRoute");
inline const QString home = QStringLiteral("HomeShellRoute");
inline const QString totp = QStringLiteral("TotpRoute");
inline const QString changePassword = QStringLiteral("ChangePasswordRoute");
inline const QString login = QStringLiteral("LoginRoute");
} // namespace authroutes

// Turns a change of the session state into a new page stack of exactly one route. A fresh
// sign-in also refreshes the remote configuration; a change within one signed-in session only
// leaves the password page.
void navigateOnAuthState(const std::optional<AuthState> &previous, const AuthState &next, const AuthNavigation &nav);

} // namespace pelvo
