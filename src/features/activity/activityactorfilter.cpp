#include "activityactorfilter.h"

namespace pelvo {

ActivityActorFilter::ActivityActorFilter(QObject *parent)
    : QObject(parent)
{
}

void ActivityActorFilter::setActorId(std::optional<QString> actorId)
{
    // An empty id names nobody; sending it would filter the log down to nothing.
    if (actorId && actorId->isEmpty())
        actorId.reset();
    if (actorId == m_actorId)
        return;
    m_actorId = std::move(actorId);
    emit actorIdChanged();
}

void ActivityActorFilter::setActorIdText(const QString &actorId)
{
    setActorId(actorId.isEmpty() ? std::nullopt : std::optional<QString>(actorId));
}

} // namespace pelvo
