/*
 * Lists, creates, changes and deletes branches. Creating and updating share sendBranch, which
 * picks the HTTP method and reads the reply as a ManagedBranch. The compact list makes no request
 * of its own kind: it awaits the full list and projects each entry, so both lists agree on which
 * branches exist and in what order.
 */
#include "repositories/branches/branchrepository.h"

#include "api/apicall.h"

#include <QUrl>

namespace pelvo {

Branch compactBranch(const ManagedBranch &branch)
{
    // Carries over id, slug, name and address; whatever else the managed form holds is lost, so
    // the result cannot be turned back into one.
    return Branch(branch.id(), branch.slug(), branch.name(), branch.address());
}

BranchRepository::BranchRepository(ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QCoro::Task<ApiResult<QList<ManagedBranch>>> BranchRepository::list()
{
    auto task = api::getList<ManagedBranch>(m_api, QStringLiteral("/branches"), {}, &ManagedBranch::fromJson);
    co_return co_await std::move(task);
}

QCoro::Task<ApiResult<QList<Branch>>> BranchRepository::listCompact()
{
    auto task = list();
    const ApiResult<QList<ManagedBranch>> managed = co_await std::move(task);
    // The failure is passed on unchanged; just the list type around it differs.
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
    // Encoding keeps the id a single path segment: "a/b" becomes /branches/a%2Fb. The encoded
    // bytes are plain ASCII, so reading them as Latin-1 loses nothing.
    return QStringLiteral("/branches/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}
} // namespace

QCoro::Task<ApiResult<ManagedBranch>> BranchRepository::sendBranch(QString method, QString path, QJsonObject body)
{
    auto send = [method, path, body](ApiClient &api) {
        // Whatever is not exactly "POST" is sent as PATCH, so a further method needs its own
        // branch here.
        return method == QLatin1String("POST") ? api.postJson(path, body) : api.patchJson(path, body);
    };
    auto task = api::record<ManagedBranch>(m_api, QStringLiteral("branch"), std::move(send), &ManagedBranch::fromJson);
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
    // api::write takes no reader: the caller learns success or failure and gets no record back.
    auto task = api::write(m_api, [id](ApiClient &api) { return api.deleteJson(branchPath(id)); });
    co_return co_await std::move(task);
}

} // namespace pelvo
