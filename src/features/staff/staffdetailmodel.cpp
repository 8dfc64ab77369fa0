/*
 * Shows one staff member and lets a permitted user edit, remove or reset them. start() finds the
 * member's record and copies its values into editable fields, while m_member keeps the stored
 * values for comparison. pendingUpdate() takes the difference between the two, and save() sends
 * only that. Saving, removing and resetting each run as a coroutine that sets m_busy, calls the
 * repository, reloads the shared list on success and then, if the model still exists, reports an
 * error or asks to be closed.
 */
#include "staffdetailmodel.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/stafflistholder.h"
#include "repositories/staff/staffrepository.h"
#include "session/access.h"
#include "staffcredentials.h"

#include <QPointer>
#include <QQmlEngine>

namespace pelvo {

StaffDetailModel::StaffDetailModel(QObject *parent)
    : QObject(parent)
{
}

void StaffDetailModel::classBegin()
{
    if (AppContainer *container = AppContainer::of(qmlEngine(this)))
        setContext(StaffContext::of(container));
}

void StaffDetailModel::setContext(StaffContext context)
{
    m_context = std::move(context);
    if (m_context.translator)
        connect(m_context.translator, &Translator::revisionChanged, this, &StaffDetailModel::changed);
    start();
}

void StaffDetailModel::setMemberId(const QString &id)
{
    if (id == m_memberId)
        return;
    m_memberId = id;
    // Dropping the old record makes start() look the new id up; with m_member set it would skip
    // the search.
    m_member.reset();
    start();
}

void StaffDetailModel::setMember(const StaffMember &member)
{
    m_memberId = member.id();
    // A record given directly is used as it is, without a search in the staff list.
    m_member = member;
    start();
}

// Runs again for a new context or member and overwrites the edited fields with the member's own
// values, so unsaved edits are lost.
void StaffDetailModel::start()
{
    if (!m_member && m_context.staffList && !m_memberId.isEmpty())
        for (const StaffMember &m : m_context.staffList->members())
            if (m.id() == m_memberId)
                m_member = m;
    m_user = m_context.user ? m_context.user() : std::nullopt;
    m_branches = m_context.branches ? m_context.branches() : QList<Branch>();
    // True only with both a member and a user, so actions that test m_editable first may
    // dereference m_member.
    m_editable = m_member && m_user && staff::canEditStaff(*m_user, *m_member);
    if (m_member) {
        m_name = m_member->name();
        m_branchIds = m_member->branchIds();
        m_active = m_member->active();
        m_permissions = PermissionSet(m_member->permissions());
    }
    emit changed();
}

QString StaffDetailModel::roleLabel() const
{
    return m_member ? m_context.roleLabel(*m_member) : QString();
}

QString StaffDetailModel::initials() const
{
    return m_member ? staff::staffInitials(*m_member) : QString();
}

QString StaffDetailModel::statusText() const
{
    // Read from the stored member and not from m_active, so flipping the switch does not change
    // the status shown before it is saved.
    return m_member ? m_context.t(staff::staffStatusKey(staff::staffStatus(*m_member))) : QString();
}

QColor StaffDetailModel::statusColor() const
{
    return m_member ? staff::staffStatusColor(staff::staffStatus(*m_member)) : QColor();
}

void StaffDetailModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

QVariantList StaffDetailModel::branchChoices() const
{
    // Only branches visible to the signed-in user are drawn. Others the member has stay in
    // m_branchIds, so ticking a drawn one does not drop them from an update.
    return m_user ? staff::branchChoicesView(staff::visibleBranchesFor(*m_user, m_branches), m_branchIds) : QVariantList();
}

QVariantList StaffDetailModel::permissionGroups() const
{
    return editingPermissions() ? staff::permissionGroupsView(m_context, m_permissions, !m_busy) : QVariantList();
}

void StaffDetailModel::setActive(bool active)
{
    if (m_busy || active == m_active)
        return;
    m_active = active;
    emit changed();
}

StaffUpdate StaffDetailModel::pendingUpdate() const
{
    StaffUpdate update;
    if (!m_member)
        return update;
    // Compared after trimming, so a space typed behind the name alone is no change.
    const QString trimmed = staff::trimmedText(m_name);
    if (trimmed != m_member->name())
        update.name = trimmed;
    // Compared without regard to order: equal sizes and every stored id still ticked mean no
    // change. Stored {A, B} against {B, A} is unchanged; against {A, C} the sizes match but B is
    // missing, so the whole new list is sent.
    bool branchesChanged = m_branchIds.size() != m_member->branchIds().size();
    for (const QString &id : m_member->branchIds())
        branchesChanged = branchesChanged || !m_branchIds.contains(id);
    if (branchesChanged)
        update.branchIds = m_branchIds;
    if (m_active != m_member->active())
        update.active = m_active;
    // The picks are compared as they stand; the implied permissions are added only to the set that
    // is sent.
    if (editingPermissions() && m_permissions != PermissionSet(m_member->permissions()))
        update.permissions = staff::withImpliedPermissions(m_permissions);
    return update;
}

bool StaffDetailModel::changedValues() const
{
    const StaffUpdate u = pendingUpdate();
    // Asks whether a field was set, not what it holds, so switching a member to inactive counts as
    // a change too.
    return u.name || u.branchIds || u.active || u.permissions;
}

bool StaffDetailModel::valid() const
{
    return staff::isValidStaffName(m_name) && !m_branchIds.isEmpty() && m_branchIds.size() <= staff::kMaxBranches
           && (!editingPermissions() || !m_permissions.isEmpty());
}

QString StaffDetailModel::branchSummary() const
{
    if (!m_member)
        return {};
    // No value means all branches, which differs from an empty text, shown as a dash.
    const auto names = staff::staffBranchNames(*m_member, m_branches);
    if (!names)
        return m_context.t(QStringLiteral("staff.all_branches"));
    return names->isEmpty() ? QStringLiteral("—") : *names;
}

QString StaffDetailModel::lastLoginText() const
{
    if (!m_member || !m_member->lastLoginAt())
        return m_context.t(QStringLiteral("staff.never"));
    return m_context.dateTimeText(*m_member->lastLoginAt());
}

QString StaffDetailModel::readOnlyNote() const
{
    if (m_editable || !m_member)
        return {};
    // Users who open their own record get a text of their own; without a known user the general
    // one is used.
    return m_context.t(m_user && m_member->id() == m_user->id() ? QStringLiteral("staff.read_only_self") : QStringLiteral("staff.read_only"));
}

bool StaffDetailModel::canViewActivity() const
{
    // The member test also covers the dereference of m_member in viewActivity().
    return m_member && hasPermission(m_user, Permission::audit);
}

QString StaffDetailModel::removeTitle() const
{
    return m_context.t(QStringLiteral("staff.remove_title"), {{QStringLiteral("name"), title()}});
}

QString StaffDetailModel::resetTitle() const
{
    return m_context.t(QStringLiteral("staff.reset_title"), {{QStringLiteral("name"), title()}});
}

void StaffDetailModel::toggleBranch(const QString &id)
{
    if (m_busy || !m_editable)
        return;
    if (m_branchIds.contains(id))
        m_branchIds.removeAll(id);
    else
        m_branchIds.append(id);
    emit changed();
}

void StaffDetailModel::togglePermission(int permission)
{
    if (m_busy || !editingPermissions())
        return;
    m_permissions = staff::togglePermission(m_permissions, Permission(permission));
    emit changed();
}

void StaffDetailModel::setBusy(bool busy)
{
    m_busy = busy;
    // A new request starts without the last error. When one fails, the run methods reset m_busy
    // directly, so that the flag and the new error text go out in one changed().
    if (busy)
        m_errorText.clear();
    emit changed();
}

void StaffDetailModel::save()
{
    if (!canSave())
        return;
    runSave(pendingUpdate());
}

void StaffDetailModel::remove()
{
    if (!m_editable || m_busy)
        return;
    runRemove();
}

void StaffDetailModel::resetPassword()
{
    if (!m_editable || m_busy)
        return;
    runReset();
}

void StaffDetailModel::viewActivity()
{
    if (m_busy || !canViewActivity())
        return;
    // The id and the callback are copied before the signals, because a handler of closeRequested()
    // may delete this model; after it only these locals are used.
    const QString id = m_member->id();
    const auto open = m_context.openActivity;
    emit activityRequested(id);
    emit closeRequested();
    if (open)
        open(id);
}

QCoro::Task<void> StaffDetailModel::runSave(StaffUpdate update)
{
    QPointer<StaffDetailModel> self(this);
    QPointer<StaffRepository> repo = m_context.repository;
    QPointer<StaffListHolder> list = m_context.staffList;
    if (!repo)
        co_return;
    setBusy(true);
    auto task = repo->updateStaff(m_member->id(), std::move(update));
    const ApiResult<StaffMember> result = co_await std::move(task);
    // The update has gone through even if the sheet is gone by now, so the list is reloaded before
    // self is tested.
    if (result.isOk() && list)
        list->reload();
    if (!self)
        co_return;
    if (result.isErr()) {
        m_busy = false;
        m_errorText = m_context.errorText(result.error());
        emit changed();
        co_return;
    }
    m_busy = false;
    emit toast(m_context.t(QStringLiteral("common.saved")));
    emit closeRequested();
}

QCoro::Task<void> StaffDetailModel::runRemove()
{
    QPointer<StaffDetailModel> self(this);
    QPointer<StaffRepository> repo = m_context.repository;
    QPointer<StaffListHolder> list = m_context.staffList;
    if (!repo)
        co_return;
    // Taken before the wait, so the toast names the member whose removal was asked for, even if
    // the model has been given another one since.
    const QString name = title();
    setBusy(true);
    auto task = repo->removeStaff(m_member->id());
    const ApiResult<void> result = co_await std::move(task);
    if (result.isOk() && list)
        list->reload();
    if (!self)
        co_return;
    m_busy = false;
    if (result.isErr()) {
        m_errorText = m_context.errorText(result.error());
        emit changed();
        co_return;
    }
    emit toast(m_context.t(QStringLiteral("staff.removed"), {{QStringLiteral("name"), name}}));
    emit closeRequested();
}

QCoro::Task<void> StaffDetailModel::runReset()
{
    QPointer<StaffDetailModel> self(this);
    QPointer<StaffRepository> repo = m_context.repository;
    QPointer<StaffListHolder> list = m_context.staffList;
    QPointer<StaffCredentialsPresenter> presenter = m_context.presenter;
    if (!repo)
        co_return;
    setBusy(true);
    auto task = repo->resetStaffPassword(m_member->id());
    const ApiResult<StaffCredentials> result = co_await std::move(task);
    // The new password exists only in this reply: it is shown whatever became of the sheet.
    if (result.isOk()) {
        // The presenter lives apart from this sheet, so the password can be shown after the model
        // is gone.
        if (presenter)
            presenter->present(result.value());
        if (list)
            list->reload();
    }
    // Members may be touched only past this test; the lines since the wait use locals.
    if (!self)
        co_return;
    m_busy = false;
    if (result.isErr()) {
        m_errorText = m_context.errorText(result.error());
        emit changed();
        co_return;
    }
    emit closeRequested();
}

} // namespace pelvo
