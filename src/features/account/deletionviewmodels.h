#pragma once

#include "api/apierror.h"
#include "forms/formbase.h"
#include "records/session.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace pelvo {

class AppContainer;
class CompanyDeletionController;
class TotpEnabledHolder;
class Translator;

// The same hour and minute, the day of the month plus 30 (carried into the next months).
[[nodiscard]] QDateTime deletionDateFromNow(const QDateTime &now);

// What both deletion pages share: the password, the code when two-factor is on, busy, the error.
class DeletionForm : public pelvo::FormBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A base of the deletion pages")
    Q_PROPERTY(pelvo::TotpEnabledHolder *status READ status NOTIFY userChanged)
    // Whether the page waits for the two-factor status (owners and managers only).
    Q_PROPERTY(bool statusNeeded READ statusNeeded NOTIFY userChanged)
    Q_PROPERTY(bool totpOn READ totpOn NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY formChanged)
    Q_MOC_INCLUDE("repositories/security/securityrepository.h")

public:
    explicit DeletionForm(QObject *parent = nullptr);
    ~DeletionForm() override;

    TotpEnabledHolder *status() const;
    bool statusNeeded() const;
    bool totpOn() const;
    QString password() const { return m_password; }
    void setPassword(const QString &text);
    QString code() const { return m_code; }
    void setCode(const QString &text);
    virtual bool canSubmit() const;

    Q_INVOKABLE void retryStatus();

signals:
    void userChanged();
    void formChanged();
    void passwordChanged();
    void codeChanged();
    void toastRequested(const QString &text, bool isError);

protected:
    void attached(AppContainer *container) override;
    // The code to send: the typed one when two-factor is on, else none.
    std::optional<QString> codeToSend() const;
    // Refused: the password and the code go. Not sent or lost and not applied: both stay.
    void clearTypedAfter(const Result<void> &result);
    QString text(const char *key) const;
    std::optional<AppUser> user() const;
    CompanyDeletionController *controller() const;

private:
    QPointer<Translator> m_translator;
    QString m_password;
    QString m_code;
};

// The account deletion page of a member who is not the owner.
class DeleteAccountViewModel : public pelvo::DeletionForm
{
    Q_OBJECT
    QML_ELEMENT

public:
    using DeletionForm::DeletionForm;

    // After the confirmation.
    Q_INVOKABLE void deleteAccount() { deleteNow(); }
    QCoro::Task<> deleteNow();

signals:
    // The owner is sent to the company deletion page instead.
    void companyPageNeeded();
};

// The owner's company deletion page: scheduling with the typed slug, and the restore.
class DeleteCompanyViewModel : public pelvo::DeletionForm
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY userChanged)
    Q_PROPERTY(QString companySlug READ companySlug NOTIFY userChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY userChanged)
    Q_PROPERTY(QDateTime dueAt READ dueAt NOTIFY userChanged)
    Q_PROPERTY(QDateTime dateIfScheduledNow READ dateIfScheduledNow NOTIFY userChanged)
    Q_PROPERTY(QString slugText READ slugText WRITE setSlugText NOTIFY slugTextChanged)

public:
    using DeletionForm::DeletionForm;

    bool signedIn() const { return user().has_value(); }
    QString companySlug() const;
    bool pending() const;
    QDateTime dueAt() const;
    QDateTime dateIfScheduledNow() const { return deletionDateFromNow(QDateTime::currentDateTime()); }
    QString slugText() const { return m_slugText; }
    void setSlugText(const QString &text);
    bool canSubmit() const override;

    // After the confirmation.
    Q_INVOKABLE void scheduleCompanyDeletion() { schedule(); }
    Q_INVOKABLE void cancelScheduledDeletion() { cancelScheduled(); }
    QCoro::Task<> schedule();
    QCoro::Task<> cancelScheduled();

signals:
    void slugTextChanged();

private:
    QString m_slugText;
};

} // namespace pelvo
