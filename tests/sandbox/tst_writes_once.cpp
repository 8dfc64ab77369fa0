#include "netfixture.h"

#include "branchmodels.h"
#include "menueditors.h"
#include "menuviewmodel.h"
#include "staffdetailmodel.h"
#include "tableeditorform.h"
#include "tablesadminviewmodel.h"

#include "container/appcontainer.h"
#include "forms/formbase.h"
#include "i18n/translator.h"
#include "providers/selectedbranchnotifier.h"
#include "repositories/branches/branchrepository.h"
#include "repositories/catalog/catalogrepository.h"
#include "repositories/staff/staffrepository.h"
#include "repositories/tables/tablesrepository.h"

#include <QJsonArray>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace pelvo;

// Every write the client makes goes out once, and a form settles a write whose reply was lost
// by what the service holds: done when the reload shows the effect, not done when it does not.
class TestWritesOnce : public QObject
{
    Q_OBJECT
    NetFixture f;

    // The write of a row, through the repository the program uses.
    QCoro::Task<ApiResult<void>> write(QString route)
    {
        ApiClient *api = f.api.get();
        auto done = [](auto task) -> QCoro::Task<ApiResult<void>> {
            const auto r = co_await std::move(task);
            co_return r.isOk() ? ApiResult<void>::ok() : ApiResult<void>::err(r.error());
        };
        MenuRepository menu(api);
        TablesRepository tables(api);
        BranchRepository branches(api);
        StaffRepository staff(api);
        if (route == "POST /categories") {
            auto call = menu.saveCategory(std::nullopt, categoryBody("Soups", "soup", std::nullopt, true, {}));
            auto task = done(std::move(call));
            co_return co_await std::move(task);
        }
        if (route == "PATCH /categories/ca_1") {
            auto call = menu.saveCategory(QStringLiteral("ca_1"), categoryBody("Renamed", "soup", std::nullopt, true, {}));
            auto task = done(std::move(call));
            co_return co_await std::move(task);
        }
        if (route == "POST /products") {
            auto call = menu.saveProduct(std::nullopt, productBody("ca_1", "Lentil soup", 12000, "", {}, true, std::nullopt));
            auto task = done(std::move(call));
            co_return co_await std::move(task);
        }
        if (route == "DELETE /products/pr_1") {
            auto call = menu.deleteProduct(QStringLiteral("pr_1"));
            auto task = done(std::move(call));
            co_return co_await std::move(task);
        }
        if (route == "POST /branches/br_1/tables") {
            auto call = tables.createTable("br_1", std::nullopt, "T-99", std::nullopt, std::nullopt);
            auto task = done(std::move(call));
            co_return co_await std::move(task);
        }
        if (route == "DELETE /tables/tb_9") {
            auto call = tables.deleteTable(QStringLiteral("tb_9"));
            auto task = done(std::move(call));
            co_return co_await std::move(task);
        }
        if (route == "POST /branches") {
            auto call = branches.createBranch("harbour", "Harbour", "Quay 1");
            auto task = done(std::move(call));
            co_return co_await std::move(task);
        }
        if (route == "POST /staff") {
            auto call = staff.createStaff("lale@demo.pelvo.test", "Lale Su", Role::waiter, {"br_1"}, {});
            auto task = done(std::move(call));
            co_return co_await std::move(task);
        }
        if (route == "DELETE /staff/us_3") {
            auto call = staff.removeStaff(QStringLiteral("us_3"));
            auto task = done(std::move(call));
            co_return co_await std::move(task);
        }
        co_return ApiResult<void>::err(ApiError::unknownError(route));
    }

