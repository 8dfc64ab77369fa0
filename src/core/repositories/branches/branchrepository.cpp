#include "repositories/branches/branchrepository.h"

#include "api/apiclient.h"

#include <QUrl>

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

namespace {
QString branchPath(const QString &id)
{
    return QStringLiteral("/branches/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}
} // namespace

QCoro::Task<ApiResult<ManagedBranch>> BranchRepository::sendBranch(QString method, QString path, QJsonObject body)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, method, path, body]() -> QCoro::Task<ManagedBranch> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        QJsonObject reply;
        if (method == QLatin1String("POST"))
            reply = co_await api->postJson(path, body);
        else
            reply = co_await api->patchJson(path, body);
        auto read = ManagedBranch::fromJson(reply);
        if (!read.ok())
            throw ApiError::unknownError(QStringLiteral("branch: ") + read.error());
        co_return std::move(read).value();
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<ManagedBranch>> BranchRepository::createBranch(QString slug, QString name, QString address)
{
    auto task = sendBranch(QStringLiteral("POST"), QStringLiteral("/branches"),
                           {{QStringLiteral("slug"), slug}, {QStringLiteral("name"), name}, {QStringLiteral("address"), address}});
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<ManagedBranch>> BranchRepository::updateBranch(QString id, QString name, QString address, bool isActive)
{
    auto task = sendBranch(QStringLiteral("PATCH"), branchPath(id),
                           {{QStringLiteral("name"), name}, {QStringLiteral("address"), address}, {QStringLiteral("is_active"), isActive}});
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<void>> BranchRepository::deleteBranch(QString id)
{
    QPointer<ApiClient> api = m_api;
    auto call = [api, id]() -> QCoro::Task<void> {
        if (!api)
            throw ApiError::networkError(QStringLiteral("cancel"));
        co_await api->deleteJson(branchPath(id));
    };
    auto task = runApiCall(std::move(call));
    co_return co_await std::move(task);
}

} // namespace pelvo
