#pragma once

#include <QString>

// The demo business's users, read from the sandbox's seed, so tests sign in as the data says.
struct DemoUser {
    QString id;
    QString email;
    QString name;
    QString role;
    QString password;
    QString totpSecret; // empty without two-step sign-in
    bool mustChangePassword = false;
};

namespace demo {

QString tenant();
DemoUser owner();
DemoUser managerWithTotp();
DemoUser waiter();
DemoUser kitchen();
DemoUser mustChangePassword();

// The current RFC 6238 code of a base32 secret, computed here independently of the sandbox.
QString totpNow(const QString &base32Secret);

} // namespace demo