    // How often the row's effect is in the service now (a removal counts as one once gone).
    int effects(const QString &route)
    {
        auto items = [this](const QString &path) {
            const QByteArray bearer = "Bearer " + f.api->accessToken().value_or(QString()).toUtf8();
            return f.http->send("GET", path, {}, {{"Authorization", bearer}}).json.value("items").toArray();
        };
        auto count = [&](const QString &path, const char *key, const QString &value) {
            int n = 0;
            for (const auto &item : items(path))
                n += item.toObject().value(QLatin1String(key)).toString() == value;
            return n;
        };
        if (route == "POST /categories")
            return count("/v1/categories", "name", "Soups");
        if (route == "PATCH /categories/ca_1")
            return count("/v1/categories", "name", "Renamed");
        if (route == "POST /products")
            return count("/v1/products", "name", "Lentil soup");
        if (route == "DELETE /products/pr_1")
            return count("/v1/products", "id", "pr_1") == 0;
        if (route == "POST /branches/br_1/tables")
            return count("/v1/branches/br_1/tables", "name", "T-99");
        if (route == "DELETE /tables/tb_9")
            return count("/v1/branches/br_1/tables", "id", "tb_9") == 0 && count("/v1/branches/br_2/tables", "id", "tb_9") == 0;
        if (route == "POST /branches")
            return count("/v1/branches", "slug", "harbour");
        if (route == "POST /staff")
            return count("/v1/staff", "email", "lale@demo.pelvo.test");
        if (route == "DELETE /staff/us_3")
            return count("/v1/staff", "id", "us_3") == 0;
        return -1;
    }

