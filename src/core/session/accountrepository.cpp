#include "session/accountrepository.h"

#include "api/apiclient.h"

namespace pelvo {

AccountRepository::AccountRepository(ApiClient *api, QObject *parent) : QObject(parent), m_api(api) {}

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
