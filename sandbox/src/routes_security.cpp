/*
 * Lets signed-in members manage their own two-factor login and delete their own account. Setting
 * up is a two-step exchange held on the user record: setup stores a fresh key as
 * totp_pending_secret, and enable moves it to totp_secret once a code made from it checks out.
 * Disable drops the key again, and deletion asks for a code while two-factor is on. Handlers edit
 * a copy of the caller's record, so a change lasts only through saveUser.
 */
#include "routes_security.h"

#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

namespace sandbox {

namespace {

// Turns bytes into base32 text, five bits a letter, without "=" padding. The single byte 0xFF
// gives "7" from its top five bits; the three left are filled with zeros to 11100, which is 28, so
// the result is "74".
QString base32Encode(const QByteArray &bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QString out;
    quint32 buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        // The quint8 cast keeps a negative char from setting the higher bits. Old bits falling off
        // the top of the buffer do no harm, since at most 12 are pending at a time: 4 left over
        // and 8 new.
        buffer = (buffer << 8) | quint8(c);
        bits += 8;
        while (bits >= 5) {
            out.append(QLatin1Char(alphabet[(buffer >> (bits - 5)) & 31]));
            bits -= 5;
        }
    }
    // Runs when the bit count is not a multiple of five. A 20-byte key has 160 bits and ends
    // evenly in 32 letters.
    if (bits > 0)
        out.append(QLatin1Char(alphabet[(buffer << (5 - bits)) & 31]));
    return out;
}

bool mayUseTotp(const QJsonObject &user)
{
    const QString role = user.value(QStringLiteral("role")).toString();
    return role == QLatin1String("owner") || role == QLatin1String("manager");
}

} // namespace

