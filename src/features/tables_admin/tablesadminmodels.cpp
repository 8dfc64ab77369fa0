/*
 * Runs table administration for one branch: a page model that lists and reorders tables, a form
 * that creates, edits and deletes them, and a QR dialog model that turns a table's token into a
 * guest link. Tables come from a holder set on the page; writes go to the tables repository and
 * are followed by a refresh of the branch's holder, whose changes lead back to rebuild(). The
 * network work runs in coroutines that keep guarded pointers and copies of the branch id, because
 * the page or form can go away or change branch while a reply is pending. The QR dialog hands
 * rotation to the page model and learns the outcome through rotated and rotateFinished.
 */
#include "tablesadminmodels.h"

#include "tablesadminrules.h"

#include "api/apierror.h"
#include "api/publicweblink.h"
#include "container/appcontainer.h"
#include "container/holderfamily.h"
#include "i18n/translator.h"
#include "platform/externalurl.h"
#include "platform/filesaver.h"
#include "providers/branchlistholder.h"
#include "providers/tablesnotifier.h"
#include "repositories/tables/tablesrepository.h"

#include <QCoroSignal>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QUrl>

namespace pelvo {

namespace {

// Falls back to the key itself when there is no container or translator, so a caller gets a
// visible text instead of an empty one.
QString translate(const AppContainer *container, const char *key, const QVariantMap &args = {})
{
    const QString k = QString::fromLatin1(key);
    return container && container->translator() ? container->translator()->t(k, args) : k;
}

// Callers must test the result: it is null without a container or a branch id, and a refresh is
// then simply skipped.
TablesNotifier *holderOf(AppContainer *container, const QString &branchId)
{
    return container && !branchId.isEmpty() ? container->tablesHolders()->family().peek(branchId) : nullptr;
}

// Both the branch slug and the token are needed. The page calls it with its current slug, while a
// rotation passes the slug it noted before the request.
QString guestLink(const AppContainer *container, const QString &branchSlug, const QString &qrCode)
{
    if (!container || branchSlug.isEmpty() || qrCode.isEmpty())
        return {};
    const auto user = container->currentUser();
    // Without a current user the tenant slug is passed as an empty string; the link is still built
    // and then has to pass the checks below.
    const QString link = buildPublicWebLink(container->apiBaseUrl(), branchSlug, qrCode, user ? user->tenant().slug() : QString());
    // Strict parsing rejects malformed text instead of repairing it. Scheme and host are checked
    // too, because a relative path or a "file:" address can also be a valid QUrl.
    const QUrl url(link, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    return url.isValid() && web && !url.host().isEmpty() ? link : QString();
}

} // namespace

// ---- TablesAdminViewModel ----

TablesAdminViewModel::TablesAdminViewModel(QObject *parent)
    : TablesAdminViewModel(nullptr, parent)
{
}

// The lambdas are the role table QML delegates read from. With a null container, as in the QML
// constructor, nothing is connected yet and componentComplete() does the attaching.
TablesAdminViewModel::TablesAdminViewModel(AppContainer *container, QObject *parent)
    : QObject(parent)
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

void TablesAdminViewModel::componentComplete()
{
    // A container given to the constructor is already attached; attaching again would connect the
    // same signals twice and run each handler twice.
    if (!m_container)
        attach(AppContainer::of(qmlEngine(this)));
}

void TablesAdminViewModel::attach(AppContainer *container)
{
    m_container = container;
    if (!container)
        return;
    connect(container->branchList(), &StateHolder::dataChanged, this, &TablesAdminViewModel::followBranch);
    // Status, seats and heading texts are stored in the rows already translated, so a language
    // change has to rebuild them.
    if (container->translator())
        connect(container->translator(), &Translator::revisionChanged, this, &TablesAdminViewModel::rebuild);
    followBranch();
    rebuild();
}

QString TablesAdminViewModel::t(const char *key, const QVariantMap &args) const
{
    return translate(m_container, key, args);
}

// Looks up the selected id in the branch list again whenever that list changes. If the id is not
// there, the record becomes empty and with it the name, the slug and the links made from it.
void TablesAdminViewModel::followBranch()
{
    std::optional<Branch> next;
    if (m_container)
        for (const Branch &b : m_container->branchList()->branches())
            if (b.id() == m_branchId)
                next = b;
    // The whole record is compared, not just the id, so a renamed branch or a new slug still
    // notifies while an unchanged one stays silent.
    if (next == m_branch)
        return;
    m_branch = next;
    emit branchChanged();
}

QObject *TablesAdminViewModel::tablesObject() const
{
    return m_holder;
}

void TablesAdminViewModel::setTablesObject(QObject *tables)
{
    // An object of another type casts to null, which detaches the page from its holder just as
    // setting null does.
    auto *holder = qobject_cast<TablesNotifier *>(tables);
    if (holder == m_holder)
        return;
    // The old holder's connections go first; otherwise its later changes would keep rebuilding a
    // page that shows another holder.
    for (const auto &c : std::as_const(m_holderConnections))
        disconnect(c);
    m_holder = holder;
    m_holderConnections = followHolder(m_holder.data(), this, &TablesAdminViewModel::rebuild, &TablesAdminViewModel::bodyStateChanged);
    emit tablesChanged();
    rebuild();
}

void TablesAdminViewModel::setBranchId(const QString &id)
{
    if (m_branchId == id)
        return;
    m_branchId = id;
    // An order being saved belongs to the branch it was made on.
    m_localOrder.reset();
    // The old record is dropped before the signal, so listeners never see the new id together with
    // the old branch's slug. followBranch() then signals a second time if it finds the new record.
    m_branch.reset();
    emit branchChanged();
    followBranch();
    rebuild();
}

// The rows, count, reorder indexes and area suggestions all derive from this one list, so they
// agree with each other during a save.
QList<TableInfo> TablesAdminViewModel::shown() const
{
    if (m_localOrder)
        return *m_localOrder;
    return m_holder ? m_holder->tables() : QList<TableInfo>{};
}

QString TablesAdminViewModel::bodyState() const
{
    if (!m_holder)
        return QStringLiteral("loading");
    // A local order counts as data: while it is being saved, the page keeps its list even if the
    // holder has none to give.
    if (!m_localOrder && !m_holder->hasData())
        return m_holder->isError() ? QStringLiteral("error") : QStringLiteral("loading");
    if (shown().isEmpty())
        return QStringLiteral("empty");
    return m_reordering ? QStringLiteral("reorder") : QStringLiteral("list");
}

QString TablesAdminViewModel::errorMessage() const
{
    return m_holder ? m_holder->errorMessage() : QString();
}

// bodyState depends on this flag as well, switching between "list" and "reorder", so both signals
// are needed.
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

void TablesAdminViewModel::rebuild()
{
    const QList<TableInfo> tables = shown();
    QList<AdminRow> rows;
    for (const TableGroup &group : groupTablesByArea(tables)) {
        AdminRow heading;
        // The prefixes keep headings and tables apart in one key space: an area called "7" gets
        // "area:7" and a table with id "7" gets "table:7".
        heading.key = QStringLiteral("area:") + group.area;
        heading.heading = true;
        heading.headingText = group.area.isEmpty() ? t("tables_admin.no_area") : group.area;
        rows.append(heading);
        for (qsizetype i = 0; i < group.tables.size(); ++i) {
            const TableInfo &table = group.tables.at(i);
            AdminRow row;
            row.key = QStringLiteral("table:") + table.id();
            row.table = table;
            // Inactive wins over an open bill: a switched-off table that still has a bill is shown
            // as inactive, not busy. The text below follows the same order.
            row.statusKind = !table.isActive() ? QStringLiteral("inactive") : (table.bill() ? QStringLiteral("busy") : QStringLiteral("free"));
            row.statusText = t(!table.isActive() ? "tables_admin.inactive" : (table.bill() ? "tables_admin.busy" : "tables_admin.free"));
            // The seats text stays empty for a table without a capacity, and the accessible name
            // then leaves that part out instead of having two commas in a row.
            if (table.capacity())
                row.seatsText = t("tables_admin.seats", {{QStringLiteral("n"), *table.capacity()}});
            QStringList parts{table.name()};
            if (!row.seatsText.isEmpty())
                parts << row.seatsText;
            parts << row.statusText << t("tables_admin.edit");
            row.accessibleName = parts.join(QStringLiteral(", "));
            // A table alone in its area is both first and last.
            row.firstInGroup = i == 0;
            row.lastInGroup = i == group.tables.size() - 1;
            rows.append(row);
        }
    }
    m_rows->setRows(rows);
    // The reorder list takes the flat order without headings, so its row numbers are the indexes
    // move() expects. Row numbers of the grouped list are shifted by the headings and must not be
    // passed there.
    m_reorderRows->setRows(tables);
    emit shownChanged();
    emit bodyStateChanged();
}

// The keys match what TableEditorForm::load() reads. Capacity is turned into text because the form
// edits it as text, with "" for none.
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
    return guestLink(m_container, branchSlug(), qrCode);
}

bool TablesAdminViewModel::move(int oldIndex, int newIndex)
{
    const QList<TableInfo> list = shown();
    // moveNow() repeats these checks because it can be called directly. They are made here so that
    // QML gets an immediate answer; true means the move was started, not that it was saved.
    if (m_saving || oldIndex == newIndex || oldIndex < 0 || newIndex < 0 || oldIndex >= list.size() || newIndex >= list.size())
        return false;
    (void)moveNow(oldIndex, newIndex);
    return true;
}

// The ends need no check of their own: moving the first table by -1 asks for index -1, which
// move() refuses. An unknown id also gives false.
bool TablesAdminViewModel::moveBy(const QString &tableId, int delta)
{
    const QList<TableInfo> list = shown();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).id() == tableId)
            return move(int(i), int(i) + delta);
    return false;
}

