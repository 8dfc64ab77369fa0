/*
 * Backs the branch administration screens: a list of branches with display texts, and a form that
 * creates, changes or deletes one. The two meet in the container's branch list holder: the list
 * takes its rows from there, and the form invalidates it after a successful write. The form starts
 * as a new branch; load() with an id turns it into an editor of that branch. Writes go through
 * submit() together with a check that reads the list again and compares it with what was sent.
 */
#include "branchmodels.h"

#include "branchrules.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/branchlistholder.h"
#include "repositories/branches/branchrepository.h"

#include <functional>

namespace pelvo {

namespace {
QString translate(const AppContainer *container, const char *key)
{
    // Without a container or translator the key itself becomes the text, so callers need no null
    // check.
    const QString k = QString::fromLatin1(key);
    return container && container->translator() ? container->translator()->t(k) : k;
}
} // namespace

void invalidateBranchProviders(AppContainer *container)
{
    // One load serves the administration list and the compact one.
    if (container)
        container->branchList()->invalidate();
}

// ---- BranchesViewModel ----

BranchesViewModel::BranchesViewModel(QObject *parent)
    : BranchesViewModel(nullptr, parent)
{
}

BranchesViewModel::BranchesViewModel(AppContainer *container, QObject *parent)
    : ViewModelBase(parent)
{
    // The role functions read m_container through this pointer when they run, not here, so the
    // model can be built before a container is attached.
    const auto self = this;
    m_rows = new RecordListModel<ManagedBranch>(
        {{"branchId", [](const ManagedBranch &b) { return QVariant(b.id()); }},
         {"name", [](const ManagedBranch &b) { return QVariant(b.name()); }},
         {"slugText", [](const ManagedBranch &b) { return QVariant(QStringLiteral("/") + b.slug()); }},
         {"addressText", [self](const ManagedBranch &b) {
              const QString a = b.address().value_or(QString()).trimmed();
              return QVariant(a.isEmpty() ? translate(self->m_container, "branches.no_address") : a);
          }},
         {"isActive", [](const ManagedBranch &b) { return QVariant(b.isActive()); }},
         {"statusText", [self](const ManagedBranch &b) {
              return QVariant(translate(self->m_container, b.isActive() ? "branches.open" : "branches.paused"));
          }},
         {"accessibleName", [self](const ManagedBranch &b) {
              QStringList parts{b.name(), QStringLiteral("/") + b.slug(),
                                translate(self->m_container, b.isActive() ? "branches.open" : "branches.paused")};
              // An address of blanks only counts as none and is left out, so the joined text has
              // no empty part: "Main, /main, open" rather than "Main, /main, open, ".
              const QString a = b.address().value_or(QString()).trimmed();
              if (!a.isEmpty())
                  parts << a;
              return QVariant(parts.join(QStringLiteral(", ")));
          }}},
        this);
    // Comes after m_rows is created, because attached() ends in rebuild(), which writes to it.
    if (container)
        attach(container);
}

void BranchesViewModel::attached(AppContainer *container)
{
    BranchListHolder *list = container->branchList();
    followHolder(list, this, &BranchesViewModel::rebuild, &BranchesViewModel::changed);
    connect(list, &StateHolder::refreshingChanged, this, &BranchesViewModel::changed);
    connect(container, &AppContainer::currentUserChanged, this, &BranchesViewModel::changed);
    // A language change needs rebuild() and not just changed(), since addressText, statusText and
    // accessibleName hold translated words.
    if (container->translator())
        connect(container->translator(), &Translator::revisionChanged, this, &BranchesViewModel::rebuild);
    rebuild();
}

void BranchesViewModel::rebuild()
{
    if (!m_container)
        return;
    // The texts follow the language, so rows are set again from nothing.
    m_rows->setRows({});
    // For a user who is not the owner, or with no user at all, the model stays empty even if the
    // holder has branches.
    m_rows->setRows(isOwner() ? m_container->branchList()->managedBranches() : QList<ManagedBranch>{});
    emit changed();
}

bool BranchesViewModel::isOwner() const
{
    const auto user = m_container ? m_container->currentUser() : std::nullopt;
    return user && user->role() == Role::owner;
}

BranchesViewModel::BodyState BranchesViewModel::bodyState() const
{
    if (!m_container)
        return BodyState::Loading;
    const BranchListHolder *list = m_container->branchList();
    // Data is asked for before the error, so a reload that fails while the holder still has data
    // keeps the list on screen; the error state needs both an error and no data.
    if (!list->hasData())
        return list->isError() ? BodyState::Error : BodyState::Loading;
    return list->count() == 0 ? BodyState::Empty : BodyState::List;
}

QString BranchesViewModel::errorMessage() const
{
    return m_container ? m_container->branchList()->errorMessage() : QString();
}

bool BranchesViewModel::refreshing() const
{
    // True only for a load on top of existing data; a first load is reported by bodyState() as
    // Loading instead.
    return m_container && m_container->branchList()->hasData() && m_container->branchList()->isLoading();
}

QVariantMap BranchesViewModel::branchData(const QString &branchId) const
{
    if (!m_container)
        return {};
    // The map uses the same keys that BranchEditorForm::load() reads, and a branch without an
    // address yields an empty string.
    for (const ManagedBranch &b : m_container->branchList()->managedBranches())
        if (b.id() == branchId)
            return {{QStringLiteral("id"), b.id()},
                    {QStringLiteral("slug"), b.slug()},
                    {QStringLiteral("name"), b.name()},
                    {QStringLiteral("address"), b.address().value_or(QString())},
                    {QStringLiteral("isActive"), b.isActive()}};
    return {};
}

void BranchesViewModel::refresh()
{
    invalidateBranchProviders(m_container);
}

void BranchesViewModel::retry()
{
    invalidateBranchProviders(m_container);
}

// ---- BranchEditorForm ----

BranchEditorForm::BranchEditorForm(QObject *parent)
    : FormBase(parent)
{
}

BranchEditorForm::BranchEditorForm(AppContainer *container, QObject *parent)
    : FormBase(parent)
{
    attach(container);
}

QString BranchEditorForm::describeError(const ApiError &error) const
{
    return branchErrorText(error, translator());
}

void BranchEditorForm::load(const QVariantMap &branch)
{
    // An empty map gives a new branch: the id stays empty, which makes isNew() true, and isActive
    // falls back to true.
    m_branchId = branch.value(QStringLiteral("id")).toString();
    m_storedName = branch.value(QStringLiteral("name")).toString();
    m_name = m_storedName;
    m_slug = branch.value(QStringLiteral("slug")).toString();
    m_address = branch.value(QStringLiteral("address")).toString();
    m_active = branch.value(QStringLiteral("isActive"), true).toBool();
    clearError();
    emit changed();
}

void BranchEditorForm::setName(const QString &v)
{
    if (m_name == v)
        return;
    m_name = v;
    emit changed();
}

void BranchEditorForm::setSlug(const QString &v)
{
    // Lowered before the comparison, so typing "Main" over "main" counts as no change and emits
    // nothing.
    const QString lower = v.toLower();
    if (m_slug == lower)
        return;
    m_slug = lower;
    emit changed();
}

void BranchEditorForm::setAddress(const QString &v)
{
    if (m_address == v)
        return;
    m_address = v;
    emit changed();
}

void BranchEditorForm::setActive(bool v)
{
    if (m_active == v)
        return;
    m_active = v;
    emit changed();
}

bool BranchEditorForm::nameRuleShown() const
{
    // Counts code points, so a character stored as two UTF-16 units counts once. An empty name
    // shows no rule here, although canSave() refuses it.
    return m_name.trimmed().toUcs4().size() > 120;
}

bool BranchEditorForm::slugRuleShown() const
{
    // An empty slug shows no error yet but still blocks canSave(). For an existing branch the slug
    // is not checked, as updateBranch() does not send it.
    return isNew() && !m_slug.isEmpty() && !isValidBranchSlug(m_slug);
}

bool BranchEditorForm::addressRuleShown() const
{
    return !isValidBranchAddress(m_address);
}

bool BranchEditorForm::canSave() const
{
    return !busy() && isValidBranchName(m_name) && (!isNew() || isValidBranchSlug(m_slug)) && isValidBranchAddress(m_address);
}

void BranchEditorForm::save()
{
    (void)saveNow();
}

namespace {
// After a write of unknown outcome: the branch in the reloaded list. A new branch is known by its
// slug, which is unique and chosen once.
QCoro::Task<Settled> settleBranch(QPointer<AppContainer> container, QString branchId, QString slug,
                                  std::function<bool(const std::optional<ManagedBranch> &)> applied)
{
    if (!container)
        co_return Settled::Unclear;
    // Reads straight from the repository rather than from the holder, whose list may date from
    // before the write.
    auto task = container->branchRepository()->list();
    const ApiResult<QList<ManagedBranch>> list = co_await std::move(task);
    if (list.isErr())
        co_return Settled::Unclear;
    std::optional<ManagedBranch> found;
    for (const ManagedBranch &b : list.value())
        if (branchId.isEmpty() ? b.slug() == slug : b.id() == branchId)
            found = b;
    // A branch that was not found reaches the check as nullopt: a save reads that as not done, a
    // deletion as done.
    co_return applied(found) ? Settled::Done : Settled::NotDone;
}
} // namespace

QCoro::Task<bool> BranchEditorForm::saveNow()
{
    // canSave() also covers busy(), so a second call during a running save returns false without
    // sending anything.
    if (!m_container || !canSave())
        co_return false;
    // The form or the container may be destroyed while the coroutine is suspended; these guarded
    // pointers turn null then and are tested after the await.
    QPointer<BranchEditorForm> self(this);
    QPointer<AppContainer> container = m_container;
    const bool created = isNew();
    // The values are copied now, so edits made during the save change neither what was sent nor
    // what the check compares.
    const QString branchId = m_branchId;
    const QString slug = m_slug;
    const QString name = m_name.trimmed();
    const QString address = m_address.trimmed();
    const bool active = m_active;
    auto write = created ? container->branchRepository()->createBranch(slug, name, address)
                         : container->branchRepository()->updateBranch(branchId, name, address, active);
    auto settle = [container, branchId, slug, name, address, active, created]() -> QCoro::Task<Settled> {
        auto check = settleBranch(container, branchId, slug, [=](const std::optional<ManagedBranch> &b) {
            // The address is compared trimmed, with a missing one equal to an empty one. The
            // active flag counts only for an update, because createBranch() is not given it.
            return b && b->name() == name && b->address().value_or(QString()).trimmed() == address && (created || b->isActive() == active);
        });
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), QString::fromLatin1(created ? "branches.created" : "common.saved"), std::move(settle));
    const Result<ManagedBranch> result = co_await std::move(submitted);
    // self is tested before anything else is used. Every way of not being done ends here, with no
    // reload and no finished().
    if (!self || !container || !result.done())
        co_return false;
    // Invalidated before finished() is emitted, so a handler of that signal finds the reload
    // already requested.
    invalidateBranchProviders(container);
    emit finished(result.message);
    co_return true;
}

void BranchEditorForm::deleteBranch()
{
    (void)deleteNow();
}

QCoro::Task<bool> BranchEditorForm::deleteNow()
{
    // A new branch has no id, so there is nothing to delete.
    if (!m_container || busy() || isNew())
        co_return false;
    QPointer<BranchEditorForm> self(this);
    QPointer<AppContainer> container = m_container;
    const QString branchId = m_branchId;
    auto write = container->branchRepository()->deleteBranch(branchId);
    auto settle = [container, branchId]() -> QCoro::Task<Settled> {
        // The empty slug is never compared, since branchId is not empty here and settleBranch()
        // then matches by id. The deletion took effect if no such branch is listed.
        auto check = settleBranch(container, branchId, QString(), [](const std::optional<ManagedBranch> &b) { return !b; });
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), QStringLiteral("branches.deleted"), std::move(settle));
    const Result<void> result = co_await std::move(submitted);
    if (!self || !container || !result.done())
        co_return false;
    invalidateBranchProviders(container);
    emit finished(result.message);
    co_return true;
}

} // namespace pelvo
