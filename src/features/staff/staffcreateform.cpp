/*
 * Holds the values typed for a new staff member, checks them and sends the create request.
 * startForm() works out from the signed-in user which roles and branches can be given and
 * preselects among them; the setters and toggles then edit the fields and emit changed(). submit()
 * hands over to run(), which goes through FormBase::submit() and passes the returned credentials
 * to the presenter. If findCreated() finds the account in the staff list instead, the form stays
 * open with m_createdId set, which blocks another create and lets resetCreatedPassword() ask for
 * new credentials.
 */
#include "staffcreateform.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/stafflistholder.h"
#include "repositories/staff/staffrepository.h"
#include "staffcredentials.h"

#include <QPointer>
#include <QQmlEngine>

namespace pelvo {

StaffCreateForm::StaffCreateForm(QObject *parent)
    : StaffFormBase(parent)
{
}

void StaffCreateForm::startForm()
{
    // The context's functions may be unset, so each is tested before its call; without a user no
    // branch is offered.
    const std::optional<AppUser> user = m_context.user ? m_context.user() : std::nullopt;
    m_roles = staff::assignableRoles(user);
    m_offered = user ? staff::visibleBranchesFor(*user, m_context.branches ? m_context.branches() : QList<Branch>()) : QList<Branch>();
    // Waiter is preferred where it can be given, else the first assignable role; the isEmpty()
    // test keeps first() off an empty list.
    m_role = m_roles.contains(Role::waiter) || m_roles.isEmpty() ? Role::waiter : m_roles.first();
    m_branchIds.clear();
    const std::optional<QString> selected = m_context.selectedBranchId ? m_context.selectedBranchId() : std::nullopt;
    // The selected branch is ticked only if it is among the offered ones: with A and B offered, a
    // selection of B gives {B}, one of C gives nothing.
    for (const Branch &b : m_offered)
        if (selected && b.id() == *selected)
            m_branchIds = {b.id()};
    // A single offered branch leaves nothing to choose, so it is ticked at once.
    if (m_branchIds.isEmpty() && m_offered.size() == 1)
        m_branchIds = {m_offered.first().id()};
    emit changed();
}

void StaffCreateForm::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

void StaffCreateForm::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email;
    emit changed();
}

QString StaffCreateForm::roleHint() const
{
    switch (m_role) {
    case Role::manager: return m_context.t(QStringLiteral("staff.role_hint_manager"));
    case Role::custom: return m_context.t(QStringLiteral("staff.role_hint_custom"));
    case Role::kitchen: return m_context.t(QStringLiteral("staff.role_hint_kitchen"));
    case Role::waiter: return m_context.t(QStringLiteral("staff.role_hint_waiter"));
    case Role::owner: break;
    }
    return {};
}

QVariantList StaffCreateForm::roleOptions() const
{
    QVariantList out;
    for (Role r : m_roles)
        out.append(QVariantMap{{QStringLiteral("value"), int(r)}, {QStringLiteral("label"), m_context.roleLabel(r)}});
    return out;
}

// The number is one that roleOptions() gave out as "value"; one whose role is not in m_roles is
// refused, so the choice stays within what the user may assign.
void StaffCreateForm::setRole(int role)
{
    // Picked permissions stay while another role is chosen, but only custom sends them.
    if (busy() || !m_roles.contains(Role(role)) || Role(role) == m_role)
        return;
    m_role = Role(role);
    emit changed();
}

QVariantList StaffCreateForm::permissionGroups() const
{
    return showPermissions() ? staff::permissionGroupsView(m_context, m_permissions, !busy()) : QVariantList();
}

bool StaffCreateForm::valid() const
{
    // Between 1 and kMaxBranches branches must be ticked. Custom also needs a picked permission;
    // for other roles the picks do not count.
    return staff::isValidStaffName(m_name) && staff::isValidStaffEmail(m_email) && !m_branchIds.isEmpty()
           && m_branchIds.size() <= staff::kMaxBranches && (m_role != Role::custom || !m_permissions.isEmpty());
}

void StaffCreateForm::toggleBranch(const QString &id)
{
    if (busy())
        return;
    if (m_branchIds.contains(id))
        m_branchIds.removeAll(id);
    else
        m_branchIds.append(id);
    emit changed();
}

void StaffCreateForm::togglePermission(int permission)
{
    if (busy())
        return;
    m_permissions = staff::togglePermission(m_permissions, Permission(permission));
    emit changed();
}

