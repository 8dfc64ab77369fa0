/*
 * Turns the tables of one branch into rows for display and carries out reordering, deleting and QR
 * rotation. The tables come from m_holder, except while a reorder is being saved, when
 * m_localOrder stands in; shown() makes that choice, and rebuild() derives both row models from
 * it. Each write goes through submit() with a settle coroutine that reloads the tables to tell
 * whether the write took effect. The page, the container or the branch may change during a wait,
 * so the coroutines copy what they need first and test their pointers afterwards.
 */
#include "tablesadminviewmodel.h"

#include "tablesadminrules.h"
#include "tablesadminshared.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/branchlistholder.h"
#include "providers/tablesholder.h"
#include "repositories/tables/tablesrepository.h"

#include <QCoroSignal>

#include <memory>

namespace pelvo {

TablesAdminViewModel::TablesAdminViewModel(QObject *parent)
    : TablesAdminViewModel(nullptr, parent)
{
}

// The role names here are what QML delegates bind to. The grouped rows are identified by their
// key, since headings have no table id.
TablesAdminViewModel::TablesAdminViewModel(AppContainer *container, QObject *parent)
    : FormBase(parent)
    , m_rows(new RecordListModel<AdminRow>(
          {{"rowKey", [](const AdminRow &r) { return QVariant(r.key); }},
           {"isHeading", [](const AdminRow &r) { return QVariant(r.heading); }},
           {"headingText", [](const AdminRow &r) { return QVariant(r.headingText); }},
           {"tableId", [](const AdminRow &r) { return QVariant(r.table.id()); }},
           {"name", [](const AdminRow &r) { return QVariant(r.table.name()); }},
           {"statusKind", [](const AdminRow &r) { return QVariant(r.statusKind); }},
           {"statusText", [](const AdminRow &r) { return QVariant(r.statusText); }},
           {"seatsText", [](const AdminRow &r) { return QVariant(r.seatsText); }},
           {"accessibleName", [](const AdminRow &r) { return QVariant(r.accessibleName); }},
           {"firstInGroup", [](const AdminRow &r) { return QVariant(r.firstInGroup); }},
           {"lastInGroup", [](const AdminRow &r) { return QVariant(r.lastInGroup); }}},
          this, [](const AdminRow &r) { return r.key; }))
    , m_reorderRows(new RecordListModel<TableInfo>(
          {{"tableId", [](const TableInfo &t) { return QVariant(t.id()); }},
           {"name", [](const TableInfo &t) { return QVariant(t.name()); }},
           {"area", [](const TableInfo &t) { return QVariant(t.area().trimmed()); }},
           {"accessibleName", [](const TableInfo &t) {
                return QVariant(t.area().trimmed().isEmpty() ? t.name() : t.name() + QStringLiteral(", ") + t.area().trimmed());
            }}},
          this))
{
    if (container)
        attach(container);
}

// Branch id and holder may have been set before the container arrived, so both are evaluated once
// here and not only on later signals.
void TablesAdminViewModel::attached(AppContainer *container)
{
    FormBase::attached(container);
    connect(container->branchList(), &StateHolder::dataChanged, this, &TablesAdminViewModel::followBranch);
    // The rows hold finished translated texts, so they have to be built again when the
    // translations change.
    if (container->translator())
        connect(container->translator(), &Translator::revisionChanged, this, &TablesAdminViewModel::rebuild);
    followBranch();
    rebuild();
}

QString TablesAdminViewModel::t(const char *key, const QVariantMap &args) const
{
    return tablesadmin::text(m_container, key, args);
}

QString TablesAdminViewModel::describeError(const ApiError &error) const
{
    return tablesErrorText(error, translator());
}

// Looks up the record for m_branchId in the branch list. A branch that is not in the list leaves
// m_branch empty, and with it the name and the slug.
void TablesAdminViewModel::followBranch()
{
    std::optional<Branch> next;
    if (m_container)
        for (const Branch &b : m_container->branchList()->branches())
            if (b.id() == m_branchId)
                next = b;
    // Comparing whole records keeps list updates that leave this branch as it was from emitting a
    // signal, while a new name or slug still does.
    if (next == m_branch)
        return;
    m_branch = next;
    emit branchChanged();
}

QObject *TablesAdminViewModel::tablesObject() const
{
    return m_holder;
}

// An object of another type casts to null and so counts as no holder.
void TablesAdminViewModel::setTablesObject(QObject *tables)
{
    if (!switchHolder(m_holder, m_holderConnections, qobject_cast<TablesHolder *>(tables), this, &TablesAdminViewModel::rebuild,
                      &TablesAdminViewModel::bodyStateChanged))
        return;
    emit tablesChanged();
    rebuild();
}

// A save still running for the old branch keeps m_saving set, so no new local order can arise
// until it ends. That is why its final reset in moveNow cannot discard a newer order.
void TablesAdminViewModel::setBranchId(const QString &id)
{
    if (m_branchId == id)
        return;
    m_branchId = id;
    // An order being saved belongs to the branch it was made on.
    m_localOrder.reset();
    m_branch.reset();
    // Emitted before the lookup because the id itself has changed, even when followBranch finds no
    // record and stays silent.
    emit branchChanged();
    followBranch();
    rebuild();
}

QList<TableInfo> TablesAdminViewModel::shown() const
{
    if (m_localOrder)
        return *m_localOrder;
    return m_holder ? m_holder->tables() : QList<TableInfo>{};
}

// The order of the tests matters. An error shows only while there is no data, so a failed refresh
// does not hide tables already loaded, and an empty list wins over reorder mode.
TablesAdminViewModel::BodyState TablesAdminViewModel::bodyState() const
{
    if (!m_holder)
        return BodyState::Loading;
    if (!m_localOrder && !m_holder->hasData())
        return m_holder->isError() ? BodyState::Error : BodyState::Loading;
    if (shown().isEmpty())
        return BodyState::Empty;
    return m_reordering ? BodyState::Reorder : BodyState::List;
}

QString TablesAdminViewModel::errorMessage() const
{
    return m_holder ? m_holder->errorMessage() : QString();
}

// bodyState() depends on this flag too, so both signals are needed.
void TablesAdminViewModel::setReordering(bool on)
{
    if (m_reordering == on)
        return;
    m_reordering = on;
    emit reorderingChanged();
    emit bodyStateChanged();
}

void TablesAdminViewModel::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

QStringList TablesAdminViewModel::areaSuggestions() const
{
    return knownAreas(shown());
}

// Fills two models in different orders. For A in Garden, B in Hall and C in Garden the grouped
// rows are Garden, A, C, Hall, B, while the reorder rows stay A, B, C. Indexes given to move()
// refer to the second model.
void TablesAdminViewModel::rebuild()
{
    const QList<TableInfo> tables = shown();
    QList<AdminRow> rows;
    for (const TableGroup &group : groupTablesByArea(tables)) {
        AdminRow heading;
        // The prefixes keep headings and tables apart when an area happens to be spelled like a
        // table id.
        heading.key = QStringLiteral("area:") + group.area;
        heading.heading = true;
        heading.headingText = group.area.isEmpty() ? t("tables_admin.no_area") : group.area;
        rows.append(heading);
        for (qsizetype i = 0; i < group.tables.size(); ++i) {
            const TableInfo &table = group.tables.at(i);
            AdminRow row;
            row.key = QStringLiteral("table:") + table.id();
            row.table = table;
            // Inactive wins over an open bill. The text below follows the same conditions, so both
            // must be changed together.
            row.statusKind = !table.isActive() ? QStringLiteral("inactive") : (table.bill() ? QStringLiteral("busy") : QStringLiteral("free"));
            row.statusText = t(!table.isActive() ? "tables_admin.inactive" : (table.bill() ? "tables_admin.busy" : "tables_admin.free"));
            if (table.capacity())
                row.seatsText = t("tables_admin.seats", {{QStringLiteral("n"), *table.capacity()}});
            // The accessible name reads name, seats, status and the edit label; without a capacity
            // the seats are left out.
            QStringList parts{table.name()};
            if (!row.seatsText.isEmpty())
                parts << row.seatsText;
            parts << row.statusText << t("tables_admin.edit");
            row.accessibleName = parts.join(QStringLiteral(", "));
            // In a group of one table both flags are set.
            row.firstInGroup = i == 0;
            row.lastInGroup = i == group.tables.size() - 1;
            rows.append(row);
        }
    }
    m_rows->setRows(rows);
    m_reorderRows->setRows(tables);
    emit shownChanged();
    emit bodyStateChanged();
}

// Gives the area as stored, untrimmed, unlike the rows and the area suggestions.
QVariantMap TablesAdminViewModel::tableData(const QString &tableId) const
{
    for (const TableInfo &table : shown()) {
        if (table.id() != tableId)
            continue;
        return {{QStringLiteral("id"), table.id()},
                {QStringLiteral("name"), table.name()},
                {QStringLiteral("area"), table.area()},
                {QStringLiteral("capacity"), table.capacity() ? QString::number(*table.capacity()) : QString()},
                {QStringLiteral("isActive"), table.isActive()},
                {QStringLiteral("qrCode"), table.qrCode()}};
    }
    return {};
}

QString TablesAdminViewModel::linkFor(const QString &qrCode) const
{
    return tablesadmin::guestLink(m_container, branchSlug(), qrCode);
}

// The checks are repeated here so that a refusal can be answered at once. True means that the move
// has started, not that it is saved: a failure is reported later by toast().
bool TablesAdminViewModel::move(int oldIndex, int newIndex)
{
    const QList<TableInfo> list = shown();
    if (m_saving || oldIndex == newIndex || oldIndex < 0 || newIndex < 0 || oldIndex >= list.size() || newIndex >= list.size())
        return false;
    (void)moveNow(oldIndex, newIndex);
    return true;
}

// Needs no check of its own at the ends of the list: moving the first table by -1 gives index -1,
// which move() refuses.
bool TablesAdminViewModel::moveBy(const QString &tableId, int delta)
{
    const QList<TableInfo> list = shown();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).id() == tableId)
            return move(int(i), int(i) + delta);
    return false;
}

