#pragma once

#include "api/apiresult.h"
#include "records/session.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace pelvo {

class AuthRepository;

// Whether a proposed new password may be used. Lengths count Unicode code points, so a
// character outside the Basic Multilingual Plane counts once.
class PasswordPolicy
{
public:
    static constexpr int kMinLength = 10;
    static constexpr int kMaxLength = 128;
    // An e-mail name shorter than this sets no rule.
    static constexpr int kEmailNameMinLength = 4;

    PasswordPolicy(QString password, QString email);

    [[nodiscard]] int length() const { return m_length; }
    [[nodiscard]] bool lengthOk() const { return m_length >= kMinLength; }
    [[nodiscard]] bool withinMaximum() const { return m_length <= kMaxLength; }
    // The lower-cased password does not contain the lower-cased part of the e-mail before "@".
    [[nodiscard]] bool emailRuleOk() const;
    // As the checklist shows it: nothing typed meets no rule yet, this one included.
    [[nodiscard]] bool emailRuleMet() const { return !m_password.isEmpty() && emailRuleOk(); }
    [[nodiscard]] bool passes() const { return lengthOk() && withinMaximum() && emailRuleOk(); }

private:
    QString m_password;
    QString m_email;
    int m_length = 0;
};

// Checks the sign-in form before anything goes to the network.
class LoginService
{
public:
    explicit LoginService(AuthRepository *repository) : m_repository(repository) {}

    // The tenant is trimmed and lower-cased, the e-mail trimmed, the password taken as typed. An
    // empty field gives 400 "missing_fields" without a request.
    QCoro::Task<ApiResult<LoginOutcome>> submitLogin(QString email, QString password, QString tenant);

private:
    AuthRepository *m_repository;
};

// Checks a new password against the policy before it goes to the network.
class PasswordChangeService
{
public:
    explicit PasswordChangeService(AuthRepository *repository) : m_repository(repository) {}

    // A password that fails the policy gives 422 "password_policy" without a request.
    QCoro::Task<ApiResult<AppUser>> submitPasswordChange(std::optional<QString> changeToken, QString currentPassword,
                                                         QString email, QString newPassword);

private:
    AuthRepository *m_repository;
};

} // namespace pelvo
