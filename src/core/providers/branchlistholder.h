#pragma once

#include "holders/stateholder.h"
#include "models/keyedlistmodel.h"
#include "records/floor.h"
#include "records/session.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pelvo {

// The one branch list of the signed-in user, in the order the service sent it. The floor's picker,
// the kitchen, reports and history read `branches()`; branch administration reads
// `managedBranches()` of the same load. It listens to no realtime event: it loads again when the
// user changes and when invalidated (a retry, a branch write).
class BranchListHolder : public AsyncHolder<QList<ManagedBranch>>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the container")
    // One row per branch; roles id, slug, name, address ("" when none), isActive. It follows
    // each load row by row.
    Q_PROPERTY(pelvo::KeyedListModel *model READ model CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY dataChanged)

public:
    using Loader = std::function<QCoro::Task<ApiResult<QList<ManagedBranch>>>()>;
    using UserSource = std::function<std::optional<AppUser>()>;

    // Reads the user from `userSource` at once and loads when someone is signed in.
    BranchListHolder(Loader loader, UserSource userSource, QObject *parent = nullptr);

    QList<Branch> branches() const;
    QList<ManagedBranch> managedBranches() const { return data().value_or(QList<ManagedBranch>{}); }
    KeyedListModel *model() const { return m_model; }
    int count() const { return data() ? int(data()->size()) : 0; }
    const std::optional<AppUser> &user() const { return m_user; }

public slots:
    // The session's user changed; a different value (or none) loads again from nothing.
    void setUser(const std::optional<AppUser> &user);
    // Same, reading the user from the source given at construction.
    void onUserChanged();

protected:
    QCoro::Task<ApiResult<QList<ManagedBranch>>> load() override;
    bool canLoad() const override;

private:
    RecordListModel<ManagedBranch> *m_model;
    Loader m_loader;
    UserSource m_userSource;
    std::optional<AppUser> m_user;
};

} // namespace pelvo
