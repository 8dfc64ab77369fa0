#pragma once

#include "api/apierror.h"
#include "forms/formbase.h"
#include "session/accountrepository.h"
#include "session/authcontroller.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace pelvo {


// The actions of the company deletion page and banner.
class CompanyDeletionController : public QObject
{
    Q_OBJECT

public:
    CompanyDeletionController(AccountRepository *repository, AuthController *auth, QObject *parent = nullptr);

    // Success signs out on this machine with the "account_deleted" notice. "owner_must_delete_company"
    // reloads the user first, so the company page that follows shows the current role and company.
    QCoro::Task<ApiResult<void>> performAccountDeletion(std::optional<QString> code, QString password);
    // After a deletion whose reply was lost. The service ends every session of an account it
    // deletes: a session refused now, or one that ended meanwhile, is that deletion, and the
    // sign-out follows as after a reply, notice and all. An answer from /me is an account kept.
    QCoro::Task<Settled> settleAccountDeletion();
    // Success stores the service's due date in the session and reloads the user. Any failure also
    // reloads the user: a request the service did carry out before the answer was lost then still
    // shows its banner and restore.
    QCoro::Task<std::optional<ApiError>> performCompanyDeletion(std::optional<QString> code, QString password, QString slug);

    // A restore, or "no_deletion_pending" (nothing left to restore), clears the due date of the
    // session and reloads the user; any other failure is given back and changes nothing.
    QCoro::Task<std::optional<ApiError>> restoreCompany();
    // After a deletion or restore whose reply was lost: the user read again, and whether the
    // company's deletion is now scheduled as `pending` says.
    QCoro::Task<Settled> settleCompanyDeletion(bool pending);

private:
    QPointer<AccountRepository> m_repository;
    QPointer<AuthController> m_auth;
};

// The logic behind the banner above the signed-in content: shown to the owner while the
// company's deletion is scheduled, with one restore button that is disabled while it runs.
class CompanyDeletionBannerViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QDateTime dueAt READ dueAt NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    CompanyDeletionBannerViewModel(CompanyDeletionController *controller, AuthController *auth, Translator *translator,
                               QObject *parent = nullptr);

    bool shown() const;
    QDateTime dueAt() const;
    bool busy() const { return m_busy; }

    // The button's handler; does nothing while a restore runs.
    Q_INVOKABLE void onRestoreCompanyPressed() { restorePressed(); }
    QCoro::Task<> restorePressed();

signals:
    void changed();
    void busyChanged();
    // The banner shows it as a toast.
    void toastRequested(const QString &text, bool isError);

private:
    void setBusy(bool busy);

    QPointer<CompanyDeletionController> m_controller;
    QPointer<AuthController> m_auth;
    QPointer<Translator> m_translator;
    bool m_busy = false;
};

} // namespace pelvo
