/*
 * Drives the sheet on which one staff member is viewed, edited, removed or given a new password.
 * startForm() copies the member, the user and the branches out of the context into form fields;
 * setters and toggles change just those fields, and pendingUpdate() compares them with the
 * untouched member. The public actions check their guards, then start a coroutine that sends the
 * request through submit(), reloads the staff list and, if this object still exists, closes the
 * sheet. When the outcome of a write is unknown, save and remove look the member up again to
 * settle it.
 */
#include "staffdetailviewmodel.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/stafflistholder.h"
#include "repositories/staff/staffrepository.h"
#include "session/access.h"
#include "staffcredentials.h"

#include <QPointer>
#include <functional>

namespace pelvo {

StaffDetailViewModel::StaffDetailViewModel(QObject *parent)
    : StaffFormBase(parent)
{
}

void StaffDetailViewModel::setMemberId(const QString &id)
{
    // Setting the same id again must not restart the form, as that would discard edits.
    if (id == m_memberId)
        return;
    m_memberId = id;
    // startForm() searches the list only while no member is held, so the old one has to go first.
    m_member.reset();
    startForm();
}

void StaffDetailViewModel::setMember(const StaffMember &member)
{
    m_memberId = member.id();
    // Held before startForm() runs, so the list lookup is skipped and this copy becomes the
    // baseline for edits.
    m_member = member;
    startForm();
}

void StaffDetailViewModel::startForm()
{
    // The id and the context may arrive in either order: without a staff list nothing is found
    // yet, and the next setContext() tries again. A member once found is kept, so later list
    // reloads do not alter it here.
    if (!m_member && m_context.staffList && !m_memberId.isEmpty())
        for (const StaffMember &m : m_context.staffList->members())
            if (m.id() == m_memberId)
                m_member = m;
    m_user = m_context.user ? m_context.user() : std::nullopt;
    m_branches = m_context.branches ? m_context.branches() : QList<Branch>();
    // False without a member, so code guarded by m_editable may dereference m_member.
    m_editable = m_member && m_user && staff::canEditStaff(*m_user, *m_member);
    if (m_member) {
        // Overwrites the form fields: another start with a held member drops unsaved edits.
        m_name = m_member->name();
        m_branchIds = m_member->branchIds();
        m_active = m_member->active();
        m_permissions = PermissionSet(m_member->permissions());
    }
    emit changed();
}

QString StaffDetailViewModel::roleLabel() const
{
    return m_member ? m_context.roleLabel(*m_member) : QString();
}

QString StaffDetailViewModel::initials() const
{
    return m_member ? staff::staffInitials(*m_member) : QString();
}

QString StaffDetailViewModel::statusText() const
{
    return m_member ? m_context.t(staff::staffStatusKey(staff::staffStatus(*m_member))) : QString();
}

QColor StaffDetailViewModel::statusColor() const
{
    return m_member ? staff::staffStatusColor(staff::staffStatus(*m_member)) : QColor();
}

void StaffDetailViewModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    // Kept as typed, outer spaces included; trimming here would fight the user's typing, so
    // pendingUpdate() does it.
    m_name = name;
    emit changed();
}

QVariantList StaffDetailViewModel::branchChoices() const
{
    return m_user ? staff::branchChoicesView(staff::visibleBranchesFor(*m_user, m_branches), m_branchIds) : QVariantList();
}

QVariantList StaffDetailViewModel::permissionGroups() const
{
    return editingPermissions() ? staff::permissionGroupsView(m_context, m_permissions, !busy()) : QVariantList();
}

void StaffDetailViewModel::setActive(bool active)
{
    if (busy() || active == m_active)
        return;
    m_active = active;
    emit changed();
}

StaffUpdate StaffDetailViewModel::pendingUpdate() const
{
    StaffUpdate update;
    // Without a member the update stays empty, which makes changedValues() false.
    if (!m_member)
        return update;
    // The trimmed text is compared, so typing "Ana " over "Ana" is no change.
    const QString trimmed = staff::trimmedText(m_name);
    if (trimmed != m_member->name())
        update.name = trimmed;
    // Compares as sets, ignoring order. Stored [A, B] against [B, A] has equal size and nothing
    // missing, so no change; against [A, C] the size is equal too, but B is missing, so the whole
    // new list is sent.
    bool branchesChanged = m_branchIds.size() != m_member->branchIds().size();
    for (const QString &id : m_member->branchIds())
        branchesChanged = branchesChanged || !m_branchIds.contains(id);
    if (branchesChanged)
        update.branchIds = m_branchIds;
    if (m_active != m_member->active())
        update.active = m_active;
    // The form's set is compared as it is and completed only for sending, so a stored set that
    // lacks an implied permission does not by itself count as a change.
    if (editingPermissions() && m_permissions != PermissionSet(m_member->permissions()))
        update.permissions = staff::withImpliedPermissions(m_permissions);
    return update;
}

