#include "session/accountrepository.h"

#include "api/apiclient.h"
#include "records/jsonreader.h"

#include <QJsonValue>

namespace pelvo {

AccountRepository::AccountRepository(ApiClient *api, QObject *parent) : QObject(parent), m_api(api) {}

QJsonObject AccountRepository::deletionRequestBody(const QString &password, const std::optional<QString> &code)
{
    QJsonObject body{{QStringLiteral("current_password"), password}};
    if (code && !code->trimmed().isEmpty())
        body.insert(QStringLiteral("code"), code->trimmed());
    return body;
}

QCoro::Task<ApiResult<void>> AccountRepository::requestAccountDeletion(QString password, std::optional<QString> code)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, body = deletionRequestBody(password, code)]() -> QCoro::Task<void> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        auto request = api->deleteJson(QStringLiteral("/me"), body);
        co_await std::move(request);
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<QDateTime>> AccountRepository::requestCompanyDeletion(QString password, std::optional<QString> code,
                                                                           QString slug)
{
    QPointer<ApiClient> api = m_api;
    QJsonObject body = deletionRequestBody(password, code);
    body.insert(QStringLiteral("confirm_slug"), slug.trimmed().toLower());
    auto call = [api, body]() -> QCoro::Task<QDateTime> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        auto request = api->deleteJson(QStringLiteral("/me/company"), body);
        const QJsonObject reply = co_await std::move(request);
        const QJsonValue due = reply.value(QStringLiteral("deletion_due_at"));
        const QDateTime at = due.isString() ? parseIsoDateTime(due.toString()) : QDateTime();
        if (!at.isValid())
            throw ApiError::unknownError(QStringLiteral("deletion_due_at missing"));
        co_return at;
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> AccountRepository::requestCompanyRestore()
{
    QPointer<ApiClient> api = m_api;
    // Named first: g++ 12 mishandles a capturing lambda passed as a temporary inside co_await.
    auto call = [api]() -> QCoro::Task<void> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QString path = QStringLiteral("/me/company/restore");
        co_await api->postJson(path);
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

} // namespace pelvo
