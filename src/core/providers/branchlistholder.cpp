/*
 * Loads the signed-in user's branches through an injected loader and mirrors each result into a
 * list model. A user change arrives through setUser or onUserChanged, and restarts loading only if
 * it affects which branches the user sees. With no user, canLoad refuses the load.
 */
#include "providers/branchlistholder.h"

#include "repositories/branches/branchrepository.h"

#include <QLoggingCategory>
#include <tuple>

Q_LOGGING_CATEGORY(lcBranches, "pelvo.providers.branches")

namespace pelvo {

BranchListHolder::BranchListHolder(Loader loader, UserSource userSource, QObject *parent)
    : AsyncHolder(parent)
    , m_model(new RecordListModel<ManagedBranch>(
          {{"id", [](const ManagedBranch &b) { return QVariant(b.id()); }},
           {"slug", [](const ManagedBranch &b) { return QVariant(b.slug()); }},
           {"name", [](const ManagedBranch &b) { return QVariant(b.name()); }},
           {"address", [](const ManagedBranch &b) { return QVariant(b.address().value_or(QString())); }},
           {"isActive", [](const ManagedBranch &b) { return QVariant(b.isActive()); }}},
          this))
    , m_loader(std::move(loader))
    , m_userSource(std::move(userSource))
{
    // The user must be known before invalidate() below, because canLoad() tests m_user; connecting
    // the model first lets it receive the very first result.
    if (m_userSource)
        m_user = m_userSource();
    connect(this, &StateHolder::dataChanged, this, [this] { m_model->setRows(managedBranches()); });
    invalidate();
}

QList<Branch> BranchListHolder::branches() const
{
    QList<Branch> out;
    if (!data())
        return out;
    out.reserve(data()->size());
    for (const ManagedBranch &b : *data())
        out.append(compactBranch(b));
    return out;
}

void BranchListHolder::setUser(const std::optional<AppUser> &user)
{
    // Only a change of who is signed in, or of what decides their branches, loads again; a
    // reloaded copy of the same user (a company restore, a profile change) keeps the list.
    const auto scopeOf = [](const std::optional<AppUser> &u) {
        // The leading bool keeps nobody signed in distinct from a user whose other fields happen
        // to equal the fillers.
        return u ? std::make_tuple(true, u->id(), u->role(), u->branchIds(), u->permissions().wireKeys())
                 : std::make_tuple(false, QString(), Role::waiter, QStringList(), QStringList());
    };
    const bool sameScope = scopeOf(user) == scopeOf(m_user);
    // Stored even when the scope is equal, so user() returns the newest copy; the comparison has
    // to come first, as it needs the old one.
    m_user = user;
    if (sameScope)
        return;
    qCDebug(lcBranches) << "user changed, loading the branch list again";
    restart();
}

void BranchListHolder::onUserChanged()
{
    // Without a source this counts as signed out.
    setUser(m_userSource ? m_userSource() : std::nullopt);
}

bool BranchListHolder::canLoad() const
{
    return m_user.has_value();
}

QCoro::Task<ApiResult<QList<ManagedBranch>>> BranchListHolder::load()
{
    return m_loader();
}

} // namespace pelvo
