#pragma once

#include "api/apiresult.h"
#include "records/floor.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

namespace pelvo {

class ApiClient;

// The compact form the floor, pickers and reports use: a projection of the administration's.
[[nodiscard]] Branch compactBranch(const ManagedBranch &branch);

// The branch calls. Owned by the container; every call returns its failure as a value.
class BranchRepository : public QObject
{
    Q_OBJECT

public:
    explicit BranchRepository(ApiClient *api, QObject *parent = nullptr);

    // GET "/branches" read as the administration sees each branch; one request serves both lists.
    [[nodiscard]] QCoro::Task<ApiResult<QList<ManagedBranch>>> list();
    // The same request in the compact form.
    [[nodiscard]] QCoro::Task<ApiResult<QList<Branch>>> listCompact();

    // POST "/branches": the slug as typed, name and address trimmed by the caller, all three always sent.
    [[nodiscard]] QCoro::Task<ApiResult<ManagedBranch>> createBranch(QString slug, QString name, QString address);
    // PATCH "/branches/{id}" with all three keys; the slug never changes.
    [[nodiscard]] QCoro::Task<ApiResult<ManagedBranch>> updateBranch(QString id, QString name, QString address, bool isActive);
    [[nodiscard]] QCoro::Task<ApiResult<void>> deleteBranch(QString id);

private:
    QCoro::Task<ApiResult<ManagedBranch>> sendBranch(QString method, QString path, QJsonObject body);

    QPointer<ApiClient> m_api;
};

} // namespace pelvo
