/*
 * Builds the kitchen's shared objects for one container and ties them together. The family's
 * factory hands each tickets holder functions for fetching, sending and chiming, so the holder
 * needs neither the repository nor this object directly. The chime player is made at the first
 * chime, in the engine given to setChimeEngine(), so no sound plays until an engine has been set.
 */
#include "kitchenservices.h"

#include "container/appcontainer.h"
#include "container/holderfamily.h"
#include "kitchenstationholder.h"
#include "kitchenticketsholder.h"
#include "providers/muteflagholder.h"
#include "realtime/realtimeservice.h"
#include "repositories/kitchen/kitchenrepository.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>

namespace pelvo {

KitchenServices::KitchenServices(AppContainer *container)
    : QObject(container)
    , m_station(new KitchenStationHolder(container->preferences(), this))
    , m_mute(new MuteFlagHolder(container->preferences(), QString::fromLatin1(MuteFlagHolder::kKitchenKey), this))
    , m_repository(new KitchenRepository(container->apiClient(), this))
{
    // The functions below may run after these objects are gone; a QPointer then reads as null,
    // where a raw pointer would dangle.
    QPointer<KitchenServices> self(this);
    QPointer<KitchenRepository> repository(m_repository);
    QPointer<RealtimeService> feed(container->realtimeService());
    QPointer<Translator> translator(container->translator());
    m_tickets = new KeyedFamily<KitchenTicketsHolder>(
        [=](const QString &branchId) {
            KitchenTicketsHolder::Deps deps;
            // The parameters are taken by value, so they live in the coroutine for as long as the
            // request runs.
            deps.fetch = [repository](QString branch, std::optional<Station> station)
                -> QCoro::Task<ApiResult<QList<KitchenTicket>>> {
                // With the repository gone the caller still gets an answer, a network error marked
                // "cancel".
                if (!repository)
                    co_return ApiResult<QList<KitchenTicket>>::err(ApiError::networkError(QStringLiteral("cancel")));
                auto task = repository->fetchKitchenTickets(std::move(branch), station);
                co_return co_await std::move(task);
            };
            deps.send = [repository](QStringList ids, PrepStatus status) -> QCoro::Task<ApiResult<void>> {
                if (!repository)
                    co_return ApiResult<void>::err(ApiError::networkError(QStringLiteral("cancel")));
                auto task = repository->sendPrepStatus(std::move(ids), status);
                co_return co_await std::move(task);
            };
            deps.station = self ? self->m_station : nullptr;
            deps.mute = self ? self->m_mute : nullptr;
            deps.feed = feed.data();
            deps.chime = [self] {
                if (self)
                    self->playKitchenChime();
            };
            // The family's keys are plain strings, so "" stands for no branch and becomes nullopt
            // here; any other id is passed on as it is.
            auto *holder = new KitchenTicketsHolder(branchId.isEmpty() ? std::nullopt : std::optional<QString>(branchId),
                                                      std::move(deps));
            holder->setTranslator(translator);
            return holder;
        },
        this);
}

KitchenServices::~KitchenServices() = default;

KitchenServices *KitchenServices::of(AppContainer *container)
{
    return container->ensureService<KitchenServices>();
}

KitchenServices *KitchenServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = of(AppContainer::of(engine));
    // The container owns this object. Without this call the QML engine would take the singleton as
    // its own and delete it too.
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    services->setChimeEngine(engine);
    return services;
}

void KitchenServices::setChimeEngine(QQmlEngine *engine)
{
    // Matters only until the player exists; a player already made stays in its first engine.
    m_engine = engine;
}

void KitchenServices::playKitchenChime()
{
    if (!m_player && m_engine) {
        QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Pelvo/Kitchen/qml/KitchenChime.qml")));
        // create() gives null when the QML fails to load; the warning is logged and the next chime
        // tries again.
        m_player = component.create();
        if (m_player)
            m_player->setParent(this);
        else
            qWarning("kitchen chime: %s", qPrintable(component.errorString()));
    }
    // A chime still sounding starts again from the beginning.
    if (m_player) {
        // Called by name, because the player is known here only as a QObject.
        QMetaObject::invokeMethod(m_player, "stop");
        QMetaObject::invokeMethod(m_player, "play");
    }
    emit chimed();
}

} // namespace pelvo
