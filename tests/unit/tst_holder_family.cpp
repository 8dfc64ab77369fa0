#include "container/holderfamily.h"

#include <QCoreApplication>
#include <QTest>
#include <map>
#include <memory>

using namespace pelvo;

namespace {
class KeyHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString key MEMBER key CONSTANT)
public:
    explicit KeyHolder(QString k) : key(std::move(k)) {}
    QString key;
};

struct Rig {
    int made = 0;
    QList<QPointer<KeyHolder>> all;
    KeyedFamily<KeyHolder> family{[this](const QString &key) {
        ++made;
        auto *h = new KeyHolder(key);
        all.append(h);
        return h;
    }};
    // The holders not yet disposed, once the deferred deletes have run.
    int alive()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(std::count_if(all.cbegin(), all.cend(), [](const auto &p) { return !p.isNull(); }));
    }
};
} // namespace

class TestHolderFamily : public QObject
{
    Q_OBJECT

private slots:
    // Steps, one a ';': "1=a" points lease 1 at key a (making the lease when needed), "1=" gives
    // it no key, "~1" destroys it. After each step: holders made so far, holders alive, users of
    // a and of b, and whether leases 1 and 2 share one holder ("=" or "-").
    void leases_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("acquire and release") << "1=a;~1" << "1 1 1 0 -;1 0 0 0 -";
        QTest::newRow("two leases share one holder") << "1=a;2=a;~1;~2" << "1 1 1 0 -;1 1 2 0 =;1 1 1 0 -;1 0 0 0 -";
        QTest::newRow("a new holder after a full release") << "1=a;~1;2=a" << "1 1 1 0 -;1 0 0 0 -;2 1 1 0 -";
        QTest::newRow("key change takes the new one and lets the old go") << "1=a;1=b" << "1 1 1 0 -;2 1 0 1 -";
        QTest::newRow("key change while shared keeps the other's") << "1=a;2=a;1=b;2=b" << "1 1 1 0 -;1 1 2 0 =;2 2 1 1 -;2 1 0 2 =";
        QTest::newRow("no key holds nothing") << "1=;1=a;1=" << "0 0 0 0 -;1 1 1 0 -;1 0 0 0 -";
        QTest::newRow("the same key again is no new share") << "1=a;1=a" << "1 1 1 0 -;1 1 1 0 -";
    }
    void leases()
    {
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        Rig rig;
        std::map<int, std::unique_ptr<HolderLease>> leases;
        QStringList seen;
        for (const QString &step : steps.split(QLatin1Char(';'))) {
            if (step.startsWith(QLatin1Char('~'))) {
                leases.erase(step.mid(1).toInt());
            } else {
                const int n = step.section(QLatin1Char('='), 0, 0).toInt();
                auto &lease = leases[n];
                if (!lease) {
                    lease = std::make_unique<HolderLease>();
                    lease->setFamily(&rig.family);
                }
                lease->setKey(step.section(QLatin1Char('='), 1));
                QObject *h = lease->holder();
                QCOMPARE(h ? h->property("key").toString() : QString(), lease->key());
            }
            const bool shared = leases.count(1) && leases.count(2) && leases[1]->holder() && leases[1]->holder() == leases[2]->holder();
            seen.append(QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(rig.made)
                            .arg(rig.alive())
                            .arg(rig.family.users(QStringLiteral("a")))
                            .arg(rig.family.users(QStringLiteral("b")))
                            .arg(shared ? QStringLiteral("=") : QStringLiteral("-")));
        }
        QCOMPARE(seen.join(QLatin1Char(';')), expected);
    }

    // Made from QML, the lease takes its share once the element is complete, whatever order the
    // family and the key arrive in, and lets it go when the page goes.
    void leaseMadeByQmlWaitsForItsBindings()
    {
        Rig rig;
        auto lease = std::make_unique<HolderLease>();
        lease->classBegin();
        lease->setKey(QStringLiteral("t1"));
        lease->setFamily(&rig.family);
        lease->setKey(QStringLiteral("t2"));
        QCOMPARE(rig.made, 0);
        lease->componentComplete();
        QCOMPARE(rig.made, 1);
        QCOMPARE(lease->holder()->property("key").toString(), QStringLiteral("t2"));
        lease.reset();
        QCOMPARE(rig.family.users(QStringLiteral("t2")), 0);
        QCOMPARE(rig.alive(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHolderFamily)
#include "tst_holder_family.moc"