// Shows the new order at once, sends the complete list of ids, then waits for the holder to
// refresh before giving up the local order.
QCoro::Task<bool> TablesAdminViewModel::moveNow(int oldIndex, int newIndex)
{
    QList<TableInfo> order = shown();
    if (!m_container || m_saving || oldIndex == newIndex || oldIndex < 0 || newIndex < 0 || oldIndex >= order.size()
        || newIndex >= order.size())
        co_return false;
    // The new index is the final position: moving 0 to 2 in A, B, C gives B, C, A.
    order.move(oldIndex, newIndex);
    QStringList ids;
    for (const TableInfo &table : order)
        ids << table.id();
    // Order and saving flag are set before the first wait, so the list changes immediately and a
    // second move is refused until this one ends.
    m_localOrder = order;
    setSaving(true);
    rebuild();

    QPointer<TablesAdminViewModel> self(this);
    QPointer<AppContainer> container = m_container;
    // The user may select another branch during the wait; the refresh below must still go to the
    // branch that was reordered.
    const QString branchId = m_branchId;
    auto task = container->tablesRepository()->reorderTables(branchId, ids);
    const ApiResult<void> result = co_await std::move(task);
    if (!self || !container)
        co_return false;
    // The list goes back to the service's order once the holder has it.
    if (QPointer<TablesNotifier> holder = holderOf(container, branchId)) {
        // This runs after a failed save too, which is how a refused order disappears from the list
        // again.
        holder->refreshTables();
        // One wait ends with the signal or after 30 seconds, and the loop then checks again. The
        // page and the holder are tested on each round because either can be destroyed meanwhile.
        while (self && holder && holder->isRefreshing())
            co_await qCoro(holder.data(), &StateHolder::refreshingChanged, std::chrono::seconds(30));
    }
    if (!self)
        co_return false;
    // No newer order can be lost here: moves are refused while saving is set, so this is either
    // the order just sent or already empty after a branch change.
    m_localOrder.reset();
    setSaving(false);
    rebuild();
    if (result.isErr())
        emit toast(tablesErrorText(result.error(), container->translator()), true);
    co_return result.isOk();
}

