#include "floorforms.h"

#include "api/apierror.h"
#include "container/appcontainer.h"
#include "container/holderfamily.h"
#include "providers/branchlistholder.h"
#include "providers/selectedbranchnotifier.h"
#include "providers/tablesnotifier.h"
#include "repositories/tables/tablesrepository.h"

#include <QQmlEngine>

namespace pelvo {

AddTableForm::AddTableForm(QObject *parent)
    : QObject(parent)
{
}

AddTableForm::AddTableForm(AppContainer *container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
}

void AddTableForm::componentComplete()
{
    if (!m_container)
        m_container = AppContainer::of(qmlEngine(this));
}

void AddTableForm::setBranchId(const QString &id)
{
    if (m_branchId == id)
        return;
    m_branchId = id;
    emit changed();
}

void AddTableForm::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
}

void AddTableForm::setArea(const QString &area)
{
    if (m_area == area)
        return;
    m_area = area;
    emit changed();
}

void AddTableForm::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void AddTableForm::save()
{
    (void)saveNow();
}

QCoro::Task<bool> AddTableForm::saveNow()
{
    if (m_busy || !m_container)
        co_return false;
    setBusy(true);
    QPointer<AddTableForm> self(this);
    QPointer<AppContainer> container = m_container;
    const QString branchId = m_branchId;
    const QString area = m_area.trimmed();
    auto task = container->tablesRepository()->createTable(branchId, area.isEmpty() ? std::nullopt : std::optional<QString>(area),
                                                           m_name.trimmed());
    const ApiResult<TableInfo> result = co_await std::move(task);
    if (!self || !container)
        co_return false;
    if (result.isErr()) {
        setBusy(false);
        emit failed(container->translator() ? errorMessage(result.error(), *container->translator()) : errorMessage(result.error()));
        co_return false;
    }
    if (auto *holder = container->tablesHolders()->family().peek(branchId))
        holder->refreshTables();
    setBusy(false);
    emit saved(result.value().id());
    co_return true;
}

BranchPickerModel::BranchPickerModel(QObject *parent)
    : QObject(parent)
{
}

BranchPickerModel::BranchPickerModel(AppContainer *container, QObject *parent)
    : QObject(parent)
{
    attach(container);
}

void BranchPickerModel::componentComplete()
{
    if (!m_container)
        attach(AppContainer::of(qmlEngine(this)));
}

void BranchPickerModel::attach(AppContainer *container)
{
    m_container = container;
    if (!m_container)
        return;
    connect(m_container->branchList(), &StateHolder::dataChanged, this, &BranchPickerModel::changed);
    connect(m_container->selectedBranch(), &SelectedBranchNotifier::branchIdChanged, this, &BranchPickerModel::changed);
    if (Translator *translator = m_container->translator())
        connect(translator, &Translator::revisionChanged, this, &BranchPickerModel::changed);
    emit changed();
}

bool BranchPickerModel::shown() const
{
    return m_container && m_container->branchList()->count() >= 2;
}

QString BranchPickerModel::selectedId() const
{
    return m_container ? m_container->selectedBranch()->branchIdText() : QString();
}

QString BranchPickerModel::label() const
{
    if (!m_container)
        return {};
    const QString selected = selectedId();
    for (const Branch &b : m_container->branchList()->branches())
        if (b.id() == selected)
            return b.name();
    return m_container->translator() ? m_container->translator()->t(QStringLiteral("floor.pick_branch")) : QString();
}

QVariantList BranchPickerModel::options() const
{
    QVariantList out;
    if (!m_container)
        return out;
    for (const Branch &b : m_container->branchList()->branches())
        out.append(QVariantMap{{QStringLiteral("value"), b.id()}, {QStringLiteral("label"), b.name()}});
    return out;
}

bool BranchPickerModel::choose(const QVariant &value)
{
    if (!m_container || !value.isValid() || value.isNull())
        return false;
    const QString id = value.toString();
    if (id.isEmpty() || id == selectedId())
        return false;
    m_container->selectedBranch()->select(id);
    return selectedId() == id;
}

} // namespace pelvo