// Shows the new order at once, saves it, waits for the holder to catch up and only then drops the
// local copy. m_saving is set before the first wait, so a second move meanwhile is refused.
QCoro::Task<bool> TablesAdminViewModel::moveNow(int oldIndex, int newIndex)
{
    QList<TableInfo> order = shown();
    if (!m_container || m_saving || oldIndex == newIndex || oldIndex < 0 || newIndex < 0 || oldIndex >= order.size()
        || newIndex >= order.size())
        co_return false;
    // newIndex is the place the table has afterwards: moving 0 to 2 in a, b, c, d gives b, c, a,
    // d. The write sends the ids of the whole list, not just the moved one.
    order.move(oldIndex, newIndex);
    QStringList ids;
    for (const TableInfo &table : order)
        ids << table.id();
    // Must be set before rebuild(), which reads it through shown().
    m_localOrder = order;
    setSaving(true);
    rebuild();

    QPointer<TablesAdminViewModel> self(this);
    QPointer<AppContainer> container = m_container;
    const QString branchId = m_branchId;
    auto write = container->tablesRepository()->reorderTables(branchId, ids);
    // Compares the complete sequence of ids with the one sent. A lambda coroutine reads its
    // captures through the closure, so the closure handed to submit() has to live until the check
    // ends.
    auto settle = [container, branchId, ids]() -> QCoro::Task<Settled> {
        auto reload = tablesadmin::reloadTables(container, branchId);
        const std::optional<QList<TableInfo>> tables = co_await std::move(reload);
        if (!tables)
            co_return Settled::Unclear;
        QStringList now;
        for (const TableInfo &table : *tables)
            now << table.id();
        co_return now == ids ? Settled::Done : Settled::NotDone;
    };
    auto submitted = submit(std::move(write), QString(), std::move(settle));
    const Result<void> result = co_await std::move(submitted);
    if (!self || !container)
        co_return false;
    // The list goes back to the service's order once the holder has it.
    if (QPointer<TablesHolder> holder = tablesadmin::holderOf(container, branchId)) {
        holder->refreshTables();
        // The pointers are tested again after each wake-up, since either object may be gone by
        // then. The 30 seconds limit a single wait; the loop goes on while the holder still
        // refreshes.
        while (self && holder && holder->isRefreshing())
            co_await qCoro(holder.data(), &StateHolder::refreshingChanged, std::chrono::seconds(30));
    }
    if (!self)
        co_return false;
    // Runs after success and failure alike. Dropping the local order before the refresh ended
    // would make the list jump back to the old order for a moment.
    m_localOrder.reset();
    setSaving(false);
    rebuild();
    if (!result.done())
        emit toast(errorText(), true);
    co_return result.done();
}

