/*
 * Drives the page of one table's bill: it leases the table's open and last closed bill, watches
 * them along with settings, user, language, currency and remote configuration, and offers the
 * result to QML. bind() makes these connections once the container and the component are ready,
 * and again for another table. Most changes end in rebuild(), which copies the open bill, fits the
 * payment entry to it, refills the line model and emits changed(); the getters then compute from
 * that copy. Changes to the bill itself run as coroutines on the holder and report back through
 * toasts and signals.
 */
#include "billscreenmodel.h"

#include "i18n/numbers.h"

#include "config/remoteconfignotifier.h"
#include "container/appcontainer.h"
#include "format/money.h"
#include "i18n/translator.h"
#include "layout/windowclass.h"
#include "navigation/navigator.h"
#include "providers/billservices.h"
#include "providers/businesssettingsholder.h"
#include "providers/floorclock.h"
#include "session/access.h"

#include <QLocale>
#include <QQmlEngine>

namespace pelvo {

using namespace Qt::StringLiterals;
using namespace billrules;

// Used when QML creates the object. The container is still null here, so binding waits for
// classBegin() and componentComplete().
BillScreenModel::BillScreenModel(QObject *parent)
    : BillScreenModel(nullptr, parent)
{
}

BillScreenModel::BillScreenModel(AppContainer *container, QObject *parent)
    : QObject(parent)
    , m_container(container)
    , m_lines(new RecordListModel<BillLineRow>({{"id", [](const BillLineRow &r) { return r.id; }},
                                                {"quantity", [](const BillLineRow &r) { return double(r.quantity); }},
                                                {"name", [](const BillLineRow &r) { return r.name; }},
                                                {"meta", [](const BillLineRow &r) { return r.meta; }},
                                                {"cancelled", [](const BillLineRow &r) { return r.cancelled; }},
                                                {"comped", [](const BillLineRow &r) { return r.comped; }},
                                                {"prepStatus", [](const BillLineRow &r) { return r.prepStatus; }},
                                                {"showPill", [](const BillLineRow &r) { return r.showPill; }},
                                                {"canServe", [](const BillLineRow &r) { return r.canServe; }},
                                                {"canAdjust", [](const BillLineRow &r) { return r.canAdjust; }},
                                                {"canCancel", [](const BillLineRow &r) { return r.canCancel; }},
                                                {"amount", [](const BillLineRow &r) { return double(r.amount); }}},
                                               this, [](const BillLineRow &r) { return r.id; }))
{
    // With a container given in code there is no QML completion to wait for, so the object binds
    // at once.
    if (m_container) {
        m_complete = true;
        bind();
    }
}

// The clock is unwatched here just once, which matches the single watch() in bind() however often
// the table changed.
BillScreenModel::~BillScreenModel()
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    if (m_clock)
        m_clock->unwatch();
}

void BillScreenModel::classBegin()
{
    // QML calls this before it sets the properties, so the container is known by the time
    // setTableId() runs.
    m_container = AppContainer::of(qmlEngine(this));
}

void BillScreenModel::componentComplete()
{
    // The initial properties are in place by now. Until this flag is set, setTableId() stores the
    // id and bind() returns early, which spares a binding for a half configured page.
    m_complete = true;
    bind();
}

void BillScreenModel::setTableId(const QString &id)
{
    if (id == m_tableId)
        return;
    m_tableId = id;
    emit keysChanged();
    bind();
}

void BillScreenModel::setTableName(const QString &name)
{
    if (name == m_tableName)
        return;
    m_tableName = name;
    emit keysChanged();
    // The name appears in the title and in the order route but doesn't select any data, so no new
    // binding is needed.
    emit changed();
}

void BillScreenModel::setWindowWidth(qreal width)
{
    // Differences within rounding are ignored, so they don't make QML read all the properties
    // again.
    if (qFuzzyCompare(width, m_windowWidth))
        return;
    m_windowWidth = width;
    emit changed();
}

