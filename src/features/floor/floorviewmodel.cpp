/*
 * Turns a branch's tables into the tiles, areas and header figures the floor screen shows. Changes
 * of holder data, filter, geometry, clock, threshold or language lead to rebuild(), which computes
 * a whole new layout, fills the two list models and then signals what differs from the last one.
 * Values set directly for tables, time and threshold take precedence over the holder and the
 * container's providers. For an object made by QML nothing is laid out until start() has run.
 * Permissions, routes and the body state are worked out when read.
 */
#include "floorviewmodel.h"

#include "config/remoteconfigholder.h"
#include "container/appcontainer.h"
#include "navigation/navigator.h"
#include "providers/attentionthreshold.h"
#include "providers/floorclock.h"
#include "providers/tablesholder.h"
#include "session/access.h"


namespace pelvo {

namespace {
// The role names are what QML delegates bind to, so renaming one here breaks them without a
// compile error. The status travels as a plain int.
QList<RecordListModel<FloorTile>::Role> tileRoles()
{
    return {{"tableId", [](const FloorTile &t) { return QVariant(t.id); }},
            {"name", [](const FloorTile &t) { return QVariant(t.name); }},
            {"area", [](const FloorTile &t) { return QVariant(t.area); }},
            {"status", [](const FloorTile &t) { return QVariant(int(t.status)); }},
            {"hasBill", [](const FloorTile &t) { return QVariant(t.hasBill); }},
            {"total", [](const FloorTile &t) { return QVariant(t.total); }},
            {"itemCount", [](const FloorTile &t) { return QVariant(t.itemCount); }},
            {"minutes", [](const FloorTile &t) { return QVariant(t.minutes); }},
            {"capacity", [](const FloorTile &t) { return QVariant(t.capacity); }},
            {"tileX", [](const FloorTile &t) { return QVariant(t.x); }},
            {"tileY", [](const FloorTile &t) { return QVariant(t.y); }}};
}
QList<RecordListModel<FloorArea>::Role> areaRoles()
{
    return {{"name", [](const FloorArea &a) { return QVariant(a.name); }},
            {"count", [](const FloorArea &a) { return QVariant(a.count); }},
            {"headingY", [](const FloorArea &a) { return QVariant(a.y); }}};
}
} // namespace

FloorViewModel::FloorViewModel(QObject *parent)
    : FloorViewModel(nullptr, parent)
{
    // Made by QML: the container comes from the engine in classBegin(), and the layout waits
    // until the properties are set.
    m_complete = false;
}

FloorViewModel::FloorViewModel(AppContainer *container, QObject *parent)
    : ViewModelBase(parent)
    , m_tiles(new RecordListModel<FloorTile>(tileRoles(), this, [](const FloorTile &t) { return t.id; }))
    , m_areas(new RecordListModel<FloorArea>(areaRoles(), this, [](const FloorArea &a) { return a.name; }))
{
    if (container)
        attach(container);
}

FloorViewModel::~FloorViewModel()
{
    // Balances the watch() made in attached(). The flag covers a model that never got a container,
    // the weak pointer a clock destroyed earlier.
    if (m_watching && m_clock)
        m_clock->unwatch();
}

void FloorViewModel::start()
{
    // Must come before rebuild(), which returns at once while the flag is off. The values set
    // until now are laid out together in this one pass.
    m_complete = true;
    rebuild();
}

void FloorViewModel::attached(AppContainer *container)
{
    Q_UNUSED(container)
    m_clock = m_container->floorClock();
    m_clock->watch();
    m_watching = true;
    connect(m_clock, &FloorClock::nowChanged, this, &FloorViewModel::rebuild);
    m_threshold = m_container->attentionThreshold();
    connect(m_threshold, &AttentionThresholdProvider::thresholdChanged, this, &FloorViewModel::rebuild);
    connect(m_container, &AppContainer::currentUserChanged, this, &FloorViewModel::userChanged);
    if (Translator *translator = m_container->translator())
        connect(translator, &Translator::revisionChanged, this, &FloorViewModel::rebuild);
    // QML read the flags before the container was known.
    emit userChanged();
    // attentionMinutes shares this signal and may differ now that the provider's threshold
    // replaces the default.
    emit figuresChanged();
}

QObject *FloorViewModel::tablesObject() const
{
    return m_holder;
}

void FloorViewModel::setTablesObject(QObject *tables)
{
    // An object that is not a TablesHolder casts to null and so counts as no holder, which
    // bodyState() reports as Loading unless a fixed list is set.
    if (!switchHolder(m_holder, m_holderConnections, qobject_cast<TablesHolder *>(tables), this, &FloorViewModel::rebuild,
                      &FloorViewModel::bodyStateChanged))
        return;
    emit tablesChanged();
    emit bodyStateChanged();
    rebuild();
}

void FloorViewModel::setBranchId(const QString &id)
{
    if (m_branchId == id)
        return;
    // No rebuild follows, because the branch id goes into routes and not into the layout.
    m_branchId = id;
    emit branchIdChanged();
}

QString FloorViewModel::filter() const
{
    switch (m_filter) {
    case FloorFilter::busy:
        return QStringLiteral("busy");
    case FloorFilter::free:
        return QStringLiteral("free");
    case FloorFilter::all:
        break;
    }
    return QStringLiteral("all");
}

void FloorViewModel::setFilter(const QString &filter)
{
    // Comparing the parsed value rather than the text means an unknown word set while "all" is
    // active changes nothing and emits nothing.
    const FloorFilter next = floorFilterFrom(filter);
    if (next == m_filter)
        return;
    m_filter = next;
    emit filterChanged();
    rebuild();
}

void FloorViewModel::setAvailableWidth(qreal width)
{
    // qFuzzyCompare is relative and of little use near zero, so both sides are shifted by 1.
    // Widths 0 and 1e-13 then compare as 1 and 1.0000000000001 and count as equal; unshifted they
    // would not.
    if (qFuzzyCompare(m_geometry.width + 1, width + 1))
        return;
    m_geometry.width = width;
    emit geometryChanged();
    rebuild();
}

void FloorViewModel::setWindowWidth(qreal width)
{
    if (qFuzzyCompare(m_geometry.windowWidth + 1, width + 1))
        return;
    m_geometry.windowWidth = width;
    emit geometryChanged();
    rebuild();
}

void FloorViewModel::setTextScale(qreal scale)
{
    // A scale of zero or less is ignored and the previous one stays, so the comparison needs no
    // shift by 1 as the widths do.
    if (scale <= 0 || qFuzzyCompare(m_geometry.textScale, scale))
        return;
    m_geometry.textScale = scale;
    emit geometryChanged();
    rebuild();
}

void FloorViewModel::setTableList(QList<TableInfo> tables)
{
    // From here on the fixed list wins over the holder, even when it is empty: the optional then
    // holds a value, and bodyState() gives Empty rather than Loading.
    m_fixedTables = std::move(tables);
    emit bodyStateChanged();
    rebuild();
}

void FloorViewModel::setNow(const QDateTime &now)
{
    m_fixedNow = now;
    rebuild();
}

void FloorViewModel::setThreshold(std::chrono::microseconds threshold)
{
    m_fixedThreshold = threshold;
    rebuild();
}

QList<TableInfo> FloorViewModel::currentTables() const
{
    if (m_fixedTables)
        return *m_fixedTables;
    return m_holder ? m_holder->tables() : QList<TableInfo>{};
}

QDateTime FloorViewModel::currentNow() const
{
    // The order is fixed time, then shared clock, then system time, so the model also works
    // without a container.
    if (m_fixedNow)
        return *m_fixedNow;
    return m_clock ? m_clock->now() : QDateTime::currentDateTime();
}

std::chrono::microseconds FloorViewModel::currentThreshold() const
{
    if (m_fixedThreshold)
        return *m_fixedThreshold;
    return m_threshold ? m_threshold->threshold() : kDefaultAttentionThreshold;
}

int FloorViewModel::attentionMinutes() const
{
    // The cast cuts towards zero: a threshold of 90 seconds reads as 1 minute.
    return int(std::chrono::duration_cast<std::chrono::minutes>(currentThreshold()).count());
}

void FloorViewModel::rebuild()
{
    if (!m_complete)
        return;
    const QList<TableInfo> tables = currentTables();
    const QDateTime now = currentNow();
    const auto threshold = currentThreshold();

    // The figures come from the unfiltered tables, so switching the filter leaves the header
    // counts as they are.
    const FloorFigures figures = floorFigures(tables, now, threshold);
    // Without a translator the key itself stands in as the area name.
    const QString defaultArea = m_container && m_container->translator()
                                    ? m_container->translator()->t(QStringLiteral("floor.default_area"))
                                    : QStringLiteral("floor.default_area");
    FloorLayout next = layOutFloor(tables, m_filter, now, threshold, m_geometry, defaultArea);

    // Compared while m_layout still holds the previous layout. A change inside a tile that leaves
    // sizes and counts alone does not raise layoutChanged; it reaches QML through the tiles model.
    const bool layoutMoved = next.columns != m_layout.columns || next.tileWidth != m_layout.tileWidth
                             || next.tileHeight != m_layout.tileHeight || next.height != m_layout.height
                             || next.areas.size() != m_layout.areas.size() || next.tiles.size() != m_layout.tiles.size();
    m_tiles->setRows(next.tiles);
    m_areas->setRows(next.areas);
    // Has to be worked out before the move below empties next. The signals wait until m_layout is
    // replaced, so their handlers read the new values.
    const bool areasMoved = next.areas != m_layout.areas;
    m_layout = std::move(next);
    if (areasMoved)
        emit areasChanged();
    if (layoutMoved)
        emit layoutChanged();
    // A clock tick that changes no figure stays silent here.
    if (!(figures == m_figures)) {
        m_figures = figures;
        emit figuresChanged();
    }
}

FloorViewModel::BodyState FloorViewModel::bodyState() const
{
    if (m_fixedTables)
        return m_fixedTables->isEmpty() ? BodyState::Empty : BodyState::Tables;
    if (!m_holder)
        return BodyState::Loading;
    // Data counts before errors: when a reload fails but earlier tables are still held, the body
    // keeps showing them.
    if (!m_holder->hasData())
        return m_holder->isError() ? BodyState::Error : BodyState::Loading;
    return m_holder->count() == 0 ? BodyState::Empty : BodyState::Tables;
}

QString FloorViewModel::errorMessage() const
{
    return m_holder ? m_holder->errorMessage() : QString();
}

bool FloorViewModel::canManageTables() const
{
    // Without a container permissions are refused, whereas openBillFlag() below defaults to true.
    return m_container && hasPermission(m_container->currentUser(), Permission::tablesManage);
}

bool FloorViewModel::canSeeReports() const
{
    return m_container && hasPermission(m_container->currentUser(), Permission::reports);
}

bool FloorViewModel::openBillFlag() const
{
    return !m_container || m_container->remoteConfig()->config().featureEnabled(Feature::floorOpenBill);
}

qreal FloorViewModel::anchorOf(const QString &area) const
{
    // Searches the areas of the current layout, so an area the filter has emptied out of it gives
    // -1.
    for (const FloorArea &a : m_layout.areas)
        if (a.name == area)
            return a.y;
    return -1;
}

QVariantMap FloorViewModel::routeFor(const QString &tableId) const
{
    // Looks through the unfiltered tables, so a table hidden by the filter still has a route.
    for (const TableInfo &t : currentTables())
        if (t.id() == tableId)
            return floorRouteFor(t, m_branchId, openBillFlag());
    return {};
}

bool FloorViewModel::openTable(const QString &tableId)
{
    const QVariantMap target = routeFor(tableId);
    if (target.isEmpty())
        return false;
    if (!m_container)
        return false;
    return m_container->navigator()->push(target.value(QStringLiteral("route")).toString(),
                                          target.value(QStringLiteral("args")).toMap());
}

void FloorViewModel::refresh()
{
    if (m_holder)
        m_holder->refreshTables();
}

QVariantList FloorViewModel::areaItems() const
{
    QVariantList out;
    // The name serves as both value and label, and anchorOf() takes that same name to find the
    // heading.
    for (const FloorArea &a : m_layout.areas)
        out.append(QVariantMap{{QStringLiteral("value"), a.name}, {QStringLiteral("label"), a.name}, {QStringLiteral("count"), a.count}});
    return out;
}

bool FloorViewModel::pullByWheel(qreal angleDeltaY, bool atTop)
{
    constexpr qreal kPull = 240;
    if (!atTop || angleDeltaY <= 0) {
        m_wheelPull = 0;
        return false;
    }
    // With turns of 120, the first brings the sum to 120 and returns false; the second reaches 240
    // and refreshes.
    m_wheelPull += angleDeltaY;
    if (m_wheelPull < kPull)
        return false;
    // Any excess is dropped: two turns of 200 make 400, give one refresh and leave nothing towards
    // the next.
    m_wheelPull = 0;
    refresh();
    return true;
}

void FloorViewModel::retry()
{
    if (m_holder)
        m_holder->loadTables();
}

} // namespace pelvo
