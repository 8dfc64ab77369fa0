/*
 * Puts typed credentials through local checks and hands them to the repository only when they
 * pass. A refusal comes back as the same kind of server error a request can give, so callers need
 * one error path. Sign-in looks only for missing fields, while a password change runs the whole
 * policy.
 */
#include "session/signinservices.h"

#include "session/authrepository.h"

namespace pelvo {

namespace {
int codePoints(const QString &text)
{
    int n = 0;
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        // A surrogate pair is one code point in two units: "a😀b" has four units and counts 3. A
        // lone surrogate still counts as one.
        if (it->isHighSurrogate() && std::next(it) != text.cend() && std::next(it)->isLowSurrogate())
            ++it;
        ++n;
    }
    return n;
}
} // namespace

PasswordPolicy::PasswordPolicy(QString password, QString email)
    : m_password(std::move(password)), m_email(std::move(email)), m_length(codePoints(m_password))
{
}

bool PasswordPolicy::emailRuleOk() const
{
    const qsizetype at = m_email.indexOf(QLatin1Char('@'));
    const QString name = (at < 0 ? m_email : m_email.left(at)).toLower();
    // Also needed for an empty e-mail: every string contains the empty string, so without this
    // return each password would be refused.
    if (codePoints(name) < kEmailNameMinLength)
        return true;
    return !m_password.toLower().contains(name);
}

QCoro::Task<ApiResult<LoginOutcome>> LoginService::submitLogin(QString email, QString password, QString tenant)
{
    const QString slug = tenant.trimmed().toLower();
    const QString address = email.trimmed();
    // Tested after trimming, so a tenant or e-mail of spaces alone counts as missing; a password
    // of spaces does not.
    if (slug.isEmpty() || address.isEmpty() || password.isEmpty())
        co_return ApiResult<LoginOutcome>::err(ApiError::serverError(400, QStringLiteral("missing_fields")));
    co_return co_await m_repository->login(slug, address, password);
}

QCoro::Task<ApiResult<AppUser>> PasswordChangeService::submitPasswordChange(std::optional<QString> changeToken,
                                                                            QString currentPassword, QString email,
                                                                            QString newPassword)
{
    if (!PasswordPolicy(newPassword, email).passes())
        co_return ApiResult<AppUser>::err(ApiError::serverError(422, QStringLiteral("password_policy")));
    co_return co_await m_repository->changePassword(std::move(changeToken), std::move(currentPassword),
                                                    std::move(newPassword));
}

} // namespace pelvo