void BillScreenModel::bind()
{
    // Both conditions can be met in either order of calls; whoever meets the last one does the
    // binding.
    if (!m_complete || !m_container)
        return;
    // The old connections go first. Otherwise the former table's holders would go on triggering
    // rebuilds, and the shared sources such as the settings would be connected once more with each
    // change of table.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    // Everything that belongs to the former table is dropped, including the payment entry, so that
    // an amount typed for one table can't end up on another.
    m_bill = {};
    m_lastClosed = {};
    m_open.reset();
    m_openId.clear();
    m_state = {};

    m_settings = m_container->businessSettings();
    m_connections << connect(m_settings, &StateHolder::dataChanged, this, &BillScreenModel::rebuild);
    m_connections << connect(m_container, &AppContainer::currentUserChanged, this, &BillScreenModel::rebuild);
    m_connections << connect(m_container->translator(), &Translator::revisionChanged, this, &BillScreenModel::rebuild);
    m_connections << connect(Money::of(m_container), &Money::changed, this, &BillScreenModel::rebuild);
    m_connections << connect(m_container->remoteConfig(), &RemoteConfigNotifier::configChanged, this, &BillScreenModel::rebuild);
    // The clock is shared by all bindings of this page and is watched the first time through. A
    // second watch() would have no matching unwatch() in the destructor.
    if (!m_clock) {
        // The minutes since opening count on while the page is shown.
        m_clock = m_container->floorClock();
        m_clock->watch();
    }
    // Just the meta line depends on the present time. The rows show when an item was created, so a
    // tick needs a signal and no rebuild.
    m_connections << connect(m_clock, &FloorClock::nowChanged, this, &BillScreenModel::changed);
    // Without a table there is nothing to lease, and content() stays at "loading".
    if (!m_tableId.isEmpty()) {
        auto *services = m_container->billServices();
        m_bill = services->bills()->lease(m_tableId);
        m_lastClosed = services->lastClosedBills()->lease(m_tableId);
        m_connections << connect(m_bill.get(), &StateHolder::dataChanged, this, &BillScreenModel::rebuild);
        m_connections << connect(m_bill.get(), &StateHolder::statusChanged, this, &BillScreenModel::rebuild);
        // busy() asks the holder directly, so the bindings merely have to read it again.
        m_connections << connect(m_bill.get(), &BillNotifier::settlingChanged, this, &BillScreenModel::changed);
        m_connections << connect(m_lastClosed.get(), &LastClosedBillNotifier::billChanged, this, &BillScreenModel::rebuild);
    }
    // The holders may already have data and then have no reason to signal, so the first state is
    // read here.
    rebuild();
}

namespace {
// Without a container the split payment counts as switched off.
bool splitFlagOf(AppContainer *container)
{
    return container && container->remoteConfig()->config().featureEnabled(Feature::splitPayment);
}
} // namespace

void BillScreenModel::rebuild()
{
    BillNotifier *holder = m_bill.get();
    // This is a copy of the holder's bill, and the getters work on it until the next rebuild.
    m_open = holder ? holder->bill() : std::nullopt;
    // Another open bill (a reopen, a new bill after a close elsewhere): its panel starts empty.
    const QString openId = m_open ? m_open->id() : QString();
    // The id decides, not the contents: an update of the same bill keeps the entry. When the bill
    // disappears the id becomes empty, which clears the entry as well.
    if (openId != m_openId) {
        m_openId = openId;
        m_state = {};
    }
    if (m_open) {
        const BusinessSettings s = settings();
        // The choices are fitted to the settings first and the difference is worked out after
        // that, both on m_state and before changed() lets QML read it.
        keepChoicesValid(m_state, offeredPaymentMethods(s, splitFlagOf(m_container)), s.enabledMethods());
        applyDifference(m_state, m_open->total());
    }

    QList<BillLineRow> rows;
    if (const Bill *bill = shownBill()) {
        // shownBill() returns the address of m_open when a bill is open, so comparing addresses
        // tells an open bill from the last closed one. The lines of a closed bill can be neither
        // cancelled nor adjusted.
        const bool live = m_open && bill == &*m_open;
        const bool mayCancel = live && can(Permission::itemsCancel);
        const bool adjust = live && (mayDiscount() || mayComp());
        const QString language = m_container ? m_container->translator()->language() : QString();
        for (const BillItem &item : bill->items()) {
            BillLineRow row;
            row.id = item.id();
            row.quantity = item.quantity();
            row.name = item.productName();
            row.cancelled = item.cancelled();
            // Whether a line is comped is not stored in the item; it is looked up in the bill by
            // the item's id.
            row.comped = isComped(*bill, item.id());
            row.prepStatus = item.prepStatus();
            // An item that is "ready" shows the pill and can be served. Once "served" it has
            // neither, and the same goes for a cancelled one.
            row.showPill = !item.cancelled() && item.prepStatus() != u"served";
            row.canServe = !item.cancelled() && item.prepStatus() == u"ready";
            // A comped line takes no further adjustment, but it can still be cancelled.
            row.canAdjust = adjust && !item.cancelled() && !row.comped;
            row.canCancel = mayCancel && !item.cancelled();
            row.amount = lineAmount(item);
            // The parts come in a fixed order: the comped mark, the note, and last the cancel
            // reason or the time. A comped item with a note, created at 19:05, reads as the mark,
            // the note and 19:05; once cancelled it ends with the reason instead of the time.
            QStringList meta;
            if (row.comped)
                meta << tr(u"bill.comped"_s);
            if (!item.note().isEmpty())
                meta << item.note();
            if (item.cancelled())
                meta << tr(u"bill.cancelled_reason"_s, {{u"reason"_s, item.cancelReason().value_or(QString())}});
            else
                meta << formatTimeByPattern(item.createdAt(), u"HH:mm"_s, language);
            row.meta = meta.join(u" · "_s);
            rows.append(row);
        }
    }
    // The rows are replaced before changed() goes out, so a handler of that signal finds the model
    // and the properties in step.
    m_lines->setRows(rows);
    emit changed();
}