void TablesAdminViewModel::deleteTable(const QString &tableId)
{
    (void)deleteNow(tableId);
}

// The id is taken by value because the coroutine continues after deleteTable() has returned, when
// a reference to the caller's string could be dangling.
QCoro::Task<bool> TablesAdminViewModel::deleteNow(QString tableId)
{
    if (!m_container)
        co_return false;
    QPointer<TablesAdminViewModel> self(this);
    QPointer<AppContainer> container = m_container;
    const QString branchId = m_branchId;
    auto task = container->tablesRepository()->deleteTable(tableId);
    const ApiResult<void> result = co_await std::move(task);
    if (!self || !container)
        co_return false;
    // A failed delete leaves the list as it is, with neither a refresh nor a success message.
    if (result.isErr()) {
        emit toast(tablesErrorText(result.error(), container->translator()), true);
        co_return false;
    }
    if (TablesNotifier *holder = holderOf(container, branchId))
        holder->refreshTables();
    emit toast(t("tables_admin.deleted"), false);
    co_return true;
}

void TablesAdminViewModel::rotateQr(const QString &tableId)
{
    (void)rotateNow(tableId);
}

// Replaces a table's token through the repository. The new link goes only to a caller that awaits
// the result; the signals carry the table id and the raw token.
QCoro::Task<std::optional<QString>> TablesAdminViewModel::rotateNow(QString tableId)
{
    if (!m_container)
        co_return std::nullopt;
    QPointer<TablesAdminViewModel> self(this);
    QPointer<AppContainer> container = m_container;
    const QString branchId = m_branchId;
    // Noted before the wait like the branch id, so the returned link keeps the slug of the branch
    // the table was rotated in.
    const QString slug = branchSlug();
    auto task = container->tablesRepository()->rotateTableQr(tableId);
    const ApiResult<TableInfo> result = co_await std::move(task);
    if (!self || !container)
        co_return std::nullopt;
    if (result.isErr()) {
        // The namespace must be written out, because the member errorMessage() would hide the free
        // functions of the same name.
        emit toast(container->translator() ? pelvo::errorMessage(result.error(), *container->translator()) : pelvo::errorMessage(result.error()), true);
        // Sent on failure as well, since the QR dialog stays busy until it hears this signal.
        emit rotateFinished(tableId);
        co_return std::nullopt;
    }
    if (TablesNotifier *holder = holderOf(container, branchId))
        holder->refreshTables();
    emit toast(t("tables_admin.rotated"), false);
    const QString link = guestLink(container, slug, result.value().qrCode());
    // The order matters to the dialog: rotated gives it the new token and link first, then
    // rotateFinished makes it usable again.
    emit rotated(tableId, result.value().qrCode());
    emit rotateFinished(tableId);
    co_return link;
}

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

