/*
 * Feeds the menu administration page from the category, index and branch product holders. Changes
 * in them, in the search text or in the language lead to rebuild(), which derives the list rows,
 * the jump bar and the reorder rows together. The last data seen is kept aside so that a holder
 * emptied by a failed reload does not blank the page. Drops in the reorder list show at once
 * through m_pending, while m_queue feeds runSaves(), which sends one order at a time. Coroutines
 * check their QPointers after waiting, because the page may be gone by then.
 */
#include "menuviewmodel.h"

#include "menusettle.h"

#include "api/apierror.h"
#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/catalogholders.h"
#include "providers/catalogservices.h"
#include "providers/selectedbranchholder.h"
#include "repositories/catalog/catalogrepository.h"

#include <QCoroSignal>
#include <QQmlEngine>

namespace pelvo {

using namespace Qt::StringLiterals;

namespace {
// Falls back to the key itself when there is no container or translator, so a text is never blank
// for that reason.
QString translate(const AppContainer *container, const char *key, const QVariantMap &args = {})
{
    const QString k = QString::fromLatin1(key);
    return container && container->translator() ? container->translator()->t(k, args) : k;
}

// Waits until the holder has finished the load that is running, whatever its outcome.
QCoro::Task<void> loadSettled(QPointer<StateHolder> holder)
{
    // A status change may leave the holder still loading, so the state is tested again after each
    // wait. The 30 seconds limit one wait, not the loop, and a null or deleted holder ends it at
    // once.
    while (holder && holder->isLoading())
        co_await qCoro(holder.data(), &StateHolder::statusChanged, std::chrono::seconds(30));
}
} // namespace

MenuAdminViewModel::MenuAdminViewModel(QObject *parent)
    : MenuAdminViewModel(nullptr, parent)
{
}

// The last argument of each model gives a row its key. Prices go out as doubles, the number type
// of QML, which holds whole values exactly up to 2^53.
MenuAdminViewModel::MenuAdminViewModel(AppContainer *container, QObject *parent)
    : FormBase(parent)
    , m_rows(new RecordListModel<MenuListRow>(
          {{"rowKey", [](const MenuListRow &r) { return QVariant(r.key); }},
           {"kind", [](const MenuListRow &r) { return QVariant(r.kind); }},
           {"categoryId", [](const MenuListRow &r) { return QVariant(r.categoryId); }},
           {"label", [](const MenuListRow &r) { return QVariant(r.label); }},
           {"icon", [](const MenuListRow &r) { return QVariant(r.icon); }},
           {"imageUrl", [](const MenuListRow &r) { return QVariant(r.imageUrl); }},
           {"station", [](const MenuListRow &r) { return QVariant(r.station); }},
           {"productId", [](const MenuListRow &r) { return QVariant(r.product.id()); }},
           {"name", [](const MenuListRow &r) { return QVariant(r.product.name()); }},
           {"description", [](const MenuListRow &r) { return QVariant(r.product.description().trimmed()); }},
           {"price", [](const MenuListRow &r) { return QVariant(double(unitPriceOf(r.product))); }},
           {"basePrice", [](const MenuListRow &r) { return QVariant(double(r.product.price())); }},
           {"overrideInForce", [](const MenuListRow &r) { return QVariant(menurules::overrideInForce(r.product)); }},
           {"hasOverride", [](const MenuListRow &r) { return QVariant(r.product.priceOverride().has_value()); }},
           {"isActive", [](const MenuListRow &r) { return QVariant(r.product.isActive()); }},
           {"available", [](const MenuListRow &r) { return QVariant(r.product.isAvailable().value_or(true)); }},
           {"allergensText", [](const MenuListRow &r) { return QVariant(r.allergensText); }},
           {"accessibleName", [](const MenuListRow &r) { return QVariant(r.accessibleName); }}},
          this, [](const MenuListRow &r) { return r.key; }))
    , m_reorderRows(new RecordListModel<ReorderEntry>(
          {{"itemId", [](const ReorderEntry &e) { return QVariant(e.id); }},
           {"label", [](const ReorderEntry &e) { return QVariant(e.label); }},
           {"icon", [](const ReorderEntry &e) { return QVariant(e.icon); }},
           {"imageUrl", [](const ReorderEntry &e) { return QVariant(e.imageUrl); }},
           {"hidden", [](const ReorderEntry &e) { return QVariant(e.hidden); }}},
          this, [](const ReorderEntry &e) { return e.id; }))
{
    // Both models exist by now; attached() ends in rebuild(), which fills them.
    if (container)
        attach(container);
}

// QObject cuts connections only in its own destructor, after this class's members are gone.
// Cutting them here keeps a signal raised while the lease is released from reaching rebuild().
MenuAdminViewModel::~MenuAdminViewModel()
{
    for (const auto &c : std::as_const(m_productConnections))
        disconnect(c);
}

QString MenuAdminViewModel::t(const char *key, const QVariantMap &args) const
{
    return translate(m_container, key, args);
}

void MenuAdminViewModel::attached(AppContainer *container)
{
    FormBase::attached(container);
    auto *catalog = container->catalogServices();
    m_categories = catalog->allCategories();
    m_index = catalog->catalogIndex();
    followHolder(m_categories.data(), this, &MenuAdminViewModel::rebuild, &MenuAdminViewModel::onCategoriesStatus);
    // Another user's lists start from nothing.
    connect(m_categories, &StateHolder::restarted, this, [this] {
        // The kept copies must go before rebuild(), because categories() and products() fall back
        // to them when a holder has no data.
        m_keptCategories.reset();
        m_keptProducts.reset();
        m_keptIndex.reset();
        rebuild();
    });
    connect(m_categories, &StateHolder::refreshingChanged, this, &MenuAdminViewModel::shownChanged);
    connect(m_index, &StateHolder::dataChanged, this, &MenuAdminViewModel::rebuild);
    connect(container->selectedBranch(), &SelectedBranchHolder::branchIdChanged, this, &MenuAdminViewModel::followBranch);
    // Rows hold finished texts such as the sold out note, so a change of language has to build
    // them again.
    if (container->translator())
        connect(container->translator(), &Translator::revisionChanged, this, &MenuAdminViewModel::rebuild);
    followBranch();
    // Needed even after followBranch(), which returns early without building when no branch is
    // selected and none was before.
    rebuild();
}

void MenuAdminViewModel::followBranch()
{
    const QString next = m_container ? m_container->selectedBranch()->branchIdText() : QString();
    // The same branch is skipped only if its lease is held or there is none to take; otherwise the
    // lease is taken again.
    if (next == m_branchId && (next.isEmpty() || m_products.get()))
        return;
    // The old holder is disconnected before its lease is dropped, so it can no longer trigger a
    // rebuild for the branch being left.
    for (const auto &c : std::as_const(m_productConnections))
        disconnect(c);
    m_productConnections.clear();
    m_products = {};
    // Prices and availability belong to a branch, so the old branch's products must not stand in
    // while the new ones load.
    m_keptProducts.reset();
    m_branchId = next;
    if (!m_branchId.isEmpty() && m_container) {
        m_products = m_container->catalogServices()->branchProducts()->lease(m_branchId);
        m_productConnections << connect(m_products.get(), &StateHolder::dataChanged, this, &MenuAdminViewModel::rebuild);
    }
    emit branchChanged();
    rebuild();
}

// Copies only what a holder has now; an empty holder leaves the earlier copy alone. rebuild() and
// onCategoriesStatus() call this before they read the lists.
void MenuAdminViewModel::keepShown()
{
    if (m_categories && m_categories->data())
        m_keptCategories = *m_categories->data();
    if (BranchProductsHolder *holder = m_products.get(); holder && holder->data())
        m_keptProducts = *holder->data();
    if (m_index && m_index->data())
        m_keptIndex = *m_index->data();
}

void MenuAdminViewModel::onCategoriesStatus()
{
    keepShown();
    // A reload that failed while a list is shown keeps the list and tells it once.
    if (m_categories && m_categories->isError() && m_keptCategories) {
        // One toast for a run of error statuses; the first status that is not an error arms it
        // again. A failure with no kept list gets no toast here, as bodyState() then gives Error.
        if (!m_errorShown)
            emit toast(m_categories->errorMessage(), true);
        m_errorShown = true;
    } else if (m_categories && !m_categories->isError()) {
        m_errorShown = false;
    }
    emit shownChanged();
}

QList<Category> MenuAdminViewModel::categories() const
{
    if (m_categories && m_categories->data())
        return *m_categories->data();
    return m_keptCategories.value_or(QList<Category>{});
}

QList<Product> MenuAdminViewModel::products() const
{
    BranchProductsHolder *holder = m_products.get();
    if (holder && holder->data())
        return *holder->data();
    return m_keptProducts.value_or(QList<Product>{});
}

void MenuAdminViewModel::setSearchText(const QString &text)
{
    if (m_search == text)
        return;
    m_search = text;
    emit searchTextChanged();
    rebuild();
}

// m_shown comes from the last rebuild(), so changes to the search or the products must pass
// through there before shownChanged is emitted.
MenuAdminViewModel::BodyState MenuAdminViewModel::bodyState() const
{
    menurules::BodyInputs in;
    in.reorderMode = m_reorderMode;
    // A kept list counts as loaded even when it is empty, so a failed reload after an empty list
    // gives Empty and not Error.
    in.categoriesLoaded = (m_categories && m_categories->hasData()) || m_keptCategories.has_value();
    in.categoriesError = m_categories && m_categories->isError();
    in.categoryCount = categoryCount();
    in.queryEmpty = m_search.trimmed().isEmpty();
    in.shownProductCount = int(m_shown.size());
    return menurules::bodyState(in);
}

QString MenuAdminViewModel::errorMessage() const
{
    return m_categories ? m_categories->errorMessage() : QString();
}

bool MenuAdminViewModel::refreshing() const
{
    return m_categories && m_categories->isRefreshing();
}

bool MenuAdminViewModel::canReorder() const
{
    return menurules::canReorder(categories(), products());
}

// Everything is derived anew from the lists, the search and the index. The models and m_sections
// are set before shownChanged, so that its listeners read matching values.
void MenuAdminViewModel::rebuild()
{
    keepShown();
    const QList<Category> cats = categories();
    m_shown = menurules::searchProducts(products(), m_search);
    const bool queryEmpty = m_search.trimmed().isEmpty();
    // Without an index, held or kept, the station rows are left out and the rest of the list still
    // shows.
    const std::optional<CatalogIndex> index = m_index && m_index->data() ? m_index->data() : m_keptIndex;
    QList<MenuListRow> rows;
    QVariantList sections;
    const QString hidden = t("menu.hidden");
    for (const menurules::MenuSection &s : menurules::menuSections(cats, m_shown, queryEmpty, hidden)) {
        const QString cid = s.category.id();
        // rows.size() is read before the header is added and is therefore the header's own index.
        // A first category with a station row and two products fills rows 0 to 3, so the second
        // section gets row 4.
        sections.append(QVariantMap{{u"value"_s, cid},
                                    {u"label"_s, s.category.icon().isEmpty() ? s.label : s.category.icon() + u' ' + s.label},
                                    {u"row"_s, rows.size()}});
        MenuListRow header;
        // The prefix keeps keys apart: one category id can serve a header, a station row and an
        // empty note, and a product id may not clash with it.
        header.key = u"c:"_s + cid;
        header.kind = u"header"_s;
        header.categoryId = cid;
        header.label = s.label;
        header.icon = s.category.icon();
        header.imageUrl = s.category.imageUrl().value_or(QString());
        header.accessibleName = s.label;
        rows.append(header);
        if (index && index->categoriesById.contains(cid)) {
            MenuListRow station;
            station.key = u"s:"_s + cid;
            station.kind = u"station"_s;
            station.categoryId = cid;
            station.station = enumName(index->categoriesById.value(cid).station);
            const Station st = index->categoriesById.value(cid).station;
            station.label = t(st == Station::bar ? "menu.station_bar" : st == Station::none ? "menu.station_none" : "menu.station_kitchen");
            rows.append(station);
        }
        for (const Product &p : s.products) {
            MenuListRow row;
            row.key = u"p:"_s + p.id();
            row.kind = u"product"_s;
            row.categoryId = cid;
            row.product = p;
            row.imageUrl = p.imageUrl().value_or(QString());
            row.allergensText = p.allergens().join(u", "_s);
            QStringList parts{p.name()};
            if (!p.isActive())
                parts << hidden;
            // An availability that is not known counts as available, the same reading as the
            // `available` role and the check in setAvailableNow().
            if (!p.isAvailable().value_or(true))
                parts << t("menu.sold_out");
            row.accessibleName = parts.join(u", "_s);
            rows.append(row);
        }
        // Happens only for a blank query, since menuSections() drops categories without products
        // while searching.
        if (s.products.isEmpty()) {
            MenuListRow none;
            none.key = u"n:"_s + cid;
            none.kind = u"none"_s;
            none.categoryId = cid;
            none.label = t("menu.no_products");
            rows.append(none);
        }
    }
    m_rows->setRows(rows);
    m_sections = sections;
    // A reveal asked for before its category was listed is served here, once the new rows are set.
    // It is cleared before the signal, so a rebuild caused by a listener does not repeat it.
    if (!m_reveal.isEmpty()) {
        const int at = m_rows->indexOf(u"c:"_s + m_reveal);
        if (at >= 0) {
            m_reveal.clear();
            emit revealRow(at);
        }
    }
    rebuildReorder();
    emit shownChanged();
    // effectiveCategoryId may fall back to the first category, so a new list can change it without
    // a new selection.
    emit selectionChanged();
}

// m_scope itself is left as it is, so the scope comes into force again if the category returns to
// the list.
QString MenuAdminViewModel::scopeInForce() const
{
    if (m_scope.isEmpty())
        return {};
    for (const Category &c : categories())
        if (c.id() == m_scope)
            return m_scope;
    return {};
}

QList<ReorderEntry> MenuAdminViewModel::reorderEntries() const
{
    QList<ReorderEntry> entries;
    const QString scope = scopeInForce();
    if (scope.isEmpty()) {
        for (const Category &c : categories())
            entries.append({c.id(), c.name(), c.icon(), c.imageUrl().value_or(QString()), !c.isActive()});
    } else {
        // Goes through all products, not the search result: an order saved from a filtered list
        // would lack the hidden ones.
        for (const Product &p : products())
            if (p.categoryId() == scope)
                entries.append({p.id(), p.name(), QString(), p.imageUrl().value_or(QString()), !p.isActive()});
    }
    if (!m_pending)
        return entries;
    QStringList ids;
    for (const ReorderEntry &e : entries)
        ids << e.id;
    QList<ReorderEntry> out;
    // applyPendingOrder() only rearranges `ids`, so a pending id whose record is gone adds no
    // entry, and a record added since the drop follows at the end.
    for (const QString &id : menurules::applyPendingOrder(ids, m_pending))
        for (const ReorderEntry &e : entries)
            if (e.id == id)
                out.append(e);
    return out;
}

void MenuAdminViewModel::rebuildReorder()
{
    m_reorderRows->setRows(reorderEntries());
    emit reorderChanged();
}

QVariantList MenuAdminViewModel::reorderChips() const
{
    QVariantList chips{QVariantMap{{u"value"_s, QString()}, {u"label"_s, t("menu.reorder_categories")}}};
    for (const Category &c : categories())
        chips.append(QVariantMap{{u"value"_s, c.id()}, {u"label"_s, c.icon().isEmpty() ? c.name() : c.icon() + u' ' + c.name()}});
    return chips;
}

void MenuAdminViewModel::setReorderMode(bool on)
{
    if (m_reorderMode == on)
        return;
    m_reorderMode = on;
    // Drops not yet sent are given up in both directions of the switch. A save already running was
    // taken off the queue and goes on.
    m_pending.reset();
    m_queue.clear();
    rebuildReorder();
    emit shownChanged();
}

void MenuAdminViewModel::setReorderScope(const QString &categoryId)
{
    // Choosing the same scope again still goes through while an order is pending, and so discards
    // that order and the drops not yet sent.
    if (m_scope == categoryId && !m_pending)
        return;
    m_scope = categoryId;
    m_pending.reset();
    m_queue.clear();
    rebuildReorder();
}

void MenuAdminViewModel::setSelectedCategoryId(const QString &id)
{
    if (m_selected == id)
        return;
    m_selected = id;
    emit selectionChanged();
}

void MenuAdminViewModel::revealCategory(const QString &categoryId)
{
    setSelectedCategoryId(categoryId);
    // The wish is stored first. If the header is listed already it is served and cleared here,
    // otherwise the next rebuild() that lists it does so.
    m_reveal = categoryId;
    const int at = m_rows->indexOf(u"c:"_s + categoryId);
    if (at >= 0) {
        m_reveal.clear();
        emit revealRow(at);
    }
}

// An explicit selection is returned even when the list does not hold it, for instance before a new
// category has been loaded. The first category stands in only while nothing is selected.
QString MenuAdminViewModel::effectiveCategoryId() const
{
    const QList<Category> cats = categories();
    if (!m_selected.isEmpty())
        return m_selected;
    return cats.isEmpty() ? QString() : cats.first().id();
}

QVariantMap MenuAdminViewModel::productData(const QString &productId) const
{
    for (const Product &p : products()) {
        if (p.id() != productId)
            continue;
        // A missing override reads as 0 in `priceOverride`, so `hasOverride` is what tells it from
        // a real price of 0.
        return {{u"id"_s, p.id()},
                {u"categoryId"_s, p.categoryId()},
                {u"name"_s, p.name()},
                {u"description"_s, p.description()},
                {u"price"_s, double(p.price())},
                {u"isActive"_s, p.isActive()},
                {u"allergens"_s, p.allergens()},
                {u"imageUrl"_s, p.imageUrl().value_or(QString())},
                {u"hasOverride"_s, p.priceOverride().has_value()},
                {u"priceOverride"_s, double(p.priceOverride().value_or(0))}};
    }
    return {};
}

QVariantMap MenuAdminViewModel::categoryData(const QString &categoryId) const
{
    for (const Category &c : categories()) {
        if (c.id() != categoryId)
            continue;
        return {{u"id"_s, c.id()},
                {u"name"_s, c.name()},
                {u"icon"_s, c.icon()},
                {u"isActive"_s, c.isActive()},
                {u"imageUrl"_s, c.imageUrl().value_or(QString())},
                {u"nameEn"_s, c.nameTranslations().value(u"en"_s)}};
    }
    return {};
}

QVariantList MenuAdminViewModel::categoryChoices() const
{
    QVariantList out;
    for (const Category &c : categories())
        out.append(QVariantMap{{u"id"_s, c.id()}, {u"name"_s, c.name()}});
    return out;
}

void MenuAdminViewModel::setAvailable(const QString &productId, bool available)
{
    (void)setAvailableNow(productId, available);
}

// The arguments are taken by value because the caller's strings may be gone when the coroutine
// resumes.
QCoro::Task<bool> MenuAdminViewModel::setAvailableNow(QString productId, bool available)
{
    if (!m_container || m_branchId.isEmpty())
        co_return false;
    QPointer<MenuAdminViewModel> self(this);
    QPointer<AppContainer> container = m_container;
    // The branch may change during the write. The copy keeps the write, the check and the
    // invalidation on the branch where the switch was used.
    const QString branchId = m_branchId;
    auto *catalog = container->catalogServices();
    QPointer<CatalogRepository> products = catalog->catalogRepository();
    auto write = catalog->menuRepository()->setAvailability(branchId, productId, available);
    // For a write whose outcome is unknown: it counts as done if the reloaded product has the
    // availability asked for.
    auto settle = [products, branchId, productId, available]() -> QCoro::Task<Settled> {
        auto check = menusettle::branchProduct(products, branchId, productId,
                                               [available](const Product &p) { return p.isAvailable().value_or(true) == available; });
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), QString(), std::move(settle));
    const Result<Product> result = co_await std::move(submitted);
    // Tested before any member is touched, since page and container can both go away during the
    // wait.
    if (!self || !container)
        co_return false;
    // The switch follows the reload either way.
    container->catalogServices()->invalidateBranchProducts(branchId);
    if (!result.done())
        emit toast(errorText(), true);
    co_return result.done();
}

