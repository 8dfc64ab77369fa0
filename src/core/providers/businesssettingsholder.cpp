/*
 * Keeps the business settings current by loading them at construction, on each settings.changed
 * event and after a change of user. A load goes from startLoad to run, and its answer is stored by
 * take; the apply methods send a change through applyWrite, which stores the service's reply the
 * same way. m_known with an empty m_loaded means the defaults are in force. A failed load is not
 * reported as an error: the last known value or the defaults stay.
 */
#include "providers/businesssettingsholder.h"

#include "container/appcontainer.h"
#include "realtime/realtimefeed.h"
#include "realtime/realtimeservice.h"
#include "realtime/realtimesubscription.h"
#include "repositories/settings/settingsrepository.h"

namespace pelvo {

using namespace Qt::StringLiterals;

BusinessSettingsHolder::BusinessSettingsHolder(SettingsRepository *repository, RealtimeFeed *feed, UserSource signedIn,
                                               QObject *parent)
    : StateHolder(parent)
    , m_repository(repository)
    , m_signedIn(std::move(signedIn))
{
    if (feed) {
        // Tenant-wide: whatever branch the event names.
        m_subscription = new RealtimeSubscription(feed, {{u"settings.changed"_s}, std::nullopt, std::nullopt, 0}, this);
        connect(m_subscription, &RealtimeSubscription::triggered, this, [this] { invalidate(); });
    }
    invalidate();
}

// The delegated constructor has already called invalidate() when this body runs. The callback
// holds a QPointer, so it answers false once the container is gone.
BusinessSettingsHolder::BusinessSettingsHolder(AppContainer *container)
    : BusinessSettingsHolder(container->settingsRepository(), container->realtimeService(),
                             [c = QPointer<AppContainer>(container)] { return c && c->currentUser().has_value(); }, container)
{
    setTranslator(container->translator());
    if (const auto user = container->currentUser())
        m_userId = user->id();
    connect(container, &AppContainer::currentUserChanged, this, [this, c = QPointer<AppContainer>(container)] {
        std::optional<QString> next;
        if (c)
            if (const auto user = c->currentUser())
                next = user->id();
        // Compares ids only, so an edited profile of the same user does not discard the settings;
        // a vanished container counts as signed out.
        if (next == m_userId)
            return;
        m_userId = next;
        onUserChanged();
    });
}

void BusinessSettingsHolder::onUserChanged()
{
    // Another user may belong to another business: nothing of the last one's is kept.
    restart();
}

void BusinessSettingsHolder::clearData()
{
    if (!m_known && !m_loaded)
        return;
    m_known = false;
    m_loaded.reset();
    emit dataChanged();
}

void BusinessSettingsHolder::take(const BusinessSettings &settings)
{
    // While the defaults are in force m_loaded is empty and so unequal to any settings, which
    // makes the first real answer emit; an identical reload stays silent.
    const bool changed = !m_known || m_loaded != settings;
    m_known = true;
    m_loaded = settings;
    if (changed)
        emit dataChanged();
}

void BusinessSettingsHolder::startLoad(quint64 generation, bool)
{
    run(generation);
}

QCoro::Task<void> BusinessSettingsHolder::run(quint64 generation)
{
    QPointer<BusinessSettingsHolder> self(this);
    QPointer<SettingsRepository> repository = m_repository;
    std::optional<ApiResult<BusinessSettings>> result;
    if (repository) {
        auto task = repository->fetchBillSettings();
        result = co_await std::move(task);
    }
    // The holder may be destroyed during the await, so self is tested before any member is
    // touched. An answer to a superseded load is dropped without finishing the newer one.
    if (!self || !isCurrent(generation))
        co_return;
    if (result && result->isOk()) {
        take(result->value());
    } else if (!m_known) {
        // Nothing was ever loaded: the defaults are in force, and fromService says so.
        m_known = true;
        emit dataChanged();
    }
    finishOk();
}

// Takes the callable by value, so it and the lists it captured live in the coroutine frame until
// the request ends.
QCoro::Task<std::optional<ApiError>> BusinessSettingsHolder::applyWrite(
    std::function<QCoro::Task<ApiResult<BusinessSettings>>(SettingsRepository *)> write)
{
    QPointer<BusinessSettingsHolder> self(this);
    if (!m_repository)
        co_return ApiError::unknownError(u"no settings repository"_s);
    auto task = write(m_repository.data());
    ApiResult<BusinessSettings> result = co_await std::move(task);
    if (result.isErr())
        co_return result.error();
    // The change has succeeded at the service even if the holder is gone by now, so the caller
    // still gets success.
    if (self)
        take(result.value());
    co_return std::nullopt;
}

QCoro::Task<std::optional<ApiError>> BusinessSettingsHolder::applyPaymentSettings(QStringList methods, bool splitEnabled)
{
    auto task = applyWrite([methods, splitEnabled](SettingsRepository *r) { return r->updatePaymentSettings(methods, splitEnabled); });
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<ApiError>> BusinessSettingsHolder::applyBillRules(BillRules rules)
{
    auto task = applyWrite([rules](SettingsRepository *r) { return r->updateBillRules(rules); });
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<ApiError>> BusinessSettingsHolder::applyDelegation(QStringList areas)
{
    auto task = applyWrite([areas](SettingsRepository *r) { return r->updateDelegation(areas); });
    co_return co_await std::move(task);
}

} // namespace pelvo
