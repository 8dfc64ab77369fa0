/*
 * Keeps the sandbox's sign-in state in memory: sessions, their access and refresh tokens,
 * short-lived step tokens, and failure counts with their locks. issuePair ties a token pair to a
 * session, callerOf turns a bearer token into a Caller, and rotate trades a refresh token for a
 * new pair. Users, tenant, settings and the clock come from SandboxState. Revoking marks the
 * session and leaves its tokens in their tables, so a token lookup has to be followed by
 * sessionLive.
 */
#include "authbook.h"

#include "audittrail.h"

#include "realtimehub.h"
#include "sandboxserver.h"

#include <QJsonArray>
#include <QMessageAuthenticationCode>
#include <QtEndian>

namespace sandbox {

namespace {
constexpr int kPasswordDays = 90;
constexpr int kStepSeconds = 5 * 60;
constexpr int kChangeSeconds = 15 * 60;
// Serves both as the window in which failures are counted and as the length of the lock.
constexpr int kLockSeconds = 15 * 60;
constexpr int kMaxFailures = 5;
} // namespace

AuthBook::AuthBook(SandboxState *state, RealtimeHub *hub)
    : m_state(state)
    , m_hub(hub)
{
}

// Drops the in-memory sign-in state and puts the token lifetimes back to 15 minutes and 30 days.
// Users are kept in SandboxState and are not touched.
void AuthBook::reset()
{
    m_sessions.clear();
    m_access.clear();
    m_refresh.clear();
    m_steps.clear();
    m_spentSteps.clear();
    m_failures.clear();
    m_lockedUntil.clear();
    m_appUsers.clear();
    m_accessSeconds = 15 * 60;
    m_refreshSeconds = 30 * 24 * 3600;
}

// The order here is the order in which effectivePermissions lists its result, and a stored
// permission not in this list is ignored.
const QStringList &AuthBook::permissionKeys()
{
    static const QStringList keys{
        QStringLiteral("floor"), QStringLiteral("bills.close"), QStringLiteral("items.cancel"),
        QStringLiteral("bills.discount"), QStringLiteral("bills.comp"), QStringLiteral("bills.writeoff"),
        QStringLiteral("bills.reopen"), QStringLiteral("history"), QStringLiteral("menu.manage"),
        QStringLiteral("tables.manage"), QStringLiteral("staff.manage"), QStringLiteral("reports"),
        QStringLiteral("audit"), QStringLiteral("reviews"), QStringLiteral("kitchen"),
        QStringLiteral("settings.payments")};
    return keys;
}

// Starts from the user's stored permissions, or the role's defaults if there are none, then adds
// what those imply and what the settings delegate. An owner gets the full list whatever is stored.
QStringList AuthBook::effectivePermissions(const QJsonObject &user) const
{
    const QString role = user.value(QStringLiteral("role")).toString();
    const QStringList &all = permissionKeys();
    if (role == QLatin1String("owner"))
        return all;
    QSet<QString> held;
    for (const auto &v : user.value(QStringLiteral("permissions")).toArray())
        if (all.contains(v.toString()))
            held.insert(v.toString());
    // Defaults replace an empty set and are not merged into a filled one: a waiter stored with
    // "reports" gets that alone, without "floor". A list holding nothing but unknown keys also
    // counts as empty.
    if (held.isEmpty()) {
        if (role == QLatin1String("manager")) {
            for (const auto &k : all)
                held.insert(k);
            held.remove(QStringLiteral("bills.writeoff"));
            held.remove(QStringLiteral("bills.reopen"));
            held.remove(QStringLiteral("settings.payments"));
        } else if (role == QLatin1String("waiter")) {
            held.insert(QStringLiteral("floor"));
        } else if (role == QLatin1String("kitchen")) {
            held.insert(QStringLiteral("kitchen"));
        }
    }
    // Implications.
    for (const char *k : {"bills.close", "items.cancel", "bills.discount", "bills.comp"})
        if (held.contains(QLatin1String(k)))
            held.insert(QStringLiteral("floor"));
    // These add "floor" themselves because the loop above has already run and won't see the
    // "bills.close" added here. "bills.reopen" alone thus yields floor, bills.close and
    // bills.reopen.
    for (const char *k : {"bills.writeoff", "bills.reopen"})
        if (held.contains(QLatin1String(k))) {
            held.insert(QStringLiteral("floor"));
            held.insert(QStringLiteral("bills.close"));
        }
    // Comes after the defaults, which take "settings.payments" away from a manager; delegation
    // gives it back, also to a manager with a stored list.
    if (role == QLatin1String("manager")) {
        const QJsonArray delegated = m_state->settings().value(QStringLiteral("delegation")).toObject()
                                         .value(QStringLiteral("manager")).toArray();
        if (delegated.contains(QStringLiteral("payments")))
            held.insert(QStringLiteral("settings.payments"));
    }
    // A QSet has no fixed order, so the result is read off the key list instead.
    QStringList out;
    for (const auto &k : all)
        if (held.contains(k))
            out.append(k);
    return out;
}

QDateTime AuthBook::passwordExpiresAt(const QJsonObject &user) const
{
    return QDateTime::fromString(user.value(QStringLiteral("password_changed_at")).toString(), Qt::ISODateWithMs)
        .addDays(kPasswordDays);
}

// Returns a cached reply as long as the user, tenant and delegation setting equal those it was
// built from, so no caller has to clear the cache after a change. If buildAppUser comes to read
// another input, that input must be compared here too, or stale replies are served.
QJsonObject AuthBook::appUser(const QJsonObject &user) const
{
    const QJsonObject &tenant = m_state->tenant();
    const QJsonValue delegation = m_state->settings().value(QStringLiteral("delegation"));
    // The first request for an id creates an empty entry, and its empty reply forces a build.
    BuiltUser &built = m_appUsers[user.value(QStringLiteral("id")).toString()];
    if (built.reply.isEmpty() || built.user != user || built.tenant != tenant || built.delegation != delegation)
        built = BuiltUser{user, tenant, delegation, buildAppUser(user)};
    return built.reply;
}

QJsonObject AuthBook::buildAppUser(const QJsonObject &user) const
{
    QJsonObject tenant{{QStringLiteral("id"), m_state->tenant().value(QStringLiteral("id"))},
                       {QStringLiteral("slug"), m_state->tenant().value(QStringLiteral("slug"))},
                       {QStringLiteral("name"), m_state->tenant().value(QStringLiteral("name"))}};
    const QJsonValue due = m_state->tenant().value(QStringLiteral("deletion_due_at"));
    if (due.isString())
        tenant.insert(QStringLiteral("deletion_due_at"), due);
    return {{QStringLiteral("id"), user.value(QStringLiteral("id"))},
            {QStringLiteral("email"), user.value(QStringLiteral("email"))},
            {QStringLiteral("name"), user.value(QStringLiteral("name"))},
            {QStringLiteral("role"), user.value(QStringLiteral("role"))},
            {QStringLiteral("tenant"), tenant},
            {QStringLiteral("branch_ids"), user.value(QStringLiteral("branch_ids")).toArray()},
            {QStringLiteral("password_expires_at"), SandboxState::iso(passwordExpiresAt(user))},
            {QStringLiteral("permissions"), QJsonArray::fromStringList(effectivePermissions(user))},
            {QStringLiteral("totp_enabled"), user.value(QStringLiteral("totp_enabled")).toBool()}};
}

std::optional<QJsonObject> AuthBook::userById(const QString &id) const
{
    Collection &users = m_state->collection(QStringLiteral("users"));
    if (!users.contains(id))
        return std::nullopt;
    return users.value(id);
}

// Walks the users and returns the first whose address matches, ignoring case.
std::optional<QJsonObject> AuthBook::userByEmail(const QString &email) const
{
    for (const auto &u : m_state->collection(QStringLiteral("users")).all())
        if (u.value(QStringLiteral("email")).toString().compare(email, Qt::CaseInsensitive) == 0)
            return u;
    return std::nullopt;
}

void AuthBook::saveUser(const QJsonObject &user)
{
    m_state->collection(QStringLiteral("users")).put(user);
}

// An empty `sessionId` starts a new session, and `deviceId` is used in that case alone. With an
// existing session, the tokens issued earlier stay in the tables.
QJsonObject AuthBook::issuePair(const QString &userId, QString sessionId, const QString &deviceId)
{
    if (sessionId.isEmpty()) {
        sessionId = m_state->nextId(QStringLiteral("ss"));
        m_sessions.insert(sessionId, Session{userId, false, deviceId});
    }
    const QDateTime now = m_state->now();
    const QString access = m_state->randomToken(24);
    const QString refresh = m_state->randomToken(32);
    m_access.insert(access, Access{sessionId, now.addSecs(m_accessSeconds)});
    m_refresh.insert(refresh, Refresh{sessionId, now.addSecs(m_refreshSeconds)});
    return {{QStringLiteral("access_token"), access}, {QStringLiteral("refresh_token"), refresh}};
}

// The user is looked up on each call, so disabling or removing a user cuts off their tokens at
// once, without a walk over the sessions.
bool AuthBook::sessionLive(const QString &sessionId) const
{
    const auto it = m_sessions.constFind(sessionId);
    if (it == m_sessions.constEnd() || it->revoked)
        return false;
    const auto user = userById(it->userId);
    return user && user->value(QStringLiteral("status")).toString() != QLatin1String("disabled");
}

// `refusal` may be null when the caller doesn't need the reason. An unknown token and an expired
// or ended session get different error codes.
std::optional<Caller> AuthBook::callerOf(const Request &request, Reply *refusal)
{
    const QString token = request.bearer();
    const auto it = m_access.constFind(token);
    if (token.isEmpty() || it == m_access.constEnd()) {
        if (refusal)
            *refusal = Reply::error(401, QStringLiteral("unauthorized"), QStringLiteral("missing or unknown token"));
        return std::nullopt;
    }
    if (it->expires <= m_state->now() || !sessionLive(it->sessionId)) {
        if (refusal)
            *refusal = Reply::error(401, QStringLiteral("invalid_session"), QStringLiteral("session expired"));
        return std::nullopt;
    }
    const QString userId = m_sessions.value(it->sessionId).userId;
    // sessionLive has just found this user, so the optional holds a value.
    return Caller{userId, it->sessionId, *userById(userId)};
}

// Trades a refresh token for a new pair on the same session and marks the old one spent. `refusal`
// must not be null here, unlike in callerOf. The refusals share one reply, so the client can't
// tell them apart.
std::optional<QJsonObject> AuthBook::rotate(const QString &refreshToken, Reply *refusal)
{
    const Reply refused = Reply::error(401, QStringLiteral("invalid_refresh_token"));
    const auto it = m_refresh.find(refreshToken);
    // `retired` is tested before `spent`: a retired token is just refused, without ending the
    // session or writing an audit entry.
    if (refreshToken.isEmpty() || it == m_refresh.end() || it->retired) {
        *refusal = refused;
        return std::nullopt;
    }
    // Tested before expiry, so a spent token that has also expired still ends the session.
    if (it->spent) {
        // A spent token used again: someone else may hold the chain, so the whole session ends.
        const QString userId = m_sessions.value(it->sessionId).userId;
        revokeSession(it->sessionId);
        audit(userId, QStringLiteral("auth.refresh_reuse"), userId);
        *refusal = refused;
        return std::nullopt;
    }
    if (it->expires <= m_state->now() || !sessionLive(it->sessionId)) {
        *refusal = refused;
        return std::nullopt;
    }
    it->spent = true;
    // Copied out so that nothing below depends on `it` once issuePair inserts into m_refresh.
    const QString sessionId = it->sessionId;
    const QString userId = m_sessions.value(sessionId).userId;
    const QJsonObject pair = issuePair(userId, sessionId);
    return QJsonObject{{QStringLiteral("session"), pair}, {QStringLiteral("user"), appUser(*userById(userId))}};
}

// An unknown token gives an empty string.
QString AuthBook::sessionOfRefresh(const QString &refreshToken) const
{
    return m_refresh.value(refreshToken).sessionId;
}

// The session stays in the table with its flag set, and the hub is told to close that session's
// connections. An unknown id does nothing.
void AuthBook::revokeSession(const QString &sessionId)
{
    auto it = m_sessions.find(sessionId);
    if (it == m_sessions.end())
        return;
    it->revoked = true;
    m_hub->close(QString(), sessionId, 4401, QStringLiteral("revoked"), false);
}

// `except` names a session to leave running. revokeSession marks entries without erasing them,
// which is what lets it be called while this loop walks m_sessions.
void AuthBook::revokeUser(const QString &userId, const QString &except)
{
    for (auto it = m_sessions.cbegin(); it != m_sessions.cend(); ++it)
        if (it->userId == userId && it.key() != except && !it->revoked)
            revokeSession(it.key());
}

// Stops further rotation for the session while its access tokens run on until they expire.
void AuthBook::retireRefreshTokens(const QString &sessionId)
{
    for (auto &r : m_refresh)
        if (r.sessionId == sessionId)
            r.retired = true;
}

// An empty `userId` means everyone. The time is set one second back, which callerOf refuses as
// expired; refresh tokens are untouched, so a client can still rotate.
void AuthBook::expireAccess(const QString &userId)
{
    const QDateTime past = m_state->now().addSecs(-1);
    for (auto &a : m_access)
        if (userId.isEmpty() || m_sessions.value(a.sessionId).userId == userId)
            a.expires = past;
}

// Tokens are kept in one table per kind, so a token issued for one step is not found under
// another. "change" lasts 15 minutes, other kinds 5.
QString AuthBook::issueStepToken(const QString &kind, const QString &userId)
{
    const QString token = m_state->randomToken(24);
    const int seconds = kind == QLatin1String("change") ? kChangeSeconds : kStepSeconds;
    m_steps[kind].insert(token, Step{userId, m_state->now().addSecs(seconds), 0});
    return token;
}

// Returns null for an empty, unknown or expired token. The pointer leads into m_steps, so changes
// made through it are stored, and it must not be used after spendStepToken removes the entry.
AuthBook::Step *AuthBook::stepToken(const QString &kind, const QString &token)
{
    auto &steps = m_steps[kind];
    const auto it = steps.find(token);
    if (token.isEmpty() || it == steps.end() || it->expires <= m_state->now())
        return nullptr;
    return &*it;
}

void AuthBook::spendStepToken(const QString &kind, const QString &token)
{
    m_steps[kind].remove(token);
    // Remembered so that knownStepToken can tell a used token from one that was never issued.
    m_spentSteps.insert(kind + QLatin1Char(':') + token);
}

// True also for expired tokens, since expiry alone doesn't remove them from the table.
bool AuthBook::knownStepToken(const QString &kind, const QString &token) const
{
    return m_steps.value(kind).contains(token) || m_spentSteps.contains(kind + QLatin1Char(':') + token);
}

// Whole seconds left on the lock, or 0 when there is none. secsTo drops fractions, so the last
// part of a second also reads as 0.
int AuthBook::lockedSecondsLeft(const QString &key) const
{
    const auto it = m_lockedUntil.constFind(key);
    if (it == m_lockedUntil.constEnd())
        return 0;
    const qint64 left = m_state->now().secsTo(*it);
    return left > 0 ? int(left) : 0;
}

void AuthBook::recordFailure(const QString &key)
{
    const QDateTime now = m_state->now();
    auto &list = m_failures[key];
    list.append(now);
    // Keeps a sliding window; a failure exactly 900 seconds old still counts. Failures at 0, 200,
    // 400, 600 and 899 seconds make five, and lock the key until 1799.
    list.removeIf([&](const QDateTime &t) { return t.secsTo(now) > kLockSeconds; });
    if (list.size() >= kMaxFailures) {
        m_lockedUntil.insert(key, now.addSecs(kLockSeconds));
        // After the lock ends, counting starts again from zero.
        list.clear();
    }
}

// Asking can change state: the first call at or after the due time marks the tenant purged and
// revokes its live sessions. Later calls stop at the flag and revoke nothing more.
bool AuthBook::tenantPurged()
{
    QJsonObject tenant = m_state->tenant();
    if (tenant.value(QStringLiteral("purged")).toBool())
        return true;
    const QJsonValue due = tenant.value(QStringLiteral("deletion_due_at"));
    if (!due.isString() || QDateTime::fromString(due.toString(), Qt::ISODateWithMs) > m_state->now())
        return false;
    tenant.insert(QStringLiteral("purged"), true);
    m_state->setTenant(tenant);
    for (auto it = m_sessions.cbegin(); it != m_sessions.cend(); ++it)
        if (!it->revoked)
            revokeSession(it.key());
    return true;
}

// Lower case is accepted, and "=" and spaces are skipped wherever they stand; another character
// outside the alphabet fails the whole text. Empty text gives an empty array, not nullopt, which
// is why checkTotp tests for both.
std::optional<QByteArray> AuthBook::base32Decode(const QString &text)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
    QByteArray out;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : text.toUpper()) {
        if (c == QLatin1Char('=') || c.isSpace())
            continue;
        const qsizetype v = alphabet.indexOf(c);
        if (v < 0)
            return std::nullopt;
        // Each character adds five bits, and a byte is taken once eight are waiting. "MZ" is 12
        // and 25, making 409 in ten bits; shifting right by two gives 102, the letter f, with two
        // bits left for the next byte. Used bits are not cleared: the 0xff mask hides them. Bits
        // left at the end are dropped.
        buffer = (buffer << 5) | quint32(v);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            out.append(char((buffer >> bits) & 0xff));
        }
    }
    return out;
}

