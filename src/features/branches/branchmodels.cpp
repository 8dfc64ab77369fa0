#include "branchmodels.h"

#include "branchrules.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/branchlistholder.h"
#include "repositories/branches/branchrepository.h"

#include <QQmlEngine>

namespace pelvo {

namespace {
QString translate(const AppContainer *container, const char *key)
{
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
    : QObject(parent)
{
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
              const QString a = b.address().value_or(QString()).trimmed();
              if (!a.isEmpty())
                  parts << a;
              return QVariant(parts.join(QStringLiteral(", ")));
          }}},
        this);
    if (container)
        attach(container);
}

void BranchesViewModel::componentComplete()
{
    if (!m_container)
        attach(AppContainer::of(qmlEngine(this)));
}

void BranchesViewModel::attach(AppContainer *container)
{
    m_container = container;
    if (!container)
        return;
    BranchListHolder *list = container->branchList();
    followHolder(list, this, &BranchesViewModel::rebuild, &BranchesViewModel::changed);
    connect(list, &StateHolder::refreshingChanged, this, &BranchesViewModel::changed);
    connect(container, &AppContainer::currentUserChanged, this, &BranchesViewModel::changed);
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
    m_rows->setRows(isOwner() ? m_container->branchList()->managedBranches() : QList<ManagedBranch>{});
    emit changed();
}

bool BranchesViewModel::isOwner() const
{
    const auto user = m_container ? m_container->currentUser() : std::nullopt;
    return user && user->role() == Role::owner;
}

QString BranchesViewModel::bodyState() const
{
    if (!m_container)
        return QStringLiteral("loading");
    const BranchListHolder *list = m_container->branchList();
    if (!list->hasData())
        return list->isError() ? QStringLiteral("error") : QStringLiteral("loading");
    return list->count() == 0 ? QStringLiteral("empty") : QStringLiteral("list");
}

QString BranchesViewModel::errorMessage() const
{
    return m_container ? m_container->branchList()->errorMessage() : QString();
}

bool BranchesViewModel::refreshing() const
{
    return m_container && m_container->branchList()->hasData() && m_container->branchList()->isLoading();
}

QVariantMap BranchesViewModel::branchData(const QString &branchId) const
{
    if (!m_container)
        return {};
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
    : QObject(parent)
{
}

BranchEditorForm::BranchEditorForm(AppContainer *container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
}

void BranchEditorForm::componentComplete()
{
    if (!m_container)
        m_container = AppContainer::of(qmlEngine(this));
}

void BranchEditorForm::load(const QVariantMap &branch)
{
    m_branchId = branch.value(QStringLiteral("id")).toString();
    m_storedName = branch.value(QStringLiteral("name")).toString();
    m_name = m_storedName;
    m_slug = branch.value(QStringLiteral("slug")).toString();
    m_address = branch.value(QStringLiteral("address")).toString();
    m_active = branch.value(QStringLiteral("isActive"), true).toBool();
    m_errorText.clear();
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
    return m_name.trimmed().toUcs4().size() > 120;
}

bool BranchEditorForm::slugRuleShown() const
{
    return isNew() && !m_slug.isEmpty() && !isValidBranchSlug(m_slug);
}

bool BranchEditorForm::addressRuleShown() const
{
    return !isValidBranchAddress(m_address);
}

bool BranchEditorForm::canSave() const
{
    return !m_busy && isValidBranchName(m_name) && (!isNew() || isValidBranchSlug(m_slug)) && isValidBranchAddress(m_address);
}

void BranchEditorForm::fail(const QString &text)
{
    m_busy = false;
    m_errorText = text;
    emit changed();
}

void BranchEditorForm::save()
{
    (void)saveNow();
}

QCoro::Task<bool> BranchEditorForm::saveNow()
{
    if (!m_container || !canSave())
        co_return false;
    m_busy = true;
    m_errorText.clear();
    emit changed();
    QPointer<BranchEditorForm> self(this);
    QPointer<AppContainer> container = m_container;
    const bool created = isNew();
    ApiResult<ManagedBranch> result = ApiResult<ManagedBranch>::err(ApiError::unknownError(QStringLiteral("not sent")));
    if (created) {
        auto task = container->branchRepository()->createBranch(m_slug, m_name.trimmed(), m_address.trimmed());
        result = co_await std::move(task);
    } else {
        auto task = container->branchRepository()->updateBranch(m_branchId, m_name.trimmed(), m_address.trimmed(), m_active);
        result = co_await std::move(task);
    }
    if (!self || !container)
        co_return false;
    if (result.isErr()) {
        fail(branchErrorText(result.error(), container->translator()));
        co_return false;
    }
    invalidateBranchProviders(container);
    emit finished(translate(container, created ? "branches.created" : "common.saved"));
    co_return true;
}

void BranchEditorForm::deleteBranch()
{
    (void)deleteNow();
}

QCoro::Task<bool> BranchEditorForm::deleteNow()
{
    if (!m_container || m_busy || isNew())
        co_return false;
    m_busy = true;
    m_errorText.clear();
    emit changed();
    QPointer<BranchEditorForm> self(this);
    QPointer<AppContainer> container = m_container;
    auto task = container->branchRepository()->deleteBranch(m_branchId);
    const ApiResult<void> result = co_await std::move(task);
    if (!self || !container)
        co_return false;
    if (result.isErr()) {
        fail(branchErrorText(result.error(), container->translator()));
        co_return false;
    }
    invalidateBranchProviders(container);
    emit finished(translate(container, "branches.deleted"));
    co_return true;
}

} // namespace pelvo