bool BillScreenModel::can(Permission permission) const
{
    // Without a container there is no user to ask, and every permission is denied.
    return m_container && hasPermission(m_container->currentUser(), permission);
}

BusinessSettings BillScreenModel::settings() const
{
    // Before the first binding the defaults stand in, so the getters can be read at any time.
    return m_settings ? m_settings->settings() : BusinessSettings();
}

BillRules BillScreenModel::rules() const { return settings().bills(); }

const Bill *BillScreenModel::shownBill() const
{
    if (m_open)
        return &*m_open;
    BillNotifier *holder = m_bill.get();
    LastClosedBillNotifier *last = m_lastClosed.get();
    // The last closed bill is considered just after the holder has data. While the table still
    // loads, an old bill would otherwise show up as the current one.
    if (holder && holder->hasData() && last && last->bill())
        return &*last->bill();
    return nullptr;
}

// Without a translator the key itself is returned, so a text doesn't turn out blank.
QString BillScreenModel::tr(const QString &key, const QVariantMap &args) const
{
    return m_container ? m_container->translator()->t(key, args) : key;
}

QString BillScreenModel::money(qint64 amount) const { return formatMoney(m_container, amount); }

// The translation key is built from the method's value: "split" becomes "bill.split". A new method
// therefore needs a text under its own name.
QString BillScreenModel::methodLabel(const QString &method) const { return tr(u"bill."_s + method); }

QString BillScreenModel::content() const
{
    BillNotifier *holder = m_bill.get();
    // Data goes before errors: if a reload fails while older data is there, the bill stays on the
    // page. The error state is for a holder that has failed and has nothing to show.
    if (!holder || (!holder->hasData() && !holder->isError()))
        return u"loading"_s;
    if (!holder->hasData())
        return u"error"_s;
    if (m_open)
        return u"open"_s;
    if (shownBill())
        return u"closed"_s;
    return u"none"_s;
}

QString BillScreenModel::errorMessage() const
{
    BillNotifier *holder = m_bill.get();
    return holder ? holder->errorMessage() : QString();
}

bool BillScreenModel::expanded() const { return WindowClass::of(m_windowWidth) == WindowClass::Expanded; }

QString BillScreenModel::title() const { return tr(u"bill.title"_s, {{u"table"_s, m_tableName}}); }

QString BillScreenModel::metaLine() const
{
    const Bill *bill = shownBill();
    if (!bill || !m_container)
        return {};
    // The floor clock may not have a valid time yet; the system time then fills in.
    const QDateTime now = m_container->floorClock()->now().isValid() ? m_container->floorClock()->now()
                                                                   : QDateTime::currentDateTime();
    // Whole minutes, rounded down: opened at 19:00:00 and seen at 19:41:50 gives 2510 seconds,
    // which is 41 minutes. If the opening time lies ahead of this clock the result would be
    // negative, so it is held at 0.
    const qint64 minutes = std::max<qint64>(0, bill->openedAt().secsTo(now) / 60);
    QString line = tr(u"bill.opened"_s, {{u"time"_s, formatTimeByPattern(bill->openedAt(), u"HH:mm"_s, m_container->translator()->language())},
                                         {u"min"_s, minutes}});
    // A guest count that is missing or 0 is left out rather than shown as zero guests.
    if (bill->guestCount() && *bill->guestCount() > 0)
        line += u" · "_s + tr(u"bill.guests"_s, {{u"n"_s, *bill->guestCount()}});
    return line;
}

QString BillScreenModel::statusPill() const
{
    const Bill *bill = shownBill();
    if (!bill || bill->status() == BillStatus::open)
        return {};
    // Any state other than open and closed is shown as void.
    return bill->status() == BillStatus::closed ? u"closed"_s : u"void"_s;
}

double BillScreenModel::closedTotal() const
{
    const Bill *bill = shownBill();
    // This is the total of a closed bill. While a bill is open it gives 0, and the same without
    // any bill.
    return bill && !m_open ? double(bill->total()) : 0;
}