// ---- TableEditorForm ----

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
    return translate(m_container, key);
}

// A map without an id, such as the {} that tableData() returns for a missing table, gives a blank
// form for a new, active table. All fields are set before the one signal, so bindings don't see a
// mix of two tables.
void TableEditorForm::load(const QVariantMap &table)
{
    m_tableId = table.value(QStringLiteral("id")).toString();
    m_storedName = table.value(QStringLiteral("name")).toString();
    m_name = m_storedName;
    m_area = table.value(QStringLiteral("area")).toString();
    m_capacity = table.value(QStringLiteral("capacity")).toString();
    m_active = table.value(QStringLiteral("isActive"), true).toBool();
    clearError();
    emit changed();
}

// Each generated setter ignores an equal value, which stops a two-way QML binding from echoing.
// One shared changed signal also refreshes the derived properties such as canSave and
// offeredAreas.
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
    // Length is counted in code points, not UTF-16 units: 40 emoji of two units each have a size()
    // of 80 but still fit, and the 41st brings up the rule. Outer spaces don't count.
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

// Keeps the order of the suggestions and drops repeats. The comparison is case-sensitive: typing
// "Bar " hides "Bar", while typing "bar" still offers it.
QStringList TableEditorForm::offeredAreas() const
{
    QStringList out;
    const QString typed = m_area.trimmed();
    for (const QString &s : m_suggestions)
        if (!s.trimmed().isEmpty() && s != typed && !out.contains(s))
            out << s;
    return out;
}

