#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <utility>

namespace pelvo {

// A list model whose rows carry a text id. A new list is applied as the removals, moves,
// insertions and in-place changes that turn the shown rows into it, never as a reset, so a
// reload that changes one row redraws one delegate and keeps scroll position and focus.
// The id bookkeeping and the edit plan live here; RecordListModel<T> holds the records.
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists are owned by their holders")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit KeyedListModel(QList<QByteArray> roleNames, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_ids.size()); }
    // The row of an id, or -1.
    Q_INVOKABLE int indexOf(const QString &id) const;
    Q_INVOKABLE QString idAt(int row) const { return row >= 0 && row < m_ids.size() ? m_ids.at(row) : QString(); }

    static constexpr int kFirstRole = Qt::UserRole + 1;

signals:
    void countChanged();

protected:
    // The edits the records follow, called between the matching begin/end calls. `source` is an
    // index into the list handed to applyIds().
    virtual void doRemove(int first, int last) = 0;
    virtual void doMove(int from, int to) = 0;
    virtual void doInsert(int row, int source, int count) = 0;
    // The roles whose values differ between the row now and the new record, empty when none.
    virtual QList<int> changedRoles(int row, int source) const = 0;
    virtual void doReplace(int row, int source) = 0;

    // Turns the rows into `ids` (duplicates already removed) through the hooks above.
    void applyIds(const QList<QString> &ids);

private:
    QList<QByteArray> m_roleNames;
    QList<QString> m_ids;
};

// A KeyedListModel over records. Each role is a name and how to read it from a record; the id
// is the record's id() unless told otherwise. setRows() is the one way in.
template <typename T>
class RecordListModel : public KeyedListModel
{
public:
    struct Role {
        QByteArray name;
        std::function<QVariant(const T &)> value;
    };
    using IdOf = std::function<QString(const T &)>;

    explicit RecordListModel(QList<Role> roles, QObject *parent = nullptr,
                             IdOf idOf = [](const T &record) { return record.id(); })
        : KeyedListModel(namesOf(roles), parent)
        , m_roles(std::move(roles))
        , m_idOf(std::move(idOf))
    {
    }

    const QList<T> &rows() const { return m_rows; }

    // A later record with an id already seen is dropped: two rows with one id would make every
    // later update ambiguous.
    void setRows(QList<T> rows)
    {
        QList<QString> ids;
        ids.reserve(rows.size());
        QHash<QString, bool> seen;
        seen.reserve(rows.size());
        QList<T> unique;
        unique.reserve(rows.size());
        for (T &row : rows) {
            QString id = m_idOf(row);
            if (seen.contains(id)) {
                warnDuplicate(id);
                continue;
            }
            seen.insert(id, true);
            ids.append(std::move(id));
            unique.append(std::move(row));
        }
        m_incoming = std::move(unique);
        applyIds(ids);
        m_incoming.clear();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int r = role - kFirstRole;
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || r < 0
            || r >= m_roles.size())
            return {};
        return m_roles.at(r).value(m_rows.at(index.row()));
    }

protected:
    void doRemove(int first, int last) override { m_rows.remove(first, last - first + 1); }
    void doMove(int from, int to) override { m_rows.move(from, to); }
    void doInsert(int row, int source, int count) override
    {
        m_rows.insert(row, count, T(m_incoming.at(source)));
        for (int i = 1; i < count; ++i)
            m_rows[row + i] = m_incoming.at(source + i);
    }
    QList<int> changedRoles(int row, int source) const override
    {
        const T &now = m_rows.at(row);
        const T &next = m_incoming.at(source);
        QList<int> out;
        if (now == next)
            return out;
        for (int r = 0; r < m_roles.size(); ++r)
            if (m_roles.at(r).value(now) != m_roles.at(r).value(next))
                out.append(kFirstRole + r);
        return out;
    }
    void doReplace(int row, int source) override { m_rows[row] = m_incoming.at(source); }

private:
    static QList<QByteArray> namesOf(const QList<Role> &roles)
    {
        QList<QByteArray> out;
        for (const Role &r : roles)
            out.append(r.name);
        return out;
    }
    static void warnDuplicate(const QString &id);

    QList<Role> m_roles;
    IdOf m_idOf;
    QList<T> m_rows;
    QList<T> m_incoming;
};

void warnDuplicateListId(const QString &id);

template <typename T>
void RecordListModel<T>::warnDuplicate(const QString &id)
{
    warnDuplicateListId(id);
}

} // namespace pelvo
