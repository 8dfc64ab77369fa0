#pragma once

#include "api/apiresult.h"
#include "records/settings.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

namespace pelvo {

class ApiClient;

// The business settings calls. Owned by the container: the bill screens and the settings screen
// read the same record.
class SettingsRepository : public QObject
{
    Q_OBJECT

public:
    explicit SettingsRepository(ApiClient *api, QObject *parent = nullptr);

    // GET "/settings/business". A reply without "payments" reads as the defaults; the holder
    // that calls it falls back to the defaults on an error as well.
    [[nodiscard]] QCoro::Task<ApiResult<BusinessSettings>> fetchBillSettings();

private:
    QPointer<ApiClient> m_api;
};

} // namespace pelvo