bool TableEditorForm::canSave() const
{
    // The busy test comes before the quick shortcut, so neither form can be submitted twice at
    // once.
    if (busy())
        return false;
    if (m_quick)
        return true;
    return isValidTableName(m_name) && isValidTableArea(m_area) && isValidCapacityText(m_capacity);
}

void TableEditorForm::refreshHolder()
{
    if (TablesNotifier *holder = holderOf(m_container, m_branchId))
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
    QPointer<TableEditorForm> self(this);
    QPointer<AppContainer> container = m_container;
    // The fields are copied as sent. They can be edited while the request runs, and the later
    // check has to compare with the request, not with newer input.
    const QString name = m_name.trimmed();
    const QString area = m_area.trimmed();
    const bool quick = m_quick;
    const bool created = isNew();
    const std::optional<qint64> capacity = quick ? std::nullopt : capacityFromText(m_capacity);
    const bool active = quick ? true : m_active;
    // The quick form sends an empty area as no value and leaves out capacity and the active flag;
    // the full form sends its area even when empty. Whether the full form creates or updates
    // depends on the table id alone.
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
    if (!self || !container)
        co_return false;
    // Only the quick form emits failed; the full form just returns false here and stays open, as
    // finished is not sent.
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
    // A new table has no id to delete, so the request is refused before anything is sent.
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

// Reads the branch's tables afresh from the repository and compares them with the values sent. If
// that read fails too, the answer remains Unclear.
QCoro::Task<Settled> TableEditorForm::settleSave(QString name, QString area, std::optional<qint64> capacity, bool active)
{
    QPointer<AppContainer> container = m_container;
    // Copied before the wait because load() can switch the form to another table. An empty id
    // means the save was a create, which decides how the table is searched for below.
    const QString tableId = m_tableId;
    if (!container)
        co_return Settled::Unclear;
    auto task = container->tablesRepository()->listTables(m_branchId);
    const ApiResult<QList<TableInfo>> tables = co_await std::move(task);
    if (tables.isErr())
        co_return Settled::Unclear;
    // An existing table is found by id, a new one by name. For a new "T5" in "Bar" with capacity
    // 4, a listed T5 with the same area and capacity gives Done, and one with capacity 2 gives
    // NotDone. The active flag is compared only for an existing table.
    for (const TableInfo &table : tables.value()) {
        // A new table's name was free (the service refuses a taken one), so finding it tells.
        if (tableId.isEmpty() ? table.name() == name : table.id() == tableId)
            co_return table.name() == name && (area.isEmpty() || table.area() == area) && (!capacity || table.capacity() == capacity)
                          && (tableId.isEmpty() || table.isActive() == active)
                      ? Settled::Done
                      : Settled::NotDone;
    }
    // A new table that is not listed was not created. An edited table that is no longer listed
    // says nothing about the edit, so that stays Unclear.
    co_return tableId.isEmpty() ? Settled::NotDone : Settled::Unclear;
}

// Here absence is the proof: if the id is no longer listed the delete is Done, and if it is still
// there it is NotDone. A failed read proves neither.
QCoro::Task<Settled> TableEditorForm::settleDelete()
{
    QPointer<AppContainer> container = m_container;
    const QString tableId = m_tableId;
    if (!container)
        co_return Settled::Unclear;
    auto task = container->tablesRepository()->listTables(m_branchId);
    const ApiResult<QList<TableInfo>> tables = co_await std::move(task);
    if (tables.isErr())
        co_return Settled::Unclear;
    for (const TableInfo &table : tables.value())
        if (table.id() == tableId)
            co_return Settled::NotDone;
    co_return Settled::Done;
}

// ---- TableQrModel ----

TableQrModel::TableQrModel(QObject *parent)
    : QObject(parent)
{
}

TableQrModel::TableQrModel(AppContainer *container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
}

// The container is needed for texts and for saving the image; the link itself comes from the admin
// model and its branch.
void TableQrModel::componentComplete()
{
    if (!m_container)
        m_container = AppContainer::of(qmlEngine(this));
    rebuildLink();
}

QString TableQrModel::t(const char *key, const QVariantMap &args) const
{
    return translate(m_container, key, args);
}

QObject *TableQrModel::adminObject() const
{
    return m_admin;
}

void TableQrModel::setAdminObject(QObject *admin)
{
    auto *model = qobject_cast<TablesAdminViewModel *>(admin);
    if (model == m_admin)
        return;
    // Without this, the former page's rotations and branch changes would still reach the dialog.
    if (m_admin)
        disconnect(m_admin, nullptr, this, nullptr);
    m_admin = model;
    if (m_admin) {
        // The page announces rotations for whichever table was rotated, so others are filtered out
        // by id. setQrCode() then rebuilds the link as well.
        connect(m_admin, &TablesAdminViewModel::rotated, this, [this](const QString &tableId, const QString &code) {
            if (tableId == m_tableId)
                setQrCode(code);
        });
        connect(m_admin, &TablesAdminViewModel::rotateFinished, this, [this](const QString &tableId) {
            // The busy flag is also used by exportPng(), so it is cleared only for this table and
            // only when set.
            if (tableId == m_tableId && m_busy) {
                m_busy = false;
                emit changed();
            }
        });
        // The slug is part of the link and may arrive after the dialog opens, when the branch
        // record is loaded.
        connect(m_admin, &TablesAdminViewModel::branchChanged, this, &TableQrModel::rebuildLink);
    }
    rebuildLink();
}

// Neither the id nor the name is part of the link, so these two setters only notify, unlike
// setQrCode().
void TableQrModel::setTableId(const QString &v)
{
    if (m_tableId == v)
        return;
    m_tableId = v;
    emit changed();
}

void TableQrModel::setTableName(const QString &v)
{
    if (m_tableName == v)
        return;
    m_tableName = v;
    emit changed();
}

void TableQrModel::setQrCode(const QString &v)
{
    if (m_qrCode == v)
        return;
    m_qrCode = v;
    rebuildLink();
}

// Emits changed even if the link stays the same, because setQrCode() and setAdminObject() rely on
// it to announce their own properties. Without an admin model the link is empty and linkValid is
// false.
void TableQrModel::rebuildLink()
{
    m_link = m_admin ? m_admin->linkFor(m_qrCode) : QString();
    emit changed();
}

void TableQrModel::copyLink()
{
    if (m_link.isEmpty())
        return;
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_link);
    emit toast(t("tables_admin.link_copied"), false);
}