SecurityRoutes::SecurityRoutes(SandboxServer &server)
    : Routes(server)
{
    // The this-> is needed because the new local already hides the method's name. The handlers
    // capture these references and use them long after the constructor, so both objects must
    // outlive the routes.
    AuthBook &auth = this->auth();
    SandboxState &state = this->state();

    on("POST", QStringLiteral("/v1/me/totp/setup"), needs::member, [&state, &auth](const Request &r, const Caller &caller) {
        QJsonObject user = caller.user;
        if (!mayUseTotp(user))
            return Reply::error(403, QStringLiteral("totp_not_allowed"));
        // The password is asked for again although the caller is signed in, so a session alone
        // cannot start a set-up.
        if (!state.checkPassword(user, r.body.value(QStringLiteral("current_password")).toString()))
            return Reply::error(401, QStringLiteral("invalid_credentials"));
        // While two-factor is on, no new key is issued; it has to be disabled first.
        if (user.value(QStringLiteral("totp_enabled")).toBool())
            return Reply::error(409, QStringLiteral("totp_already_enabled"));
        QByteArray key(20, Qt::Uninitialized);
        for (char &c : key)
            c = char(QRandomGenerator::global()->bounded(256));
        const QString secret = base32Encode(key);
        // Replaces the key of an unfinished set-up, so codes from an earlier one stop working for
        // enable. Two-factor stays off until then, and someone who abandons the set-up is not
        // asked for codes.
        user.insert(QStringLiteral("totp_pending_secret"), secret);
        auth.saveUser(user);
        const QString email = user.value(QStringLiteral("email")).toString();
        QUrl url;
        url.setScheme(QStringLiteral("otpauth"));
        url.setHost(QStringLiteral("totp"));
        // The path is the label an authenticator app shows for the account. The digits and period
        // below tell the app how to make its codes and have to agree with what checkTotp accepts.
        url.setPath(QStringLiteral("/Pelvo:") + email);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("secret"), secret);
        query.addQueryItem(QStringLiteral("issuer"), QStringLiteral("Pelvo"));
        query.addQueryItem(QStringLiteral("digits"), QStringLiteral("6"));
        query.addQueryItem(QStringLiteral("period"), QStringLiteral("30"));
        url.setQuery(query);
        return Reply::json({{QStringLiteral("secret"), secret},
                            {QStringLiteral("otpauth_url"), url.toString(QUrl::FullyEncoded)}});
    });

    on("POST", QStringLiteral("/v1/me/totp/enable"), needs::member, [&auth](const Request &r, const Caller &caller) {
        QJsonObject user = caller.user;
        if (!mayUseTotp(user))
            return Reply::error(403, QStringLiteral("totp_not_allowed"));
        if (user.value(QStringLiteral("totp_enabled")).toBool())
            return Reply::error(409, QStringLiteral("totp_already_enabled"));
        const QString pending = user.value(QStringLiteral("totp_pending_secret")).toString();
        if (pending.isEmpty())
            return Reply::error(409, QStringLiteral("totp_not_set_up"));
        // The code proves that the caller's app really holds the pending key. Switching on without
        // this proof could lock the caller out with a key that was never stored.
        if (!auth.checkTotp(pending, r.body.value(QStringLiteral("code")).toString().trimmed()))
            return Reply::error(401, QStringLiteral("invalid_code"));
        // The key moves and the flag is set in one save, so no record is stored with two-factor on
        // and no key.
        user.insert(QStringLiteral("totp_secret"), pending);
        user.remove(QStringLiteral("totp_pending_secret"));
        user.insert(QStringLiteral("totp_enabled"), true);
        auth.saveUser(user);
        auth.audit(caller.userId, QStringLiteral("auth.totp_enabled"), caller.userId);
        return Reply::json({});
    });

    on("POST", QStringLiteral("/v1/me/totp/disable"), needs::member, [&state, &auth](const Request &r, const Caller &caller) {
        QJsonObject user = caller.user;
        if (!mayUseTotp(user))
            return Reply::error(403, QStringLiteral("totp_not_allowed"));
        if (!user.value(QStringLiteral("totp_enabled")).toBool())
            return Reply::error(409, QStringLiteral("totp_not_set_up"));
        // Disabling takes both the password and a current code; the differing error names tell the
        // client which of them failed.
        if (!state.checkPassword(user, r.body.value(QStringLiteral("current_password")).toString()))
            return Reply::error(401, QStringLiteral("invalid_credentials"));
        if (!auth.checkTotp(user.value(QStringLiteral("totp_secret")).toString(),
                            r.body.value(QStringLiteral("code")).toString().trimmed()))
            return Reply::error(401, QStringLiteral("invalid_code"));
        user.insert(QStringLiteral("totp_enabled"), false);
        user.remove(QStringLiteral("totp_secret"));
        auth.saveUser(user);
        auth.audit(caller.userId, QStringLiteral("auth.totp_disabled"), caller.userId);
        return Reply::json({});
    });

    on("DELETE", QStringLiteral("/v1/me"), needs::member, [&state, &auth](const Request &r, const Caller &caller) {
        const QJsonObject &user = caller.user;
        // The owner is turned away before any password check, since the company would be left
        // without one.
        if (user.value(QStringLiteral("role")).toString() == QLatin1String("owner"))
            return Reply::error(409, QStringLiteral("owner_must_delete_company"));
        if (!state.checkPassword(user, r.body.value(QStringLiteral("current_password")).toString()))
            return Reply::error(401, QStringLiteral("invalid_credentials"));
        // Callers without two-factor need just the password.
        if (user.value(QStringLiteral("totp_enabled")).toBool()
            && !auth.checkTotp(user.value(QStringLiteral("totp_secret")).toString(),
                               r.body.value(QStringLiteral("code")).toString().trimmed()))
            return Reply::error(401, QStringLiteral("invalid_code"));
        // The audit entry and the revoking come before the removal, while the user record both
        // refer to still exists.
        auth.audit(caller.userId, QStringLiteral("account.deleted"), caller.userId);
        auth.revokeUser(caller.userId);
        state.collection(QStringLiteral("users")).remove(caller.userId);
        return Reply::empty(204);
    });
}

} // namespace sandbox
