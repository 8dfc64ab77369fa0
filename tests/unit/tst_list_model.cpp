/*
 * Replaces the rows of a keyed list model and checks that views are told of inserts, removals,
 * moves and changes instead of a reset. Short strings describe the lists: rowsOf turns them into
 * rows, idsOf reads the ids back, and Signals adds up what the model emitted in between. Order
 * matters in these tests: the first list is set before Signals is attached, so that filling the
 * model is not counted, and the second after it. The last test repeats this with 2,000 rows under
 * a time limit.
 */
#include "models/keyedlistmodel.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <random>

using namespace pelvo;

namespace {

struct Row {
    QString m_id;
    QString name;
    int seats = 0;
    const QString &id() const { return m_id; }
    bool operator==(const Row &) const = default;
};

QList<RecordListModel<Row>::Role> roles()
{
    return {{"id", [](const Row &r) { return QVariant(r.m_id); }},
            {"name", [](const Row &r) { return QVariant(r.name); }},
            {"seats", [](const Row &r) { return QVariant(r.seats); }}};
}
// These follow the order of the entries in roles(): id takes kFirstRole, name the next and seats
// the one after, so reordering that list means changing them too.
constexpr int kName = KeyedListModel::kFirstRole + 1;
constexpr int kSeats = KeyedListModel::kFirstRole + 2;

// "a,b:x,c=4": rows a, b named x, c with 4 seats; the name defaults to the id upper-cased.
QList<Row> rowsOf(const QString &rows)
{
    QList<Row> out;
    // Skipping empty parts makes "" an empty list instead of one row with an empty id; the cases
    // from and to empty depend on it.
    for (const QString &part : rows.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        Row r;
        QString rest = part;
        // Seats are cut off before the name is looked for, so "a:x=4" gives seats 4, then name x,
        // then id a.
        if (const int eq = rest.indexOf(QLatin1Char('=')); eq >= 0) {
            r.seats = rest.mid(eq + 1).toInt();
            rest.truncate(eq);
        }
        if (const int colon = rest.indexOf(QLatin1Char(':')); colon >= 0) {
            r.name = rest.mid(colon + 1);
            rest.truncate(colon);
        } else {
            r.name = rest.toUpper();
        }
        r.m_id = rest;
        out.append(r);
    }
    return out;
}

QString idsOf(const KeyedListModel &model)
{
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i)
        out.append(model.idAt(i));
    return out.join(QLatin1Char(','));
}

// Counts what the views were told: rows inserted, removed and moved, rows changed, and resets.
struct Signals {
    int inserted = 0, removed = 0, moved = 0, changed = 0, resets = 0;
    QList<QList<int>> changedRoles;
    // The lambdas hold this object's address while the connections last as long as the model, so
    // it must stay in place and outlive the last change made to the model.
    explicit Signals(KeyedListModel *m)
    {
        QObject::connect(m, &QAbstractItemModel::rowsInserted, m, [this](const QModelIndex &, int f, int l) { inserted += l - f + 1; });
        QObject::connect(m, &QAbstractItemModel::rowsRemoved, m, [this](const QModelIndex &, int f, int l) { removed += l - f + 1; });
        QObject::connect(m, &QAbstractItemModel::rowsMoved, m,
                         [this](const QModelIndex &, int f, int l, const QModelIndex &, int) { moved += l - f + 1; });
        QObject::connect(m, &QAbstractItemModel::dataChanged, m,
                         [this](const QModelIndex &tl, const QModelIndex &br, const QList<int> &r) {
                             // One signal may span several rows, so changed counts rows while
                             // changedRoles gains one entry per signal.
                             changed += br.row() - tl.row() + 1;
                             changedRoles.append(r);
                         });
        QObject::connect(m, &QAbstractItemModel::modelReset, m, [this] { ++resets; });
    }
    QString text() const
    {
        return QStringLiteral("ins %1 rem %2 mov %3 chg %4").arg(inserted).arg(removed).arg(moved).arg(changed);
    }
};

} // namespace

