#include "repositories/branches/branchrepository.h"

#include "api/apiclient.h"

namespace pelvo {

Branch compactBranch(const ManagedBranch &branch)
{
    return Branch(branch.id(), branch.slug(), branch.name(), branch.address());
}

BranchRepository::BranchRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QCoro::Task<ApiResult<QList<ManagedBranch>>> BranchRepository::list()
{
    QPointer<ApiClient> api = m_api;
    // Named first: g++ 12 frees a capturing lambda's captures twice when it is a temporary
    // inside a co_await expression.
    auto call = [api]() -> QCoro::Task<QList<ManagedBranch>> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        const QString path = QStringLiteral("/branches");
        const QJsonObject reply = co_await api->getJson(path);
        auto read = readItems<ManagedBranch>(reply, &ManagedBranch::fromJson);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("branches: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<QList<Branch>>> BranchRepository::listCompact()
{
    auto task = list();
    const ApiResult<QList<ManagedBranch>> managed = co_await std::move(task);
    if (managed.isErr())
        co_return ApiResult<QList<Branch>>::err(managed.error());
    QList<Branch> out;
    out.reserve(managed.value().size());
    for (const ManagedBranch &b : managed.value())
        out.append(compactBranch(b));
    co_return ApiResult<QList<Branch>>::ok(std::move(out));
}

} // namespace pelvo