bool StaffDetailViewModel::changedValues() const
{
    const StaffUpdate u = pendingUpdate();
    // Tests presence, not value: an update whose active field holds false still counts as a
    // change.
    return u.name || u.branchIds || u.active || u.permissions;
}

bool StaffDetailViewModel::valid() const
{
    // An empty permission set blocks saving only where permissions are edited; for other roles the
    // set is never sent.
    return staff::isValidStaffName(m_name) && !m_branchIds.isEmpty() && m_branchIds.size() <= staff::kMaxBranches
           && (!editingPermissions() || !m_permissions.isEmpty());
}

QString StaffDetailViewModel::branchSummary() const
{
    if (!m_member)
        return {};
    // Three outcomes: no value means an owner and reads as all branches, an empty text means no
    // known branch and shows a dash, anything else is the joined names.
    const auto names = staff::staffBranchNames(*m_member, m_branches);
    if (!names)
        return m_context.t(QStringLiteral("staff.all_branches"));
    return names->isEmpty() ? QStringLiteral("—") : *names;
}

QString StaffDetailViewModel::lastLoginText() const
{
    if (!m_member || !m_member->lastLoginAt())
        return m_context.t(QStringLiteral("staff.never"));
    return m_context.dateTimeText(*m_member->lastLoginAt());
}

QString StaffDetailViewModel::readOnlyNote() const
{
    if (m_editable || !m_member)
        return {};
    // The user's own account gets its own wording, because canEditStaff() refuses it whatever the
    // role.
    return m_context.t(m_user && m_member->id() == m_user->id() ? QStringLiteral("staff.read_only_self") : QStringLiteral("staff.read_only"));
}

bool StaffDetailViewModel::canViewActivity() const
{
    // Does not ask for m_editable, so the log of a read-only member can be opened too.
    return m_member && hasPermission(m_user, Permission::audit);
}

QString StaffDetailViewModel::removeTitle() const
{
    return m_context.t(QStringLiteral("staff.remove_title"), {{QStringLiteral("name"), title()}});
}

QString StaffDetailViewModel::resetTitle() const
{
    return m_context.t(QStringLiteral("staff.reset_title"), {{QStringLiteral("name"), title()}});
}

void StaffDetailViewModel::toggleBranch(const QString &id)
{
    if (busy() || !m_editable)
        return;
    // Switching A off and on turns [A, B] into [B, A], which pendingUpdate() does not take for a
    // change.
    if (m_branchIds.contains(id))
        m_branchIds.removeAll(id);
    else
        m_branchIds.append(id);
    emit changed();
}

void StaffDetailViewModel::togglePermission(int permission)
{
    if (busy() || !editingPermissions())
        return;
    m_permissions = staff::togglePermission(m_permissions, Permission(permission));
    emit changed();
}

void StaffDetailViewModel::save()
{
    if (!canSave())
        return;
    // The returned task is dropped on purpose of the design: a QCoro task starts at once and runs
    // on without its handle.
    runSave(pendingUpdate());
}

void StaffDetailViewModel::remove()
{
    if (!m_editable || busy())
        return;
    runRemove();
}

void StaffDetailViewModel::resetPassword()
{
    if (!m_editable || busy())
        return;
    runReset();
}

void StaffDetailViewModel::viewActivity()
{
    if (busy() || !canViewActivity())
        return;
    // The id and the callback are copied first, so nothing below the signals reads a member, even
    // if closing the sheet destroys this object.
    const QString id = m_member->id();
    const auto open = m_context.openActivity;
    emit activityRequested(id);
    emit closeRequested();
    if (open)
        open(id);
}