    // A container signed in as the owner, as the program makes one.
    struct Owner {
        QTemporaryDir dir;
        Translator tr;
        std::unique_ptr<AppContainer> container;
    };
    std::unique_ptr<Owner> ownerContainer()
    {
        auto owner = std::make_unique<Owner>();
        owner->tr.setTableLoader([](const QString &) { return QJsonObject(); });
        owner->tr.start(nullptr, QStringLiteral("en"));
        owner->container = std::make_unique<AppContainer>(
            AppContainer::Options{f.server->baseUrl(), {}},
            std::make_unique<QSettings>(owner->dir.filePath("p.ini"), QSettings::IniFormat), &owner->tr);
        owner->container->setSecureStore(new MemorySecureStore);
        const QJsonObject reply = f.login(QStringLiteral("owner@demo.pelvo.test"));
        const std::optional<AppUser> user = AppUser::fromJson(reply.value("user").toObject()).value();
        owner->container->setCurrentUserSource([user] { return user; });
        const QString token = reply.value("session").toObject().value("access_token").toString();
        owner->container->apiClient()->setAccessToken(token);
        f.api->setAccessToken(token);
        return owner;
    }
    QJsonObject record(const QString &path, const QString &id)
    {
        const QByteArray bearer = "Bearer " + f.api->accessToken().value_or(QString()).toUtf8();
        for (const auto &item : f.http->send("GET", path, {}, {{"Authorization", bearer}}).json.value("items").toArray())
            if (item.toObject().value("id").toString() == id)
                return item.toObject();
        return {};
    }

private slots:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    // Fault: Qt sent a write a second time when the connection closed after the service had
    // stored it: a category or product stored twice, a table answered "name_taken", a removal
    // answered "not found", an account created twice with its password lost.
    void lostReplyIsSettledByTheReload_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("phase");
        const QStringList routes{"POST /categories", "PATCH /categories/ca_1", "POST /products", "DELETE /products/pr_1",
                                 "POST /branches/br_1/tables", "DELETE /tables/tb_9", "POST /branches", "POST /staff",
                                 "DELETE /staff/us_3"};
        for (const QString &phase : {QStringLiteral("after_commit"), QStringLiteral("before")})
            for (const QString &route : routes)
                QTest::newRow(qPrintable(phase + ": " + route)) << route << phase;
    }
    void lostReplyIsSettledByTheReload()
    {
        QFETCH(QString, route);
        QFETCH(QString, phase);
        f.signInOwner();
        const QString method = route.section(' ', 0, 0);
        const QString path = "/v1" + route.section(' ', 1);
        const int before = effects(route);
        QCOMPARE(before, 0);
        f.fault({{"method", method}, {"path", path}, {"action", "drop"}, {"phase", phase}});
        f.http->send("DELETE", "/_sandbox/requests");

        FormBase form;
        auto reload = [this, route]() -> QCoro::Task<Settled> { co_return effects(route) == 1 ? Settled::Done : Settled::NotDone; };
        auto sent0 = write(route);
        auto submitted = form.submit(std::move(sent0), QStringLiteral("common.saved"), reload);
        const FormBase::Result<void> r = settle(std::move(submitted));

        int sent = 0;
        for (const auto &item : f.requests(path))
            sent += item.toObject().value("method").toString() == method;
        QCOMPARE(sent, 1);
        QVERIFY(!form.busy());
        if (phase == "after_commit") {
            QCOMPARE(effects(route), 1);
            QCOMPARE(r.outcome, FormBase::Outcome::Done);
            QCOMPARE(form.outcome(), FormBase::Outcome::Done);
            QVERIFY(form.errorText().isEmpty());
            QCOMPARE(r.message, QStringLiteral("common.saved"));
        } else {
            QCOMPARE(effects(route), 0);
            QCOMPARE(r.outcome, FormBase::Outcome::NotDone);
            QVERIFY(r.error && r.error->isNetworkError());
            QVERIFY(!form.errorText().isEmpty());
        }
    }

    // Fault: the table editor said "name_taken" for a table it had just created (the create
    // went out twice). A lost reply is now settled by the branch's tables: the editor closes as
    // if the reply had come, or shows the error with the typed name kept.
    void tableEditorTellsTheTruth_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("phase");
        QTest::newRow("create, dropped after commit") << false << "after_commit";
        QTest::newRow("create, dropped before commit") << false << "before";
        QTest::newRow("delete, dropped after commit") << true << "after_commit";
        QTest::newRow("delete, dropped before commit") << true << "before";
    }
    void tableEditorTellsTheTruth()
    {
        QFETCH(bool, remove);
        QFETCH(QString, phase);
        QTemporaryDir dir;
        Translator tr;
        tr.setTableLoader([](const QString &) { return QJsonObject(); });
        tr.start(nullptr, QStringLiteral("en"));
        AppContainer container(AppContainer::Options{f.server->baseUrl(), {}},
                               std::make_unique<QSettings>(dir.filePath("p.ini"), QSettings::IniFormat), &tr);
        container.setSecureStore(new MemorySecureStore);
        const QJsonObject reply = f.login(QStringLiteral("owner@demo.pelvo.test"));
        const std::optional<AppUser> user = AppUser::fromJson(reply.value("user").toObject()).value();
        container.setCurrentUserSource([user] { return user; });
        container.apiClient()->setAccessToken(reply.value("session").toObject().value("access_token").toString());
        f.api->setAccessToken(reply.value("session").toObject().value("access_token").toString());

        TableEditorForm form(&container, nullptr);
        form.setBranchId(QStringLiteral("br_1"));
        const QString route = remove ? QStringLiteral("DELETE /tables/tb_9") : QStringLiteral("POST /branches/br_1/tables");
        if (remove) {
            form.load({{"id", "tb_9"}, {"name", "9"}, {"area", ""}, {"capacity", 4}, {"is_active", true}});
        } else {
            form.setName(QStringLiteral("T-99"));
            form.setCapacity(QStringLiteral("4"));
        }
        QSignalSpy finished(&form, &TableEditorForm::finished);
        f.fault({{"method", route.section(' ', 0, 0)}, {"path", "/v1" + route.section(' ', 1)}, {"action", "drop"}, {"phase", phase}});
        auto task = remove ? form.deleteNow() : form.saveNow();
        const bool ok = settle(std::move(task));
        QCOMPARE(effects(route), phase == "after_commit" ? 1 : 0);
        QCOMPARE(ok, phase == "after_commit");
        if (ok) {
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().toString(), remove ? QStringLiteral("tables_admin.deleted") : QStringLiteral("tables_admin.created"));
            QVERIFY(form.errorText().isEmpty());
        } else {
            QCOMPARE(finished.size(), 0);
            QCOMPARE(form.errorText(), QStringLiteral("errors.network"));
            if (!remove)
                QCOMPARE(form.name(), QStringLiteral("T-99"));
        }
    }

    // The feature forms and pages on their own writes: after a lost reply each tells what the
    // service holds, and one that was not applied keeps what was typed.
    void featureWritesTellTheTruth_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("phase");
        for (const QString &phase : {QStringLiteral("after_commit"), QStringLiteral("before")})
            for (const char *flow : {"new category", "product removal", "branch price", "availability", "category order",
                                     "table removal", "new QR code", "new branch", "member edit", "member removal"})
                QTest::newRow(qPrintable(QString::fromLatin1(flow) + ", " + phase)) << QString::fromLatin1(flow) << phase;
    }
    void featureWritesTellTheTruth()
    {
        QFETCH(QString, flow);
        QFETCH(QString, phase);
        const bool applied = phase == "after_commit";
        auto owner = ownerContainer();
        AppContainer *container = owner->container.get();
        const QHash<QString, QString> routes{{"new category", "POST /categories"},
                                             {"product removal", "DELETE /products/pr_1"},
                                             {"branch price", "PUT /branches/br_1/products/pr_1"},
                                             {"availability", "PUT /branches/br_1/products/pr_1"},
                                             {"category order", "PUT /categories/order"},
                                             {"table removal", "DELETE /tables/tb_9"},
                                             {"new QR code", "POST /tables/tb_1/qr"},
                                             {"new branch", "POST /branches"},
                                             {"member edit", "PATCH /staff/us_3"},
                                             {"member removal", "DELETE /staff/us_3"}};
        const QString route = routes.value(flow);
        const QString method = route.section(' ', 0, 0);
        const QString path = "/v1" + route.section(' ', 1);
        const QString tokenBefore = record("/v1/branches/br_1/tables", "tb_1").value("qr_code").toString();
        QStringList orderBefore;
        for (const auto &item : f.http->send("GET", "/v1/categories", {}, {{"Authorization", "Bearer " + f.api->accessToken()->toUtf8()}})
                                    .json.value("items")
                                    .toArray())
            orderBefore << item.toObject().value("id").toString();
        // The network layer may send a PUT again: the fault holds for its repeats too.
        f.fault({{"method", method}, {"path", path}, {"action", "drop"}, {"phase", phase}, {"count", method == "PUT" ? 4 : 1}});
        f.http->send("DELETE", "/_sandbox/requests");

        bool done = false;
        QString error;
        if (flow == "new category") {
            CategoryEditorForm form(container, nullptr);
            form.start({});
            form.setName(QStringLiteral("Soups"));
            done = settle(form.saveNow());
            error = form.errorText();
            QCOMPARE(form.name(), QStringLiteral("Soups"));
            QCOMPARE(effects(route), applied ? 1 : 0);
        } else if (flow == "new branch") {
            BranchEditorForm form(container, nullptr);
            form.setName(QStringLiteral("Harbour"));
            form.setSlug(QStringLiteral("harbour"));
            form.setAddress(QStringLiteral("Quay 1"));
            done = settle(form.saveNow());
            error = form.errorText();
            QCOMPARE(form.slug(), QStringLiteral("harbour"));
            QCOMPARE(effects(route), applied ? 1 : 0);
        } else if (flow == "member edit" || flow == "member removal") {
            StaffDetailModel form;
            form.attach(container);
            form.setMember(StaffMember::fromJson(record("/v1/staff", "us_3")).value());
            QSignalSpy closed(&form, &StaffDetailModel::closeRequested);
            if (flow == "member edit") {
                form.setName(QStringLiteral("Emre Yıldız"));
                form.save();
            } else {
                form.remove();
            }
            QTRY_VERIFY(!form.busy());
            done = closed.size() == 1;
            error = form.errorText();
            if (flow == "member edit") {
                QCOMPARE(form.name(), QStringLiteral("Emre Yıldız"));
                QCOMPARE(record("/v1/staff", "us_3").value("name").toString() == u"Emre Yıldız", applied);
            } else {
                QCOMPARE(effects(route), applied ? 1 : 0);
            }
        } else if (flow == "product removal") {
            ProductEditorForm form(container, nullptr);
            form.start(QStringLiteral("ca_1"), {{"id", "pr_1"}, {"name", "x"}, {"price", 100}}, {});
            done = settle(form.deleteNow());
            error = form.errorText();
            QCOMPARE(effects(route), applied ? 1 : 0);
        } else if (flow == "branch price") {
            BranchPriceForm form(container, nullptr);
            form.setBranchId(QStringLiteral("br_1"));
            form.start({{"id", "pr_1"}, {"name", "x"}, {"price", 100}});
            form.setPrice(QStringLiteral("77"));
            done = settle(form.apply(EditorAction::save));
            error = form.errorText();
            QCOMPARE(form.price(), QStringLiteral("77"));
            QCOMPARE(record("/v1/products?branch_id=br_1", "pr_1").value("price_override").toDouble() == 7700, applied);
        } else if (flow == "availability" || flow == "category order") {
            container->selectedBranch()->select(QStringLiteral("br_1"));
            MenuAdminViewModel page(container, nullptr);
            QTRY_VERIFY(page.hasBranch() && !page.products().isEmpty());
            QSignalSpy toasts(&page, &MenuAdminViewModel::toast);
            if (flow == "availability") {
                done = settle(page.setAvailableNow(QStringLiteral("pr_1"), false));
                QCOMPARE(record("/v1/products?branch_id=br_1", "pr_1").value("is_available").toBool(), !applied);
            } else {
                QTRY_COMPARE(page.categoryCount(), int(orderBefore.size()));
                page.setReorderMode(true);
                done = settle(page.moveNow(0, 1)) && page.outcome() == FormBase::Outcome::Done;
                QStringList now;
                for (const auto &item : f.http->send("GET", "/v1/categories", {}, {{"Authorization", "Bearer " + f.api->accessToken()->toUtf8()}})
                                            .json.value("items")
                                            .toArray())
                    now << item.toObject().value("id").toString();
                QCOMPARE(now == orderBefore, !applied);
            }
            QCOMPARE(toasts.size(), applied ? 0 : 1);
            error = applied ? QString() : toasts.first().first().toString();
        } else {
            TablesAdminViewModel page(container, nullptr);
            page.setBranchId(QStringLiteral("br_1"));
            QSignalSpy toasts(&page, &TablesAdminViewModel::toast);
            if (flow == "table removal") {
                done = settle(page.deleteNow(QStringLiteral("tb_9")));
                QCOMPARE(effects(route), applied ? 1 : 0);
            } else {
                const std::optional<QString> link = settle(page.rotateNow(QStringLiteral("tb_1"), tokenBefore));
                done = link.has_value();
                const QString token = record("/v1/branches/br_1/tables", "tb_1").value("qr_code").toString();
                QCOMPARE(token != tokenBefore, applied);
            }
            QCOMPARE(toasts.size(), 1);
            QCOMPARE(toasts.first().at(1).toBool(), !applied);
            error = applied ? QString() : toasts.first().first().toString();
        }
        QCOMPARE(done, applied);
        int sent = 0;
        for (const auto &item : f.requests(path))
            sent += item.toObject().value("method").toString() == method;
        // A PUT sets a whole value and may be sent again; every other write goes out once.
        if (method != "PUT")
            QCOMPARE(sent, 1);
        if (!applied)
            QCOMPARE(error, QStringLiteral("errors.network"));
        else
            QVERIFY(error.isEmpty());
    }

    // A reload that fails too cannot tell: the form asks to check before trying again.
    void reloadThatFailsAsksToCheck()
    {
        f.signInOwner();
        f.fault({{"method", "POST"}, {"path", "/v1/categories"}, {"action", "drop"}, {"phase", "after_commit"}});
        FormBase form;
        auto unclear = []() -> QCoro::Task<Settled> { co_return Settled::Unclear; };
        auto first = write("POST /categories");
        auto submitted = form.submit(std::move(first), QStringLiteral("common.saved"), unclear);
        const FormBase::Result<void> r = settle(std::move(submitted));
        QCOMPARE(r.outcome, FormBase::Outcome::Unclear);
        QCOMPARE(form.errorText(), QString::fromLatin1(FormBase::kUnclearKey));
        // A refusal with a reply is no unknown outcome: nothing is reloaded.
        bool reloaded = false;
        f.fault({{"method", "POST"}, {"path", "/v1/categories"}, {"action", "error"}, {"status", 409}, {"code", "name_taken"}});
        auto probe = [&reloaded]() -> QCoro::Task<Settled> {
            reloaded = true;
            co_return Settled::Done;
        };
        auto second = write("POST /categories");
        auto refused = form.submit(std::move(second), QStringLiteral("common.saved"), probe);
        const FormBase::Result<void> r2 = settle(std::move(refused));
        QCOMPARE(r2.outcome, FormBase::Outcome::NotDone);
        QVERIFY(!reloaded);
    }
};

QTEST_MAIN(TestWritesOnce)
#include "tst_writes_once.moc"
