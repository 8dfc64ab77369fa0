#include "e2ehost.h"
#include "navigation/navigator.h"
#include "startup/appstartup.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace pelvo;

namespace {
const QString kDevice = QStringLiteral("e2e-atspi-device");

struct Node {
    QString name;
    QString description;
    QString role;
    QStringList states;
    QStringList actions;
    bool has(const char *state) const { return states.contains(QLatin1String(state)); }
};
} // namespace

// What a screen reader receives: the real window read over the accessibility bus by a separate
// process, the way Orca reads it, not through Qt's in-process interface.
class TestE2EAtSpi : public QObject
{
    Q_OBJECT

    E2EHost m_host;
    QString m_unavailable;

    // The tree as the bus tells it, or empty with m_unavailable set when the bus cannot answer.
    QList<Node> read()
    {
        QProcess reader;
        reader.setProgram(QStringLiteral("/usr/bin/python3"));
        reader.setArguments({QStringLiteral(PELVO_ATSPI_DUMP), QString::number(QCoreApplication::applicationPid()),
                             QStringLiteral("20")});
        reader.start();
        // The window answers the reader's calls from this event loop, so it keeps running.
        if (!QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 90000)) {
            reader.kill();
            reader.waitForFinished();
            m_unavailable = QStringLiteral("the reader did not finish");
            return {};
        }
        const QJsonObject out = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
        if (reader.exitStatus() != QProcess::NormalExit || out.contains(u"error") || !out.contains(u"nodes")) {
            m_unavailable = out.value(u"error").toString(QString::fromLocal8Bit(reader.readAllStandardError()));
            return {};
        }
        QList<Node> nodes;
        for (const QJsonValue &v : out.value(u"nodes").toArray()) {
            const QJsonObject o = v.toObject();
            Node n{o.value(u"name").toString(), o.value(u"description").toString(), o.value(u"role").toString(), {}, {}};
            for (const QJsonValue &s : o.value(u"states").toArray())
                n.states << s.toString();
            for (const QJsonValue &a : o.value(u"actions").toArray())
                n.actions << a.toString();
            nodes << n;
        }
        return nodes;
    }
    static QString dump(const QList<Node> &nodes)
    {
        QStringList lines;
        for (const Node &n : nodes)
            lines << QStringLiteral("%1 | %2 | %3 | %4 | %5").arg(n.role, n.name, n.description, n.states.join(','), n.actions.join(','));
        return lines.join('\n');
    }
    static QList<Node> find(const QList<Node> &nodes, const QString &role, const QString &name = QString())
    {
        QList<Node> out;
        for (const Node &n : nodes)
            if (n.role == role && (name.isNull() || n.name == name))
                out << n;
        return out;
    }
    // The tree once it holds a node of that role and name (the window settles between reads).
    QList<Node> readUntil(const QString &role, const QString &name)
    {
        QList<Node> nodes;
        (void)QTest::qWaitFor([&] {
            nodes = read();
            return nodes.isEmpty() || !find(nodes, role, name).isEmpty();
        }, 20000); // one read of the whole tree over the bus takes seconds in the sanitizer build
        return nodes;
    }
    std::unique_ptr<AppStartup> signedIn()
    {
        auto app = m_host.launchSignedIn(demo::owner(), kDevice);
        if (!app || !QTest::qWaitFor([&] {
                QQuickItem *page = e2e::currentPage(*app);
                return page && page->objectName() == u"homeShellPage" && app->container()->navigator()->canOpen(QStringLiteral("OrderRoute"));
            }, 20000))
            return nullptr;
        app->window()->resize(1280, 820);
        return app;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_host.startSandbox());
    }
    void init() { m_host.freshSettings(); }

    // The sign-in page: every field named, the password too (Qt gives a password text no name of
    // its own), and kept a password text; a button offers each action once.
    void signInPage()
    {
        auto app = m_host.launch();
        QVERIFY(app);
        QTRY_VERIFY(e2e::currentPage(*app) && e2e::currentPage(*app)->objectName() == u"loginScreen");
        const QList<Node> nodes = readUntil(QStringLiteral("password text"), QString());
        if (nodes.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no accessibility bus: ") + m_unavailable));
        const QString tree = dump(nodes);
        QCOMPARE(find(nodes, "text", "E-mail").size(), 1);
        const QList<Node> passwords = find(nodes, "password text");
        QVERIFY2(passwords.size() == 1, qPrintable(tree));
        QCOMPARE(passwords.first().name, QStringLiteral("Password"));
        QCOMPARE(passwords.first().description, QString());
        const QList<Node> submit = find(nodes, "push button", "Sign in");
        QVERIFY2(submit.size() == 1, qPrintable(tree));
        QCOMPARE(submit.first().actions, QStringList({"Press", "SetFocus"}));
        for (const Node &n : nodes)
            QVERIFY2(!(n.role == u"text" && n.name.isEmpty()), qPrintable(tree));
    }

    // The shell: the open section's tab is selected, the others are not, and a tab's first action
    // is the press (a tool that invokes the first action opens the section).
    void shellAndFloor()
    {
        auto app = signedIn();
        QVERIFY(app);
        QTRY_VERIFY(e2e::shown(app->window()->contentItem(), QStringLiteral("tableTile_tb_1")));
        const QList<Node> nodes = readUntil(QStringLiteral("push button"), QStringLiteral("S1, free"));
        if (nodes.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no accessibility bus: ") + m_unavailable));
        const QString tree = dump(nodes);
        const QList<Node> tabs = find(nodes, "page tab");
        QVERIFY2(tabs.size() >= 3, qPrintable(tree));
        int selected = 0;
        for (const Node &tab : tabs) {
            QVERIFY2(!tab.name.isEmpty(), qPrintable(tree));
            QCOMPARE(tab.actions.value(0), QStringLiteral("Press"));
            if (tab.has("selected")) {
                ++selected;
                QCOMPARE(tab.name, QStringLiteral("Tables"));
            }
        }
        QCOMPARE(selected, 1);
        // The floor's first table is where the keyboard starts.
        const QList<Node> first = find(nodes, "push button", "S1, free");
        QVERIFY2(first.size() == 1, qPrintable(tree));
        QVERIFY2(first.first().has("focused"), qPrintable(tree));
    }

    // The kitchen board: each item is a button named by its quantity, name and status, with the
    // press first; each ticket is a group named after its table.
    void kitchenBoard()
    {
        auto app = m_host.launchSignedIn(demo::kitchen(), kDevice);
        QVERIFY(app);
        app->window()->resize(1280, 820);
        QQuickItem *item = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((item = e2e::shown(app->window()->contentItem(), QStringLiteral("kitchenItem_it_72"))), 20000);
        const QString label = item->property("label").toString();
        QVERIFY(!label.isEmpty());
        const QList<Node> nodes = readUntil(QStringLiteral("push button"), label);
        if (nodes.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no accessibility bus: ") + m_unavailable));
        const QString tree = dump(nodes);
        const QList<Node> rows = find(nodes, "push button", label);
        QVERIFY2(rows.size() == 1, qPrintable(tree));
        QCOMPARE(rows.first().actions.value(0), QStringLiteral("Press"));
        QVERIFY2(rows.first().has("enabled"), qPrintable(tree));
        QQuickItem *card = item;
        while (card && !card->objectName().startsWith(u"kitchenTicket_"))
            card = card->parentItem();
        QVERIFY(card);
        const QString cardName = QAccessible::queryAccessibleInterface(card)->text(QAccessible::Name);
        QVERIFY(!cardName.isEmpty());
        QVERIFY2(!find(nodes, "panel", cardName).isEmpty() || !find(nodes, "grouping", cardName).isEmpty(), qPrintable(tree));
        for (const Node &n : nodes)
            QVERIFY2(!(n.role == u"push button" && n.name.isEmpty()), qPrintable(tree));
    }

    // The order page with an empty cart: the send is announced disabled; the review sheet is a
    // dialog named after its title.
    void orderPageAndSheet()
    {
        auto app = signedIn();
        QVERIFY(app);
        QVERIFY(app->container()->navigator()->push(QStringLiteral("OrderRoute"), {{"tableId", "tb_1"}, {"tableName", "Masa 1"}, {"branchId", "br_1"}}));
        QQuickItem *screen = nullptr;
        QTRY_VERIFY((screen = e2e::shown(app->window()->contentItem(), QStringLiteral("orderScreen"))));
        QTRY_VERIFY(!e2e::allNamed(screen, QStringLiteral("productCard-")).isEmpty());
        QList<Node> nodes = readUntil(QStringLiteral("text"), QStringLiteral("Search products"));
        if (nodes.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no accessibility bus: ") + m_unavailable));
        QString tree = dump(nodes);
        const QList<Node> search = find(nodes, "text", "Search products");
        QVERIFY2(search.size() == 1 && search.first().has("focused"), qPrintable(tree));
        QList<Node> send = find(nodes, "push button", "Send order");
        QVERIFY2(send.size() == 1, qPrintable(tree));
        QVERIFY2(!send.first().has("enabled") && !send.first().has("sensitive"), qPrintable(tree));
        QVERIFY2(!send.first().has("focusable"), qPrintable(tree));
        QCOMPARE(send.first().actions, QStringList({"Press"}));

        QObject *vm = screen->findChild<QObject *>(QStringLiteral("orderViewModel"));
        QVERIFY(vm);
        QMetaObject::invokeMethod(vm, "addProduct", Q_ARG(QString, "pr_2"));
        // With something to send the same button is announced enabled again.
        (void)QTest::qWaitFor([&] {
            nodes = read();
            send = find(nodes, "push button", "Send order");
            return send.size() == 1 && send.first().has("enabled");
        }, 20000);
        tree = dump(nodes);
        QVERIFY2(send.size() == 1 && send.first().has("enabled") && send.first().has("focusable"), qPrintable(tree));
        QCOMPARE(send.first().actions, QStringList({"Press", "SetFocus"}));
        QMetaObject::invokeMethod(screen, "openReview");
        nodes = readUntil(QStringLiteral("dialog"), QStringLiteral("Order for Masa 1"));
        tree = dump(nodes);
        QVERIFY2(!find(nodes, "dialog", "Order for Masa 1").isEmpty(), qPrintable(tree));
        for (const Node &d : find(nodes, "dialog"))
            QVERIFY2(!d.name.isEmpty(), qPrintable(tree));
    }
};

QTEST_MAIN(TestE2EAtSpi)
#include "tst_e2e_atspi.moc"
