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

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
