/*
 * Derives the selected branch from the branch list and the last choice. Changes of the list's data
 * or status go through follow(), the user's pick goes through select(), and both end in publish(),
 * which signals only when the visible id differs.
 */
#include "providers/selectedbranchholder.h"

#include "providers/branchlistholder.h"

namespace pelvo {

SelectedBranchHolder::SelectedBranchHolder(BranchListHolder *list, QObject *parent)
    : QObject(parent)
    , m_list(list)
{
    if (!m_list)
        return;
    connect(m_list, &StateHolder::dataChanged, this, &SelectedBranchHolder::follow);
    connect(m_list, &StateHolder::statusChanged, this, &SelectedBranchHolder::follow);
    // Another user's pick means nothing to this one.
    connect(m_list, &StateHolder::restarted, this, [this] { m_chosen.reset(); });
    follow();
}

void SelectedBranchHolder::follow()
{
    if (!m_list || !m_list->data() || m_list->data()->isEmpty()) {
        // m_chosen is left alone here, so the same branch comes back once the list has a value
        // again.
        publish(std::nullopt);
        return;
    }
    const QList<ManagedBranch> &list = *m_list->data();
    const bool stillThere = m_chosen && std::any_of(list.cbegin(), list.cend(), [this](const ManagedBranch &b) {
        return b.id() == *m_chosen;
    });
    // The fallback is stored as the choice too: if "b1" was first and a reload brings "b2", "b1",
    // the selection stays on "b1".
    if (!stillThere)
        m_chosen = list.first().id();
    publish(m_chosen);
}

void SelectedBranchHolder::select(const QString &branchId)
{
    if (!m_list || !m_list->data() || m_current == branchId)
        return;
    const QList<ManagedBranch> &list = *m_list->data();
    if (std::none_of(list.cbegin(), list.cend(), [&](const ManagedBranch &b) { return b.id() == branchId; }))
        return;
    m_chosen = branchId;
    publish(m_chosen);
}

void SelectedBranchHolder::publish(std::optional<QString> next)
{
    if (next == m_current)
        return;
    m_current = std::move(next);
    emit branchIdChanged();
}

} // namespace pelvo