QVariantList BillScreenModel::closedPayments() const
{
    QVariantList out;
    const Bill *bill = shownBill();
    if (!bill || m_open)
        return out;
    // A payment that reverses another keeps its method's label with a mark added, and the flag
    // tells QML about it without reading the text.
    for (const Payment &p : bill->payments())
        out.append(QVariantMap{{u"label"_s, methodLabel(p.method()) + (p.reversalOf() ? u" · "_s + tr(u"bill.reversal"_s) : QString())},
                               {u"reversal"_s, p.reversalOf().has_value()},
                               {u"amount"_s, double(p.amount())}});
    return out;
}

bool BillScreenModel::showReopen() const
{
    const Bill *bill = shownBill();
    // A void bill can't be reopened from here, since the status has to be closed.
    return bill && !m_open && bill->status() == BillStatus::closed && can(Permission::billsReopen);
}

// Two conditions apply to discounts and comps alike: the user's permission and the business rule
// that switches the feature on.
bool BillScreenModel::mayDiscount() const { return can(Permission::billsDiscount) && rules().discountsEnabled(); }
bool BillScreenModel::mayComp() const { return can(Permission::billsComp) && rules().compsEnabled(); }
bool BillScreenModel::mayClose() const { return can(Permission::billsClose); }

QString BillScreenModel::cancelledSummary() const
{
    if (!m_open || cancelledLines(*m_open) == 0)
        return {};
    return tr(u"bill.cancelled_summary"_s, {{u"n"_s, cancelledLines(*m_open)}, {u"amount"_s, money(billItemsSubtotal(*m_open))}});
}

QVariantList BillScreenModel::totalsRows() const
{
    QVariantList rows;
    if (!m_open)
        return rows;
    const Bill &b = *m_open;
    // A waived charge stays listed while the current rules have a service rate, so that it can be
    // restored. The label further down uses the rate stored on the bill instead.
    const bool serviceShown = b.serviceCharge() > 0 || (b.serviceWaived() && rules().servicePct() > 0);
    // With nothing added or taken off, the subtotal would just repeat the total, so the list stays
    // empty.
    if (!(b.compTotal() > 0 || b.discountTotal() > 0 || b.serviceCharge() > 0 || b.serviceWaived()))
        return rows;
    rows.append(QVariantMap{{u"key"_s, u"subtotal"_s}, {u"label"_s, tr(u"bill.subtotal"_s)},
                            {u"value"_s, money(b.subtotal().value_or(b.total()))}, {u"toggle"_s, QString()}});
    if (b.compTotal() > 0)
        rows.append(QVariantMap{{u"key"_s, u"comps"_s}, {u"label"_s, tr(u"bill.comps"_s)},
                                {u"value"_s, u"−"_s + money(b.compTotal())}, {u"toggle"_s, QString()}});
    if (b.discountTotal() > 0)
        rows.append(QVariantMap{{u"key"_s, u"discounts"_s}, {u"label"_s, tr(u"bill.discounts"_s)},
                                {u"value"_s, u"−"_s + money(b.discountTotal())}, {u"toggle"_s, QString()}});
    if (serviceShown) {
        const QString toggle = mayClose() ? (b.serviceWaived() ? u"restore"_s : u"remove"_s) : QString();
        if (b.serviceWaived())
            rows.append(QVariantMap{{u"key"_s, u"service"_s}, {u"label"_s, tr(u"bill.service_waived"_s)},
                                    {u"value"_s, u"—"_s}, {u"toggle"_s, toggle}});
        else
            rows.append(QVariantMap{{u"key"_s, u"service"_s}, {u"label"_s, tr(u"bill.service_charge"_s, {{u"pct"_s, b.servicePct()}})},
                                    {u"value"_s, u"+"_s + money(b.serviceCharge())}, {u"toggle"_s, toggle}});
    }
    return rows;
}

QVariantList BillScreenModel::adjustmentChips() const
{
    QVariantList chips;
    if (!m_open)
        return chips;
    for (const Adjustment &a : m_open->adjustments()) {
        if (!isDiscountOrComp(a))
            continue;
        // Builds the text from item, kind and reason, leaving out what is absent. A 10 percent
        // discount on the whole bill has no item and starts with "%10".
        QStringList parts;
        if (const BillItem *item = adjustedItem(a, m_open->items()))
            parts << item->productName();
        if (a.kind() == u"comp")
            parts << tr(u"bill.comped"_s);
        else if (a.valueType() == u"percent")
            parts << u"%"_s + QString::number(a.value());
        else
            parts << tr(u"bill.discount"_s);
        if (!a.reason().isEmpty())
            parts << a.reason();
        // Taking an adjustment back needs the same right as making one of that kind.
        const bool removable = a.kind() == u"comp" ? mayComp() : mayDiscount();
        chips.append(QVariantMap{{u"id"_s, a.id()},
                                 {u"text"_s, parts.join(u" · "_s) + u" −"_s + money(a.amount())},
                                 {u"removable"_s, removable}});
    }
    return chips;
}

