#include "models/keyedlistmodel.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcLists, "pelvo.lists")

namespace pelvo {

namespace {
// Marks a longest increasing run of `positions` (O(n log n)): those rows keep their place and
// every other one moves once, so a reload never moves more rows than it must.
QList<bool> longestIncreasing(const QList<int> &positions)
{
    const int n = int(positions.size());
    QList<int> tails;       // index into positions of the smallest tail of each length
    QList<int> previous(n, -1);
    for (int i = 0; i < n; ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), positions[i],
                                         [&](int index, int value) { return positions[index] < value; });
        if (at != tails.begin())
            previous[i] = *(at - 1);
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    QList<bool> stable(n, false);
    for (int i = tails.isEmpty() ? -1 : tails.constLast(); i >= 0; i = previous[i])
        stable[i] = true;
    return stable;
}
} // namespace

void warnDuplicateListId(const QString &id)
{
    qCWarning(lcLists) << "a list holds the id" << id << "twice; the later row is left out";
}

KeyedListModel::KeyedListModel(QList<QByteArray> roleNames, QObject *parent)
    : QAbstractListModel(parent)
    , m_roleNames(std::move(roleNames))
{
}

int KeyedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

QHash<int, QByteArray> KeyedListModel::roleNames() const
{
    QHash<int, QByteArray> out;
    for (int i = 0; i < m_roleNames.size(); ++i)
        out.insert(kFirstRole + i, m_roleNames.at(i));
    return out;
}

int KeyedListModel::indexOf(const QString &id) const
{
    return int(m_ids.indexOf(id));
}

void KeyedListModel::applyIds(const QList<QString> &ids)
{
    const int countBefore = count();
    QHash<QString, int> next;
    next.reserve(ids.size());
    for (int i = 0; i < ids.size(); ++i)
        next.insert(ids.at(i), i);

    // Removals, from the back, one signal per run of neighbouring rows.
    for (int row = int(m_ids.size()) - 1; row >= 0; --row) {
        if (next.contains(m_ids.at(row)))
            continue;
        const int last = row;
        while (row > 0 && !next.contains(m_ids.at(row - 1)))
            --row;
        beginRemoveRows({}, row, last);
        m_ids.remove(row, last - row + 1);
        doRemove(row, last);
        endRemoveRows();
    }

    // Moves: the rows that stay, in their new order. Each row off the longest run already in
    // order goes right behind the row that precedes it in the new list.
    QHash<QString, int> kept;
    kept.reserve(m_ids.size());
    for (int i = 0; i < m_ids.size(); ++i)
        kept.insert(m_ids.at(i), i);
    QList<QString> keptOrder;
    QList<int> positions;
    keptOrder.reserve(kept.size());
    positions.reserve(kept.size());
    for (const QString &id : ids) {
        const auto it = kept.constFind(id);
        if (it != kept.constEnd()) {
            keptOrder.append(id);
            positions.append(*it);
        }
    }
    const QList<bool> stable = longestIncreasing(positions);
    int previousRow = -1; // where keptOrder[k - 1] is now
    for (int k = 0; k < keptOrder.size(); ++k) {
        if (stable.at(k)) {
            previousRow = -2; // found on demand: the moves before it may have shifted it
            continue;
        }
        if (previousRow == -2)
            previousRow = int(m_ids.indexOf(keptOrder.at(k - 1)));
        const int from = int(m_ids.indexOf(keptOrder.at(k)));
        const int to = previousRow + 1; // before this row, counted before the move
        if (to == from || to == from + 1) {
            previousRow = from;
            continue;
        }
        const int landed = to > from ? to - 1 : to;
        beginMoveRows({}, from, from, {}, to);
        m_ids.move(from, landed);
        doMove(from, landed);
        endMoveRows();
        previousRow = landed;
    }

    // Insertions: the rows in front of each run already match the new list.
    for (int i = 0; i < ids.size();) {
        if (kept.contains(ids.at(i))) {
            ++i;
            continue;
        }
        const int first = i;
        while (i < ids.size() && !kept.contains(ids.at(i)))
            ++i;
        beginInsertRows({}, first, i - 1);
        m_ids = m_ids.mid(0, first) + ids.mid(first, i - first) + m_ids.mid(first);
        doInsert(first, first, i - first);
        endInsertRows();
    }

    // Changes in place, one signal per run of neighbouring rows with the same roles changed.
    for (int i = 0; i < ids.size();) {
        QList<int> roles = kept.contains(ids.at(i)) ? changedRoles(i, i) : QList<int>();
        if (roles.isEmpty()) {
            ++i;
            continue;
        }
        const int first = i;
        doReplace(i, i);
        ++i;
        while (i < ids.size() && kept.contains(ids.at(i)) && changedRoles(i, i) == roles) {
            doReplace(i, i);
            ++i;
        }
        emit dataChanged(index(first), index(i - 1), roles);
    }

    if (count() != countBefore)
        emit countChanged();
}

} // namespace pelvo
