/*
 * Ties the person filter, the repository and the log to one container and keeps them in step with
 * the signed-in user. The log is made on the first call that needs it; from then on a change of
 * the filter reaches it by signal and restarts it. A change of user goes the other way round, log
 * first and filter second. Loading more runs as a coroutine that outlives neither the service nor
 * the view unnoticed.
 */
#include "activityservices.h"

#include "activityactorfilter.h"
#include "activitylogholder.h"
#include "container/appcontainer.h"
#include "feedback/toastcontroller.h"
#include "i18n/translator.h"
#include "providers/stafflistholder.h"
#include "repositories/activity/activityrepository.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QQuickItem>

namespace pelvo {

ActivityServices::ActivityServices(AppContainer *container)
    : QObject(container)
    , m_container(container)
    , m_actorFilter(new ActivityActorFilter(this))
    , m_repository(new ActivityRepository(container->apiClient(), this))
    , m_userId(container->currentUserId())
{
    connect(container, &AppContainer::currentUserChanged, this, [this] {
        // Another person (or nobody) signed in: neither the list nor the filter of the one
        // before stays. The log starts once, without the filter, before the filter says so.
        const std::optional<QString> userId = m_container->currentUserId();
        // The signal may come without a new id; the log and the filter then stay as they are.
        if (userId == m_userId)
            return;
        m_userId = userId;
        if (m_log)
            m_log->rebuild(userId, std::nullopt);
        // The log already holds no actor here, so a setActorId that follows compares equal and
        // returns without a second load.
        m_actorFilter->clear();
    });
}

ActivityServices *ActivityServices::of(AppContainer *container)
{
    return container->ensureService<ActivityServices>();
}

ActivityServices *ActivityServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = of(AppContainer::of(engine));
    // The engine would otherwise take ownership of the singleton, which belongs to the container.
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

ActivityLogHolder *ActivityServices::activityLog()
{
    if (m_log)
        return m_log;
    // A page may be asked for after the repository is gone; the weak pointer turns that into an
    // error result.
    QPointer<ActivityRepository> repository(m_repository);
    auto fetch = [repository](std::optional<QString> actorId, std::optional<PreciseTime> before,
                              int limit) -> QCoro::Task<ApiResult<QList<ActivityEntry>>> {
        if (!repository)
            co_return ApiResult<QList<ActivityEntry>>::err(ApiError::networkError(QStringLiteral("cancel")));
        auto task = repository->requestAuditLogs(std::move(actorId), std::move(before), limit);
        co_return co_await std::move(task);
    };
    m_log = new ActivityLogHolder(std::move(fetch), m_actorFilter->actorId(), m_container->currentUserId(), this);
    if (m_container) {
        m_log->setTranslator(m_container->translator());
        m_log->setAccessRule(m_container->accessRule({Permission::audit}));
    }
    // The constructor took the filter's present value, so only later changes have to be passed on.
    connect(m_actorFilter, &ActivityActorFilter::actorIdChanged, m_log,
            [this] { m_log->setActorId(m_actorFilter->actorId()); });
    return m_log;
}

void ActivityServices::onLoadMoreActivity(QQuickItem *view)
{
    loadMoreFrom(QPointer<QQuickItem>(view));
}

QCoro::Task<void> ActivityServices::loadMoreFrom(QPointer<QQuickItem> view)
{
    QPointer<ActivityServices> self(this);
    auto task = activityLog()->loadMoreActivity();
    // Also true when nothing was loaded or a reload took over, so neither case shows a toast.
    const bool ok = co_await std::move(task);
    // Only a page that failed is reported, and only to a screen that is still there.
    if (ok || !self || !view || !view->window())
        co_return;
    const QString text = m_container && m_container->translator()
                             ? m_container->translator()->t(QStringLiteral("errors.generic"))
                             : QStringLiteral("errors.generic");
    showToast(view, text, true);
}

void ActivityServices::refreshActivityLog()
{
    // The people of the filter come from the staff list: it loads again too.
    if (m_container)
        m_container->staffList()->invalidate();
    activityLog()->reload();
}

} // namespace pelvo