bool BillScreenModel::showDiscountBill() const
{
    if (!m_open || !mayDiscount())
        return false;
    // Judged by the subtotal if the bill has one: 5000 with a total of 0 still counts as
    // discountable. Without a subtotal a total of at least 1 is needed.
    return m_open->subtotal() ? *m_open->subtotal() > 0 : m_open->total() >= 1;
}

QString BillScreenModel::zeroHint() const
{
    if (!m_open || !mayClose() || m_open->total() != 0)
        return {};
    // For a total of 0, a subtotal of 3000 means that the bill was reduced to nothing, which gives
    // the free hint. A missing subtotal, or one below 1, gives the void hint.
    return !m_open->subtotal() || *m_open->subtotal() < 1 ? tr(u"bill.void_hint"_s) : tr(u"bill.free_hint"_s);
}

QVariantList BillScreenModel::methods() const
{
    QVariantList out;
    if (!m_open || !mayClose() || m_open->total() < 1)
        return out;
    for (const QString &m : offeredPaymentMethods(settings(), splitFlagOf(m_container)))
        out.append(QVariantMap{{u"value"_s, m}, {u"label"_s, methodLabel(m)}});
    return out;
}

bool BillScreenModel::showSplit() const
{
    // The open bill is tested first, so the split getters that begin with this check can read
    // m_open afterwards.
    return m_open && mayClose() && m_state.method == u"split" && m_open->total() >= 1;
}

QVariantList BillScreenModel::splitLines() const
{
    QVariantList out;
    if (!showSplit())
        return out;
    // The order is that of m_state.splitLines, so a position in this list is the index that
    // removeSplitLine() expects.
    for (const Payment &p : m_state.splitLines)
        out.append(QVariantMap{{u"label"_s, tr(u"bill.split_line"_s, {{u"method"_s, methodLabel(p.method())}, {u"amount"_s, money(p.amount())}})}});
    return out;
}

bool BillScreenModel::splitComplete() const
{
    // Exact equality is meant: for a total of 1000, lines adding up to 900 are neither complete
    // nor over, and 1100 is over.
    return showSplit() && paidBy(m_state.splitLines) == m_open->total();
}

bool BillScreenModel::splitOver() const
{
    return showSplit() && paidBy(m_state.splitLines) > m_open->total();
}

QString BillScreenModel::splitRemaining() const
{
    if (!showSplit())
        return {};
    // The total went below the lines (another terminal changed the bill): they are not complete.
    if (splitOver())
        return tr(u"bill.split_invalid"_s);
    return tr(u"bill.split_remaining"_s, {{u"amount"_s, money(remainingDue(m_open->total(), m_state.splitLines))}});
}

bool BillScreenModel::showSplitEntry() const
{
    // The fields for a new line disappear when the total is covered or the number of lines has
    // reached the limit.
    return showSplit() && remainingDue(m_open->total(), m_state.splitLines) > 0 && m_state.splitLines.size() < kMaxSplitLines;
}

QVariantList BillScreenModel::splitMethods() const
{
    QVariantList out;
    if (!showSplitEntry())
        return out;
    // The list is held in a local, because the settings it comes from are a temporary that is gone
    // when this statement ends.
    const QStringList enabled = settings().enabledMethods();
    for (const QString &m : enabled)
        out.append(QVariantMap{{u"value"_s, m}, {u"label"_s, methodLabel(m)}, {u"selected"_s, m == m_state.splitMethod}});
    return out;
}

QString BillScreenModel::splitError() const
{
    if (!m_state.splitError)
        return {};
    // The rules store a key and an amount instead of a finished text, so the message follows a
    // change of language.
    return tr(m_state.splitError->key, {{u"amount"_s, money(m_state.splitError->amount)}});
}

bool BillScreenModel::showReceived() const
{
    return m_open && mayClose() && m_state.method != u"split" && m_open->total() >= 1;
}

QString BillScreenModel::shortText() const
{
    if (!m_open || !mayClose() || m_open->total() < 1)
        return {};
    // Negative means short. A difference of -1200 is shown as 1200, and a difference of 0 gives a
    // text neither here nor in overText().
    const qint64 d = differenceOf(m_state, m_open->total());
    return d < 0 ? tr(u"bill.short"_s, {{u"amount"_s, money(-d)}}) : QString();
}

