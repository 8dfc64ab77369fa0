#pragma once

#include <QHostAddress>

#include "sandboxstate.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace sandbox {

class RealtimeHub;
struct Request;
struct Reply;

// Who made an authenticated request.
struct Caller {
    QString userId;
    QString sessionId;
    QJsonObject user; // the stored member record
};

// Sessions and their tokens: access, refresh (rotated, reuse revokes the session), the TOTP and
// password-change step tokens, sign-in failure counts. All in memory; a reset forgets it all.
class AuthBook
{
public:
    AuthBook(SandboxState *state, RealtimeHub *hub);

    void reset();

    static const QStringList &permissionKeys();
    QStringList effectivePermissions(const QJsonObject &user) const;
    QJsonObject appUser(const QJsonObject &user) const;
    QDateTime passwordExpiresAt(const QJsonObject &user) const;

    std::optional<QJsonObject> userById(const QString &id) const;
    std::optional<QJsonObject> userByEmail(const QString &email) const;
    void saveUser(const QJsonObject &user);

    // A new session (or the given one) with a fresh pair: {"access_token", "refresh_token"}.
    QJsonObject issuePair(const QString &userId, QString sessionId = {}, const QString &deviceId = {});
    // The access token's caller; `refusal` gets 401 "unauthorized" or "invalid_session" otherwise.
    std::optional<Caller> callerOf(const Request &request, Reply *refusal);
    bool sessionLive(const QString &sessionId) const;
    // Known to this book and ended (revoked, or its member disabled).
    bool sessionRevoked(const QString &sessionId) const { return m_sessions.contains(sessionId) && !sessionLive(sessionId); }

    // Rotation: the new pair and the user, or the refusal (reuse revokes the whole session).
    std::optional<QJsonObject> rotate(const QString &refreshToken, Reply *refusal);
    // The session of a refresh token, spent or not.
    QString sessionOfRefresh(const QString &refreshToken) const;
    // The member a session belongs to; "" when unknown.
    QString userOfSession(const QString &sessionId) const { return m_sessions.value(sessionId).userId; }
    void revokeSession(const QString &sessionId);
    // Every session of the user but `except`; their sockets get 4401.
    void revokeUser(const QString &userId, const QString &except = {});
    // Old refresh tokens of the session stop working; the session itself goes on.
    void retireRefreshTokens(const QString &sessionId);
    void expireAccess(const QString &userId);

    QString issueStepToken(const QString &kind, const QString &userId);
    struct Step {
        QString userId;
        QDateTime expires;
        int failures = 0;
    };
    // The live step token of that kind, or none.
    Step *stepToken(const QString &kind, const QString &token);
    void spendStepToken(const QString &kind, const QString &token);
    // Whether the token was ever handed out as a step token of that kind (live, expired or spent).
    bool knownStepToken(const QString &kind, const QString &token) const;

    // Sign-in failures per tenant and e-mail: 5 within 15 minutes lock for 15 minutes.
    int lockedSecondsLeft(const QString &key) const;
    void recordFailure(const QString &key);
    void clearFailures(const QString &key) { m_failures.remove(key); m_lockedUntil.remove(key); }

    void setAccessSeconds(int s) { m_accessSeconds = s; }
    void setRefreshSeconds(int s) { m_refreshSeconds = s; }

    // The tenant is purged once its deletion is due: every session ends.
    bool tenantPurged();

    static std::optional<QByteArray> base32Decode(const QString &text);
    static QString totpCode(const QByteArray &key, qint64 unixSeconds);
    bool checkTotp(const QString &secret, const QString &code) const;

    // An audit entry without field values (sign-ins, two-factor changes); see audittrail.h.
    void audit(const QString &actorId, const QString &action, const QString &entityId, const QHostAddress &peer = {});

private:
    struct Session {
        QString userId;
        bool revoked = false;
        QString deviceId;
    };
    struct Access {
        QString sessionId;
        QDateTime expires;
    };
    struct Refresh {
        QString sessionId;
        QDateTime expires;
        bool spent = false;
        bool retired = false;
    };

    // The AppUser reply per member, kept while the record, the tenant and the delegation it was
    // built from stay the same: most signed-in requests would otherwise build it again.
    struct BuiltUser {
        QJsonObject user;
        QJsonObject tenant;
        QJsonValue delegation;
        QJsonObject reply;
    };
    QJsonObject buildAppUser(const QJsonObject &user) const;

    SandboxState *m_state;
    RealtimeHub *m_hub;
    mutable QHash<QString, BuiltUser> m_appUsers;
    QHash<QString, Session> m_sessions;
    QHash<QString, Access> m_access;
    QHash<QString, Refresh> m_refresh;
    QHash<QString, QHash<QString, Step>> m_steps; // kind -> token -> step
    QSet<QString> m_spentSteps;
    QHash<QString, QList<QDateTime>> m_failures;
    QHash<QString, QDateTime> m_lockedUntil;
    int m_accessSeconds = 15 * 60;
    int m_refreshSeconds = 30 * 24 * 3600;
};

} // namespace sandbox