// The entry point for QML, which does not await the task; the outcome arrives through toast().
void TablesAdminViewModel::deleteTable(const QString &tableId)
{
    (void)deleteNow(tableId);
}

// Returns true only when the removal is confirmed, by the reply or by settleRemoved finding the
// table gone.
QCoro::Task<bool> TablesAdminViewModel::deleteNow(QString tableId)
{
    if (!m_container)
        co_return false;
    QPointer<TablesAdminViewModel> self(this);
    QPointer<AppContainer> container = m_container;
    // Copied because the page may switch branches during the wait, while the check and the refresh
    // belong to the branch where the deletion began.
    const QString branchId = m_branchId;
    auto write = container->tablesRepository()->deleteTable(tableId);
    auto settle = [container, branchId, tableId]() -> QCoro::Task<Settled> {
        auto check = tablesadmin::settleRemoved(container, branchId, tableId);
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), QStringLiteral("tables_admin.deleted"), std::move(settle));
    const Result<void> result = co_await std::move(submitted);
    if (!self || !container)
        co_return false;
    if (!result.done()) {
        emit toast(errorText(), true);
        co_return false;
    }
    // The refresh is started but not awaited, so the toast can appear before the row is gone.
    if (TablesHolder *holder = tablesadmin::holderOf(container, branchId))
        holder->refreshTables();
    emit toast(result.message, false);
    co_return true;
}