QString BillScreenModel::shortState() const
{
    // The empty text stands for "not short" as well as "nothing to pay", so past this point there
    // is an open bill.
    if (shortText().isEmpty())
        return {};
    const auto payments = buildPayments(m_state, m_open->total());
    if (!payments)
        return {};
    const CloseNeed need = closeNeedFor(m_state, *payments, m_open->total(), rules(), can(Permission::billsWriteoff));
    if (need == CloseNeed::shortForbidden)
        return u"forbidden"_s;
    if (need == CloseNeed::shortReason)
        return u"accept"_s;
    // The rules are satisfied at this point. A stored reason is what makes the state "accepted";
    // without one there is nothing to report.
    return m_state.shortReason ? u"accepted"_s : QString();
}

QString BillScreenModel::shortAccepted() const
{
    return m_state.shortReason ? tr(u"bill.short_accepted"_s, {{u"reason"_s, m_state.shortReason->reason()}}) : QString();
}

QString BillScreenModel::overText() const
{
    if (!m_open || !mayClose() || m_open->total() < 1)
        return {};
    const qint64 d = differenceOf(m_state, m_open->total());
    return d > 0 ? tr(u"bill.over"_s, {{u"amount"_s, money(d)}}) : QString();
}

bool BillScreenModel::tipsEnabled() const { return rules().tipsEnabled(); }

bool BillScreenModel::showCustomer() const
{
    return m_open && mayClose() && m_open->total() >= 1 && needsCustomer(m_state);
}

QString BillScreenModel::closeLabel() const
{
    if (!m_open)
        return {};
    // A bill of 3000 that was reduced to 0 is still closed, as its subtotal is not 0. With no
    // subtotal the total decides.
    return m_open->subtotal().value_or(m_open->total()) != 0 ? tr(u"bill.close"_s) : tr(u"bill.void"_s);
}

bool BillScreenModel::busy() const
{
    BillNotifier *holder = m_bill.get();
    return m_state.busy || (holder && holder->settling());
}

QStringList BillScreenModel::reasons() const { return rules().reasons(); }

void BillScreenModel::setMethod(const QString &method)
{
    m_state.method = method;
    // The choice goes through rebuild() so that the rules can check it against the settings and
    // work out the difference again before QML reads it.
    rebuild();
}

void BillScreenModel::setSplitMethod(const QString &method)
{
    m_state.splitMethod = method;
    rebuild();
}

void BillScreenModel::setSplitAmountText(const QString &text)
{
    if (text == m_state.splitAmountText)
        return;
    m_state.splitAmountText = text;
    // The typed amount is not part of the line model, so the rows needn't be rebuilt for each
    // keystroke.
    emit changed();
}

void BillScreenModel::addSplitLine()
{
    if (!m_open || !showSplitEntry())
        return;
    // Inside this class the plain name would find the member function, so the namespace has to be
    // spelled out.
    billrules::addSplitLine(m_state, m_open->total());
    rebuild();
}

void BillScreenModel::removeSplitLine(int index)
{
    billrules::removeSplitLine(m_state, index);
    rebuild();
}

void BillScreenModel::setReceivedText(const QString &text)
{
    if (text == m_state.receivedText)
        return;
    m_state.receivedText = text;
    rebuild();
}

void BillScreenModel::setCustomerName(const QString &text)
{
    if (text == m_state.customerNameText)
        return;
    m_state.customerNameText = text;
    rebuild();
}

void BillScreenModel::setCustomerPhone(const QString &text)
{
    if (text == m_state.customerPhoneText)
        return;
    m_state.customerPhoneText = text;
    rebuild();
}

void BillScreenModel::setCustomerNote(const QString &text)
{
    if (text == m_state.customerNoteText)
        return;
    m_state.customerNoteText = text;
    rebuild();
}

void BillScreenModel::setOverpayChoice(const QString &choice)
{
    // The tip choice is refused here as well, so it can't be stored while the rules have tips
    // switched off.
    if (choice == u"tip" && !rules().tipsEnabled())
        return;
    m_state.overpayChoice = choice.isEmpty() ? std::nullopt : std::optional<QString>(choice);
    rebuild();
}

void BillScreenModel::acceptShort(const QString &reason, const QString &note)
{
    // A reason of nothing but spaces doesn't count. The note may stay empty.
    if (reason.trimmed().isEmpty())
        return;
    m_state.shortReason = AdjustReason(reason.trimmed(), note.trimmed());
    emit changed();
}

namespace {
// The parameters are copies, because they have to last until the coroutine resumes, long after
// closeBill() has returned.
QCoro::Task<void> closeFlow(QPointer<BillScreenModel> page, QPointer<BillNotifier> holder, billrules::CloseRequest request,
                            std::function<void(bool)> finish, std::function<void(const ApiError &)> fail)
{
    auto task = holder->closeOpenBill(request.payments, request.acceptShort, request.overpay);
    const std::optional<ApiError> error = co_await std::move(task);
    // If the page was destroyed during the wait, neither callback may run, since both use the page
    // without checking it.
    if (!page)
        co_return;
    // The error is told first and the page freed for input after it; finish() runs in both cases,
    // so the busy flag doesn't stay set.
    if (error)
        fail(*error);
    finish(!error);
}
} // namespace

