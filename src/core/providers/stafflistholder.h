#pragma once

#include "holders/stateholder.h"
#include "records/session.h"
#include "records/settings.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pelvo {

class AppContainer;

// The company's staff as GET /staff lists them, in reply order. The staff screens edit it; the
// activity log and the bill history read names from it. It loads again whenever the signed-in
// user changes and when invalidated; after every staff write the writer asks for a quiet reload.
// The service announces no staff change on the realtime socket, so it listens to none.
class StaffListHolder : public AsyncHolder<QList<StaffMember>>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the container")
    Q_PROPERTY(int count READ count NOTIFY dataChanged)

public:
    using Loader = std::function<QCoro::Task<ApiResult<QList<StaffMember>>>()>;
    using UserSource = std::function<std::optional<AppUser>()>;

    StaffListHolder(Loader loader, UserSource userSource, QObject *parent = nullptr, AccessRule access = {});
    // The container's own: loads through its staff repository and follows its current user, and
    // only for a user who may read the list (staff, history or audit).
    explicit StaffListHolder(AppContainer *container);

    QList<StaffMember> members() const { return data().value_or(QList<StaffMember>{}); }
    int count() const { return data() ? int(data()->size()) : 0; }
    const std::optional<AppUser> &user() const { return m_user; }

public slots:
    // A different user (or none) loads again from nothing; the same one keeps the list.
    void setUser(const std::optional<AppUser> &user);
    void onUserChanged();

protected:
    QCoro::Task<ApiResult<QList<StaffMember>>> load() override;
    bool canLoad() const override { return m_user.has_value(); }

private:
    Loader m_loader;
    UserSource m_userSource;
    std::optional<AppUser> m_user;
};

} // namespace pelvo