namespace {
// After a write of unknown outcome: the member in the reloaded staff list, none once gone.
QCoro::Task<Settled> settleMember(QPointer<StaffRepository> repo, QString memberId,
                                  std::function<bool(const std::optional<StaffMember> &)> applied)
{
    if (!repo)
        co_return Settled::Unclear;
    auto task = repo->listStaff();
    const ApiResult<QList<StaffMember>> members = co_await std::move(task);
    // A failed reload tells nothing about the earlier write, so the outcome stays unclear rather
    // than not done.
    if (members.isErr())
        co_return Settled::Unclear;
    // Stays empty when the member is not listed; the callback decides what that means: not done
    // for a save, done for a removal.
    std::optional<StaffMember> found;
    for (const StaffMember &m : members.value())
        if (m.id() == memberId)
            found = m;
    co_return applied(found) ? Settled::Done : Settled::NotDone;
}

bool updateApplied(const std::optional<StaffMember> &m, const StaffUpdate &update)
{
    if (!m)
        return false;
    // Branch order is ignored, and fields the update does not carry are not compared.
    auto sorted = [](QStringList ids) {
        ids.sort();
        return ids;
    };
    return (!update.name || m->name() == *update.name) && (!update.active || m->active() == *update.active)
           && (!update.branchIds || sorted(m->branchIds()) == sorted(*update.branchIds))
           && (!update.permissions || PermissionSet(m->permissions()) == *update.permissions);
}
} // namespace

// The update is taken by value so that the coroutine keeps its own copy; the caller's temporary is
// gone after the first suspension.
QCoro::Task<void> StaffDetailViewModel::runSave(StaffUpdate update)
{
    // Any of these objects may be destroyed during the wait, so each guarded pointer is tested
    // again after it.
    QPointer<StaffDetailViewModel> self(this);
    QPointer<StaffRepository> repo = m_context.repository;
    QPointer<StaffListHolder> list = m_context.staffList;
    if (!repo)
        co_return;
    const QString memberId = m_member->id();
    auto write = repo->updateStaff(memberId, update);
    auto settle = [repo, memberId, update]() -> QCoro::Task<Settled> {
        auto check = settleMember(repo, memberId, [update](const std::optional<StaffMember> &m) { return updateApplied(m, update); });
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), QStringLiteral("common.saved"), std::move(settle));
    const Result<StaffMember> result = co_await std::move(submitted);
    // Comes before the check of self: the list must refresh even if the sheet is gone by now.
    if (result.done() && list)
        list->reload();
    if (!self || !result.done())
        co_return;
    emit toast(result.message);
    emit closeRequested();
}

QCoro::Task<void> StaffDetailViewModel::runRemove()
{
    QPointer<StaffDetailViewModel> self(this);
    QPointer<StaffRepository> repo = m_context.repository;
    QPointer<StaffListHolder> list = m_context.staffList;
    if (!repo)
        co_return;
    // Name and id are read before the wait, since m_member may not be touched after it until self
    // is checked.
    const QString name = title();
    const QString memberId = m_member->id();
    auto write = repo->removeStaff(memberId);
    auto settle = [repo, memberId]() -> QCoro::Task<Settled> {
        // Absence from the reloaded list is the proof that the removal took effect.
        auto check = settleMember(repo, memberId, [](const std::optional<StaffMember> &m) { return !m; });
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), QStringLiteral("staff.removed"), std::move(settle), {{QStringLiteral("name"), name}});
    const Result<void> result = co_await std::move(submitted);
    if (result.done() && list)
        list->reload();
    if (!self || !result.done())
        co_return;
    emit toast(result.message);
    emit closeRequested();
}

QCoro::Task<void> StaffDetailViewModel::runReset()
{
    QPointer<StaffDetailViewModel> self(this);
    QPointer<StaffRepository> repo = m_context.repository;
    QPointer<StaffListHolder> list = m_context.staffList;
    QPointer<StaffCredentialsPresenter> presenter = m_context.presenter;
    if (!repo)
        co_return;
    // A reset whose reply was lost may have replaced the password, but the new one is in that reply
    // only: no reload can give it, so it is told as unclear and another reset stays offered.
    auto write = repo->resetStaffPassword(m_member->id());
    // No settle step is passed, unlike in the save and the removal.
    auto submitted = submit(std::move(write), QString());
    const Result<StaffCredentials> result = co_await std::move(submitted);
    // The new password exists only in this reply: it is shown whatever became of the sheet.
    if (result.value) {
        if (presenter)
            presenter->present(*result.value);
        if (list)
            list->reload();
    }
    // Without credentials the sheet stays open, so the reset can be tried again.
    if (!self || !result.value)
        co_return;
    emit closeRequested();
}

} // namespace pelvo