// QtTest runs update() and largeListsStayCheap() once per row of the table built by the slot of
// the same name ending in _data.
class TestListModel : public QObject
{
    Q_OBJECT

private slots:
    void update_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("expected"); // rows inserted, removed, moved and changed
        QTest::addColumn<QString>("finalIds");
        QTest::newRow("same list") << "a,b,c" << "a,b,c" << "ins 0 rem 0 mov 0 chg 0" << "a,b,c";
        QTest::newRow("one changed") << "a,b,c" << "a,b:renamed,c" << "ins 0 rem 0 mov 0 chg 1" << "a,b,c";
        QTest::newRow("insert at front") << "a,b,c" << "z,a,b,c" << "ins 1 rem 0 mov 0 chg 0" << "z,a,b,c";
        QTest::newRow("remove middle") << "a,b,c" << "a,c" << "ins 0 rem 1 mov 0 chg 0" << "a,c";
        QTest::newRow("last to first is one move") << "a,b,c,d,e" << "e,a,b,c,d" << "ins 0 rem 0 mov 1 chg 0" << "e,a,b,c,d";
        QTest::newRow("first to last is one move") << "a,b,c,d,e" << "b,c,d,e,a" << "ins 0 rem 0 mov 1 chg 0" << "b,c,d,e,a";
        QTest::newRow("swap") << "a,b,c,d" << "a,c,b,d" << "ins 0 rem 0 mov 1 chg 0" << "a,c,b,d";
        QTest::newRow("reversed") << "a,b,c,d" << "d,c,b,a" << "ins 0 rem 0 mov 3 chg 0" << "d,c,b,a";
        // b goes, x and y come, e moves to the front and c gets a new name; a, c and d keep their
        // relative order and need no move.
        QTest::newRow("mixed") << "a,b,c,d,e" << "e,x,a,c:new,y,d" << "ins 2 rem 1 mov 1 chg 1" << "e,x,a,c,y,d";
        QTest::newRow("moved and changed") << "a,b,c" << "c=3,a,b" << "ins 0 rem 0 mov 1 chg 1" << "c,a,b";
        QTest::newRow("from empty") << "" << "a,b" << "ins 2 rem 0 mov 0 chg 0" << "a,b";
        QTest::newRow("to empty") << "a,b" << "" << "ins 0 rem 2 mov 0 chg 0" << "";
        QTest::newRow("everything new") << "a,b" << "c,d" << "ins 2 rem 2 mov 0 chg 0" << "c,d";
        // The second b is ignored, so b changes once, to "one", and c is the single insert.
        QTest::newRow("duplicate id keeps the first") << "a,b" << "a,b:one,c,b:two" << "ins 1 rem 0 mov 0 chg 1" << "a,b,c";
        QTest::newRow("duplicate in the first list") << "a,a:again,b" << "a,b" << "ins 0 rem 0 mov 0 chg 0" << "a,b";
    }
    void update()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, expected);
        QFETCH(QString, finalIds);
        RecordListModel<Row> model(roles());
        // Attached while the model is still empty, so the first fill is watched too; in this mode
        // an inconsistency in the model's signals fails the test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rowsOf(before));
        // Taken between the two setRows calls, because the model has to keep these indexes right
        // while it moves and removes rows.
        QList<QPersistentModelIndex> held;
        QStringList heldIds;
        for (int i = 0; i < model.rowCount(); ++i) {
            held.append(model.index(i));
            heldIds.append(model.idAt(i));
        }
        Signals seen(&model);
        QSignalSpy count(&model, &KeyedListModel::countChanged);
        model.setRows(rowsOf(after));
        QCOMPARE(seen.resets, 0);
        QCOMPARE(seen.text(), expected);
        QCOMPARE(idsOf(model), finalIds);
        // The count signal is expected once when the size differs and not at all otherwise:
        // "everything new" swaps two rows for two others and must stay silent.
        QCOMPARE(count.size(), heldIds.size() == model.rowCount() ? 0 : 1);
        // A row that stayed is the same row to the views: its persistent index followed it.
        const QStringList remaining = finalIds.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (int i = 0; i < held.size(); ++i) {
            if (remaining.contains(heldIds[i]))
                QCOMPARE(model.idAt(held[i].row()), heldIds[i]);
            else
                QVERIFY(!held[i].isValid());
        }
        // The data is the new list's, the first of each duplicate.
        QList<Row> want;
        for (const Row &r : rowsOf(after))
            if (std::none_of(want.cbegin(), want.cend(), [&](const Row &w) { return w.m_id == r.m_id; }))
                want.append(r);
        QCOMPARE(model.rows().size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            QCOMPARE(model.data(model.index(i), kName).toString(), want[i].name);
            QVERIFY(model.rows()[i] == want[i]);
        }
    }

    void changeNamesOnlyTheRolesThatChanged()
    {
        RecordListModel<Row> model(roles());
        model.setRows(rowsOf(QStringLiteral("a,b,c,d")));
        Signals seen(&model);
        model.setRows(rowsOf(QStringLiteral("a:x,b:y,c=2,d")));
        QCOMPARE(seen.text(), QStringLiteral("ins 0 rem 0 mov 0 chg 3"));
        // a and b share one signal for the name; c has its own for the seats.
        QCOMPARE(seen.changedRoles, (QList<QList<int>>{{kName}, {kSeats}}));
    }

    // A reload of 2,000 rows with a few changes must cost well under a frame's share, and a
    // full shuffle still moves each row at most once.
    void largeListsStayCheap_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a few edits") << "edits";
        QTest::newRow("shuffled") << "shuffle";
        QTest::newRow("reversed") << "reverse";
    }
    void largeListsStayCheap()
    {
        QFETCH(QString, kind);
        constexpr int n = 2000;
        QList<Row> rows;
        for (int i = 0; i < n; ++i)
            rows.append({QStringLiteral("id%1").arg(i), QStringLiteral("Row %1").arg(i), i % 7});
        RecordListModel<Row> model(roles());
        model.setRows(rows);
        QList<Row> next = rows;
        QRandomGenerator random(7);
        if (kind == u"edits") {
            next[10].name = QStringLiteral("changed");
            next.removeAt(500);
            next.insert(1500, {QStringLiteral("new"), QStringLiteral("New"), 1});
            // The removal and the insertion cancel out, so the list has 2,000 entries again and
            // index 1998 holds id1998, the last but one. Bringing it to the front should be
            // reported as a single move.
            next.move(1999 - 1, 0);
        } else if (kind == u"shuffle") {
            std::shuffle(next.begin(), next.end(), std::mt19937(7));
        } else {
            std::reverse(next.begin(), next.end());
        }
        Signals seen(&model);
        QElapsedTimer timer;
        timer.start();
        model.setRows(next);
        const qint64 ms = timer.elapsed();
        QCOMPARE(seen.resets, 0);
        // At most 1,999 moves pass, so at least one row has to stay in place even when the list is
        // reversed.
        QVERIFY2(seen.moved < n, qPrintable(seen.text()));
        if (kind == u"edits")
            QCOMPARE(seen.text(), QStringLiteral("ins 1 rem 1 mov 1 chg 1"));
        QVERIFY2(ms < 250, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        // A sample of 21 rows, from 0 to 1940; n is still the right bound because each kind leaves
        // 2,000 rows.
        for (int i = 0; i < n; i += 97)
            QCOMPARE(model.idAt(i), next[i].m_id);
    }
};

// The model needs no window system, so a core application is enough. The moc output is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestListModel)
#include "tst_list_model.moc"
