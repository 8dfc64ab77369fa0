#pragma once

#include "forms/viewmodelbase.h"

#include "activitytile.h"
#include "models/keyedlistmodel.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQuickItem;

namespace pelvo {

class ActivityServices;
class AppContainer;

// One entry as its tile draws it; everything from the server is shown as plain text.
struct ActivityTileRow {
    QString entryId;
    QString title;
    QString subtitle;
    QString icon;
    bool neutral = false;  // tinted with the palette's secondary text colour
    QString toneColor;     // otherwise this one
    bool expandable = false;
    QVariantList changes;  // {label, value}
    QString ip;
    bool hasRaw = false;
    QString rawBefore;
    QString rawAfter;
    bool expanded = false;
    bool rawShown = false;
    QString accessibleName;
    QObject *controller = nullptr; // the screen's model, for the tile's actions
    QString id() const { return entryId; }
    bool operator==(const ActivityTileRow &) const = default;
};

// One day's card: its heading and its entries' own list, kept while the day is shown.
struct ActivityDayRow {
    QString day; // yyyy-MM-dd
    QString label;
    QObject *entries = nullptr;
    QString id() const { return day; }
    bool operator==(const ActivityDayRow &) const = default;
};

// The activity page: the body it shows, the day cards, the person filter, and which entries are
// opened. The open entries are kept by id for as long as the page lives, across reloads and pages.
class ActivityViewModel : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool hasPerson READ hasPerson NOTIFY changed)
    Q_PROPERTY(QString personChoice READ personChoice NOTIFY changed)
    Q_PROPERTY(QString personAccessibleName READ personAccessibleName NOTIFY changed)
    Q_PROPERTY(QString personId READ personId NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    // Roles: day, label, entries (a list with the roles of ActivityTileRow; an entry opened or
    // closed changes its row in place).
    Q_PROPERTY(pelvo::KeyedListModel *days READ days CONSTANT)
    Q_MOC_INCLUDE(<QQuickItem>)

public:
    enum class State { loading, error, empty, list };
    Q_ENUM(State)

    explicit ActivityViewModel(QObject *parent = nullptr);

    // Where "today" comes from; the system's clock by default.
    void setClock(std::function<QDateTime()> clock);

    State state() const { return m_state; }
    QString errorText() const { return m_errorText; }
    QString emptyText() const { return m_emptyText; }
    bool hasPerson() const;
    QString personId() const;
    QString personChoice() const { return m_personChoice; }
    QString personAccessibleName() const;
    bool hasMore() const { return m_hasMore; }
    bool loadingMore() const { return m_loadingMore; }
    KeyedListModel *days() const { return m_days; }
    const QList<ActivityDayRow> &dayRows() const { return m_days->rows(); }
    QList<ActivityTileRow> tiles(const QString &day) const;
    const activity::Names &names() const { return m_names; }

    // "Everyone" first, then the people by name, letter case aside: {value, label}.
    Q_INVOKABLE QVariantList personOptions() const;
    Q_INVOKABLE void choosePerson(const QString &id);
    Q_INVOKABLE void clearPerson();

    Q_INVOKABLE void toggleExpanded(const QString &entryId);
    Q_INVOKABLE void toggleRaw(const QString &entryId);

    // The next page; a failure shows the error toast while `view` is still shown.
    Q_INVOKABLE void loadMore(QQuickItem *view);
    // The body scrolled: within 400 pixels of its end, the next page starts once.
    Q_INVOKABLE void scrolled(qreal remaining, QQuickItem *view);

public slots:
    void retry();
    // Pull to refresh: the staff names again, the log quietly.
    void refresh();
    void rebuild();

protected:
    void attached(AppContainer *container) override;

private:
    RecordListModel<ActivityTileRow> *tileModel(const QString &day);
    ActivityTileRow tileRow(const ActivityEntry &entry, const QList<ManagedBranch> &branches) const;

    QPointer<ActivityServices> m_services;
    std::function<QDateTime()> m_clock;
    RecordListModel<ActivityDayRow> *m_days;
    QHash<QString, RecordListModel<ActivityTileRow> *> m_tiles;
    QHash<QString, ActivityTileRow> m_rowsById;
    activity::Names m_names;
    QSet<QString> m_expanded;
    QSet<QString> m_raw;
    State m_state = State::loading;
    QString m_errorText;
    QString m_emptyText;
    QString m_personChoice;
    bool m_hasMore = false;
    bool m_loadingMore = false;
};

} // namespace pelvo
