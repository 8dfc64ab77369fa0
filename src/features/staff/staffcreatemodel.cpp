/*
 * Collects the fields of a new staff member for QML and creates the account with a direct
 * repository call. Once setContext() has stored the context, start() derives the roles, the
 * branches and the first choices from it, and the setters and toggles edit from there. run() holds
 * m_busy for the length of the request, and meanwhile role, branches and permissions cannot be
 * changed. On success the credentials go to the presenter and closeRequested() follows; on failure
 * the fields stay and m_errorText is filled.
 */
#include "staffcreatemodel.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/stafflistholder.h"
#include "repositories/staff/staffrepository.h"
#include "staffcredentials.h"

#include <QPointer>
#include <QQmlEngine>

namespace pelvo {

StaffCreateModel::StaffCreateModel(QObject *parent)
    : QObject(parent)
{
}

// QML calls this before it assigns properties, so their setters run with the context in place.
// Without a container the model has no context until setContext() is called.
void StaffCreateModel::classBegin()
{
    if (AppContainer *container = AppContainer::of(qmlEngine(this)))
        setContext(StaffContext::of(container));
}

void StaffCreateModel::setContext(StaffContext context)
{
    m_context = std::move(context);
    // A language change alters no field, but role labels and hints are translated when read, so
    // changed() makes the bindings read them again.
    if (m_context.translator)
        connect(m_context.translator, &Translator::revisionChanged, this, &StaffCreateModel::changed);
    // Must follow the assignment, because start() reads the user and the branches through
    // m_context.
    start();
}

void StaffCreateModel::start()
{
    const std::optional<AppUser> user = m_context.user ? m_context.user() : std::nullopt;
    m_roles = staff::assignableRoles(user);
    m_offered = user ? staff::visibleBranchesFor(*user, m_context.branches ? m_context.branches() : QList<Branch>()) : QList<Branch>();
    // Without waiter in m_roles the first entry is taken, say manager out of {manager, kitchen};
    // an empty list falls back to waiter.
    m_role = m_roles.contains(Role::waiter) || m_roles.isEmpty() ? Role::waiter : m_roles.first();
    m_branchIds.clear();
    const std::optional<QString> selected = m_context.selectedBranchId ? m_context.selectedBranchId() : std::nullopt;
    for (const Branch &b : m_offered)
        if (selected && b.id() == *selected)
            m_branchIds = {b.id()};
    // Applies only when the selected branch gave no tick, so it never replaces one.
    if (m_branchIds.isEmpty() && m_offered.size() == 1)
        m_branchIds = {m_offered.first().id()};
    emit changed();
}

void StaffCreateModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

void StaffCreateModel::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email;
    emit changed();
}

QString StaffCreateModel::roleHint() const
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

QVariantList StaffCreateModel::roleOptions() const
{
    QVariantList out;
    for (Role r : m_roles)
        out.append(QVariantMap{{QStringLiteral("value"), int(r)}, {QStringLiteral("label"), m_context.roleLabel(r)}});
    return out;
}

void StaffCreateModel::setRole(int role)
{
    // Picked permissions stay while another role is chosen, but only custom sends them.
    if (m_busy || !m_roles.contains(Role(role)) || Role(role) == m_role)
        return;
    m_role = Role(role);
    emit changed();
}

QVariantList StaffCreateModel::permissionGroups() const
{
    return showPermissions() ? staff::permissionGroupsView(m_context, m_permissions, !m_busy) : QVariantList();
}

bool StaffCreateModel::valid() const
{
    return staff::isValidStaffName(m_name) && staff::isValidStaffEmail(m_email) && !m_branchIds.isEmpty()
           && m_branchIds.size() <= staff::kMaxBranches && (m_role != Role::custom || !m_permissions.isEmpty());
}

void StaffCreateModel::toggleBranch(const QString &id)
{
    if (m_busy)
        return;
    // New ids go to the end, so they are sent in the order of tapping: A, B, then A again leaves
    // {B}.
    if (m_branchIds.contains(id))
        m_branchIds.removeAll(id);
    else
        m_branchIds.append(id);
    emit changed();
}

void StaffCreateModel::togglePermission(int permission)
{
    if (m_busy)
        return;
    m_permissions = staff::togglePermission(m_permissions, Permission(permission));
    emit changed();
}

void StaffCreateModel::submit()
{
    if (!canSubmit())
        return;
    run();
}

QCoro::Task<void> StaffCreateModel::run()
{
    QPointer<StaffCreateModel> self(this);
    QPointer<StaffRepository> repo = m_context.repository;
    QPointer<StaffListHolder> list = m_context.staffList;
    QPointer<StaffCredentialsPresenter> presenter = m_context.presenter;
    const StaffContext context = m_context;
    if (!repo)
        co_return;
    m_busy = true;
    m_errorText.clear();
    emit changed();
    // Picks made under custom are held back for other roles. For custom, the implied permissions
    // are added to what is sent, not to m_permissions.
    const PermissionSet permissions = m_role == Role::custom ? staff::withImpliedPermissions(m_permissions) : PermissionSet();
    auto task = repo->createStaff(staff::trimmedText(m_email), staff::trimmedText(m_name), m_role, m_branchIds, permissions);
    const ApiResult<StaffCredentials> result = co_await std::move(task);
    // The account exists now and its password is in this reply only: it is shown at once,
    // whatever became of the form, and the list reloads beside it.
    if (result.isOk()) {
        if (presenter)
            presenter->present(result.value(), context.t(QStringLiteral("staff.created"),
                                                          {{QStringLiteral("name"), result.value().staff().name()}}));
        if (list)
            list->reload();
    }
    // Since the wait only locals were used, as the model may be gone by then; from here on members
    // are touched.
    if (!self)
        co_return;
    m_busy = false;
    if (result.isErr()) {
        m_errorText = m_context.errorText(result.error());
        emit changed();
        co_return;
    }
    // The end of the busy state is announced before the close is asked for.
    emit changed();
    emit closeRequested();
}

} // namespace pelvo
