/*
 * Checks what the client tells the user when the reply to a write is dropped, either after the
 * service stored the write or before it could. Each test arms a drop for one method and path, runs
 * the write through a repository, form or view-model, then reads the service on a separate path
 * and compares that truth with the outcome, message and kept input on the client. The shared
 * fixture holds the server, a raw HTTP helper and an API client, so a test has to be signed in
 * before the helpers can read anything. Data tables give the same flow a stored and a not stored
 * row, and the expectation follows from the phase. Faults and signal spies have to be in place
 * before the write starts.
 */
#include "netfixture.h"

#include "businesssettingsviewmodel.h"
#include "reviewsholder.h"
#include "deletionviewmodels.h"
#include "securityviewmodel.h"
#include "branchmodels.h"
#include "menueditors.h"
#include "menuviewmodel.h"
#include "staffdetailviewmodel.h"
#include "tableeditorform.h"
#include "tablesadminviewmodel.h"

#include "container/appcontainer.h"
#include "forms/formbase.h"
#include "i18n/translator.h"
#include "providers/selectedbranchholder.h"
#include "repositories/branches/branchrepository.h"
#include "repositories/catalog/catalogrepository.h"
#include "repositories/reviews/reviewsrepository.h"
#include "repositories/security/securityrepository.h"
#include "session/authcontroller.h"
#include "repositories/staff/staffrepository.h"
#include "repositories/tables/tablesrepository.h"

