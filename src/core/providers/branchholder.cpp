/*
 * Mirrors one entry of the branch list: each dataChanged of the list repeats a search by id and
 * copies the match, or nothing.
 */
#include "providers/branchholder.h"

#include "providers/branchlistholder.h"

namespace pelvo {

BranchHolder::BranchHolder(BranchListHolder *list, QString branchId, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_id(std::move(branchId))
{
    if (m_list)
        connect(m_list, &StateHolder::dataChanged, this, &BranchHolder::follow);
    follow();
}

void BranchHolder::follow()
{
    std::optional<ManagedBranch> next;
    if (m_list && m_list->data()) {
        for (const ManagedBranch &b : *m_list->data()) {
            if (b.id() == m_id) {
                next = b;
                break;
            }
        }
    }
    // Changes to other branches stop here, so branchChanged means this record changed, appeared or
    // vanished.
    if (next == m_branch)
        return;
    m_branch = std::move(next);
    emit branchChanged();
}

} // namespace pelvo
