/*
 * Assembles the bill page for one table from leased bill holders and shares the result with a
 * payment and an actions sub-model. Control runs through bind(), which takes the leases and
 * connections for the current table, and rebuild(), which copies the open bill, refreshes the
 * rows, feeds both sub-models and then emits changed(). The getters work out their values on
 * demand from shownBill(). Binding needs both a container and start(), in either case repeated
 * when the table id changes.
 */
#include "billviewmodel.h"

#include "config/remoteconfigholder.h"
#include "container/appcontainer.h"
#include "format/money.h"
#include "i18n/numbers.h"
#include "i18n/translator.h"
#include "layout/windowclass.h"
#include "navigation/navigator.h"
#include "providers/billservices.h"
#include "providers/businesssettingsholder.h"
#include "providers/floorclock.h"

namespace pelvo {

using namespace Qt::StringLiterals;

BillViewModel::BillViewModel(QObject *parent)
    : ViewModelBase(parent)
    , m_lines(makeBillLinesModel(this))
    , m_payment(new BillPaymentViewModel(this))
    , m_actions(new BillActionsViewModel(this))
{
    connect(m_payment, &BillPaymentViewModel::toast, this, &BillViewModel::toast);
    connect(m_actions, &BillActionsViewModel::toast, this, &BillViewModel::toast);
    connect(m_actions, &BillActionsViewModel::reopenFinished, this, &BillViewModel::reopenFinished);
    // closed() goes out before the navigator pops, so directly connected listeners run while the
    // page is still on the stack.
    connect(m_payment, &BillPaymentViewModel::closed, this, [this] {
        emit closed();
        if (Navigator *n = navigator())
            n->popToFirst();
    });
}

// Delegates first, so the sub-models exist and are wired before the container reaches them. With a
// null container the object stays unstarted.
BillViewModel::BillViewModel(AppContainer *container, QObject *parent)
    : BillViewModel(parent)
{
    if (container) {
        attach(container);
        start();
    }
}

BillViewModel::~BillViewModel()
{
    // Disconnects by hand because QObject does so only in its own destructor, after this class's
    // members are gone; a signal in between would run rebuild() on destroyed state.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    if (m_clock)
        m_clock->unwatch();
}

void BillViewModel::attached(AppContainer *container)
{
    m_context = BillContext(container);
    m_payment->attach(container);
    m_actions->attach(container);
}

void BillViewModel::start()
{
    // Until this flag is set, bind() returns at once. A table id set earlier is just stored, and
    // this call then binds it.
    m_started = true;
    bind();
}

void BillViewModel::setTableId(const QString &id)
{
    // Setting the same id again must not release and retake the leases.
    if (id == m_tableId)
        return;
    m_tableId = id;
    emit keysChanged();
    bind();
}

void BillViewModel::setTableName(const QString &name)
{
    if (name == m_tableName)
        return;
    m_tableName = name;
    emit keysChanged();
    // title() is built from the name, so its binding has to refresh too. The leases depend on the
    // id alone, hence no bind().
    emit changed();
}

void BillViewModel::setWindowWidth(qreal width)
{
    // The comparison is relative: against a stored width of 0 only 0 counts as equal, so the first
    // real width gets through.
    if (qFuzzyCompare(width, m_windowWidth))
        return;
    m_windowWidth = width;
    emit changed();
}

void BillViewModel::bind()
{
    if (!m_started || !m_container)
        return;
    // Old connections go before the old leases, so nothing from the previous table reaches
    // rebuild(). Keeping them would also run it twice per signal after a second bind.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_bill = {};
    m_lastClosed = {};
    m_open.reset();

    // These sources can alter texts, amounts or permissions while the bill itself stays the same,
    // so each one triggers a rebuild.
    m_connections << connect(m_context.settingsHolder(), &StateHolder::dataChanged, this, &BillViewModel::rebuild);
    m_connections << connect(m_container, &AppContainer::currentUserChanged, this, &BillViewModel::rebuild);
    m_connections << connect(m_container->translator(), &Translator::revisionChanged, this, &BillViewModel::rebuild);
    m_connections << connect(Money::of(m_container), &Money::changed, this, &BillViewModel::rebuild);
    m_connections << connect(m_container->remoteConfig(), &RemoteConfigHolder::configChanged, this, &BillViewModel::rebuild);
    // bind() may run many times, but watch() is called once, matching the single unwatch() in the
    // destructor.
    if (!m_clock) {
        // The minutes since opening count on while the page is shown.
        m_clock = m_container->floorClock();
        m_clock->watch();
    }
    // Only the header counts the minutes.
    m_connections << connect(m_clock, &FloorClock::nowChanged, this, &BillViewModel::changed);
    if (!m_tableId.isEmpty()) {
        auto *services = m_container->billServices();
        m_bill = services->bills()->lease(m_tableId);
        m_lastClosed = services->lastClosedBills()->lease(m_tableId);
        m_connections << connect(m_bill.get(), &StateHolder::dataChanged, this, &BillViewModel::rebuild);
        m_connections << connect(m_bill.get(), &StateHolder::statusChanged, this, &BillViewModel::rebuild);
        m_connections << connect(m_bill.get(), &BillHolder::settlingChanged, m_payment, &BillPaymentViewModel::changed);
        m_connections << connect(m_lastClosed.get(), &LastClosedBillHolder::billChanged, this, &BillViewModel::rebuild);
    }
    // Runs without waiting for a signal, since a leased holder may already have its data. With an
    // empty table id it clears the page instead.
    rebuild();
}

void BillViewModel::rebuild()
{
    BillHolder *holder = m_bill.get();
    // Must come before shownBill(), which reads m_open. The pointer it returns for an open bill is
    // good only until m_open is next assigned.
    m_open = holder ? holder->bill() : std::nullopt;
    const Bill *shown = shownBill();
    m_lines->setRows(shown ? billLineRows(*shown, m_open.has_value(), m_context) : QList<BillLineRow>());
    m_payment->show(holder, m_open);
    // The actions also get a closed bill, with a flag telling the two apart, whereas the payment
    // panel gets only the open one.
    m_actions->show(holder, shown ? std::optional<Bill>(*shown) : std::nullopt, m_open.has_value());
    emit changed();
}

const Bill *BillViewModel::shownBill() const
{
    if (m_open)
        return &*m_open;
    BillHolder *holder = m_bill.get();
    LastClosedBillHolder *last = m_lastClosed.get();
    // The closed bill waits until the holder has data; otherwise an old bill would show while it
    // is still unknown whether the table has an open one.
    if (holder && holder->hasData() && last && last->bill())
        return &*last->bill();
    return nullptr;
}

BillViewModel::Content BillViewModel::content() const
{
    BillHolder *holder = m_bill.get();
    // Data outranks an error: a holder with both still shows its bill, and the error body appears
    // only when there is nothing to show.
    if (!holder || (!holder->hasData() && !holder->isError()))
        return Content::Loading;
    if (!holder->hasData())
        return Content::Error;
    if (m_open)
        return Content::Open;
    if (shownBill())
        return Content::Closed;
    return Content::None;
}

QString BillViewModel::errorMessage() const
{
    BillHolder *holder = m_bill.get();
    return holder ? holder->errorMessage() : QString();
}

bool BillViewModel::expanded() const { return WindowClass::of(m_windowWidth) == WindowClass::Expanded; }

QString BillViewModel::title() const { return m_context.tr(u"bill.title"_s, {{u"table"_s, m_tableName}}); }

QString BillViewModel::metaLine() const
{
    const Bill *bill = shownBill();
    if (!bill || !m_container)
        return {};
    const QDateTime now = m_container->floorClock()->now().isValid() ? m_container->floorClock()->now()
                                                                   : QDateTime::currentDateTime();
    // Whole minutes, rounded down and never negative: 3725 seconds give 62, and an opening time
    // 120 seconds ahead of the clock gives 0, not -2.
    const qint64 minutes = std::max<qint64>(0, bill->openedAt().secsTo(now) / 60);
    QString line = m_context.tr(u"bill.opened"_s, {{u"time"_s, formatTimeByPattern(bill->openedAt(), u"HH:mm"_s, m_context.language())},
                                                   {u"min"_s, minutes}});
    if (bill->guestCount() && *bill->guestCount() > 0)
        line += u" · "_s + m_context.tr(u"bill.guests"_s, {{u"n"_s, *bill->guestCount()}});
    return line;
}

BillViewModel::StatusPill BillViewModel::statusPill() const
{
    const Bill *bill = shownBill();
    if (!bill || bill->status() == BillStatus::open)
        return StatusPill::None;
    // Any status other than open or closed ends up as Void.
    return bill->status() == BillStatus::closed ? StatusPill::Closed : StatusPill::Void;
}

double BillViewModel::closedTotal() const
{
    const Bill *bill = shownBill();
    return bill && !m_open ? double(bill->total()) : 0;
}

QVariantList BillViewModel::closedPayments() const
{
    QVariantList out;
    const Bill *bill = shownBill();
    if (!bill || m_open)
        return out;
    // A reversal stays an entry of its own, marked in its label, with its amount passed on
    // unchanged.
    for (const Payment &p : bill->payments())
        out.append(QVariantMap{{u"label"_s, m_context.methodLabel(p.method())
                                                + (p.reversalOf() ? u" · "_s + m_context.tr(u"bill.reversal"_s) : QString())},
                               {u"reversal"_s, p.reversalOf().has_value()},
                               {u"amount"_s, double(p.amount())}});
    return out;
}

bool BillViewModel::showReopen() const
{
    const Bill *bill = shownBill();
    return bill && !m_open && bill->status() == BillStatus::closed && m_context.can(Permission::billsReopen);
}

Navigator *BillViewModel::navigator() const { return m_container ? m_container->navigator() : nullptr; }

void BillViewModel::addOrder()
{
    Navigator *n = navigator();
    // When the order page lies directly beneath, going back to it avoids stacking a second one,
    // and this path needs no open bill.
    if (n->routeBelowTop() == u"OrderRoute") {
        n->pop();
        return;
    }
    // The pushed route takes its branch id from the open bill, so without one there is nothing to
    // push.
    if (!m_open)
        return;
    n->push(u"OrderRoute"_s, {{u"tableId"_s, m_tableId}, {u"tableName"_s, m_tableName}, {u"branchId"_s, m_open->branchId()}});
}

void BillViewModel::back() { navigator()->pop(); }

} // namespace pelvo
