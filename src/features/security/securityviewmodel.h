#pragma once

#include "api/apierror.h"
#include "forms/formbase.h"
#include "repositories/security/securityrepository.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace pelvo {

class AppContainer;
class Translator;

// The text of a failure on the two-factor page: its own codes first, then the common texts.
[[nodiscard]] QString totpErrorText(const ApiError &error, const Translator &translator);
[[nodiscard]] bool isTotpAlreadyEnabled(const ApiError &error);
// The secret without white space, in groups of four.
[[nodiscard]] QString groupSecret(const QString &secret);

// The two-factor page's state and actions. The secret and the link of a pending set-up live here
// only, so they go when the page closes; they are never logged.
class SecurityViewModel : public pelvo::FormBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pelvo::TotpEnabledHolder *status READ status CONSTANT)
    Q_PROPERTY(QString statusErrorText READ statusErrorText NOTIFY textsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString setupCode READ setupCode WRITE setSetupCode NOTIFY setupCodeChanged)
    Q_PROPERTY(QString disableCode READ disableCode WRITE setDisableCode NOTIFY disableCodeChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
    Q_PROPERTY(QString secret READ secret NOTIFY pendingChanged)
    Q_PROPERTY(QString groupedSecret READ groupedSecret NOTIFY pendingChanged)
    Q_PROPERTY(QString otpauthUrl READ otpauthUrl NOTIFY pendingChanged)
    Q_PROPERTY(bool justEnabled READ justEnabled NOTIFY justEnabledChanged)
    Q_PROPERTY(bool canStart READ canStart NOTIFY formChanged)
    Q_PROPERTY(bool canEnable READ canEnable NOTIFY formChanged)
    Q_PROPERTY(bool canDisable READ canDisable NOTIFY formChanged)
    Q_MOC_INCLUDE("repositories/security/securityrepository.h")

public:
    explicit SecurityViewModel(QObject *parent = nullptr);
    ~SecurityViewModel() override;

    TotpEnabledHolder *status() const { return m_status; }
    QString statusErrorText() const;
    QString password() const { return m_password; }
    void setPassword(const QString &text);
    QString setupCode() const { return m_setupCode; }
    // The sixth digit sends the code at once.
    void setSetupCode(const QString &text);
    QString disableCode() const { return m_disableCode; }
    void setDisableCode(const QString &text);
    bool pending() const { return m_setup.has_value(); }
    QString secret() const { return m_setup ? m_setup->secret : QString(); }
    QString groupedSecret() const { return groupSecret(secret()); }
    QString otpauthUrl() const { return m_setup ? m_setup->otpauthUrl : QString(); }
    bool justEnabled() const { return m_justEnabled; }
    bool canStart() const { return !busy() && !m_password.isEmpty(); }
    bool canEnable() const { return !busy() && m_setupCode.size() == 6; }
    bool canDisable() const { return !busy() && !m_password.isEmpty() && m_disableCode.size() == 6; }

    Q_INVOKABLE void startTotpSetup() { startSetup(); }
    Q_INVOKABLE void enableTotp() { enable(); }
    // After the confirmation.
    Q_INVOKABLE void disableTotp() { disable(); }
    Q_INVOKABLE void cancelTotpSetup();
    Q_INVOKABLE void copyTotpSecret();
    Q_INVOKABLE void openAuthenticatorApp();
    Q_INVOKABLE void refreshTotpStatus();

    QCoro::Task<> startSetup();
    QCoro::Task<> enable();
    QCoro::Task<> disable();

signals:
    void passwordChanged();
    void setupCodeChanged();
    void disableCodeChanged();
    void pendingChanged();
    void justEnabledChanged();
    void textsChanged();
    void formChanged();
    void toastRequested(const QString &text, bool isError);

protected:
    void attached(AppContainer *container) override;
    QString describeError(const ApiError &error) const override;

private:
    // After a change whose reply was lost: whether two-factor is now `wanted`, as the service says.
    QCoro::Task<Settled> settleStatus(bool wanted);
    void setPending(std::optional<TotpSetup> setup);
    void setJustEnabled(bool on);
    QString text(const char *key) const;

    QPointer<TotpEnabledHolder> m_status;
    QPointer<SecurityRepository> m_repository;
    QPointer<Translator> m_translator;
    QString m_password;
    QString m_setupCode;
    QString m_disableCode;
    std::optional<TotpSetup> m_setup;
    bool m_justEnabled = false;
};

} // namespace pelvo