// Checks the places against the list as shown, pending order included. True means that the drop
// was accepted, not that it was saved; the result of moveNow() is not waited for.
bool MenuAdminViewModel::move(int oldIndex, int newIndex)
{
    const QList<ReorderEntry> shown = reorderEntries();
    if (!m_container || oldIndex == newIndex || oldIndex < 0 || newIndex < 0 || oldIndex >= shown.size() || newIndex >= shown.size())
        return false;
    (void)moveNow(oldIndex, newIndex);
    return true;
}

bool MenuAdminViewModel::moveBy(const QString &id, int delta)
{
    const QList<ReorderEntry> shown = reorderEntries();
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown.at(i).id == id)
            return move(int(i), int(i) + delta);
    return false;
}

QCoro::Task<bool> MenuAdminViewModel::moveNow(int oldIndex, int newIndex)
{
    QStringList ids;
    for (const ReorderEntry &e : reorderEntries())
        ids << e.id;
    const QStringList moved = menurules::movedIds(ids, oldIndex, newIndex);
    if (moved == ids)
        co_return false;
    // Shown before the service answers. The next drop starts from this order, as reorderEntries()
    // applies it, so each queued save carries the drops before it.
    m_pending = moved;
    // The scope is stored with the ids because the user may choose another one before the save is
    // sent.
    m_queue.append({scopeInForce(), moved});
    rebuildReorder();
    // Only one runSaves() loop may run. While it does, the drop just waits in m_queue, and the
    // true returned then means queued.
    if (!m_saving)
        co_await runSaves();
    co_return true;
}