void TableQrModel::openLink()
{
    // An empty link is reported like a failed opening, whereas copyLink() silently does nothing in
    // that case.
    if (m_link.isEmpty() || !ExternalUrl::openWebLink(m_link))
        emit toast(t("tables_admin.open_failed"), true);
}

void TableQrModel::exportPng(const QRectF &origin)
{
    if (m_busy || !m_container)
        return;
    m_busy = true;
    emit changed();
    // Stays empty when there is no link, when the image can't be rendered or when saving yields no
    // path; all three end in the same failure message.
    std::optional<QString> path;
    if (!m_link.isEmpty())
        if (const auto png = renderQrPng(m_link))
            // The same table's code replaces its last export: a printed "s1-qr.png" is always the working link.
            path = FileSaver::of(m_container)->save(qrFileName(m_tableName), *png, origin, ExistingFile::replace);
    if (path)
        emit toast(t("tables_admin.qr_saved", {{QStringLiteral("path"), *path}}), false);
    else
        emit toast(t("tables_admin.share_failed"), true);
    m_busy = false;
    emit changed();
}

void TableQrModel::rotate()
{
    if (m_busy || !m_admin)
        return;
    // Set before the call, because the coroutine starts running inside it and a quick
    // rotateFinished must already find the flag. The handler in setAdminObject() clears it again.
    m_busy = true;
    emit changed();
    m_admin->rotateQr(m_tableId);
}

} // namespace pelvo