QString AuthBook::totpCode(const QByteArray &key, qint64 unixSeconds)
{
    // Time is counted in steps of 30 seconds, so second 59 falls in step 1. The hash is taken over
    // that number as eight big-endian bytes.
    const quint64 counter = quint64(unixSeconds / 30);
    QByteArray message(8, Qt::Uninitialized);
    qToBigEndian(counter, message.data());
    const QByteArray mac = QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha1);
    // The low four bits of the last byte choose where to read, 0 to 15. Four bytes from there end
    // at index 18 at most, inside the 20-byte SHA-1 result.
    const int offset = mac.at(mac.size() - 1) & 0x0f;
    // The quint8 casts keep bytes above 127 from being sign-extended, and the 0x7f mask leaves a
    // 31-bit number.
    const quint32 binary = (quint32(quint8(mac[offset]) & 0x7f) << 24) | (quint32(quint8(mac[offset + 1])) << 16)
                           | (quint32(quint8(mac[offset + 2])) << 8) | quint32(quint8(mac[offset + 3]));
    // Padded with zeros because checkTotp compares six-character text: 5924 becomes "005924".
    return QStringLiteral("%1").arg(binary % 1000000, 6, 10, QLatin1Char('0'));
}

bool AuthBook::checkTotp(const QString &secret, const QString &code) const
{
    const auto key = base32Decode(secret);
    if (!key || key->isEmpty() || code.size() != 6)
        return false;
    const qint64 now = m_state->now().toSecsSinceEpoch();
    // Accepts the step before and after the current one, to allow for clock drift and typing time.
    // At second 100 that means steps 2, 3 and 4.
    for (int step = -1; step <= 1; ++step)
        if (totpCode(*key, now + step * 30) == code)
            return true;
    return false;
}

// Leaves the branch and the before and after fields empty, so record stores none of them.
void AuthBook::audit(const QString &actorId, const QString &action, const QString &entityId, const QHostAddress &peer)
{
    audit::record(*m_state, {.actorId = actorId, .action = action, .entityId = entityId, .peer = peer});
}

} // namespace sandbox
