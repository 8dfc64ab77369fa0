/*
 * Shapes a branch's products and categories and one table's bill and cart into the rows, sections
 * and content state of the order page. bind() leases the holders for the current ids and connects
 * their signals, which lead back to rebuild(), syncLines() and syncTableGone(). User actions go to
 * the cart, and what they changed returns through its stateChanged signal. Geometry setters run
 * relayout(), which regroups the cards only when the number of columns changes. Sending runs in a
 * free coroutine that may outlive the page.
 */
#include "orderviewmodel.h"

#include "cartholder.h"
#include "config/remoteconfigholder.h"
#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "layout/windowclass.h"
#include "navigation/navigator.h"
#include "orderservices.h"
#include "providers/billholder.h"
#include "providers/billservices.h"
#include "providers/catalogholders.h"
#include "providers/catalogservices.h"
#include "providers/tablesholder.h"

#include <QPointer>
#include <cmath>

namespace pelvo {

using namespace Qt::StringLiterals;

namespace ordergrid {

// With gaps of 12, n tiles fill the width when n * (tile + 12) equals width + 12. Compact rounds
// down, so above the minimum of two columns a tile stays at least 104 wide times the text scale:
// 360 gives 372 / 116, so 3 columns, and at scale 1.5 it gives 372 / 168, so 2. Wider windows
// round up, which keeps tiles at 186 or less until the cap of 8: 1000 gives 1012 / 198, so 6.
int columns(qreal width, bool compact, qreal textScale)
{
    if (compact)
        return std::clamp(int(std::floor((width + 12) / (104 * textScale + 12))), 2, 3);
    return std::clamp(int(std::ceil((width + 12) / 198)), 2, 8);
}

// Before a width is known the share is negative, (0 - 12) / 2 for two columns, hence the floor at
// 0.
qreal tileWidth(qreal width, int columns) { return std::max<qreal>(0, (width - 12 * (columns - 1)) / columns); }

int nameLines(qreal tileWidth) { return tileWidth >= 140 ? 3 : 2; }

// For t = 160, a name line of 18 and a price line of 20 this is 109.2 + 20 + 3 * 18 + 4 + 20 + 4 +
// 10 + 2 = 223.2. A tile under 140 reserves two name lines, so the height steps down there.
qreal tileHeight(qreal t, qreal nameLineHeight, qreal priceLineHeight)
{
    return (t - 20) * 0.78 + 10 + 10 + nameLines(t) * nameLineHeight + 4 + priceLineHeight + 4 + 10 + 2;
}

// Sums the UTF-16 units, so a name gets the same number from 0 to 3 each time: "Ab" is 65 + 98 =
// 163, which leaves 3. An empty name gives 0.
int placeholderPair(const QString &name)
{
    int sum = 0;
    for (const QChar c : name)
        sum += c.unicode();
    return sum % 4;
}

QString placeholderLetter(const QString &name)
{
    if (name.isEmpty())
        return {};
    // A whole character, a surrogate pair included.
    const int length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

} // namespace ordergrid

// A table that is absent counts as gone just as an inactive one does, so an empty list makes every
// table gone. Callers must first know that the list has loaded.
bool tableGoneFrom(const QList<TableInfo> &tables, const QString &tableId)
{
    for (const TableInfo &table : tables)
        if (table.id() == tableId)
            return !table.isActive();
    return true;
}

OrderViewModel::OrderViewModel(QObject *parent)
    : OrderViewModel(nullptr, parent)
{
}

OrderViewModel::OrderViewModel(AppContainer *container, QObject *parent)
    : ViewModelBase(parent)
    , m_rows(new RecordListModel<MenuRow>({{"id", [](const MenuRow &r) { return r.id; }},
                                           {"kind", [](const MenuRow &r) { return r.kind; }},
                                           {"categoryId", [](const MenuRow &r) { return r.categoryId; }},
                                           {"label", [](const MenuRow &r) { return r.label; }},
                                           {"icon", [](const MenuRow &r) { return r.icon; }},
                                           {"cells", [](const MenuRow &r) { return r.cells; }}},
                                          this, [](const MenuRow &r) { return r.id; }))
    , m_lines(new RecordListModel<CartLine>({{"productId", [](const CartLine &l) { return l.product().id(); }},
                                             {"name", [](const CartLine &l) { return l.product().name(); }},
                                             {"quantity", [](const CartLine &l) { return int(l.quantity()); }},
                                             {"note", [](const CartLine &l) { return l.note(); }},
                                             {"lineTotal", [](const CartLine &l) { return double(lineTotal(l)); }}},
                                            this, [](const CartLine &l) { return l.product().id(); }))
{
    // With a container given here, setting a table or branch id binds at once, without start().
    if (container) {
        attach(container);
        m_complete = true;
    }
}

OrderViewModel::~OrderViewModel()
{
    // QObject's own destructor would disconnect only after the members are destroyed. Doing it
    // first keeps a signal raised while the leases are released from reaching a half-destroyed
    // page.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
}

void OrderViewModel::start()
{
    // Ids set before this were only stored, as bind() returns early until the flag is up, so one
    // bind serves them all.
    m_complete = true;
    bind();
}

void OrderViewModel::setTableId(const QString &id)
{
    if (id == m_tableId)
        return;
    m_tableId = id;
    emit keysChanged();
    bind();
}

void OrderViewModel::setBranchId(const QString &id)
{
    if (id == m_branchId)
        return;
    m_branchId = id;
    emit keysChanged();
    bind();
}

void OrderViewModel::setTableName(const QString &name)
{
    // The name selects no holder, so nothing is bound again.
    if (name == m_tableName)
        return;
    m_tableName = name;
    emit keysChanged();
}

void OrderViewModel::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    emit searchTextChanged();
    rebuild();
}

// qFuzzyCompare is relative, so against 0 even the tiniest difference would count as a change.
// Adding 1 to both sides makes the test work around 0 as well.
#define PELVO_GEOMETRY_SETTER(name, member)                                                                            \
    void OrderViewModel::name(qreal v)                                                                                 \
    {                                                                                                                  \
        if (qFuzzyCompare(v + 1, member + 1))                                                                          \
            return;                                                                                                    \
        member = v;                                                                                                    \
        emit geometryChanged();                                                                                        \
        relayout();                                                                                                    \
    }
PELVO_GEOMETRY_SETTER(setAvailableWidth, m_width)
PELVO_GEOMETRY_SETTER(setTextScale, m_textScale)
PELVO_GEOMETRY_SETTER(setNameLineHeight, m_nameLine)
PELVO_GEOMETRY_SETTER(setPriceLineHeight, m_priceLine)
#undef PELVO_GEOMETRY_SETTER

void OrderViewModel::setWindowWidth(qreal w)
{
    if (qFuzzyCompare(w + 1, m_windowWidth + 1))
        return;
    // Must be worked out before m_windowWidth is overwritten, as it compares the old class with
    // the new one.
    const bool classChanged = WindowClass::of(w) != WindowClass::of(m_windowWidth);
    m_windowWidth = w;
    emit geometryChanged();
    if (classChanged)
        emit windowClassChanged();
    relayout();
}

void OrderViewModel::setTableGone(bool gone)
{
    if (gone == m_tableGone)
        return;
    m_tableGone = gone;
    emit contentChanged();
}

bool OrderViewModel::compact() const { return WindowClass::of(m_windowWidth) == WindowClass::Compact; }

qreal OrderViewModel::orderColumnWidth() const
{
    switch (WindowClass::of(m_windowWidth)) {
    case WindowClass::Compact:
        return 0;
    case WindowClass::Medium:
        return 320;
    case WindowClass::Expanded:
        return 380;
    }
    return 0;
}

void OrderViewModel::bind()
{
    if (!m_complete || !m_container)
        return;
    // The old connections go before the leases do, so that letting go of the last table or branch
    // cannot call back into this page. Without this step each new bind would also leave one more
    // set of slots connected.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_bill = {};
    m_products = {};
    m_tables = {};
    m_cart = nullptr;
    // What the last table's list said is no word on this one.
    m_tableGone = false;

    auto *catalog = m_container->catalogServices();
    m_categories = catalog->activeCategories();
    m_connections << followHolder(m_categories.data(), this, &OrderViewModel::rebuild, &OrderViewModel::contentChanged);
    // Without a branch id there is no products holder, and content() reports Loading unless the
    // table is missing.
    if (!m_branchId.isEmpty()) {
        m_products = catalog->branchProducts()->lease(m_branchId);
        m_connections << followHolder(m_products.get(), this, &OrderViewModel::rebuild, &OrderViewModel::contentChanged);
        m_tables = m_container->tablesHolders()->lease(m_branchId);
        m_connections << connect(m_tables.get(), &StateHolder::dataChanged, this, &OrderViewModel::syncTableGone);
    }
    if (!m_tableId.isEmpty()) {
        m_bill = m_container->billServices()->bills()->lease(m_tableId);
        m_connections << connect(m_bill.get(), &StateHolder::dataChanged, this, &OrderViewModel::billChanged);
        m_connections << connect(m_bill.get(), &StateHolder::statusChanged, this, &OrderViewModel::contentChanged);
        // The cart is not leased: OrderServices owns it, and it keeps its lines when this page
        // lets go.
        m_cart = OrderServices::of(m_container)->cart(m_tableId);
        // Each card carries a copy of its quantity, so a change in the cart must refill the rows
        // too. cartChanged comes last, when both models already agree with the cart.
        m_connections << connect(m_cart, &CartHolder::stateChanged, this, [this] {
            syncLines();
            rebuild();
            emit cartChanged();
        });
    }
    // A holder may have had its data before the connections were made and would send no signal for
    // it, so everything is brought up to date once by hand.
    syncLines();
    syncTableGone();
    rebuild();
    emit cartChanged();
    emit billChanged();
    emit contentChanged();
}

void OrderViewModel::syncTableGone()
{
    // Until the list is loaded nothing is known; a failed quiet reload keeps the last list.
    TablesHolder *tables = m_tables.get();
    if (!tables || m_tableId.isEmpty() || !tables->hasData())
        return;
    setTableGone(tableGoneFrom(tables->tables(), m_tableId));
}

// The order of the tests decides: a missing table outranks whatever the products say, and products
// already loaded stay on show during a reload or after a failed one. The result also rests on
// m_shown, so it is only as fresh as the last rebuild().
OrderViewModel::Content OrderViewModel::content() const
{
    // A table deleted on another terminal answers its bill with not_found.
    if (m_tableGone || (m_bill && m_bill->isError() && m_bill->errorCode() == u"not_found"))
        return Content::TableMissing;
    BranchProductsHolder *products = m_products.get();
    if (!products || (!products->hasData() && products->isLoading()))
        return Content::Loading;
    if (!products->hasData())
        return Content::Error;
    // Search results need no categories, so only the sectioned view waits for them.
    if (m_search.trimmed().isEmpty() && m_categories && !m_categories->hasData() && m_categories->isLoading())
        return Content::Loading;
    if (m_shown.isEmpty())
        return Content::Empty;
    return m_search.trimmed().isEmpty() ? Content::Sections : Content::Search;
}

QString OrderViewModel::errorMessage() const
{
    return m_products ? m_products->errorMessage() : QString();
}

// The pointer leads into the holder's own list and is good only until that list is replaced. Use
// it at once and do not store it.
const Product *OrderViewModel::findProduct(const QString &id) const
{
    if (!m_products || !m_products->data())
        return nullptr;
    for (const Product &p : *m_products->data())
        if (p.id() == id)
            return &p;
    return nullptr;
}

// The map is a snapshot: the quantity and the sold-out text do not follow later changes until
// rebuild() makes the cell again.
QVariantMap OrderViewModel::cell(const Product &p) const
{
    const bool soldOut = isSoldOut(p);
    const QString soldOutText = m_container ? m_container->translator()->t(u"menu.sold_out"_s) : QString();
    return {{u"id"_s, p.id()},
            {u"name"_s, p.name()},
            {u"price"_s, double(unitPriceOf(p))},
            {u"imageUrl"_s, p.imageUrl().value_or(QString())},
            {u"soldOut"_s, soldOut},
            {u"quantity"_s, m_cart ? m_cart->quantityOf(p.id()) : 0},
            {u"pair"_s, ordergrid::placeholderPair(p.name())},
            {u"letter"_s, ordergrid::placeholderLetter(p.name())},
            {u"accessibleName"_s, soldOut ? p.name() + u", "_s + soldOutText : p.name()}};
}

void OrderViewModel::rebuild()
{
    const Content before = content();
    // These pointers lead into the holder's list and serve this call only; m_shown keeps ids
    // instead.
    QList<const Product *> shown;
    if (m_products && m_products->data()) {
        // Both sides are folded the same way before they are compared. A search of blanks leaves
        // an empty needle, which lets every active product through.
        const QString needle = foldForSearch(m_search.trimmed());
        for (const Product &p : *m_products->data())
            if (p.isActive() && (needle.isEmpty() || foldForSearch(p.name()).contains(needle)))
                shown.append(&p);
    }
    m_shown.clear();
    QList<MenuRow> rows;
    QVariantList sections;
    // A row of cards is known by its place among the rows of cards, not by its category or the
    // search: going from the sections to the results (or back) fills the rows on screen again in
    // place, where new keys would remove every row and make each of its cards anew.
    int cardRows = 0;
    auto addCards = [&](const QString &categoryId, const QList<const Product *> &products) {
        // Seven products in three columns make rows of 3, 3 and 1. The step must be above zero or
        // the loop would not end; relayout() keeps it between 2 and 8.
        for (qsizetype i = 0; i < products.size(); i += m_columns) {
            MenuRow row{u"r:"_s + QString::number(cardRows++), u"cards"_s, categoryId, {}, {}, {}};
            for (qsizetype j = i; j < std::min<qsizetype>(i + m_columns, products.size()); ++j) {
                row.cells.append(cell(*products[j]));
                m_shown.append(products[j]->id());
            }
            rows.append(std::move(row));
        }
    };
    // Results form one run of cards with no headers, and the section list stays empty.
    if (!m_search.trimmed().isEmpty()) {
        addCards({}, shown);
    } else if (m_categories && m_categories->data()) {
        for (const Category &c : *m_categories->data()) {
            QList<const Product *> of;
            // Products keep the holder's order within a category. One whose category is not in the
            // list gets no card here, yet a search can still find it.
            for (const Product *p : std::as_const(shown))
                if (p->categoryId() == c.id())
                    of.append(p);
            if (of.isEmpty())
                continue;
            // Taken before the header is appended, so the size is the header's own index. With
            // three columns and seven products in the first category, its header is row 0, its
            // cards are rows 1 to 3 and the next header is row 4.
            sections.append(QVariantMap{{u"value"_s, c.id()},
                                        {u"label"_s, c.icon().isEmpty() ? c.name() : c.icon() + u" "_s + c.name()},
                                        {u"row"_s, int(rows.size())}});
            rows.append(MenuRow{u"h:"_s + c.id(), u"header"_s, c.id(), c.name(), c.icon(), {}});
            addCards(c.id(), of);
        }
    }
    m_rows->setRows(std::move(rows));
    m_sections = sections;
    // Sent after both the rows and the sections are in place, since the sections hold row numbers
    // that fit only the new rows.
    emit layoutChanged();
    if (content() != before)
        emit contentChanged();
}

void OrderViewModel::relayout()
{
    const int columns = ordergrid::columns(m_width, compact(), m_textScale);
    m_tileWidth = ordergrid::tileWidth(m_width, columns);
    m_tileHeight = ordergrid::tileHeight(m_tileWidth, m_nameLine, m_priceLine);
    // Rows are cut to the column count, so a new count needs them built again, and m_columns must
    // be set first because rebuild() reads it. With the same count only the tile size can differ,
    // and the signal alone is enough.
    if (columns != m_columns) {
        m_columns = columns;
        rebuild();
    } else {
        emit layoutChanged();
    }
}

void OrderViewModel::syncLines()
{
    m_lines->setRows(m_cart ? m_cart->state().lines() : QList<CartLine>());
}

QStringList OrderViewModel::shownProductIds() const { return m_shown; }

int OrderViewModel::itemCount() const { return m_cart ? m_cart->itemCount() : 0; }
// QML numbers are doubles, which hold whole amounts exactly up to 2^53.
double OrderViewModel::total() const { return m_cart ? double(m_cart->total()) : 0; }
bool OrderViewModel::sending() const { return m_cart && m_cart->sending(); }
bool OrderViewModel::billOpen() const { return m_bill && m_bill->hasBill(); }
double OrderViewModel::billTotal() const { return m_bill ? double(m_bill->total()) : 0; }

void OrderViewModel::addProduct(const QString &productId)
{
    // Does nothing when the product has left the loaded list since its card was drawn.
    if (const Product *p = findProduct(productId); p && m_cart)
        m_cart->addProduct(*p);
}

void OrderViewModel::removeOne(const QString &productId)
{
    if (m_cart)
        m_cart->setQuantity(productId, m_cart->quantityOf(productId) - 1);
}

void OrderViewModel::setQuantity(const QString &productId, int quantity)
{
    if (m_cart)
        m_cart->setQuantity(productId, quantity);
}

void OrderViewModel::setNote(const QString &productId, const QString &note)
{
    if (m_cart)
        m_cart->setNote(productId, note);
}

int OrderViewModel::quantityOf(const QString &productId) const { return m_cart ? m_cart->quantityOf(productId) : 0; }

QString OrderViewModel::productName(const QString &productId) const
{
    if (const Product *p = findProduct(productId))
        return p->name();
    // A product may have left the branch's list while the cart still holds it; its line keeps the
    // record, name included.
    if (m_cart)
        if (const CartLine *l = m_cart->state().line(productId))
            return l->product().name();
    return {};
}

void OrderViewModel::retryProducts()
{
    if (m_products)
        m_products->invalidate();
}

namespace {
// The arguments are copied into the coroutine's frame, and the guarded pointers turn null if their
// objects die during the wait. The cart is used unchecked before the first suspension because
// submit() has just tested it.
QCoro::Task<void> submitFlow(QPointer<OrderViewModel> page, QPointer<CartHolder> cart, QString branchId,
                             QPointer<AppContainer> container)
{
    auto task = cart->sendOrder(branchId);
    const std::optional<ApiError> error = co_await std::move(task);
    // The page closed meanwhile: the cart has applied the outcome; there is no one to tell.
    if (!page || !container)
        co_return;
    const Translator *tr = container->translator();
    if (!error) {
        // A replay that left lines: part of the order went, the rest waits in the cart.
        const bool partly = cart && !cart->isEmpty();
        // If two coffees were sent with no reply and a tea was added before the retry, a success
        // removes the coffees and leaves the tea, so the partial message is shown.
        emit page->toast(tr->t(partly ? u"order.sent_partly"_s : u"order.sent"_s), false);
        co_return;
    }
    emit page->toast(error->isNetworkError() ? tr->t(u"order.retry_offline"_s) : pelvo::errorMessage(*error, *tr), true);
}
} // namespace

void OrderViewModel::submit()
{
    // The cart marks itself as sending before it first waits, so a second tap during a send stops
    // here.
    if (!m_cart || m_cart->isEmpty() || m_cart->sending())
        return;
    // The returned task is dropped on purpose: a QCoro coroutine runs on to its end without it.
    submitFlow(this, m_cart, m_branchId, m_container);
}

bool OrderViewModel::mayLeave() const
{
    const bool confirm = m_container && m_container->remoteConfig()->config().featureEnabled(Feature::orderLeaveConfirm);
    // An empty cart needs no question, and neither does one being sent, since the cart outlives
    // the page and finishes the send itself. Without a container the feature counts as off and
    // leaving is allowed.
    return !(confirm && itemCount() > 0 && !sending());
}

void OrderViewModel::leaveConfirmed()
{
    // Only empties the cart; leaving the page is a separate call. If a send has begun since the
    // question was asked, the cart ignores this.
    if (m_cart)
        m_cart->clearCart();
}

void OrderViewModel::close()
{
    if (m_container)
        m_container->navigator()->pop();
}

void OrderViewModel::openBill()
{
    if (m_container)
        m_container->navigator()->push(u"BillRoute"_s, {{u"tableId"_s, m_tableId}, {u"tableName"_s, m_tableName}});
}

// Finds the last section whose header is at or above the row. With headers at rows 0 and 4, row 3
// gives the first category and row 4 the second. During a search there are no sections and the
// result is empty.
QString OrderViewModel::sectionAtRow(int row) const
{
    QString last;
    for (const QVariant &s : m_sections) {
        const QVariantMap m = s.toMap();
        // Stopping here relies on m_sections being in rising row order, which is how rebuild()
        // fills it.
        if (m.value(u"row"_s).toInt() > row)
            break;
        last = m.value(u"value"_s).toString();
    }
    return last;
}

} // namespace pelvo
