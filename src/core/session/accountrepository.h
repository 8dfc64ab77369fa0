#pragma once

#include "api/apiclient.h"
#include "api/apiresult.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

namespace pelvo {


// The account and company calls of the signed-in user.
class AccountRepository : public QObject
{
    Q_OBJECT

public:
    explicit AccountRepository(ApiClient *api, QObject *parent = nullptr);

    // POST /me/company/restore, no body.
    QCoro::Task<ApiResult<void>> requestCompanyRestore();

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
