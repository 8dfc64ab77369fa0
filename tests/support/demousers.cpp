/*
 * Picks demo accounts from the sandbox's seed by role and flags, and computes the one-time codes
 * for those with two-step sign-in. The seed is built once, on first use, and each lookup walks its
 * users from the start and returns the first match. A lookup without a match ends the process, so
 * callers need no check for a missing user.
 */
#include "demousers.h"

#include "sandboxserver.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageAuthenticationCode>

#include <functional>

namespace demo {

namespace {

const QJsonObject &seed()
{
    static const QJsonObject s = sandbox::SandboxServer::demoSeed();
    return s;
}

DemoUser first(const std::function<bool(const QJsonObject &)> &matches, const char *what)
{
    for (const auto &value : seed().value(QLatin1String("users")).toArray()) {
        const QJsonObject u = value.toObject();
        if (!matches(u))
            continue;
        DemoUser user;
        user.id = u.value(QLatin1String("id")).toString();
        user.email = u.value(QLatin1String("email")).toString();
        user.name = u.value(QLatin1String("name")).toString();
        user.role = u.value(QLatin1String("role")).toString();
        user.password = u.value(QLatin1String("password")).toString();
        // A secret listed for a user whose flag is off is not copied, so a non-empty totpSecret
        // means that a code is needed.
        if (u.value(QLatin1String("totp_enabled")).toBool())
            user.totpSecret = u.value(QLatin1String("totp_secret")).toString();
        user.mustChangePassword = u.value(QLatin1String("must_change_password")).toBool();
        return user;
    }
    // qFatal does not return, which is why no return statement follows.
    qFatal("the demo data has no %s", what);
}

// Both flags must be off, so an owner with two-step sign-in is passed over for the next owner. A
// flag missing from the seed reads as false.
bool plain(const QJsonObject &u, const char *role)
{
    return u.value(QLatin1String("role")).toString() == QLatin1String(role)
        && !u.value(QLatin1String("totp_enabled")).toBool() && !u.value(QLatin1String("must_change_password")).toBool();
}

} // namespace

QString tenant()
{
    return seed().value(QLatin1String("tenant")).toObject().value(QLatin1String("slug")).toString();
}

DemoUser owner()
{
    return first([](const QJsonObject &u) { return plain(u, "owner"); }, "owner");
}

DemoUser managerWithTotp()
{
    return first([](const QJsonObject &u) {
        return u.value(QLatin1String("role")).toString() == QLatin1String("manager")
            && u.value(QLatin1String("totp_enabled")).toBool();
    }, "manager with two-step sign-in");
}

DemoUser waiter()
{
    return first([](const QJsonObject &u) { return plain(u, "waiter"); }, "waiter");
}

DemoUser kitchen()
{
    return first([](const QJsonObject &u) { return plain(u, "kitchen"); }, "kitchen user");
}

// Matches on the flag alone, so the user found can have any role.
DemoUser mustChangePassword()
{
    return first([](const QJsonObject &u) { return u.value(QLatin1String("must_change_password")).toBool(); },
                 "user who must change the password");
}

QString totpNow(const QString &base32Secret)
{
    QByteArray key;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : base32Secret) {
        const int v = QByteArrayView("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567").indexOf(char(c.toUpper().unicode()));
        // Spaces and '=' padding are not in the alphabet and are skipped.
        if (v < 0)
            continue;
        // Each character adds five bits, and a byte is taken off the top once eight are there:
        // "MZ" is 12 and 25, giving 409 in ten bits, and 409 >> 2 is the byte 0x66 with two bits
        // left over.
        buffer = (buffer << 5) | quint32(v);
        bits += 5;
        if (bits >= 8) {
            key.append(char((buffer >> (bits - 8)) & 0xFF));
            bits -= 8;
        }
    }
    const quint64 counter = quint64(QDateTime::currentSecsSinceEpoch() / 30);
    QByteArray message(8, 0);
    // The counter goes in big-endian, its lowest byte at index 7.
    for (int i = 0; i < 8; ++i)
        message[7 - i] = char((counter >> (8 * i)) & 0xFF);
    const QByteArray mac = QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha1);
    // The offset is 0 to 15, so the four bytes read from it end at index 18 at most, inside the
    // 20-byte SHA-1 result.
    const int offset = mac.back() & 0x0F;
    const quint32 code = ((quint32(quint8(mac[offset])) & 0x7F) << 24) | (quint32(quint8(mac[offset + 1])) << 16)
                         | (quint32(quint8(mac[offset + 2])) << 8) | quint32(quint8(mac[offset + 3]));
    // Leading zeros are kept: 1234 becomes "001234".
    return QStringLiteral("%1").arg(code % 1000000, 6, 10, QLatin1Char('0'));
}

} // namespace demo