void StaffCreateForm::submit()
{
    // canSubmit() is false while a request runs and once m_createdId is set, so the same account
    // is not asked for twice.
    if (!canSubmit())
        return;
    run();
}

QString StaffCreateForm::createdNote() const
{
    return m_createdId.isEmpty() ? QString() : m_context.t(QStringLiteral("staff.created_without_password"), {{QStringLiteral("name"), m_createdName}});
}

QCoro::Task<Settled> StaffCreateForm::findCreated(QString email)
{
    // What is needed after the wait is taken into locals first, because the form may be destroyed
    // while the request runs.
    QPointer<StaffCreateForm> self(this);
    QPointer<StaffRepository> repo = m_context.repository;
    QPointer<StaffListHolder> list = m_context.staffList;
    if (!repo)
        co_return Settled::Unclear;
    auto task = repo->listStaff();
    const ApiResult<QList<StaffMember>> members = co_await std::move(task);
    if (list)
        list->reload();
    // A failed fetch says nothing about the account, so the answer is Unclear and not NotDone.
    if (members.isErr())
        co_return Settled::Unclear;
    for (const StaffMember &m : members.value()) {
        // Case is ignored: an address typed with "Ana" matches one stored with "ana".
        if (m.email().compare(email, Qt::CaseInsensitive) == 0) {
            if (self) {
                m_createdId = m.id();
                m_createdName = m.name();
            }
            co_return Settled::Done;
        }
    }
    co_return Settled::NotDone;
}

QCoro::Task<void> StaffCreateForm::run()
{
    QPointer<StaffCreateForm> self(this);
    QPointer<StaffRepository> repo = m_context.repository;
    QPointer<StaffListHolder> list = m_context.staffList;
    QPointer<StaffCredentialsPresenter> presenter = m_context.presenter;
    // Copied so that the toast can still be translated after the form is gone.
    const StaffContext context = m_context;
    if (!repo)
        co_return;
    const QString email = staff::trimmedText(m_email);
    const PermissionSet permissions = m_role == Role::custom ? staff::withImpliedPermissions(m_permissions) : PermissionSet();
    auto write = repo->createStaff(email, staff::trimmedText(m_name), m_role, m_branchIds, permissions);
    // The trimmed address is captured by value: setEmail() accepts edits during a request, so
    // m_email may differ by the time of the lookup.
    auto submitted = FormBase::submit(std::move(write), QString(), [self, email]() -> QCoro::Task<Settled> {
        if (!self)
            co_return Settled::Unclear;
        auto find = self->findCreated(email);
        co_return co_await std::move(find);
    });
    const Result<StaffCredentials> result = co_await std::move(submitted);
    // The account exists now and its password is in this reply only: it is shown at once,
    // whatever became of the form, and the list reloads beside it.
    if (result.value) {
        if (presenter)
            presenter->present(*result.value, context.t(QStringLiteral("staff.created"),
                                                         {{QStringLiteral("name"), result.value->staff().name()}}));
        if (list)
            list->reload();
        // Asked for last, since a handler may close and delete the form.
        if (self)
            emit self->closeRequested();
        co_return;
    }
    // Created without its reply: the form stays with the note and the reset of that member.
    if (self && result.done())
        emit self->changed();
}

void StaffCreateForm::resetCreatedPassword()
{
    if (m_createdId.isEmpty() || busy())
        return;
    runReset();
}

QCoro::Task<void> StaffCreateForm::runReset()
{
    QPointer<StaffCreateForm> self(this);
    QPointer<StaffRepository> repo = m_context.repository;
    QPointer<StaffListHolder> list = m_context.staffList;
    QPointer<StaffCredentialsPresenter> presenter = m_context.presenter;
    if (!repo)
        co_return;
    auto write = repo->resetStaffPassword(m_createdId);
    auto submitted = FormBase::submit(std::move(write), QString());
    const Result<StaffCredentials> result = co_await std::move(submitted);
    // The new password exists only in this reply: it is shown whatever became of the form.
    if (result.value) {
        // No toast text is given, so the presenter's showNext() emits no toastRequested() for
        // these credentials.
        if (presenter)
            presenter->present(*result.value);
        if (list)
            list->reload();
        if (self)
            emit self->closeRequested();
    }
}

} // namespace pelvo