void TablesAdminViewModel::rotateQr(const QString &tableId, const QString &currentCode)
{
    (void)rotateNow(tableId, currentCode);
}

// Returns the new guest link, or none when the rotation is not confirmed. The link inside can
// still be empty when guestLink refuses it.
QCoro::Task<std::optional<QString>> TablesAdminViewModel::rotateNow(QString tableId, QString currentCode)
{
    if (!m_container)
        co_return std::nullopt;
    QPointer<TablesAdminViewModel> self(this);
    QPointer<AppContainer> container = m_container;
    const QString branchId = m_branchId;
    // Taken before the wait so that the link is built with the slug of the branch the rotation
    // started on.
    const QString slug = branchSlug();
    QString before = currentCode;
    // A token passed by the caller takes precedence; the list is consulted only when none was
    // given.
    for (const TableInfo &table : shown())
        if (before.isEmpty() && table.id() == tableId)
            before = table.qrCode();
    // The token the reload found, when the reply was lost.
    auto found = std::make_shared<QString>();
    auto write = container->tablesRepository()->rotateTableQr(tableId);
    // Judges the rotation by comparing tokens. If the old one was "a" and the reload shows "a", it
    // is not done; if it shows "b", it is done and "b" is kept in found. The shared pointer lets
    // the code below read what this copy of the lambda wrote.
    auto settle = [container, branchId, tableId, before, found]() -> QCoro::Task<Settled> {
        auto reload = tablesadmin::reloadTables(container, branchId);
        const std::optional<QList<TableInfo>> tables = co_await std::move(reload);
        if (!tables)
            co_return Settled::Unclear;
        for (const TableInfo &table : *tables) {
            if (table.id() != tableId)
                continue;
            // Without the token it had, a token tells nothing.
            if (before.isEmpty())
                co_return Settled::Unclear;
            if (table.qrCode().isEmpty() || table.qrCode() == before)
                co_return Settled::NotDone;
            *found = table.qrCode();
            co_return Settled::Done;
        }
        // A table missing from the reload leaves no token to compare, so nothing can be concluded.
        co_return Settled::Unclear;
    };
    auto submitted = submit(std::move(write), QStringLiteral("tables_admin.rotated"), std::move(settle));
    const Result<TableInfo> result = co_await std::move(submitted);
    if (!self || !container)
        co_return std::nullopt;
    if (!result.done()) {
        emit toast(errorText(), true);
        emit rotateFinished(tableId);
        co_return std::nullopt;
    }
    // The reply's own token is preferred. Without a reply value, success came from the check,
    // which has filled found.
    const QString code = result.value ? result.value->qrCode() : *found;
    if (TablesHolder *holder = tablesadmin::holderOf(container, branchId))
        holder->refreshTables();
    emit toast(result.message, false);
    const QString link = tablesadmin::guestLink(container, slug, code);
    // The signal carries the token, while the link goes only to the awaiting caller. rotated comes
    // before rotateFinished, and after a failure rotateFinished comes alone.
    emit rotated(tableId, code);
    emit rotateFinished(tableId);
    co_return link;
}

// Does nothing without a holder, as does retry(). The two differ in the call they make:
// refreshTables() here, invalidate() there.
void TablesAdminViewModel::refresh()
{
    if (m_holder)
        m_holder->refreshTables();
}

void TablesAdminViewModel::retry()
{
    if (m_holder)
        m_holder->invalidate();
}

} // namespace pelvo
