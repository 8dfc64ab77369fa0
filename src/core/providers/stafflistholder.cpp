/*
 * Holds the staff list for the current user and loads it through a given function. The container's
 * constructor delegates to the general one with a loader over its staff repository, then follows
 * currentUserChanged. onUserChanged() asks the user source again, and setUser() restarts the list
 * if the answer differs.
 */
#include "providers/stafflistholder.h"

#include "container/appcontainer.h"
#include "repositories/staff/staffrepository.h"

#include <QPointer>

namespace pelvo {

StaffListHolder::StaffListHolder(Loader loader, UserSource userSource, QObject *parent, AccessRule access)
    : AsyncHolder(parent)
    , m_loader(std::move(loader))
    , m_userSource(std::move(userSource))
{
    // The access rule and the user are set before invalidate(), since canLoad() refuses while
    // m_user is empty.
    setAccessRule(std::move(access));
    if (m_userSource)
        m_user = m_userSource();
    invalidate();
}

StaffListHolder::StaffListHolder(AppContainer *container)
    : StaffListHolder(
          [repo = QPointer<StaffRepository>(container->staffRepository())]() -> QCoro::Task<ApiResult<QList<StaffMember>>> {
              if (!repo)
                  co_return ApiResult<QList<StaffMember>>::err(ApiError::networkError(QStringLiteral("cancel")));
              auto task = repo->listStaff();
              co_return co_await std::move(task);
          },
          [c = QPointer<AppContainer>(container)] { return c ? c->currentUser() : std::nullopt; }, container,
          container->accessRule({Permission::staffManage, Permission::history, Permission::audit}))
{
    setTranslator(container->translator());
    connect(container, &AppContainer::currentUserChanged, this, &StaffListHolder::onUserChanged);
}

void StaffListHolder::setUser(const std::optional<AppUser> &user)
{
    // Whole AppUser values are compared, not just their ids.
    if (user == m_user)
        return;
    m_user = user;
    restart();
}

void StaffListHolder::onUserChanged()
{
    setUser(m_userSource ? m_userSource() : std::nullopt);
}

QCoro::Task<ApiResult<QList<StaffMember>>> StaffListHolder::load()
{
    // No copy of the loader is kept, so a loader should not read its captures after suspending
    // unless the holder is sure to live on.
    return m_loader();
}

} // namespace pelvo
