#pragma once

#include "holders/stateholder.h"
#include "records/settings.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pelvo {

class AppContainer;
class RealtimeFeed;
class RealtimeSubscription;
class SettingsRepository;

// The business settings in force for the signed-in session. It never ends in an error: until a
// load has succeeded it holds the built-in defaults, and a failed reload keeps what the last good
// load gave. `fromService` tells the two apart. Every "settings.changed" event loads again.
class BusinessSettingsHolder : public StateHolder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the container")
    Q_PROPERTY(bool fromService READ fromService NOTIFY dataChanged)
    Q_PROPERTY(QStringList enabledMethods READ enabledMethods NOTIFY dataChanged)
    Q_PROPERTY(bool splitEnabled READ splitEnabled NOTIFY dataChanged)

public:
    using UserSource = std::function<bool()>;

    BusinessSettingsHolder(SettingsRepository *repository, RealtimeFeed *feed, UserSource signedIn, QObject *parent = nullptr);
    explicit BusinessSettingsHolder(AppContainer *container);

    // Loaded once a value is known: the defaults after a failed first load count.
    bool hasData() const override { return m_known; }
    bool fromService() const { return m_loaded.has_value(); }
    // The last loaded settings, else the defaults.
    BusinessSettings settings() const { return m_loaded.value_or(BusinessSettings()); }
    BillRules billRules() const { return settings().bills(); }
    QStringList enabledMethods() const { return settings().enabledMethods(); }
    bool splitEnabled() const { return settings().splitEnabled(); }

    // The writes: on success the reply becomes the value at once; on failure the error comes back
    // and the value stays.
    [[nodiscard]] QCoro::Task<std::optional<ApiError>> applyPaymentSettings(QStringList methods, bool splitEnabled);
    [[nodiscard]] QCoro::Task<std::optional<ApiError>> applyBillRules(BillRules rules);
    [[nodiscard]] QCoro::Task<std::optional<ApiError>> applyDelegation(QStringList areas);

public slots:
    void onUserChanged();

protected:
    void startLoad(quint64 generation, bool quiet) override;
    void clearData() override;
    bool canLoad() const override { return !m_signedIn || m_signedIn(); }

private:
    QCoro::Task<void> run(quint64 generation);
    QCoro::Task<std::optional<ApiError>> applyWrite(std::function<QCoro::Task<ApiResult<BusinessSettings>>(SettingsRepository *)> write);
    void take(const BusinessSettings &settings);

    QPointer<SettingsRepository> m_repository;
    UserSource m_signedIn;
    RealtimeSubscription *m_subscription = nullptr;
    std::optional<BusinessSettings> m_loaded;
    bool m_known = false;
    std::optional<QString> m_userId;
};

} // namespace pelvo
