#pragma once

#include "models/keyedlistmodel.h"
#include "staffcontext.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include "forms/viewmodelbase.h"
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// One member as its tile draws it.
struct StaffTileRow {
    QString memberId;
    QString name;
    QString title;
    QString email;
    int role = 0;
    QString roleLabel;
    QString permCount;
    QString status;
    QColor statusColor;
    bool showStatus = false;
    QString branches;
    QString initials;
    bool isMe = false;
    QString accessibleName;
    QString id() const { return memberId; }
    bool operator==(const StaffTileRow &) const = default;
};

// One role's block of the staff list: its heading and its members' own list, which lives as
// long as the block does, so that a reload changes tiles in place.
struct StaffGroupRow {
    QString role;
    QString heading;
    QObject *members = nullptr;
    QString id() const { return role; }
    bool operator==(const StaffGroupRow &) const = default;
};

// The staff page: groups by role, the search, and which state the body shows.
class StaffViewModel : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool searchVisible READ searchVisible NOTIFY changed)
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY changed)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed)
    // Roles: role, heading, members (a list with the roles memberId, title, email, role,
    // roleLabel, permCount, status, statusColor, showStatus, branches, initials, isMe,
    // accessibleName).
    Q_PROPERTY(pelvo::KeyedListModel *groups READ groups CONSTANT)

public:
    enum class State { loading, error, empty, noMatch, list };
    Q_ENUM(State)

    explicit StaffViewModel(QObject *parent = nullptr);
    void setContext(StaffContext context);


    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool searchVisible() const;
    State state() const { return m_state; }
    QString errorText() const { return m_errorText; }
    QString noMatchText() const { return m_noMatchText; }
    bool canCreate() const;
    KeyedListModel *groups() const { return m_groups; }
    const QList<StaffGroupRow> &groupRows() const { return m_groups->rows(); }
    // The tiles of one role's block; none while the block is not shown.
    QList<StaffTileRow> tiles(const QString &role) const;

    // The member as the list holds it; none when gone.
    std::optional<StaffMember> member(const QString &id) const;

public slots:
    void retry();
    // Pull to refresh: the branches from scratch, the staff quietly.
    void refresh();
    void rebuild();

signals:
    void queryChanged();

protected:
    void attached(AppContainer *container) override;

private:
    StaffContext m_context;
    RecordListModel<StaffTileRow> *tileModel(const QString &role);

    RecordListModel<StaffGroupRow> *m_groups;
    QHash<QString, RecordListModel<StaffTileRow> *> m_tiles;
    QString m_query;
    State m_state = State::loading;
    QString m_errorText;
    QString m_noMatchText;
};

} // namespace pelvo
