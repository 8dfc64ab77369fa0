/*
 * Turns the kitchen tickets of the selected branch into card rows for QML and sends the taps made
 * there back as status changes. followBranch() leases the holder of the branch and connects its
 * signals; rebuild() reads that holder, the station filter and the clock and fills the row model.
 * The actions look the ticket or item up again by id, work out the next status and go through
 * applyPrepStatus(), and rows change only when they are built again from the holder. Without
 * services or a lease the getters fall back to loading, zero or empty values.
 */
#include "kitchenboard.h"

#include "api/apierror.h"
#include "container/appcontainer.h"
#include "container/holderfamily.h"
#include "feedback/toastcontroller.h"
#include "kitchenservices.h"
#include "kitchenstationholder.h"
#include "kitchentickets.h"
#include "kitchenticketsholder.h"
#include "providers/branchlistholder.h"
#include "providers/muteflagholder.h"
#include "providers/selectedbranchholder.h"

#include <QLocale>
#include <QQmlEngine>
#include <QVariantMap>

namespace pelvo {

namespace {

// Cancelled is tested before the preparation status, so an item cancelled while preparing shows as
// cancelled, not with the flame icon.
QVariantMap itemView(const KitchenTicketItem &item, bool allStations)
{
    QString status, key, colour, icon;
    if (item.cancelled()) {
        status = QStringLiteral("cancelled");
        key = QStringLiteral("kitchen.cancelled");
        colour = QStringLiteral("#E5484D");
        icon = QStringLiteral("block");
    } else if (item.prepStatus() == PrepStatus::queued) {
        status = QStringLiteral("queued");
        key = QStringLiteral("kitchen.status_queued");
        colour = QString(); // the secondary text colour of the theme
        icon = QStringLiteral("schedule");
    } else if (item.prepStatus() == PrepStatus::preparing) {
        status = QStringLiteral("preparing");
        key = QStringLiteral("kitchen.status_preparing");
        colour = QStringLiteral("#F2A93B");
        icon = QStringLiteral("local_fire_department");
    } else {
        // Every status other than queued and preparing lands here, so a served item still on a
        // ticket would show as ready too.
        status = QStringLiteral("ready");
        key = QStringLiteral("kitchen.status_ready");
        colour = QStringLiteral("#2FB67C");
        icon = QStringLiteral("check_circle");
    }
    // A ready item waits for the footer or for undo; a tap does nothing.
    const bool canAdvance = advanceOf(item).has_value() && !(item.prepStatus() == PrepStatus::ready && !item.cancelled());
    // The keys are plain strings that QML reads by name, so the compiler does not catch one
    // renamed on one side only.
    return {{QStringLiteral("id"), item.id()},
            {QStringLiteral("quantity"), QString::number(item.quantity()) + QStringLiteral("×")},
            {QStringLiteral("name"), item.productName()},
            {QStringLiteral("note"), item.note()},
            {QStringLiteral("cancelled"), item.cancelled()},
            {QStringLiteral("cancelReason"), item.cancelReason().value_or(QString())},
            {QStringLiteral("barTag"), allStations && item.station() == Station::bar},
            {QStringLiteral("status"), status},
            {QStringLiteral("statusKey"), key},
            {QStringLiteral("statusColor"), colour},
            {QStringLiteral("statusIcon"), icon},
            {QStringLiteral("canAdvance"), canAdvance},
            {QStringLiteral("canUndo"), !item.cancelled() && item.prepStatus() != PrepStatus::queued}};
}

} // namespace

// The clock comes in as an argument, so all the cards of one rebuild can share the same moment.
KitchenTicketView kitchenTicketView(const KitchenTicket &ticket, const QDateTime &now, bool allStations)
{
    KitchenTicketView v;
    v.orderId = ticket.orderId();
    v.tableName = ticket.tableName();
    v.waiterName = ticket.waiterName();
    v.openedAt = ticket.createdAt().toLocalTime().time().toString(QStringLiteral("HH:mm"));
    v.note = ticket.note();
    v.minutes = minutesOpen(ticket.createdAt(), now);
    v.urgency = urgencyColour(v.minutes);
    v.allReady = allReady(ticket);
    // Ready wins over late: a ticket open for 25 minutes is "ready" once all is ready and "late"
    // until then; at 19 minutes an unready one has no outline.
    v.outline = v.allReady ? QStringLiteral("ready") : v.minutes >= 20 ? QStringLiteral("late") : QString();
    // Both buttons need at least one item id to act on, because applyPrepStatus() does nothing
    // with an empty list.
    v.canStart = !v.allReady && !itemsToStart(ticket).isEmpty();
    v.canFinish = !v.allReady && !itemsNotReady(ticket).isEmpty();
    for (const KitchenTicketItem &item : ticket.items())
        v.items.append(itemView(item, allStations));
    return v;
}

KitchenBoard::KitchenBoard(QObject *parent)
    : ViewModelBase(parent)
    , m_model(new RecordListModel<KitchenTicketView>(
          {{"orderId", [](const KitchenTicketView &t) { return QVariant(t.orderId); }},
           {"tableName", [](const KitchenTicketView &t) { return QVariant(t.tableName); }},
           {"waiterName", [](const KitchenTicketView &t) { return QVariant(t.waiterName); }},
           {"openedAt", [](const KitchenTicketView &t) { return QVariant(t.openedAt); }},
           {"note", [](const KitchenTicketView &t) { return QVariant(t.note); }},
           {"minutes", [](const KitchenTicketView &t) { return QVariant(t.minutes); }},
           {"urgency", [](const KitchenTicketView &t) { return QVariant(t.urgency); }},
           {"outline", [](const KitchenTicketView &t) { return QVariant(t.outline); }},
           {"allReady", [](const KitchenTicketView &t) { return QVariant(t.allReady); }},
           {"canStart", [](const KitchenTicketView &t) { return QVariant(t.canStart); }},
           {"canFinish", [](const KitchenTicketView &t) { return QVariant(t.canFinish); }},
           {"items", [](const KitchenTicketView &t) { return QVariant(t.items); }}},
          this))
{
    // Minutes and urgency change with the clock and not with a holder signal, so the timer ages
    // the cards while no new data arrives. Ticks before a container is attached just set an empty
    // list.
    m_tick.setInterval(15000);
    connect(&m_tick, &QTimer::timeout, this, &KitchenBoard::rebuild);
    m_tick.start();
}

KitchenBoard::~KitchenBoard()
{
    // The members, the lease among them, go after this body; a holder signal in that time would
    // reach a half-destroyed board.
    for (const auto &c : std::as_const(m_holderConnections))
        disconnect(c);
}

void KitchenBoard::setContainer(AppContainer *container)
{
    // The base gives the container once; a direct call takes the same path.
    attach(container);
}

void KitchenBoard::attached(AppContainer *container)
{
    // Must come first: followBranch() returns at once while m_services is null.
    m_services = KitchenServices::of(container);
    // qmlEngine() gives null for a board made in C++ rather than by QML; the chime engine is then
    // left as it was.
    if (QQmlEngine *engine = qmlEngine(this))
        m_services->setChimeEngine(engine);
    connect(m_services->station(), &KitchenStationHolder::stationChanged, this, [this] {
        emit stationChanged();
        rebuild();
    });
    connect(m_services->mute(), &MuteFlagHolder::mutedChanged, this, &KitchenBoard::mutedChanged);
    connect(container->selectedBranch(), &SelectedBranchHolder::branchIdChanged, this, &KitchenBoard::followBranch);
    connect(container->branchList(), &StateHolder::dataChanged, this, &KitchenBoard::branchesChanged);
    // The holders may have had their values before these connections were made, so the current
    // state is taken once here and the signals are sent by hand.
    followBranch();
    emit stationChanged();
    emit mutedChanged();
}

void KitchenBoard::followBranch()
{
    if (!m_services)
        return;
    const QString key = m_container->selectedBranch()->branchIdText();
    // m_hasKey tells "nothing leased yet" from the empty key. With no branch selected the first
    // key is "" and equals the default m_key, yet the board for "" must still be leased.
    if (m_hasKey && key == m_key)
        return;
    // Cut before the lease changes hands, so the old holder cannot trigger a rebuild in the middle
    // of the switch.
    for (const auto &c : std::as_const(m_holderConnections))
        disconnect(c);
    m_holderConnections.clear();
    // The new board first, then the old one goes.
    m_lease = m_services->tickets()->lease(key);
    m_key = key;
    m_hasKey = true;
    if (KitchenTicketsHolder *n = m_lease.get()) {
        m_holderConnections = followHolder(n, this, &KitchenBoard::rebuild, &KitchenBoard::boardChanged);
        // Added to the same list, so the next switch of branch cuts this connection along with the
        // others.
        m_holderConnections << connect(n, &KitchenTicketsHolder::prepStatusFailed, this, &KitchenBoard::onFailed);
    }
    // branchId() reads m_key, so this goes out only after the key is set.
    emit branchesChanged();
    rebuild();
}

void KitchenBoard::rebuild()
{
    QList<KitchenTicketView> rows;
    if (KitchenTicketsHolder *n = holder()) {
        // Read once for the whole pass, so that two tickets opened together cannot show different
        // minutes.
        const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
        const bool all = allStations();
        for (const KitchenTicket &t : n->tickets())
            rows.append(kitchenTicketView(t, now, all));
    }
    // Runs without a holder as well, which clears the rows of the board shown before.
    m_model->setRows(std::move(rows));
    // The counts and the loading, failed and empty flags read the holder directly, so their
    // bindings need this signal even when the rows are the same.
    emit boardChanged();
}

void KitchenBoard::setNowFunction(std::function<QDateTime()> now)
{
    // An empty function brings the system clock back, since rebuild() tests m_now before calling
    // it.
    m_now = std::move(now);
    rebuild();
}

bool KitchenBoard::loading() const
{
    const KitchenTicketsHolder *n = holder();
    // No holder counts as loading. An error ends loading even when no data ever came, so failed()
    // takes over.
    return !n || (!n->hasData() && !n->isError());
}

bool KitchenBoard::failed() const
{
    const KitchenTicketsHolder *n = holder();
    return n && n->isError();
}

QString KitchenBoard::errorMessage() const
{
    const KitchenTicketsHolder *n = holder();
    return n ? n->errorMessage() : QString();
}

bool KitchenBoard::empty() const
{
    const KitchenTicketsHolder *n = holder();
    // True only for a loaded board without tickets; an error over an old empty list counts as
    // failed instead.
    return n && !n->isError() && n->hasData() && n->tickets().isEmpty();
}

int KitchenBoard::ticketCount() const
{
    return holder() ? int(holder()->tickets().size()) : 0;
}

int KitchenBoard::itemCount() const
{
    // Cancelled items are left out: a ticket of three items with one cancelled adds 2, while
    // ticketCount() still counts the ticket.
    int n = 0;
    if (holder())
        for (const KitchenTicket &t : holder()->tickets())
            for (const KitchenTicketItem &i : t.items())
                n += i.cancelled() ? 0 : 1;
    return n;
}

QString KitchenBoard::station() const
{
    if (!m_services || m_services->station()->allStations())
        return QStringLiteral("all");
    return m_services->station()->stationName();
}

bool KitchenBoard::allStations() const
{
    return !m_services || m_services->station()->allStations();
}

bool KitchenBoard::muted() const
{
    return m_services && m_services->mute()->muted();
}

bool KitchenBoard::showBranchPicker() const
{
    return m_container && m_container->branchList()->count() >= 2;
}

void KitchenBoard::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit viewChanged();
}

