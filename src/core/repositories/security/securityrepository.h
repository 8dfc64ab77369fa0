#pragma once

#include "api/apiclient.h"
#include "api/apiresult.h"
#include "holders/stateholder.h"
#include "records/session.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <functional>

namespace pelvo {

// A two-factor set-up as the service made it. Kept only by the screen that asked for it.
struct TotpSetup {
    QString secret;
    QString otpauthUrl;

    [[nodiscard]] static TotpSetup fromJson(const QJsonObject &json);
    bool operator==(const TotpSetup &) const = default;
};

// The signed-in user's own two-factor calls.
class SecurityRepository : public QObject
{
    Q_OBJECT

public:
    explicit SecurityRepository(ApiClient *api, QObject *parent = nullptr);

    // GET /me: true only when "totp_enabled" is JSON true.
    QCoro::Task<ApiResult<bool>> totpEnabled();
    // The password goes as typed; codes go trimmed.
    QCoro::Task<ApiResult<TotpSetup>> setup(QString password);
    QCoro::Task<ApiResult<void>> enable(QString code);
    QCoro::Task<ApiResult<void>> disable(QString password, QString code);

private:
    QPointer<ApiClient> m_api;
};

// Whether two-factor sign-in is on for the signed-in user. Loads again from nothing when someone
// else signs in; every change of the status goes through invalidate().
class TotpEnabledHolder : public AsyncHolder<bool>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the container")
    Q_PROPERTY(bool enabled READ enabled NOTIFY dataChanged)

public:
    using Loader = std::function<QCoro::Task<ApiResult<bool>>()>;
    using UserSource = std::function<std::optional<AppUser>()>;

    TotpEnabledHolder(Loader loader, UserSource userSource, QObject *parent = nullptr);

    bool enabled() const { return data().value_or(false); }

public slots:
    void onUserChanged();

protected:
    QCoro::Task<ApiResult<bool>> load() override { return m_loader(); }
    bool canLoad() const override { return !m_userId.isEmpty(); }

private:
    Loader m_loader;
    UserSource m_userSource;
    QString m_userId;
};

} // namespace pelvo
