/*
 * Registers the sign-in routes, the caller's own record, realtime tickets, company deletion and
 * the sandbox controls. Login returns either a session pair or a step token for what must come
 * next; the TOTP and change-password handlers take that token as the bearer and carry the sign-in
 * on. The handlers hold no state themselves: users, step tokens, failures and sessions are reached
 * through AuthBook, while the clock, the tenant and password checks come from SandboxState. Both
 * are captured by reference and must outlive the routes.
 */
#include "routes_auth.h"

#include <QJsonArray>

namespace sandbox {

namespace {

Reply rateLimited(int seconds)
{
    // The wait goes out twice, in the body and as a header, both from the same number.
    Reply r = Reply::error(429, QStringLiteral("rate_limited"), QStringLiteral("too many attempts"),
                           {{QStringLiteral("retry_after_seconds"), seconds}});
    r.headers.append({"Retry-After", QByteArray::number(seconds)});
    return r;
}

// 10 to 128 code points; not containing the e-mail's local part when that has 4 or more characters.
bool passwordFitsPolicy(const QString &password, const QString &email)
{
    // Code points, not UTF-16 units: ten emoji outside the basic plane have a QString size of 20
    // but count as 10 here.
    const qsizetype points = password.toUcs4().size();
    if (points < 10 || points > 128)
        return false;
    // A local part of desk bars MyDesk-12345, since both sides are lowercased; bar has three
    // characters and is not looked for. An e-mail without an @ counts as a local part in full.
    const QString local = email.section(QLatin1Char('@'), 0, 0).toLower();
    return local.size() < 4 || !password.toLower().contains(local);
}

} // namespace

AuthRoutes::AuthRoutes(SandboxServer &server)
    : Routes(server)
{
    // Capturing these references by reference binds to the objects they name, so the handlers stay
    // valid after the constructor's locals are gone.
    AuthBook &auth = this->auth();
    SandboxState &state = this->state();

    // The step after the password (and after the TOTP code): a forced change, else signed in.
    auto afterSecondFactor = [&state, &auth](QJsonObject user, const QString &deviceId, const QHostAddress &peer) {
        const bool mustChange = user.value(QStringLiteral("must_change_password")).toBool();
        const bool expired = auth.passwordExpiresAt(user) <= state.now();
        // No session is issued on this path and last_login_at stays as it was. When both
        // conditions hold, the reason given is first_login.
        if (mustChange || expired) {
            return Reply::json({{QStringLiteral("status"), QStringLiteral("password_change_required")},
                                {QStringLiteral("user"), auth.appUser(user)},
                                {QStringLiteral("reason"), mustChange ? QStringLiteral("first_login") : QStringLiteral("password_expired")},
                                {QStringLiteral("change_token"), auth.issueStepToken(QStringLiteral("change"), user.value(QStringLiteral("id")).toString())}});
        }
        // The user came in by value, so the new stamp reaches the store only through saveUser; the
        // reply is built from the same updated copy.
        user.insert(QStringLiteral("last_login_at"), state.stamp());
        auth.saveUser(user);
        const QString id = user.value(QStringLiteral("id")).toString();
        auth.audit(id, QStringLiteral("auth.login"), id, peer);
        return Reply::json({{QStringLiteral("status"), QStringLiteral("ok")},
                            {QStringLiteral("user"), auth.appUser(user)},
                            {QStringLiteral("session"), auth.issuePair(id, {}, deviceId)}});
    };

    on("POST", QStringLiteral("/v1/auth/login"), needs::service, [&state, &auth, afterSecondFactor](const Request &r) {
        // Tenant and e-mail are trimmed but the password is not, because spaces in it count.
        const QString tenant = r.body.value(QStringLiteral("tenant")).toString().trimmed().toLower();
        const QString email = r.body.value(QStringLiteral("email")).toString().trimmed();
        const QString password = r.body.value(QStringLiteral("password")).toString();
        if (tenant.isEmpty() || email.isEmpty() || password.isEmpty())
            return Reply::error(400, QStringLiteral("missing_fields"));
        // Case variants share one failure count: tenant " Acme" with e-mail "Desk@X" gives
        // "acme|desk@x". The key needs no existing user, so unknown e-mails are counted too.
        const QString key = tenant + QLatin1Char('|') + email.toLower();
        // Tested before the password, so even the right password is refused while the lock lasts.
        if (const int left = auth.lockedSecondsLeft(key))
            return rateLimited(left);
        const bool tenantOk = tenant == state.tenant().value(QStringLiteral("slug")).toString() && !auth.tenantPurged();
        const auto user = tenantOk ? auth.userByEmail(email) : std::nullopt;
        // A wrong tenant, an unknown e-mail and a wrong password all end in the same 401 and each
        // records a failure, so the reply does not tell which one it was.
        if (!user || !state.checkPassword(*user, password)) {
            auth.recordFailure(key);
            // Only a known member's failures are written down; an unknown e-mail names nobody.
            if (user) {
                const QString id = user->value(QStringLiteral("id")).toString();
                // The key was not locked when this request came in, so seconds left now mean that
                // the failure just recorded set the lock. Reading this before recordFailure would
                // log the locking attempt as an ordinary failure.
                auth.audit(id, auth.lockedSecondsLeft(key) ? QStringLiteral("auth.locked") : QStringLiteral("auth.login_failed"), id, r.remote);
            }
            return Reply::error(401, QStringLiteral("invalid_credentials"));
        }
        // This and the disabled status are looked at only after the password matched, so only
        // someone who knows it learns of them. A value that is not a string means no temporary
        // limit.
        const QJsonValue temporary = user->value(QStringLiteral("temporary_password_expires_at"));
        if (temporary.isString() && QDateTime::fromString(temporary.toString(), Qt::ISODateWithMs) <= state.now())
            return Reply::error(401, QStringLiteral("temporary_password_expired"));
        if (user->value(QStringLiteral("status")).toString() == QLatin1String("disabled"))
            return Reply::error(403, QStringLiteral("account_disabled"));
        // Reached only when no refusal applied; the expired and disabled answers above leave the
        // failure count as it is.
        auth.clearFailures(key);
        if (user->value(QStringLiteral("totp_enabled")).toBool()) {
            return Reply::json({{QStringLiteral("status"), QStringLiteral("totp_required")},
                                {QStringLiteral("user"), auth.appUser(*user)},
                                {QStringLiteral("totp_token"), auth.issueStepToken(QStringLiteral("totp"), user->value(QStringLiteral("id")).toString())}});
        }
        // Without TOTP the password is the only factor, so the shared last step runs straight
        // away.
        return afterSecondFactor(*user, QString::fromUtf8(r.header("X-Device-Id")), r.remote);
    });

    on("POST", QStringLiteral("/v1/auth/totp"), needs::service, [&auth, afterSecondFactor](const Request &r) {
        const QString token = r.bearer();
        AuthBook::Step *step = auth.stepToken(QStringLiteral("totp"), token);
        if (!step)
            return Reply::error(401, QStringLiteral("totp_token_invalid"));
        const auto user = auth.userById(step->userId);
        if (!user)
            return Reply::error(401, QStringLiteral("totp_token_invalid"));
        const QString code = r.body.value(QStringLiteral("code")).toString().trimmed();
        if (!auth.checkTotp(user->value(QStringLiteral("totp_secret")).toString(), code)) {
            // Failures are counted on the step token, not under the login key. Wrong codes one to
            // four get a 401; the fifth spends the token and answers 429 with 900 seconds, and
            // going on then takes a new token from login.
            if (++step->failures >= 5) {
                auth.spendStepToken(QStringLiteral("totp"), token);
                return rateLimited(15 * 60);
            }
            return Reply::error(401, QStringLiteral("invalid_code"));
        }
        // Spent before the last step, so one token completes the TOTP step once, even if that step
        // goes on to demand a password change.
        auth.spendStepToken(QStringLiteral("totp"), token);
        return afterSecondFactor(*user, QString::fromUtf8(r.header("X-Device-Id")), r.remote);
    });

    on("POST", QStringLiteral("/v1/auth/change-password"), needs::service, [&state, &auth](const Request &r) {
        const QString bearer = r.bearer();
        // Two ways in: a change token from a sign-in that was held up, or the access token of a
        // running session. The change token is tried first, and only the second way has a session
        // id to keep.
        const bool forced = auth.stepToken(QStringLiteral("change"), bearer) != nullptr;
        QString userId;
        QString sessionId;
        if (forced) {
            userId = auth.stepToken(QStringLiteral("change"), bearer)->userId;
        } else {
            Reply refusal;
            const auto caller = auth.callerOf(r, &refusal);
            if (!caller) {
                // A change token that is no longer valid is a bad change token, not a session problem.
                if (auth.knownStepToken(QStringLiteral("change"), bearer))
                    return Reply::error(401, QStringLiteral("change_token_invalid"));
                return refusal;
            }
            userId = caller->userId;
            sessionId = caller->sessionId;
        }
        auto user = auth.userById(userId);
        if (!user)
            return Reply::error(401, QStringLiteral("change_token_invalid"));
        const QString current = r.body.value(QStringLiteral("current_password")).toString();
        const QString next = r.body.value(QStringLiteral("new_password")).toString();
        // The current password is required on both ways in; holding a change token does not
        // replace it.
        if (!state.checkPassword(*user, current))
            return Reply::error(401, QStringLiteral("invalid_credentials"));
        if (!passwordFitsPolicy(next, user->value(QStringLiteral("email")).toString()))
            return Reply::error(422, QStringLiteral("password_policy"));
        // Comparing the plain texts is enough, because current has just been checked against the
        // stored hash.
        if (next == current)
            return Reply::error(422, QStringLiteral("password_reused"));
        // Salt and hash have to be replaced together, as the hash is computed from the salt and
        // the new password.
        const QString salt = state.randomToken(8);
        user->insert(QStringLiteral("password_salt"), salt);
        user->insert(QStringLiteral("password_hash"), SandboxState::hashPassword(salt, next));
        user->insert(QStringLiteral("password_changed_at"), SandboxState::iso(state.now()));
        user->insert(QStringLiteral("must_change_password"), false);
        // Left in place, the old limit would make login refuse the new password as an expired
        // temporary one.
        user->remove(QStringLiteral("temporary_password_expires_at"));
        auth.saveUser(*user);
        auth.audit(userId, QStringLiteral("auth.password_changed"), userId, r.remote);
        QJsonObject pair;
        if (forced) {
            auth.spendStepToken(QStringLiteral("change"), bearer);
            // The old sessions must go before the new pair is issued; in the other order the fresh
            // session would be revoked with them.
            auth.revokeUser(userId);
            pair = auth.issuePair(userId, {}, QString::fromUtf8(r.header("X-Device-Id")));
        } else {
            // The caller's session goes on under a new pair, so its socket stays open.
            auth.revokeUser(userId, sessionId);
            // The session itself was spared, so its earlier refresh tokens are retired separately,
            // and before issuePair, so that the new one is not among them.
            auth.retireRefreshTokens(sessionId);
            pair = auth.issuePair(userId, sessionId);
        }
        return Reply::json({{QStringLiteral("user"), auth.appUser(*user)}, {QStringLiteral("session"), pair}});
    });

    on("POST", QStringLiteral("/v1/auth/refresh"), needs::service, [&auth](const Request &r) {
        Reply refusal;
        if (auth.tenantPurged())
            return Reply::error(401, QStringLiteral("invalid_refresh_token"));
        // Gives either the new pair or nothing, in which case the refusal it was handed becomes
        // the reply.
        const auto rotated = auth.rotate(r.body.value(QStringLiteral("refresh_token")).toString(), &refusal);
        return rotated ? Reply::json(*rotated) : refusal;
    });

    on("POST", QStringLiteral("/v1/auth/logout"), needs::service, [&auth](const Request &r) {
        const QString session = auth.sessionOfRefresh(r.body.value(QStringLiteral("refresh_token")).toString());
        if (!session.isEmpty()) {
            // Read before the revocation, while the session can still be traced to its user for
            // the audit entry.
            const QString userId = auth.userOfSession(session);
            auth.revokeSession(session);
            if (!userId.isEmpty())
                auth.audit(userId, QStringLiteral("auth.logout"), userId, r.remote);
        }
        // The answer is the same whether or not the token led to a session, so a repeated logout
        // also succeeds.
        return Reply::json({});
    });

    on("GET", QStringLiteral("/v1/me"), needs::member, [&auth](const Request &, const Caller &caller) {
        return Reply::json(auth.appUser(caller.user));
    });

    on("POST", QStringLiteral("/v1/realtime/ticket"), needs::member, [&state](const Request &, const Caller &caller) {
        // The ticket carries the branches the caller has at this moment, next to the user and
        // session ids.
        QStringList branches;
        for (const auto &v : caller.user.value(QStringLiteral("branch_ids")).toArray())
            branches.append(v.toString());
        return Reply::json({{QStringLiteral("ticket"), state.issueTicket({caller.userId, caller.sessionId, branches})}});
    });

    on("DELETE", QStringLiteral("/v1/me/company"), needs::member, [&state, &auth](const Request &r, const Caller &caller) {
        const QJsonObject &user = caller.user;
        if (user.value(QStringLiteral("role")).toString() != QLatin1String("owner"))
            return Reply::error(403, QStringLiteral("forbidden"));
        if (!state.checkPassword(user, r.body.value(QStringLiteral("current_password")).toString()))
            return Reply::error(401, QStringLiteral("invalid_credentials"));
        // The code is asked for only when TOTP is on; otherwise the password and the slug typed as
        // confirmation are enough.
        if (user.value(QStringLiteral("totp_enabled")).toBool()
            && !auth.checkTotp(user.value(QStringLiteral("totp_secret")).toString(),
                               r.body.value(QStringLiteral("code")).toString().trimmed()))
            return Reply::error(401, QStringLiteral("invalid_code"));
        QJsonObject tenant = state.tenant();
        if (r.body.value(QStringLiteral("confirm_slug")).toString().trimmed().toLower()
            != tenant.value(QStringLiteral("slug")).toString())
            return Reply::error(422, QStringLiteral("slug_mismatch"));
        // A string here marks a pending deletion. Refusing a second request keeps the first due
        // date from being pushed back.
        if (tenant.value(QStringLiteral("deletion_due_at")).isString())
            return Reply::error(409, QStringLiteral("deletion_pending"));
        // Counted on the sandbox clock: asked for on 1 March, it falls due on 31 March.
        const QString due = SandboxState::iso(state.now().addDays(30));
        tenant.insert(QStringLiteral("deletion_due_at"), due);
        state.setTenant(tenant);
        return Reply::json({{QStringLiteral("deletion_due_at"), due}});
    });

    on("POST", QStringLiteral("/v1/me/company/restore"), needs::member, [&state](const Request &, const Caller &caller) {
        if (caller.user.value(QStringLiteral("role")).toString() != QLatin1String("owner"))
            return Reply::error(403, QStringLiteral("forbidden"));
        QJsonObject tenant = state.tenant();
        if (!tenant.value(QStringLiteral("deletion_due_at")).isString())
            return Reply::error(409, QStringLiteral("no_deletion_pending"));
        // The key is removed, not blanked, because any string under it, even an empty one, counts
        // as pending.
        tenant.remove(QStringLiteral("deletion_due_at"));
        state.setTenant(tenant);
        return Reply::json({});
    });

    // Controls.
    on("POST", QStringLiteral("/_sandbox/auth/expire-access"), needs::control, [&auth](const Request &r) {
        auth.expireAccess(r.body.value(QStringLiteral("user_id")).toString());
        return Reply::json({});
    });
    on("POST", QStringLiteral("/_sandbox/auth/revoke"), needs::control, [&auth](const Request &r) {
        const QString userId = r.body.value(QStringLiteral("user_id")).toString();
        if (userId.isEmpty())
            return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("user_id is required"));
        auth.revokeUser(userId);
        return Reply::json({});
    });
    on("PUT", QStringLiteral("/_sandbox/auth/ttl"), needs::control, [&state, &auth](const Request &r) {
        // Whole seconds from 0 to ten years; anything else would wrap or read as 0.
        constexpr double kMax = 10.0 * 366 * 24 * 3600;
        // All three are checked before any is applied, so one bad value leaves every lifetime
        // unchanged. Null, text, -1 and 1.5 are refused; an absent key passes.
        for (const char *key : {"access_seconds", "refresh_seconds", "ticket_seconds"}) {
            const QJsonValue v = r.body.value(QLatin1String(key));
            if (!v.isUndefined() && (!v.isDouble() || !(v.toDouble() >= 0 && v.toDouble() <= kMax) || v.toDouble() != double(v.toInt())))
                return Reply::error(400, QStringLiteral("invalid_ttl"), QStringLiteral("%1 is not a whole number of seconds").arg(QLatin1String(key)));
        }
        // An absent key keeps its present value, while an explicit 0 is applied.
        if (r.body.contains(QStringLiteral("access_seconds")))
            auth.setAccessSeconds(r.body.value(QStringLiteral("access_seconds")).toInt());
        if (r.body.contains(QStringLiteral("refresh_seconds")))
            auth.setRefreshSeconds(r.body.value(QStringLiteral("refresh_seconds")).toInt());
        if (r.body.contains(QStringLiteral("ticket_seconds")))
            state.setTicketSeconds(r.body.value(QStringLiteral("ticket_seconds")).toInt());
        return Reply::json({});
    });
    on("GET", QStringLiteral("/_sandbox/totp/:user_id"), needs::control, [&state, &auth](const Request &r) {
        const auto user = auth.userById(r.param(QStringLiteral("user_id")));
        if (!user)
            return Reply::error(404, QStringLiteral("not_found"));
        QString secret = user->value(QStringLiteral("totp_pending_secret")).toString();
        // The pending secret is used only while TOTP is off and one is waiting; in the other cases
        // the active secret is the one to show.
        if (user->value(QStringLiteral("totp_enabled")).toBool() || secret.isEmpty())
            secret = user->value(QStringLiteral("totp_secret")).toString();
        const auto key = AuthBook::base32Decode(secret);
        if (secret.isEmpty() || !key)
            return Reply::error(404, QStringLiteral("not_found"), QStringLiteral("no secret"));
        // The code is computed for state.now(), the clock the expiry checks above also use.
        return Reply::json({{QStringLiteral("secret"), secret},
                            {QStringLiteral("code"), AuthBook::totpCode(*key, state.now().toSecsSinceEpoch())}});
    });
}

} // namespace sandbox