void BillScreenModel::closeBill()
{
    BillNotifier *holder = m_bill.get();
    if (!m_open || !holder || !mayClose() || busy())
        return;
    const CloseDecision decision = decideClose(m_state, m_open->total(), rules(), can(Permission::billsWriteoff));
    // No request means that the rules refuse the close. The reason comes as a translation key, and
    // the entry remains for correction.
    if (!decision.request) {
        emit toast(tr(decision.refusalKey), true);
        return;
    }
    // Raised before the request starts, so busy() turns away a second press.
    m_state.busy = true;
    emit changed();
    QPointer<BillScreenModel> self(this);
    closeFlow(
        this, holder, *decision.request,
        [self](bool ok) {
            self->m_state.busy = false;
            emit self->changed();
            // Leaving the page comes last, after the toast and closed() have been sent from it. A
            // failed close stays on the page with the entry kept.
            if (ok) {
                emit self->toast(self->tr(u"bill.closed"_s), false);
                emit self->closed();
                if (self->m_container)
                    self->m_container->navigator()->popToFirst();
            }
        },
        [self](const ApiError &error) {
            emit self->toast(self->m_container ? pelvo::errorMessage(error, *self->m_container->translator()) : QString(), true);
        });
}

namespace {
// Shared by the bill actions and reopen(). The action and the callback are held by value in the
// coroutine's frame, so what they captured lasts as long as the wait.
QCoro::Task<void> actionFlow(QPointer<BillScreenModel> page, QPointer<BillNotifier> holder,
                             std::function<QCoro::Task<std::optional<ApiError>>(BillNotifier *)> action,
                             std::function<void(const std::optional<ApiError> &)> done)
{
    auto task = action(holder.data());
    const std::optional<ApiError> error = co_await std::move(task);
    // The page is gone: the holder took the outcome; there is nobody to tell.
    if (page)
        done(error);
}
} // namespace

void BillScreenModel::runAction(std::function<QCoro::Task<std::optional<ApiError>>(BillNotifier *)> action, QString successKey)
{
    BillNotifier *holder = m_bill.get();
    // While the holder is settling, a new action is dropped without a message.
    if (!holder || holder->settling())
        return;
    QPointer<BillScreenModel> self(this);
    actionFlow(this, holder, std::move(action), [self, successKey](const std::optional<ApiError> &error) {
        // An error is reported in any case, a success just when there is a key for it. Callers
        // pass an empty key where the change should go without a toast.
        if (error)
            emit self->toast(self->m_container ? pelvo::errorMessage(*error, *self->m_container->translator()) : QString(), true);
        else if (!successKey.isEmpty())
            emit self->toast(self->tr(successKey), false);
    });
}

namespace {
// QML hands numbers over as doubles. The range is checked before the conversion, because
// converting a double that doesn't fit is undefined in C++. So 100 passes, while 12.5, 0, NaN and
// anything above the money limit give no value.
std::optional<qint64> wholeValue(double value)
{
    if (!std::isfinite(value) || value < 1 || value > double(billrules::kMaxMoneyMinor) || value != std::floor(value))
        return std::nullopt;
    return qint64(value);
}
bool validDiscount(const QString &kind, std::optional<qint64> value)
{
    // A value of 150 is accepted as an amount but not as a percentage, and a kind other than these
    // two is refused.
    return value && (kind == u"amount" || (kind == u"percent" && *value <= 100));
}
} // namespace

void BillScreenModel::discountBill(const QString &reason, const QString &note, const QString &kind, double value)
{
    const auto v = wholeValue(value);
    // Past this check v holds a value, so the lambda below may dereference it.
    if (!mayDiscount() || reason.trimmed().isEmpty() || !validDiscount(kind, v))
        return;
    const AdjustReason r(reason, note.trimmed());
    // The empty last argument stands where discountItem() passes an item id: this discount is for
    // the bill as a whole.
    runAction([r, kind, v](BillNotifier *h) { return h->applyDiscount(r, kind, *v, std::nullopt); }, u"bill.discount_done"_s);
}

void BillScreenModel::compItem(const QString &itemId, const QString &reason, const QString &note)
{
    if (!mayComp() || reason.trimmed().isEmpty())
        return;
    const AdjustReason r(reason, note.trimmed());
    // The lambda captures copies, since the references passed in belong to the caller and the
    // action runs as a coroutine.
    runAction([itemId, r](BillNotifier *h) { return h->applyComp(itemId, r); }, u"bill.comp_done"_s);
}