#include <QJsonArray>
#include <QJsonDocument>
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
        // The route text picks the call, for example "DELETE /tables/tb_9" runs deleteTable with
        // the id tb_9. The parameter is taken by value because a coroutine keeps its own copy of a
        // value parameter, while a reference could dangle after the first suspension.
        ApiClient *api = f.api.get();
        // Gives every branch the same return type: the value of a successful call is dropped and
        // an error is passed on unchanged. The lambda captures nothing and takes the task by
        // value, so the coroutine frame owns all it needs while it waits.
        auto done = [](auto task) -> QCoro::Task<ApiResult<void>> {
            const auto r = co_await std::move(task);
            co_return r.isOk() ? ApiResult<void>::ok() : ApiResult<void>::err(r.error());
        };
        // The repositories are locals of the coroutine, so they live in its frame until the branch
        // below has awaited its call. Returning the inner task without awaiting it here would let
        // them go while the request is still running.
        MenuRepository menu(api);
        TablesRepository tables(api);
        BranchRepository branches(api);
        StaffRepository staff(api);
        // The values sent in these branches are the ones effects() looks for, such as the name
        // "Soups" here. Change both together, or the row finds nothing and fails.
        if (route == "POST /categories") {
            auto call = menu.saveCategory(std::nullopt, categoryBody("Soups", "soup", std::nullopt, true, {}));
            auto task = done(std::move(call));
            co_return co_await std::move(task);
        }
        // The same repository method serves creating and changing: an empty id means POST, an id
        // means PATCH to that record.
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
        // A route without a branch sends nothing and comes back as an error that carries the
        // route, so a misspelled row fails with its name instead of passing quietly.
        co_return ApiResult<void>::err(ApiError::unknownError(route));
    }

    // How often the row's effect is in the service now (a removal counts as one once gone).
    int effects(const QString &route)
    {
        // Reads a list with the raw HTTP helper, not through the repositories under test, so a
        // mistake in them cannot hide itself. The token comes from the fixture's client at the
        // time of the call, so sign-in has to come first.
        auto items = [this](const QString &path) {
            const QByteArray bearer = "Bearer " + f.api->accessToken().value_or(QString()).toUtf8();
            return f.http->send("GET", path, {}, {{"Authorization", bearer}}).json.value("items").toArray();
        };
        // Counts matches instead of stopping at the first, so a create that was stored twice gives
        // 2 and fails a comparison with 1.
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
        // The comparison turns into 0 while the product is listed and 1 once it is gone. An empty
        // list also gives 1, which is why the test checks for 0 before it sends the removal.
        if (route == "DELETE /products/pr_1")
            return count("/v1/products", "id", "pr_1") == 0;
        if (route == "POST /branches/br_1/tables")
            return count("/v1/branches/br_1/tables", "name", "T-99");
        // The route names no branch, so the table has to be missing from the lists of both
        // branches before it counts as removed.
        if (route == "DELETE /tables/tb_9")
            return count("/v1/branches/br_1/tables", "id", "tb_9") == 0 && count("/v1/branches/br_2/tables", "id", "tb_9") == 0;
        if (route == "POST /branches")
            return count("/v1/branches", "slug", "harbour");
        if (route == "POST /staff")
            return count("/v1/staff", "email", "lale@demo.pelvo.test");
        if (route == "DELETE /staff/us_3")
            return count("/v1/staff", "id", "us_3") == 0;
        // No row expects a negative count, so a route that was added to write() but not here fails
        // at the first comparison.
        return -1;
    }

    // A container on the sandbox with `email` signed in, for the view-models of the pages.
    struct Page {
        // Members are destroyed in reverse order, so the container goes before the translator it
        // points to and before the directory that holds its settings file. Keep the container
        // below those two.
        QTemporaryDir dir;
        Translator tr;
        std::unique_ptr<AppContainer> container;
        std::optional<AppUser> user;
    };
    void openPage(Page &page, const QString &email)
    {
        // The tables are empty on purpose of the checks: the tests compare message keys such as
        // "errors.network", not translated text.
        page.tr.setTableLoader([](const QString &) { return QJsonObject(); });
        page.tr.start(nullptr, QStringLiteral("en"));
        // The settings go to an INI file in the page's temporary directory, so a run neither reads
        // nor changes the settings of the person running it, and pages do not share any.
        page.container = std::make_unique<AppContainer>(AppContainer::Options{f.server->baseUrl(), {}},
                                                        std::make_unique<QSettings>(page.dir.filePath("p.ini"), QSettings::IniFormat),
                                                        &page.tr);
        page.container->setSecureStore(new MemorySecureStore);
        const QJsonObject reply = f.login(email);
        page.user = AppUser::fromJson(reply.value("user").toObject()).value();
        // The lambda refers to the page itself, so a later change of page.user is seen by the
        // container. It also means the page must stay where it is and outlive any use of the
        // container.
        page.container->setCurrentUserSource([&page] { return page.user; });
        const QString token = reply.value("session").toObject().value("access_token").toString();
        // The container and the fixture's client get the same token, so what the helpers read from
        // the service is seen as the same user who makes the writes.
        page.container->apiClient()->setAccessToken(token);
        f.api->setAccessToken(token);
        // Comes last, when user and token are both in place, so anything that reacts to the change
        // finds a complete session.
        page.container->notifyCurrentUserChanged();
    }
    QJsonObject serverSettings()
    {
        // Reads the stored settings past the view-model, which gives the tests an answer that does
        // not depend on what the page believes.
        const QByteArray bearer = "Bearer " + f.api->accessToken().value_or(QString()).toUtf8();
        return f.http->send("GET", "/v1/settings/business", {}, {{"Authorization", bearer}}).json;
    }
    static void finish(QCoro::Task<> task)
    {
        // A task without a value is wrapped into one that yields true, so there is a result for
        // QVERIFY to check. As in any helper, a failed QVERIFY leaves this function and not the
        // test that called it.
        auto done = [](QCoro::Task<> t) -> QCoro::Task<bool> {
            co_await std::move(t);
            co_return true;
        };
        QVERIFY(settle(done(std::move(task))));
    }
    // A lost reply is dropped once after the service stored the write; before it, every try is
    // dropped, so nothing can land.
    void dropReply(const QString &method, const QString &path, const QString &phase)
    {
        // Call this right before the write and after any preparation that uses the same method and
        // path, since the fault is matched on those two and would be spent on the earlier request.
        f.fault({{"method", method}, {"path", path}, {"action", "drop"}, {"phase", phase}, {"count", phase == "before" ? 5 : 1}});
    }

    // A container signed in as the owner, as the program makes one.
    struct Owner {
        // The order matters as in Page: the container is destroyed first, then the translator and
        // the directory it uses.
        QTemporaryDir dir;
        Translator tr;
        std::unique_ptr<AppContainer> container;
    };
    std::unique_ptr<Owner> ownerContainer()
    {
        // Made on the heap because the container keeps the address of the translator inside it.
        // Handing the unique_ptr to the caller moves the pointer and leaves the translator where
        // it was.
        auto owner = std::make_unique<Owner>();
        owner->tr.setTableLoader([](const QString &) { return QJsonObject(); });
        owner->tr.start(nullptr, QStringLiteral("en"));
        owner->container = std::make_unique<AppContainer>(
            AppContainer::Options{f.server->baseUrl(), {}},
            std::make_unique<QSettings>(owner->dir.filePath("p.ini"), QSettings::IniFormat), &owner->tr);
        owner->container->setSecureStore(new MemorySecureStore);
        const QJsonObject reply = f.login(QStringLiteral("owner@demo.pelvo.test"));
        const std::optional<AppUser> user = AppUser::fromJson(reply.value("user").toObject()).value();
        // The user is captured by value here, so the container goes on seeing the owner as he was
        // at sign-in, whatever the service changes later. Tests that need the user read again sign
        // in through the controller instead.
        owner->container->setCurrentUserSource([user] { return user; });
        const QString token = reply.value("session").toObject().value("access_token").toString();
        owner->container->apiClient()->setAccessToken(token);
        // The record() and effects() helpers read with the fixture's token, so it has to be set
        // here as well as on the container.
        f.api->setAccessToken(token);
        return owner;
    }
    QJsonObject record(const QString &path, const QString &id)
    {
        // The path may carry a query, as in the product list of one branch. When no item has the
        // id, the result is an empty object, whose fields read as an empty string, false or 0, so
        // a missing record and a field with such a value look the same to the caller.
        const QByteArray bearer = "Bearer " + f.api->accessToken().value_or(QString()).toUtf8();
        for (const auto &item : f.http->send("GET", path, {}, {{"Authorization", bearer}}).json.value("items").toArray())
            if (item.toObject().value("id").toString() == id)
                return item.toObject();
        return {};
    }

