/*
 * Holds the fields of one table, tells which of them break a rule, and creates, updates or deletes
 * the table through the repository. An empty table id makes a save create and any other makes it
 * update, except that the quick form creates in both cases. Saving and deleting hand submit() the
 * write together with a settle step, which rereads the branch's tables to find out whether the
 * write took effect. On success both refresh the shared holder and emit finished. The branch id
 * must be set before either runs.
 */
#include "tableeditorform.h"

#include "tablesadminrules.h"
#include "tablesadminshared.h"

#include "container/appcontainer.h"
#include "providers/tablesholder.h"
#include "repositories/tables/tablesrepository.h"

namespace pelvo {

TableEditorForm::TableEditorForm(QObject *parent)
    : FormBase(parent)
{
}

TableEditorForm::TableEditorForm(AppContainer *container, QObject *parent)
    : FormBase(parent)
{
    attach(container);
}

QString TableEditorForm::describeError(const ApiError &error) const
{
    return tablesErrorText(error, translator());
}

QString TableEditorForm::t(const char *key) const
{
    return tablesadmin::text(m_container, key);
}

void TableEditorForm::load(const QVariantMap &table)
{
    // Missing keys give empty texts and isActive falls back to true, so an empty map prepares a
    // new, active table. The branch, the quick flag and the suggestions are left alone.
    m_tableId = table.value(QStringLiteral("id")).toString();
    m_storedName = table.value(QStringLiteral("name")).toString();
    m_name = m_storedName;
    m_area = table.value(QStringLiteral("area")).toString();
    m_capacity = table.value(QStringLiteral("capacity")).toString();
    m_active = table.value(QStringLiteral("isActive"), true).toBool();
    clearError();
    emit changed();
}

// Returning on an equal value keeps two-way bindings from signalling without end. The rule flags,
// offeredAreas and canSave notify through the same changed signal, so each setter refreshes them
// too.
#define PELVO_SETTER(fn, member, type)          \
    void TableEditorForm::fn(type v)            \
    {                                           \
        if (member == v)                        \
            return;                             \
        member = v;                             \
        emit changed();                         \
    }
PELVO_SETTER(setBranchId, m_branchId, const QString &)
PELVO_SETTER(setQuick, m_quick, bool)
PELVO_SETTER(setAreaSuggestions, m_suggestions, const QStringList &)
PELVO_SETTER(setName, m_name, const QString &)
PELVO_SETTER(setArea, m_area, const QString &)
PELVO_SETTER(setCapacity, m_capacity, const QString &)
PELVO_SETTER(setActive, m_active, bool)
#undef PELVO_SETTER

// A name of spaces only disables save without a rule line: nothing was typed yet.
bool TableEditorForm::nameRuleShown() const
{
    // Counts code points after trimming, so a character that takes two UTF-16 units counts once:
    // 40 such characters fit, though size() on the string would say 80. The line shows from the
    // 41st.
    return !m_quick && m_name.trimmed().toUcs4().size() > 40;
}

bool TableEditorForm::areaRuleShown() const
{
    return !m_quick && !isValidTableArea(m_area);
}

bool TableEditorForm::capacityRuleShown() const
{
    return !m_quick && !isValidCapacityText(m_capacity);
}

QStringList TableEditorForm::offeredAreas() const
{
    QStringList out;
    const QString typed = m_area.trimmed();
    // Keeps the order of the suggestions and drops repeats. With " Bar " typed, the list "Bar",
    // "Terrace", "", "Terrace" leaves just "Terrace".
    for (const QString &s : m_suggestions)
        if (!s.trimmed().isEmpty() && s != typed && !out.contains(s))
            out << s;
    return out;
}

bool TableEditorForm::canSave() const
{
    // Comes before the quick case, so that a running write blocks a second one in both forms.
    if (busy())
        return false;
    if (m_quick)
        return true;
    return isValidTableName(m_name) && isValidTableArea(m_area) && isValidCapacityText(m_capacity);
}

void TableEditorForm::refreshHolder()
{
    if (TablesHolder *holder = tablesadmin::holderOf(m_container, m_branchId))
        holder->refreshTables();
}

void TableEditorForm::save()
{
    (void)saveNow();
}

QCoro::Task<bool> TableEditorForm::saveNow()
{
    if (!m_container || !canSave())
        co_return false;
    // The form or the container may be destroyed while the coroutine waits, so both are held by
    // guarded pointers. The values are copied now because the settle step must compare with what
    // was sent, not with what the fields hold by then.
    QPointer<TableEditorForm> self(this);
    QPointer<AppContainer> container = m_container;
    const QString name = m_name.trimmed();
    const QString area = m_area.trimmed();
    const bool quick = m_quick;
    const bool created = isNew();
    const std::optional<qint64> capacity = quick ? std::nullopt : capacityFromText(m_capacity);
    const bool active = quick ? true : m_active;
    // Quick is tested first, so it creates even when a table id is loaded. It passes an empty area
    // as no value, while the full form passes the text as it is.
    auto write = quick     ? container->tablesRepository()->createTable(m_branchId, area.isEmpty() ? std::nullopt : std::optional<QString>(area), name)
                 : created ? container->tablesRepository()->createTable(m_branchId, area, name, capacity, m_active)
                           : container->tablesRepository()->updateTable(m_tableId, name, area, capacity, m_active);
    const QString successKey = QString::fromLatin1(quick ? "floor.table_created" : (created ? "tables_admin.created" : "common.saved"));
    auto settle = [self, name, area, capacity, active, quick]() -> QCoro::Task<Settled> {
        if (!self)
            co_return Settled::Unclear;
        // The quick form sends no capacity or flag: only the name and area tell.
        auto check = self->settleSave(name, area, quick ? std::optional<qint64>() : capacity, active);
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), successKey, std::move(settle));
    const Result<TableInfo> result = co_await std::move(submitted);
    // Nothing may touch a member between the wait and this check, since the form may be gone.
    if (!self || !container)
        co_return false;
    if (!result.done()) {
        if (quick)
            emit failed(result.message);
        co_return false;
    }
    refreshHolder();
    emit finished(result.message);
    co_return true;
}