void KitchenBoard::chooseStation(const QString &value)
{
    // Only the holder's filter is set here; its stationChanged signal rebuilds the rows. No value
    // (nullopt) means all stations.
    if (!m_services)
        return;
    if (value == QLatin1String("all"))
        m_services->station()->setKitchenStation(std::nullopt);
    else
        m_services->station()->setKitchenStation(stationFromName(value));
}

void KitchenBoard::toggleMute()
{
    if (m_services)
        m_services->mute()->setMuted(!m_services->mute()->muted());
}

void KitchenBoard::chooseBranch(const QString &branchId)
{
    // The board itself switches later, when branchIdChanged calls followBranch().
    if (m_container)
        m_container->selectedBranch()->select(branchId);
}

void KitchenBoard::retry()
{
    if (KitchenTicketsHolder *n = holder())
        n->invalidate();
}

void KitchenBoard::refresh()
{
    if (KitchenTicketsHolder *n = holder())
        n->refresh();
}

// Hands back a copy, so an action does not depend on the holder's list staying unchanged while it
// runs.
std::optional<KitchenTicket> KitchenBoard::ticketOf(const QString &orderId) const
{
    if (holder())
        for (const KitchenTicket &t : holder()->tickets())
            if (t.orderId() == orderId)
                return t;
    return std::nullopt;
}

