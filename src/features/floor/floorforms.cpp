/*
 * Runs the add-table form: the setters hold the input, and saveNow() sends it, then reports
 * through saved() or failed(). The busy flag admits one save at a time and is cleared on both
 * outcomes.
 */
#include "floorforms.h"

#include "api/apierror.h"
#include "container/appcontainer.h"
#include "container/holderfamily.h"
#include "providers/tablesholder.h"
#include "repositories/tables/tablesrepository.h"


namespace pelvo {

AddTableForm::AddTableForm(QObject *parent)
    : FormBase(parent)
{
}

AddTableForm::AddTableForm(AppContainer *container, QObject *parent)
    : FormBase(parent)
{
    attach(container);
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

void AddTableForm::save()
{
    (void)saveNow();
}

QCoro::Task<bool> AddTableForm::saveNow()
{
    if (busy() || !m_container)
        co_return false;
    // Set before the first suspension, so a second call meets the busy() test above.
    setBusy(true);
    QPointer<AddTableForm> self(this);
    QPointer<AppContainer> container = m_container;
    // The branch is copied because the refresh after the await must hit the branch the table was
    // created in, even if setBranchId() ran meanwhile.
    const QString branchId = m_branchId;
    const QString area = m_area.trimmed();
    auto task = container->tablesRepository()->createTable(branchId, area.isEmpty() ? std::nullopt : std::optional<QString>(area),
                                                           m_name.trimmed());
    const ApiResult<TableInfo> result = co_await std::move(task);
    if (!self || !container)
        co_return false;
    if (result.isErr()) {
        // Cleared before the signal, so a handler of failed() can save again at once.
        setBusy(false);
        emit failed(container->translator() ? errorMessage(result.error(), *container->translator()) : errorMessage(result.error()));
        co_return false;
    }
    // Only a holder that already exists is refreshed.
    if (auto *holder = container->tablesHolders()->family().peek(branchId))
        holder->refreshTables();
    setBusy(false);
    emit saved(result.value().id());
    co_return true;
}

} // namespace pelvo