void BillScreenModel::discountItem(const QString &itemId, const QString &reason, const QString &note, const QString &kind,
                                   double value)
{
    const auto v = wholeValue(value);
    if (!mayDiscount() || reason.trimmed().isEmpty() || !validDiscount(kind, v))
        return;
    const AdjustReason r(reason, note.trimmed());
    runAction([itemId, r, kind, v](BillNotifier *h) { return h->applyDiscount(r, kind, *v, itemId); }, u"bill.discount_done"_s);
}

void BillScreenModel::cancelItem(const QString &itemId, const QString &reason, int quantity)
{
    const QString trimmed = reason.trimmed();
    if (!can(Permission::itemsCancel) || trimmed.isEmpty())
        return;
    // Gives 0 for an item that is not on the shown bill; no quantity is sent then, just as for a
    // line of one.
    const int held = itemQuantity(itemId);
    // A line of one is cancelled whole; a longer one always names how much.
    std::optional<qint64> q;
    // The quantity is kept between 1 and what the line holds. On a line of 3, a request for 5
    // cancels 3 and a request for 0 cancels 1.
    if (held > 1)
        q = std::clamp(quantity, 1, held);
    runAction([itemId, trimmed, q](BillNotifier *h) { return h->applyCancel(itemId, trimmed, q); }, u"bill.cancelled"_s);
}

void BillScreenModel::serveItem(const QString &itemId)
{
    runAction([itemId](BillNotifier *h) { return h->markItemServed({itemId}); }, u"kitchen.marked_served"_s);
}

void BillScreenModel::removeAdjustment(const QString &adjustmentId)
{
    runAction([adjustmentId](BillNotifier *h) { return h->removeAdjustment(adjustmentId); }, QString());
}

void BillScreenModel::toggleServiceWaiver()
{
    if (!m_open || !mayClose())
        return;
    // The wanted state is fixed now and sent as a value, so the request says "waived" or "not
    // waived" rather than "switch".
    const bool waived = !m_open->serviceWaived();
    runAction([waived](BillNotifier *h) { return h->setServiceWaived(waived); }, QString());
}

void BillScreenModel::reopen(const QString &reason)
{
    BillNotifier *holder = m_bill.get();
    const Bill *bill = shownBill();
    const QString trimmed = reason.trimmed();
    // Each refusal still answers with reopenFinished(false), so whoever waits for that signal
    // isn't left hanging.
    if (!holder || !bill || m_open || trimmed.isEmpty() || !can(Permission::billsReopen)) {
        emit reopenFinished(false);
        return;
    }
    // The id is copied because the bill behind the pointer may be replaced while the request runs.
    const QString billId = bill->id();
    QPointer<BillScreenModel> self(this);
    // This calls actionFlow() directly instead of runAction(), as the outcome has to go out
    // through reopenFinished() too.
    actionFlow(this, holder, [billId, trimmed](BillNotifier *h) { return h->reopenTableBill(billId, trimmed); },
               [self](const std::optional<ApiError> &error) {
                   if (error)
                       emit self->toast(self->m_container ? pelvo::errorMessage(*error, *self->m_container->translator()) : QString(), true);
                   else
                       emit self->toast(self->tr(u"bill.reopened"_s), false);
                   emit self->reopenFinished(!error);
               });
}

void BillScreenModel::retry()
{
    if (BillNotifier *holder = m_bill.get())
        holder->invalidate();
}

void BillScreenModel::addOrder()
{
    if (!m_container)
        return;
    Navigator *navigator = m_container->navigator();
    // If the order page is right below this one, going back to it avoids stacking a second one on
    // top. This works without an open bill, whereas a new order page needs the bill's branch.
    if (navigator->routeBelowTop() == u"OrderRoute") {
        navigator->pop();
        return;
    }
    if (!m_open)
        return;
    navigator->push(u"OrderRoute"_s, {{u"tableId"_s, m_tableId}, {u"tableName"_s, m_tableName}, {u"branchId"_s, m_open->branchId()}});
}

void BillScreenModel::back()
{
    if (m_container)
        m_container->navigator()->pop();
}

QString BillScreenModel::itemName(const QString &itemId) const
{
    // Searches the bill on show, open or closed, and gives an empty name if the item isn't there.
    if (const Bill *bill = shownBill())
        for (const BillItem &item : bill->items())
            if (item.id() == itemId)
                return item.productName();
    return {};
}

int BillScreenModel::itemQuantity(const QString &itemId) const
{
    if (const Bill *bill = shownBill())
        for (const BillItem &item : bill->items())
            if (item.id() == itemId)
                return int(item.quantity());
    // cancelItem() depends on 0 for an unknown item.
    return 0;
}

} // namespace pelvo