std::optional<KitchenTicketItem> KitchenBoard::itemOf(const QString &itemId) const
{
    if (holder())
        for (const KitchenTicket &t : holder()->tickets())
            for (const KitchenTicketItem &i : t.items())
                if (i.id() == itemId)
                    return i;
    return std::nullopt;
}

void KitchenBoard::advance(const QString &itemId)
{
    const auto item = itemOf(itemId);
    // The same rule as canAdvance in itemView(), tested again because the item may have changed or
    // gone since its row was drawn. A cancelled item passes, and advanceOf() decides whether it
    // has a next step.
    if (!item || (!item->cancelled() && item->prepStatus() == PrepStatus::ready))
        return;
    if (const auto next = advanceOf(*item))
        applyPrepStatus({itemId}, *next);
}

void KitchenBoard::undo(const QString &itemId)
{
    const auto item = itemOf(itemId);
    if (!item || item->prepStatus() == PrepStatus::queued)
        return;
    if (const auto next = undoOf(*item))
        applyPrepStatus({itemId}, *next);
}

void KitchenBoard::startTicket(const QString &orderId)
{
    if (const auto t = ticketOf(orderId))
        applyPrepStatus(itemsToStart(*t), PrepStatus::preparing);
}

void KitchenBoard::finishTicket(const QString &orderId)
{
    if (const auto t = ticketOf(orderId))
        applyPrepStatus(itemsNotReady(*t), PrepStatus::ready);
}

void KitchenBoard::serveTicket(const QString &orderId)
{
    // Readiness is tested on the current ticket: if an unready item joined after the footer was
    // drawn, nothing is served.
    if (const auto t = ticketOf(orderId); t && allReady(*t))
        applyPrepStatus(allItemIds(*t), PrepStatus::served);
}

int KitchenBoard::columnsFor(qreal width) const
{
    return kitchenColumns(width);
}

void KitchenBoard::applyPrepStatus(const QStringList &ids, PrepStatus status)
{
    if (ids.isEmpty() || !holder())
        return;
    // The outcome comes back through prepStatusFailed, for this change and any that waited on it.
    auto task = holder()->setPrepStatus(ids, status);
    Q_UNUSED(task);
}

void KitchenBoard::onFailed(const ApiError &error)
{
    // m_view turns null when its item is destroyed, and isVisible() is also false when a parent
    // item is hidden.
    if (!m_view || !m_view->isVisible() || !m_container || !m_container->translator())
        return;
    // The namespace is spelled out because the member errorMessage() would otherwise hide the free
    // function.
    showToast(m_view, pelvo::errorMessage(error, *m_container->translator()), true);
}

} // namespace pelvo