// Sends the queued orders one after another, so that an older order cannot overtake a newer one.
// Each round writes, reloads the list and then decides whether the pending order still applies.
QCoro::Task<void> MenuAdminViewModel::runSaves()
{
    QPointer<MenuAdminViewModel> self(this);
    QPointer<AppContainer> container = m_container;
    m_saving = true;
    emit reorderChanged();
    while (self && container && !m_queue.isEmpty()) {
        // Taken off before the wait, so whatever is in m_queue afterwards was dropped later than
        // this save.
        const Save save = m_queue.takeFirst();
        auto *catalog = container->catalogServices();
        QPointer<MenuRepository> menu = catalog->menuRepository();
        auto write = save.scope.isEmpty() ? menu->reorderCategories(save.ids) : menu->reorderProducts(save.scope, save.ids);
        // Settles an unknown outcome by comparing the service's order with this save's own ids,
        // not with m_pending, which may have moved on.
        auto settle = [menu, save]() -> QCoro::Task<Settled> {
            auto check = menusettle::order(menu, save.scope, save.ids);
            co_return co_await std::move(check);
        };
        auto submitted = submit(std::move(write), QString(), std::move(settle));
        const Result<void> result = co_await std::move(submitted);
        if (!self || !container)
            co_return;
        catalog = container->catalogServices();
        // The reload must be started before loadSettled(), which returns at once for a holder that
        // is not loading.
        catalog->refreshCatalog();
        // The list being ordered comes again; its own failure is not this save's.
        QPointer<StateHolder> reloaded;
        if (save.scope.isEmpty())
            reloaded = m_categories.data();
        else if (!m_branchId.isEmpty())
            reloaded = m_products.get();
        co_await loadSettled(reloaded);
        if (!self)
            co_return;
        // With later drops waiting, m_pending already holds the newest order. Dropping it now
        // would make the list jump back to the order just saved. With none waiting, the reloaded
        // list takes over.
        if (m_queue.isEmpty())
            m_pending.reset();
        rebuildReorder();
        if (!result.done()) {
            // The conflict text needs a definite refusal with this code; an unclear outcome gets
            // the general error text.
            const bool conflict = result.outcome == Outcome::NotDone && result.error && result.error->isServerError()
                                  && result.error->code() == u"invalid_order";
            emit toast(conflict ? t("menu.reorder_conflict") : errorText(), true);
            // The service's order stands; later drops were made on top of the refused one.
            m_queue.clear();
            m_pending.reset();
            rebuildReorder();
        }
    }
    if (!self)
        co_return;
    // Cleared only after the loop, so a drop made during any wait above joins the queue instead of
    // starting a second loop.
    m_saving = false;
    emit reorderChanged();
}

void MenuAdminViewModel::refresh()
{
    if (m_container)
        m_container->catalogServices()->refreshCatalog();
}

// Invalidates only the category list, while refresh() asks the catalogue services to reload the
// catalogue.
void MenuAdminViewModel::retry()
{
    if (m_categories)
        m_categories->invalidate();
}

} // namespace pelvo
