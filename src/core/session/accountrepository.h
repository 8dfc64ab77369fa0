#pragma once

#include "api/apiclient.h"
#include "api/apiresult.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <optional>
#include <QPointer>

namespace pelvo {


// The account and company calls of the signed-in user.
class AccountRepository : public QObject
{
    Q_OBJECT

public:
    explicit AccountRepository(ApiClient *api, QObject *parent = nullptr);

    // {"current_password": as typed}, plus "code" trimmed only when one was typed.
    [[nodiscard]] static QJsonObject deletionRequestBody(const QString &password, const std::optional<QString> &code);

    // DELETE /me.
    QCoro::Task<ApiResult<void>> requestAccountDeletion(QString password, std::optional<QString> code);
    // DELETE /me/company with "confirm_slug" trimmed and lower-cased; the due date the service set.
    QCoro::Task<ApiResult<QDateTime>> requestCompanyDeletion(QString password, std::optional<QString> code, QString slug);
    // POST /me/company/restore, no body.
    QCoro::Task<ApiResult<void>> requestCompanyRestore();

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