private slots:
    // Qt Test runs init and cleanup around every data row, not once per test function, so what one
    // row stores cannot be found by the next.
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    // Fault: Qt sent a write a second time when the connection closed after the service had
    // stored it: a category or product stored twice, a table answered "name_taken", a removal
    // answered "not found", an account created twice with its password lost.
    void lostReplyIsSettledByTheReload_data()
    {
        // A route is the method, one space and the path without its "/v1" prefix. The same text
        // selects the write, the check of its effect and the fault.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("phase");
        const QStringList routes{"POST /categories", "PATCH /categories/ca_1", "POST /products", "DELETE /products/pr_1",
                                 "POST /branches/br_1/tables", "DELETE /tables/tb_9", "POST /branches", "POST /staff",
                                 "DELETE /staff/us_3"};
        // Nine routes in two phases make 18 rows. A new route needs a branch in write() and one in
        // effects() too.
        for (const QString &phase : {QStringLiteral("after_commit"), QStringLiteral("before")})
            for (const QString &route : routes)
                QTest::newRow(qPrintable(phase + ": " + route)) << route << phase;
    }
    void lostReplyIsSettledByTheReload()
    {
        QFETCH(QString, route);
        QFETCH(QString, phase);
        f.signInOwner();
        // Splits at the space: "DELETE /tables/tb_9" gives the method "DELETE" and the path
        // "/v1/tables/tb_9".
        const QString method = route.section(' ', 0, 0);
        const QString path = "/v1" + route.section(' ', 1);
        // Zero at the start proves two things: a created record is not there yet, and a record to
        // be removed exists. Without it a count of 1 at the end could come from the starting data.
        const int before = effects(route);
        QCOMPARE(before, 0);
        f.fault({{"method", method}, {"path", path}, {"action", "drop"}, {"phase", phase}});
        // Emptied after the reads above and before the write, so the count of requests below
        // covers the write and what follows it.
        f.http->send("DELETE", "/_sandbox/requests");

        FormBase form;
        // Exactly one effect counts as done, so a double create would settle as not done. The
        // captures of a coroutine lambda live in the lambda object and not in the coroutine, which
        // is why it is a named local that lasts until settle() has returned.
        auto reload = [this, route]() -> QCoro::Task<Settled> { co_return effects(route) == 1 ? Settled::Done : Settled::NotDone; };
        // A QCoro task starts running when it is called, not when it is awaited. The fault
        // therefore has to be armed above this line.
        auto sent0 = write(route);
        auto submitted = form.submit(std::move(sent0), QStringLiteral("common.saved"), reload);
        const FormBase::Result<void> r = settle(std::move(submitted));

        // The list is filtered by method because the reload may GET the same path: for "POST
        // /categories" the check of the effect reads /v1/categories as well.
        int sent = 0;
        for (const auto &item : f.requests(path))
            sent += item.toObject().value("method").toString() == method;
        QCOMPARE(sent, 1);
        QVERIFY(!form.busy());
        // A stored write has to look exactly like one whose reply came: the success message is
        // returned and no error is left on the form, although the request itself ended with a
        // network error.
        if (phase == "after_commit") {
            QCOMPARE(effects(route), 1);
            QCOMPARE(r.outcome, FormBase::Outcome::Done);
            QCOMPARE(form.outcome(), FormBase::Outcome::Done);
            QVERIFY(form.errorText().isEmpty());
            QCOMPARE(r.message, QStringLiteral("common.saved"));
        } else {
            QCOMPARE(effects(route), 0);
            QCOMPARE(r.outcome, FormBase::Outcome::NotDone);
            // The result and the form both have to carry the failure: the caller gets the network
            // error, and the user sees a text.
            QVERIFY(r.error && r.error->isNetworkError());
            QVERIFY(!form.errorText().isEmpty());
        }
    }

    // Fault: the table editor said "name_taken" for a table it had just created (the create
    // went out twice). A lost reply is now settled by the branch's tables: the editor closes as
    // if the reply had come, or shows the error with the typed name kept.
    void tableEditorTellsTheTruth_data()
    {
        // Deleting uses an existing table and creating uses a fresh form, so the two rows of each
        // phase go through different methods of the same editor.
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
        // The directory and the translator are declared before the container and the form after
        // it, so they are destroyed in the safe direction: form, container, then what the
        // container uses.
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
        // Loading a row with an id puts the form on an existing table. The create rows load
        // nothing and fill in the fields as a user would.
        if (remove) {
            form.load({{"id", "tb_9"}, {"name", "9"}, {"area", ""}, {"capacity", 4}, {"is_active", true}});
        } else {
            form.setName(QStringLiteral("T-99"));
            form.setCapacity(QStringLiteral("4"));
        }
        // The spy has to exist before the save or delete starts, because a signal sent earlier is
        // not recorded.
        QSignalSpy finished(&form, &TableEditorForm::finished);
        f.fault({{"method", route.section(' ', 0, 0)}, {"path", "/v1" + route.section(' ', 1)}, {"action", "drop"}, {"phase", phase}});
        auto task = remove ? form.deleteNow() : form.saveNow();
        const bool ok = settle(std::move(task));
        // The service and the form are checked separately against the phase. With a single
        // comparison between them, both being wrong in the same way would pass.
        QCOMPARE(effects(route), phase == "after_commit" ? 1 : 0);
        QCOMPARE(ok, phase == "after_commit");
        if (ok) {
            // The size is checked before first() is used, since first() on an empty list is not
            // allowed. A failed QCOMPARE leaves the test at once.
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().toString(), remove ? QStringLiteral("tables_admin.deleted") : QStringLiteral("tables_admin.created"));
            QVERIFY(form.errorText().isEmpty());
        } else {
            // When nothing was stored the editor must stay open: no finished signal, an error
            // text, and for a create the name as typed.
            QCOMPARE(finished.size(), 0);
            QCOMPARE(form.errorText(), QStringLiteral("errors.network"));
            if (!remove)
                QCOMPARE(form.name(), QStringLiteral("T-99"));
        }
    }

    // Fault: a settings save whose reply was lost said the network failed although the service
    // kept it. The reload of the settings now tells; a save not done keeps every edit.
    void settingsSaveIsSettled_data()
    {
        // The card name is also the last part of the path, so "bills" means a PUT to
        // /v1/settings/business/bills.
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("phase");
        for (const char *phase : {"after_commit", "before"})
            for (const char *card : {"payments", "bills", "delegation"})
                QTest::newRow(qPrintable(QString::fromLatin1(phase) + ": " + QString::fromLatin1(card))) << card << phase;
    }
    void settingsSaveIsSettled()
    {
        QFETCH(QString, card);
        QFETCH(QString, phase);
        Page page;
        openPage(page, QStringLiteral("owner@demo.pelvo.test"));
        // Declared after the page so that it is destroyed before the container it is attached to.
        BusinessSettingsViewModel vm;
        vm.attach(page.container.get());
        // The settings arrive after attach() has returned. Waiting here makes sure the edits below
        // start from loaded values.
        QTRY_VERIFY(vm.ready());
        QSignalSpy toasts(&vm, &BusinessSettingsViewModel::toastRequested);
        dropReply("PUT", "/v1/settings/business/" + card, phase);
        // Declared empty and filled by one of the branches. Each save starts as it is called, so
        // the spy and the fault stand above.
        QCoro::Task<> save;
        if (card == "payments") {
            vm.togglePaymentMethod("card", false);
            save = vm.savePayments();
        } else if (card == "bills") {
            vm.setServicePctText("12");
            save = vm.saveRules();
        } else {
            // Delegation has no separate edit step: the call switches and saves at once. That is
            // why the kept input below is checked for the other two cards.
            save = vm.delegate(true);
        }
        finish(std::move(save));
        const QJsonObject now = serverSettings();
        // Each card is judged by the one field its edit changes: "card" gone from the enabled
        // methods, a service charge of 12, or "payments" in the manager's list.
        const bool applied = card == "payments" ? !now.value("payments").toObject().value("enabled_methods").toArray().contains("card")
                             : card == "bills"  ? now.value("bills").toObject().value("service_charge_pct").toInt() == 12
                                                : now.value("delegation").toObject().value("manager").toArray().contains("payments");
        QCOMPARE(applied, phase == "after_commit");
        QCOMPARE(toasts.size(), 1);
        // The second argument of the toast is true for an error, so it must be the opposite of
        // applied. The first argument is the message key.
        QCOMPARE(toasts.first().at(1).toBool(), !applied);
        QCOMPARE(vm.outcome(), applied ? FormBase::Outcome::Done : FormBase::Outcome::NotDone);
        if (applied) {
            QCOMPARE(toasts.first().first().toString(), card == "delegation" ? QStringLiteral("settings.delegated") : QStringLiteral("common.saved"));
        } else {
            QCOMPARE(toasts.first().first().toString(), QStringLiteral("errors.network"));
            // What was typed or switched stays for another try.
            if (card == "payments")
                QVERIFY(vm.canSavePayments() && !vm.currentMethods().contains("card"));
            if (card == "bills")
                QCOMPARE(vm.servicePctText(), QStringLiteral("12"));
        }
        // Both flags have to be down in either phase, or the page would stay locked after a lost
        // reply.
        QVERIFY(!vm.saving() && !vm.busy());
    }

    // Fault: switching two-factor on or off with a lost reply showed a network error although
    // the service had switched it. The status read again now tells; not done keeps the password
    // and the code typed.
    void twoFactorChangeIsSettled_data()
    {
        QTest::addColumn<bool>("turnOn");
        QTest::addColumn<QString>("phase");
        QTest::newRow("enable, dropped after commit") << true << "after_commit";
        QTest::newRow("enable, dropped before commit") << true << "before";
        QTest::newRow("disable, dropped after commit") << false << "after_commit";
        QTest::newRow("disable, dropped before commit") << false << "before";
    }
    void twoFactorChangeIsSettled()
    {
        QFETCH(bool, turnOn);
        QFETCH(QString, phase);
        Page page;
        openPage(page, QStringLiteral("owner@demo.pelvo.test"));
        const QByteArray bearer = "Bearer " + f.api->accessToken().value_or(QString()).toUtf8();
        // Asks the sandbox for the user's current code, in place of the authenticator app a person
        // would read it from. It depends on the setup request below having been made.
        auto code = [&] { return f.http->send("GET", "/_sandbox/totp/" + page.user->id()).json.value("code").toString(); };
        auto post = [&](const QString &path, const QJsonObject &body) {
            return f.http->send("POST", path, QJsonDocument(body).toJson(), {{"Authorization", bearer}, {"Content-Type", "application/json"}}).status;
        };
        // Both directions need the setup first. The rows that switch off also enable it here, so
        // that there is something to disable; these requests go out before the fault is armed and
        // are not affected by it.
        QCOMPARE(post("/v1/me/totp/setup", {{"current_password", "Pelvo-Demo-2026"}}), 200);
        if (!turnOn)
            QCOMPARE(post("/v1/me/totp/enable", {{"code", code()}}), 200);
        SecurityViewModel vm;
        vm.attach(page.container.get());
        QTRY_VERIFY(vm.status()->hasData());
        // Confirms that the view-model starts from the opposite of what the row asks for.
        // Otherwise the final state could match without any change.
        QCOMPARE(vm.status()->enabled(), !turnOn);
        QSignalSpy toasts(&vm, &SecurityViewModel::toastRequested);
        const QString path = turnOn ? QStringLiteral("/v1/me/totp/enable") : QStringLiteral("/v1/me/totp/disable");
        dropReply("POST", path, phase);
        f.http->send("DELETE", "/_sandbox/requests");
        // Read once and kept, because such codes change with time. The check at the end compares
        // with what was typed, not with a code fetched later.
        const QString typed = code();
        if (turnOn) {
            // There is no task to wait for in this direction, since setting the full code sends
            // the request by itself. The wait below covers it.
            vm.setSetupCode(typed); // the sixth digit sends it
        } else {
            vm.setPassword(QStringLiteral("Pelvo-Demo-2026"));
            vm.setDisableCode(typed);
            finish(vm.disable());
        }
        // Waits for both conditions: an outcome says the change has run its course, and not busy
        // says the page can be used again. Not being busy alone is also true before anything has
        // started.
        QTRY_VERIFY(vm.outcome() != FormBase::Outcome::None && !vm.busy());

        int sent = 0;
        for (const auto &item : f.requests(path))
            sent += item.toObject().value("method").toString() == "POST";
        QCOMPARE(sent, 1);
        SecurityRepository repository(f.api.get());
        // Asks the service anew with the fixture's own client instead of trusting the view-model's
        // status.
        const bool on = settle(repository.totpEnabled()).value();
        // Works for both directions. Switching off and stored gives on = false and turnOn = false,
        // so applied is true; switching off and dropped early leaves on = true, so it is false.
        const bool applied = on == turnOn;
        QCOMPARE(applied, phase == "after_commit");
        QCOMPARE(vm.outcome(), applied ? FormBase::Outcome::Done : FormBase::Outcome::NotDone);
        // Retried for a while because the status shown on the page may be updated a little after
        // the outcome is set.
        QTRY_COMPARE(vm.status()->enabled(), on);
        if (applied) {
            QVERIFY(vm.errorText().isEmpty());
            QCOMPARE(toasts.size(), 1);
            QCOMPARE(toasts.first().first().toString(), turnOn ? QStringLiteral("security.enabled") : QStringLiteral("security.disabled"));
            // The flag belongs to switching on, so a settled disable has to leave it false.
            QCOMPARE(vm.justEnabled(), turnOn);
        } else {
            QCOMPARE(vm.errorText(), QStringLiteral("errors.network"));
            QCOMPARE(toasts.size(), 0);
            // After a failed try the typed code has to be in its own field still, and for
            // disabling the password too, so the user can send again without typing.
            QCOMPARE(turnOn ? vm.setupCode() : vm.disableCode(), typed);
            if (!turnOn)
                QCOMPARE(vm.password(), QStringLiteral("Pelvo-Demo-2026"));
        }
    }

    // A container whose own session controller signs `email` in, realtime channel and all.
    AuthController *signInThroughTheController(Page &page, const QString &email)
    {
        // Differs from openPage() in that the session is made by the controller itself, so a test
        // can watch it end. Returns null when the start or the login fails, and the caller has to
        // check that. The pointer is the container's and is good only as long as the page lives.
        page.tr.setTableLoader([](const QString &) { return QJsonObject(); });
        page.tr.start(nullptr, QStringLiteral("en"));
        page.container = std::make_unique<AppContainer>(AppContainer::Options{f.server->baseUrl(), {}},
                                                        std::make_unique<QSettings>(page.dir.filePath("p.ini"), QSettings::IniFormat),
                                                        &page.tr);
        page.container->setSecureStore(new MemorySecureStore);
        AuthController *auth = page.container->authController();
        // Waits up to 8 seconds for the controller to settle as signed out. A login sent while it
        // is still starting could be mixed up with that start.
        if (!QTest::qWaitFor([auth] { return auth->state().kind() == AuthState::Kind::signedOut; }, 8000))
            return nullptr;
        // The login yields an optional error, so an empty result is success. The signed-in state
        // is checked as well, because having no error is not yet a session.
        const std::optional<ApiError> error = settle(auth->login(email, QStringLiteral("Pelvo-Demo-2026"), QStringLiteral("demo")));
        if (error || !auth->isSignedIn())
            return nullptr;
        // Copies the token as it is now. If the controller gets another one later, the fixture's
        // client does not follow.
        f.api->setAccessToken(page.container->apiClient()->accessToken().value_or(QString()));
        return auth;
    }

    // Fault: an account deletion whose reply was lost told of a network error, or ended at the
    // sign-in page as an expired session, although the account was gone. Settled, it ends as a
    // deletion does: signed out with "account_deleted"; not done, the page keeps what was typed.
    void accountDeletionIsSettled_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::newRow("dropped after commit") << "after_commit";
        QTest::newRow("dropped before commit") << "before";
    }
    void accountDeletionIsSettled()
    {
        QFETCH(QString, phase);
        Page page;
        AuthController *auth = signInThroughTheController(page, QStringLiteral("waiter@demo.pelvo.test"));
        QVERIFY(auth);
        DeleteAccountViewModel vm;
        // Set up through the container, so the view-model works on the same session whose end is
        // checked below.
        vm.attach(page.container.get());
        vm.setPassword(QStringLiteral("Pelvo-Demo-2026"));
        QVERIFY(vm.canSubmit());
        dropReply("DELETE", "/v1/me", phase);
        f.http->send("DELETE", "/_sandbox/requests");
        finish(vm.deleteNow());

        // Counted before the new login below and filtered to DELETE, since reading the user goes
        // to the same path.
        int sent = 0;
        for (const auto &item : f.requests("/v1/me"))
            sent += item.toObject().value("method").toString() == "DELETE";
        QCOMPARE(sent, 1);
        // Tells whether the account exists by signing in anew: a reply without a session means it
        // is gone. This does not use the controller's session, which may itself have ended.
        const bool gone = f.login(QStringLiteral("waiter@demo.pelvo.test")).value("session").toObject().isEmpty();
        QCOMPARE(gone, phase == "after_commit");
        if (gone) {
            QCOMPARE(vm.outcome(), FormBase::Outcome::Done);
            QCOMPARE(auth->state().kind(), AuthState::Kind::signedOut);
            // The notice separates a deletion from an expired session. Both end signed out, so
            // checking the state alone would not notice the wrong message.
            QCOMPARE(auth->state().noticeOrEmpty(), QString::fromLatin1(AuthController::kNoticeAccountDeleted));
            // A late automatic sign-out does not put another notice over it.
            QTest::qWait(200);
            QCOMPARE(auth->state().noticeOrEmpty(), QString::fromLatin1(AuthController::kNoticeAccountDeleted));
        } else {
            QCOMPARE(vm.outcome(), FormBase::Outcome::NotDone);
            // Nothing was deleted, so the session must survive the failed try, and the page has to
            // be ready to send again with the password as typed.
            QVERIFY(auth->isSignedIn());
            QCOMPARE(vm.errorText(), QStringLiteral("errors.network"));
            QCOMPARE(vm.password(), QStringLiteral("Pelvo-Demo-2026"));
            QVERIFY(vm.canSubmit());
        }
    }

    // Fault: scheduling the company's deletion, or restoring it, with a lost reply showed an
    // error although the service had done it. The user read again now tells.
    void companyDeletionIsSettled_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("phase");
        QTest::newRow("schedule, dropped after commit") << false << "after_commit";
        QTest::newRow("schedule, dropped before commit") << false << "before";
        QTest::newRow("restore, dropped after commit") << true << "after_commit";
        QTest::newRow("restore, dropped before commit") << true << "before";
    }
    void companyDeletionIsSettled()
    {
        QFETCH(bool, restore);
        QFETCH(QString, phase);
        Page page;
        AuthController *auth = signInThroughTheController(page, QStringLiteral("owner@demo.pelvo.test"));
        QVERIFY(auth);
        const QByteArray bearer = "Bearer " + f.api->accessToken().value_or(QString()).toUtf8();
        // A restore needs a deletion to cancel, so it is scheduled here with a plain request
        // before the fault is armed. The controller then has to read the user again, because that
        // request went past it. An empty result from the refresh means no error.
        if (restore) {
            const QJsonObject body{{"current_password", "Pelvo-Demo-2026"}, {"confirm_slug", "demo"}};
            QCOMPARE(f.http->send("DELETE", "/v1/me/company", QJsonDocument(body).toJson(),
                                  {{"Authorization", bearer}, {"Content-Type", "application/json"}}).status, 200);
            QVERIFY(!settle(auth->refreshCurrentUser()));
        }
        // Pending at the start means a row that restores, and not pending means a row that
        // schedules, so each one begins in the opposite of its goal.
        QCOMPARE(auth->currentUser()->tenant().deletionPending(), restore);
        DeleteCompanyViewModel vm;
        vm.attach(page.container.get());
        QTRY_VERIFY(vm.status() && vm.status()->hasData());
        QSignalSpy toasts(&vm, &DeleteCompanyViewModel::toastRequested);
        const QString method = restore ? QStringLiteral("POST") : QStringLiteral("DELETE");
        const QString path = restore ? QStringLiteral("/v1/me/company/restore") : QStringLiteral("/v1/me/company");
        dropReply(method.toLatin1(), path, phase);
        f.http->send("DELETE", "/_sandbox/requests");
        if (restore) {
            finish(vm.cancelScheduled());
        } else {
            // Typed in capitals and with spaces around it, while the slug is "demo". The form has
            // to accept it, and further down a failed try must still show this exact text and not
            // a tidied one.
            vm.setSlugText(QStringLiteral(" DEMO "));
            vm.setPassword(QStringLiteral("Pelvo-Demo-2026"));
            QVERIFY(vm.canSubmit());
            finish(vm.schedule());
        }
        // Scheduling and restoring use different methods and paths, so the count follows the row.
        // The DELETE that prepared a restore is on another path and is not counted.
        int sent = 0;
        for (const auto &item : f.requests(path))
            sent += item.toObject().value("method").toString() == method;
        QCOMPARE(sent, 1);
        // The service marks a pending deletion by the presence of this field, so the test asks
        // whether it is there and not what it holds.
        const bool pending = f.http->send("GET", "/v1/me", {}, {{"Authorization", bearer}}).json.value("tenant").toObject().contains("deletion_due_at");
        // Schedule and stored gives pending = true against restore = false, so applied. Restore
        // and stored gives false against true, also applied. If the write was dropped early,
        // pending still equals restore and the result is false.
        const bool applied = pending != restore;
        QCOMPARE(applied, phase == "after_commit");
        QCOMPARE(vm.outcome(), applied ? FormBase::Outcome::Done : FormBase::Outcome::NotDone);
        // The page has to agree with the service in both phases, also when the outcome is a
        // failure.
        QCOMPARE(vm.pending(), pending);
        if (applied) {
            QCOMPARE(toasts.size(), 1);
            QCOMPARE(toasts.first().first().toString(), restore ? QStringLiteral("company_delete.cancelled") : QStringLiteral("company_delete.scheduled"));
            QVERIFY(vm.errorText().isEmpty());
        } else {
            QCOMPARE(toasts.size(), 0);
            QCOMPARE(vm.errorText(), QStringLiteral("errors.network"));
            if (!restore) {
                QCOMPARE(vm.password(), QStringLiteral("Pelvo-Demo-2026"));
                QCOMPARE(vm.slugText(), QStringLiteral(" DEMO "));
            }
        }
    }

    // Fault: a reply or a hide whose answer was lost was put back on the card although the
    // service kept it. The review read again now goes in its place and tells the outcome.
    void reviewChangeIsSettled_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QString>("phase");
        QTest::newRow("hide, dropped after commit") << true << "after_commit";
        QTest::newRow("hide, dropped before commit") << true << "before";
        QTest::newRow("reply, dropped after commit") << false << "after_commit";
        QTest::newRow("reply, dropped before commit") << false << "before";
    }
    void reviewChangeIsSettled()
    {
        QFETCH(bool, hide);
        QFETCH(QString, phase);
        f.signInOwner();
        // The review is planted through the sandbox, so the test knows its id and its starting
        // state: visible and without a reply.
        const HttpAnswer posted = f.http->sendJson("POST", "/_sandbox/reviews", {{"branch_id", "br_1"}, {"rating", 4}, {"comment", "Nice"}});
        QCOMPARE(posted.status, 201);
        const QString id = posted.json.value("id").toString();
        ReviewsRepository repository(f.api.get());
        // The holder reaches the service through these functions. They refer to the repository by
        // reference, so the repository is declared above the holder and outlives it.
        ReviewsHolder::Calls calls;
        calls.fetch = [&repository](QString branch, std::optional<QDateTime> before, bool cafe, int limit, std::optional<QString> product,
                                    std::optional<int> rating, std::optional<ReviewStatus> status) {
            return repository.fetchReviews(branch, before, cafe, limit, product, rating, status);
        };
        calls.putReply = [&repository](QString review, QString text) { return repository.putReviewReply(review, text); };
        calls.setHidden = [&repository](QString review, bool hidden) { return repository.setReviewHidden(review, hidden); };
        ReviewsHolder reviews(std::move(calls), nullptr, QStringLiteral("br_1"), ReviewFilter(), QStringLiteral("us_1"));
        // The holder loads its list after it is made, so the review is not there right away.
        // Reading it before this wait would dereference an empty optional.
        QTRY_VERIFY(reviews.reviewById(id).has_value());
        // A copy, taken before the change, so it keeps the old state while the holder's own entry
        // may already show the new one.
        const Review shown = *reviews.reviewById(id);
        // Taken before the write, because the expected count is worked out from it: unchanged or
        // exactly one more.
        const qint64 hiddenBefore = reviews.data()->summary().hiddenCount();
        const QString method = hide ? QStringLiteral("PATCH") : QStringLiteral("PUT");
        const QString path = "/v1/reviews/" + id + (hide ? "" : "/reply");
        dropReply(method, path, phase);

        FormBase form;
        // One test of the review serves twice: the holder uses it to decide the outcome, and the
        // check at the end uses it on the card. The text is compared without spaces, though "
        // Thank you " is sent.
        auto applied = [hide](const Review &r) { return hide ? r.isHidden() : r.reply() && r.reply()->text() == "Thank you"; };
        // The change starts on this line, so the fault is already armed. The wrapper brings both
        // kinds of change to the one result type that submit() takes here.
        auto write = asWriteResult(hide ? reviews.changeReviewVisibility(shown, true) : reviews.saveReviewReply(shown, " Thank you "));
        // Runs when the reply is lost: the holder reads the review again and answers whether the
        // change is in it. The lambda refers to locals, so it has to be used up within this
        // function, which settle() below makes sure of.
        auto check = [&]() { return reviews.settleReview(shown, applied); };
        const FormBase::Result<void> r = settle(form.submit(std::move(write), QStringLiteral("reviews.hidden_toast"), check));

        // Looks straight into the server's state, without any request, so neither a fault nor the
        // client can influence the answer.
        const QJsonObject stored = f.server->state().collection(QStringLiteral("reviews")).value(id);
        const bool kept = hide ? stored.value("status").toString() == "hidden" : stored.value("reply").isObject();
        QCOMPARE(kept, phase == "after_commit");
        QCOMPARE(r.outcome, kept ? FormBase::Outcome::Done : FormBase::Outcome::NotDone);
        // The card shows what the service holds, and the hidden count follows it.
        QCOMPARE(applied(*reviews.reviewById(id)), kept);
        if (hide)
            QCOMPARE(reviews.data()->summary().hiddenCount(), hiddenBefore + (kept ? 1 : 0));
        // A reply is saved with PUT, which the network layer may repeat, so the number of requests
        // is fixed for the PATCH of a hide alone.
        if (hide) {
            int sent = 0;
            for (const auto &item : f.requests(path))
                sent += item.toObject().value("method").toString() == method;
            QCOMPARE(sent, 1);
        }
    }

    // The feature forms and pages on their own writes: after a lost reply each tells what the
    // service holds, and one that was not applied keeps what was typed.
    void featureWritesTellTheTruth_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("phase");
        // Ten flows in two phases make 20 rows. A flow name has to match both the route table and
        // a branch of the test below.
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
        // Two flows share a route, branch price and availability, because both change the
        // product's record for one branch. They differ in the field that is checked afterwards.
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
        // Read before the write for the QR flow, which passes it to the page and later checks
        // whether the token has changed.
        const QString tokenBefore = record("/v1/branches/br_1/tables", "tb_1").value("qr_code").toString();
        // The order of the ids as the service lists them is the reference for the reorder flow. It
        // has to be read before the move.
        QStringList orderBefore;
        for (const auto &item : f.http->send("GET", "/v1/categories", {}, {{"Authorization", "Bearer " + f.api->accessToken()->toUtf8()}})
                                    .json.value("items")
                                    .toArray())
            orderBefore << item.toObject().value("id").toString();
        // The network layer may send a PUT again: the fault holds for its repeats too.
        f.fault({{"method", method}, {"path", path}, {"action", "drop"}, {"phase", phase}, {"count", method == "PUT" ? 4 : 1}});
        // Comes after the reads above, so the count at the end starts from an empty list.
        f.http->send("DELETE", "/_sandbox/requests");

        // Each branch fills these two in its own way, from a form's result, a signal or a toast.
        // The checks at the end of the test can then be the same for all flows.
        bool done = false;
        QString error;
        if (flow == "new category") {
            CategoryEditorForm form(container, nullptr);
            // An empty row starts a new category. The name is set after it, so starting the form
            // cannot clear it.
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
            // Here success is read from the signal that asks to close the page, since save() and
            // remove() are not awaited by the test.
            StaffDetailViewModel form;
            form.attach(container);
            form.setMember(StaffMember::fromJson(record("/v1/staff", "us_3")).value());
            QSignalSpy closed(&form, &StaffDetailViewModel::closeRequested);
            if (flow == "member edit") {
                form.setName(QStringLiteral("Emre Yıldız"));
                form.save();
            } else {
                form.remove();
            }
            // The condition is checked at once and then repeated, so this relies on the form being
            // busy by the time save() or remove() has returned.
            QTRY_VERIFY(!form.busy());
            done = closed.size() == 1;
            error = form.errorText();
            if (flow == "member edit") {
                QCOMPARE(form.name(), QStringLiteral("Emre Yıldız"));
                // The name has letters outside ASCII, so the row also covers that the text reaches
                // the service unharmed. Comparing against applied checks both phases in one line.
                QCOMPARE(record("/v1/staff", "us_3").value("name").toString() == u"Emre Yıldız", applied);
            } else {
                QCOMPARE(effects(route), applied ? 1 : 0);
            }
        } else if (flow == "product removal") {
            ProductEditorForm form(container, nullptr);
            // The row is made up apart from its id: a removal needs to know which product, and the
            // name and price play no part in the check.
            form.start(QStringLiteral("ca_1"), {{"id", "pr_1"}, {"name", "x"}, {"price", 100}}, {});
            done = settle(form.deleteNow());
            error = form.errorText();
            QCOMPARE(effects(route), applied ? 1 : 0);
        } else if (flow == "branch price") {
            BranchPriceForm form(container, nullptr);
            form.setBranchId(QStringLiteral("br_1"));
            form.start({{"id", "pr_1"}, {"name", "x"}, {"price", 100}});
            // Prices are typed in whole units and stored in hundredths: "77" has to arrive as
            // 7700.
            form.setPrice(QStringLiteral("77"));
            done = settle(form.apply(EditorAction::save));
            error = form.errorText();
            QCOMPARE(form.price(), QStringLiteral("77"));
            QCOMPARE(record("/v1/products?branch_id=br_1", "pr_1").value("price_override").toDouble() == 7700, applied);
        } else if (flow == "availability" || flow == "category order") {
            // The branch is chosen before the page is made, and the wait below makes sure that its
            // products are loaded before one is switched.
            container->selectedBranch()->select(QStringLiteral("br_1"));
            MenuAdminViewModel page(container, nullptr);
            QTRY_VERIFY(page.hasBranch() && !page.products().isEmpty());
            QSignalSpy toasts(&page, &MenuAdminViewModel::toast);
            if (flow == "availability") {
                done = settle(page.setAvailableNow(QStringLiteral("pr_1"), false));
                // The product is available at the start, so the expected value is the opposite of
                // applied: false once stored, still true when the write was dropped.
                QCOMPARE(record("/v1/products?branch_id=br_1", "pr_1").value("is_available").toBool(), !applied);
            } else {
                // The move goes by position, so all the categories have to be loaded first. Moving
                // 0 to 1 in a shorter list could mean something else than in the service's.
                QTRY_COMPARE(page.categoryCount(), int(orderBefore.size()));
                page.setReorderMode(true);
                // The result of the move is not taken alone: the page's outcome has to say done as
                // well.
                done = settle(page.moveNow(0, 1)) && page.outcome() == FormBase::Outcome::Done;
                QStringList now;
                for (const auto &item : f.http->send("GET", "/v1/categories", {}, {{"Authorization", "Bearer " + f.api->accessToken()->toUtf8()}})
                                            .json.value("items")
                                            .toArray())
                    now << item.toObject().value("id").toString();
                QCOMPARE(now == orderBefore, !applied);
            }
            // This page is silent on success and shows one toast on failure. The size is checked
            // first, so that first() below has an entry to read.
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
                // The link comes back only if the new code is known to be in place, so an empty
                // result means the rotation did not happen. The service's token is then compared
                // with the one read before.
                const std::optional<QString> link = settle(page.rotateNow(QStringLiteral("tb_1"), tokenBefore));
                done = link.has_value();
                const QString token = record("/v1/branches/br_1/tables", "tb_1").value("qr_code").toString();
                QCOMPARE(token != tokenBefore, applied);
            }
            // Unlike the menu page, this one shows a toast in both cases, and its second argument
            // tells an error from a success.
            QCOMPARE(toasts.size(), 1);
            QCOMPARE(toasts.first().at(1).toBool(), !applied);
            error = applied ? QString() : toasts.first().first().toString();
        }
        // From here on the checks hold for every flow: the client's verdict must match the phase
        // that was set for the service.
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
        // Stands in for a reload that could not find out. It answers the same whatever the service
        // holds, and here the category was in fact stored.
        auto unclear = []() -> QCoro::Task<Settled> { co_return Settled::Unclear; };
        auto first = write("POST /categories");
        auto submitted = form.submit(std::move(first), QStringLiteral("common.saved"), unclear);
        const FormBase::Result<void> r = settle(std::move(submitted));
        QCOMPARE(r.outcome, FormBase::Outcome::Unclear);
        QCOMPARE(form.errorText(), QString::fromLatin1(FormBase::kUnclearKey));
        // A refusal with a reply is no unknown outcome: nothing is reloaded.
        bool reloaded = false;
        // This fault sends a real answer with status 409 instead of cutting the connection, so the
        // client knows that the write was refused.
        f.fault({{"method", "POST"}, {"path", "/v1/categories"}, {"action", "error"}, {"status", 409}, {"code", "name_taken"}});
        // Would report done if it were asked. A result of not done together with the flag still
        // false shows that the form went by the refusal alone.
        auto probe = [&reloaded]() -> QCoro::Task<Settled> {
            reloaded = true;
            co_return Settled::Done;
        };
        // The same form is used again after an unclear outcome, so this also covers that such an
        // outcome does not block the next try.
        auto second = write("POST /categories");
        auto refused = form.submit(std::move(second), QStringLiteral("common.saved"), probe);
        const FormBase::Result<void> r2 = settle(std::move(refused));
        QCOMPARE(r2.outcome, FormBase::Outcome::NotDone);
        QVERIFY(!reloaded);
    }
};

// Makes the application object and runs all the private slots. The class with Q_OBJECT is defined
// in a source file, so the generated moc code has to be included at the end, after the class.
QTEST_MAIN(TestWritesOnce)
#include "tst_writes_once.moc"
