#pragma once

#include "api/apierror.h"
#include "forms/viewmodelbase.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace pelvo {

class AuthController;
class Translator;

// What the three sign-in forms share: the session controller they drive, the translator of their
// error texts, the busy flag while a step runs and the error of the last step. The error is kept
// as the failure or a key, and its text made when read, so a language switch re-translates it.
class SignInViewModelBase : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    // Tests hand in their own; by default the engine's container's.
    void setController(AuthController *controller);
    void setTranslator(Translator *translator);
    bool busy() const { return m_busy; }
    QString errorText() const;

protected:
    explicit SignInViewModelBase(QObject *parent);
    void attached(AppContainer *container) override;
    // Busy, and no error shown, while a step runs.
    void beginStep();
    // Not busy; the step's error (if any) shown in the current language.
    void endStep(const std::optional<ApiError> &error);
    // A form's own text for some failures; empty for the common one.
    virtual QString errorKeyFor(const ApiError &) const { return {}; }
    void showErrorKey(const QString &key);
    QString text(const QString &key) const;
    // Leaves a later step for the sign-in form, unless a step is running.
    void backToLogin();

    QPointer<AuthController> m_controller;
    QPointer<Translator> m_translator;
    QMetaObject::Connection m_translatorConnection;
    bool m_busy = false;
    std::optional<ApiError> m_error;
    QString m_errorKey;
};

// The state and rules of the sign-in form. The next page follows from the session state; the
// form only collects input, calls the session controller and shows its error.
class LoginViewModel : public pelvo::SignInViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString tenant READ tenant WRITE setTenant NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(bool editTenant READ editTenant NOTIFY changed)
    Q_PROPERTY(bool obscurePassword READ obscurePassword NOTIFY changed)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)

public:
    explicit LoginViewModel(QObject *parent = nullptr);
    ~LoginViewModel() override;

    QString tenant() const { return m_tenant; }
    QString email() const { return m_email; }
    QString password() const { return m_password; }
    void setTenant(const QString &v);
    void setEmail(const QString &v);
    void setPassword(const QString &v);
    bool editTenant() const { return m_editTenant; }
    bool obscurePassword() const { return m_obscure; }
    QString noticeText() const { return text(m_noticeKey); }

    // Takes the stored slug and the notice of the signed-out state.
    Q_INVOKABLE void initFromState();
    Q_INVOKABLE void changeTenant();
    Q_INVOKABLE void toggleObscure();
    Q_INVOKABLE void submit();
    QCoro::Task<> submitTask();

private:
    QString m_tenant, m_email, m_password;
    bool m_editTenant = true;
    bool m_obscure = true;
    QString m_noticeKey;
};

// The one-time code form: digits only, at most six, submitted by itself on the sixth.
class TotpViewModel : public pelvo::SignInViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)

public:
    explicit TotpViewModel(QObject *parent = nullptr);
    ~TotpViewModel() override;

    QString code() const { return m_code; }
    // A paste keeps only its digits, at most six.
    void setCode(const QString &typed);
    static QString digitsOnly(const QString &typed);
    bool canSubmit() const { return !m_busy && m_code.size() == 6; }

    Q_INVOKABLE void submit();
    Q_INVOKABLE void back() { backToLogin(); }
    QCoro::Task<> submitTask();

private:
    QString m_code;
};

// The new-password form with its live rule rows.
class ChangePasswordViewModel : public pelvo::SignInViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY changed)
    Q_PROPERTY(QString next READ next WRITE setNext NOTIFY changed)
    Q_PROPERTY(QString repeat READ repeat WRITE setRepeat NOTIFY changed)
    Q_PROPERTY(bool forced READ forced NOTIFY changed)
    Q_PROPERTY(bool expired READ expired NOTIFY changed)
    Q_PROPERTY(bool firstLogin READ firstLogin NOTIFY changed)
    Q_PROPERTY(bool lengthRule READ lengthRule NOTIFY changed)
    Q_PROPERTY(bool emailRule READ emailRule NOTIFY changed)
    Q_PROPERTY(bool matchRule READ matchRule NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)

public:
    explicit ChangePasswordViewModel(QObject *parent = nullptr);
    ~ChangePasswordViewModel() override;

    QString current() const { return m_current; }
    QString next() const { return m_next; }
    QString repeat() const { return m_repeat; }
    void setCurrent(const QString &v);
    void setNext(const QString &v);
    void setRepeat(const QString &v);
    // A forced change (first sign-in or expiry) has a way back to the sign-in form.
    bool forced() const;
    bool expired() const;
    bool firstLogin() const;
    bool lengthRule() const;
    bool emailRule() const;
    bool matchRule() const { return !m_next.isEmpty() && m_next == m_repeat; }
    bool canSubmit() const;

    Q_INVOKABLE void submit();
    Q_INVOKABLE void back() { backToLogin(); }
    QCoro::Task<> submitTask();

protected:
    // A refused current password is named as such, not as a wrong sign-in.
    QString errorKeyFor(const ApiError &error) const override;

private:
    QString userEmail() const;

    QString m_current, m_next, m_repeat;
};

} // namespace pelvo
