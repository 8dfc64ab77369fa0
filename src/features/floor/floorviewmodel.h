#pragma once

#include "floorlayout.h"
#include "forms/viewmodelbase.h"
#include "models/keyedlistmodel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

class AppContainer;
class AttentionThresholdProvider;
class FloorClock;
class TablesHolder;

// The floor screen's logic: the figures of the header, which tables show under the filter, their
// areas and the grid they stand in, what the user may do, and where a tapped table leads. The
// screen hands in the branch's tables holder (from its lease) and the width it has.
class FloorViewModel : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    // QML reads the screen states by their scope.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(QObject *tables READ tablesObject WRITE setTablesObject NOTIFY tablesChanged)
    Q_PROPERTY(QString branchId READ branchId WRITE setBranchId NOTIFY branchIdChanged)
    // "all", "busy" or "free"; anything else reads as "all".
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY geometryChanged)
    Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY geometryChanged)
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY geometryChanged)
    Q_PROPERTY(qreal headingHeight READ headingHeight CONSTANT)

    // The shown tiles, id-keyed, with their places (x, y).
    Q_PROPERTY(pelvo::KeyedListModel *tiles READ tiles CONSTANT)
    // The shown areas: name, count, y of the heading.
    Q_PROPERTY(pelvo::KeyedListModel *areas READ areas CONSTANT)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(qreal tileWidth READ tileWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal tileHeight READ tileHeight NOTIFY layoutChanged)
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY layoutChanged)
    Q_PROPERTY(int areaCount READ areaCount NOTIFY layoutChanged)
    // The area bar's chips: [{value, label, count}].
    Q_PROPERTY(QVariantList areaItems READ areaItems NOTIFY areasChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY layoutChanged)

    Q_PROPERTY(int busyCount READ busyCount NOTIFY figuresChanged)
    Q_PROPERTY(int allCount READ allCount NOTIFY figuresChanged)
    // Minor units; a double for QML, exact up to 2^53.
    Q_PROPERTY(double openTotal READ openTotalValue NOTIFY figuresChanged)
    Q_PROPERTY(int attentionCount READ attentionCount NOTIFY figuresChanged)
    Q_PROPERTY(int attentionMinutes READ attentionMinutes NOTIFY figuresChanged)

    Q_PROPERTY(BodyState bodyState READ bodyState NOTIFY bodyStateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY bodyStateChanged)

    Q_PROPERTY(bool canManageTables READ canManageTables NOTIFY userChanged)
    Q_PROPERTY(bool canSeeReports READ canSeeReports NOTIFY userChanged)

public:
    // What the body shows; Empty: the branch has no tables.
    enum class BodyState { Loading, Error, Empty, Tables };
    Q_ENUM(BodyState)

    explicit FloorViewModel(QObject *parent = nullptr);
    // Outside QML (tests, benchmarks): the container is handed in; null runs without one.
    FloorViewModel(AppContainer *container, QObject *parent);
    ~FloorViewModel() override;

    QObject *tablesObject() const;
    void setTablesObject(QObject *tables);
    QString branchId() const { return m_branchId; }
    void setBranchId(const QString &id);
    QString filter() const;
    void setFilter(const QString &filter);
    qreal availableWidth() const { return m_geometry.width; }
    void setAvailableWidth(qreal width);
    qreal windowWidth() const { return m_geometry.windowWidth; }
    void setWindowWidth(qreal width);
    qreal textScale() const { return m_geometry.textScale; }
    void setTextScale(qreal scale);
    qreal headingHeight() const { return m_geometry.headingHeight; }

    KeyedListModel *tiles() const { return m_tiles; }
    KeyedListModel *areas() const { return m_areas; }
    const QList<FloorTile> &tileRows() const { return m_tiles->rows(); }
    const QList<FloorArea> &areaRows() const { return m_areas->rows(); }
    int columns() const { return m_layout.columns; }
    qreal tileWidth() const { return m_layout.tileWidth; }
    qreal tileHeight() const { return m_layout.tileHeight; }
    qreal contentHeight() const { return m_layout.height; }
    int areaCount() const { return int(m_layout.areas.size()); }
    QVariantList areaItems() const;
    int shownCount() const { return int(m_layout.tiles.size()); }

    int busyCount() const { return int(m_figures.busy); }
    int allCount() const { return int(m_figures.all); }
    qint64 openTotal() const { return m_figures.openTotal; }
    double openTotalValue() const { return double(m_figures.openTotal); }
    int attentionCount() const { return int(m_figures.attention); }
    int attentionMinutes() const;

    BodyState bodyState() const;
    QString errorMessage() const;

    bool canManageTables() const;
    bool canSeeReports() const;

    // Without a holder (tests, benchmarks): the tables, the time and the threshold directly.
    void setTableList(QList<TableInfo> tables);
    void setNow(const QDateTime &now);
    void setThreshold(std::chrono::microseconds threshold);

    // The heading's place of an area, or -1.
    Q_INVOKABLE qreal anchorOf(const QString &area) const;
    // The route a tap on the table opens and its arguments: {route, args}; empty when the id
    // names no shown table.
    Q_INVOKABLE QVariantMap routeFor(const QString &tableId) const;
    // Opens it through the navigator; false when nothing opened.
    Q_INVOKABLE bool openTable(const QString &tableId);
    // The quiet reload (the page's refresh) and the retry from scratch.
    Q_INVOKABLE void refresh();
    // The desktop's pull-to-refresh: wheel turns upward while the page is at its top add up, and
    // two notches (240) refresh once; a turn elsewhere or downward starts over. True when it
    // refreshed.
    Q_INVOKABLE bool pullByWheel(qreal angleDeltaY, bool atTop);
    Q_INVOKABLE void retry();

signals:
    void tablesChanged();
    void branchIdChanged();
    void filterChanged();
    void geometryChanged();
    void layoutChanged();
    void figuresChanged();
    void bodyStateChanged();
    void userChanged();
    void areasChanged();

protected:
    void attached(AppContainer *container) override;
    void start() override;

private:
    void rebuild();
    QList<TableInfo> currentTables() const;
    QDateTime currentNow() const;
    std::chrono::microseconds currentThreshold() const;
    bool openBillFlag() const;

    QPointer<FloorClock> m_clock;
    QPointer<AttentionThresholdProvider> m_threshold;
    QPointer<TablesHolder> m_holder;
    QList<QMetaObject::Connection> m_holderConnections;
    QString m_branchId;
    FloorFilter m_filter = FloorFilter::all;
    FloorGeometry m_geometry;
    RecordListModel<FloorTile> *m_tiles;
    RecordListModel<FloorArea> *m_areas;
    FloorLayout m_layout;
    FloorFigures m_figures;
    std::optional<QList<TableInfo>> m_fixedTables;
    std::optional<QDateTime> m_fixedNow;
    std::optional<std::chrono::microseconds> m_fixedThreshold;
    qreal m_wheelPull = 0;
    bool m_watching = false;
    // Off while QML sets the properties: no layout is made before they are all known.
    bool m_complete = true;
};

} // namespace pelvo