void TableEditorForm::deleteTable()
{
    (void)deleteNow();
}

QCoro::Task<bool> TableEditorForm::deleteNow()
{
    // A new table has no stored record to delete, and a running write must end first.
    if (!m_container || busy() || isNew())
        co_return false;
    QPointer<TableEditorForm> self(this);
    QPointer<AppContainer> container = m_container;
    auto write = container->tablesRepository()->deleteTable(m_tableId);
    auto settle = [self]() -> QCoro::Task<Settled> {
        if (!self)
            co_return Settled::Unclear;
        auto check = self->settleDelete();
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), QStringLiteral("tables_admin.deleted"), std::move(settle));
    const Result<void> result = co_await std::move(submitted);
    if (!self || !container || !result.done())
        co_return false;
    refreshHolder();
    emit finished(result.message);
    co_return true;
}

QCoro::Task<Settled> TableEditorForm::settleSave(QString name, QString area, std::optional<qint64> capacity, bool active)
{
    QPointer<AppContainer> container = m_container;
    const QString tableId = m_tableId;
    if (!container)
        co_return Settled::Unclear;
    auto reload = tablesadmin::reloadTables(container, m_branchId);
    const std::optional<QList<TableInfo>> tables = co_await std::move(reload);
    // Without a fresh list nothing can be said about the write, so the answer is neither done nor
    // failed.
    if (!tables)
        co_return Settled::Unclear;
    for (const TableInfo &table : *tables) {
        // A new table's name was free (the service refuses a taken one), so finding it tells.
        if (tableId.isEmpty() ? table.name() == name : table.id() == tableId)
            co_return table.name() == name && (area.isEmpty() || table.area() == area) && (!capacity || table.capacity() == capacity)
                          && (tableId.isEmpty() || table.isActive() == active)
                      ? Settled::Done
                      : Settled::NotDone;
    }
    // A new table that is absent was not created. An edited table that is absent may have been
    // removed by someone else, which tells nothing about this write.
    co_return tableId.isEmpty() ? Settled::NotDone : Settled::Unclear;
}

QCoro::Task<Settled> TableEditorForm::settleDelete()
{
    // The reread that follows a delete looks for the table's absence, so it has its own check
    // instead of comparing fields.
    auto check = tablesadmin::settleRemoved(m_container, m_branchId, m_tableId);
    co_return co_await std::move(check);
}

} // namespace pelvo
