/*
 * Drives the menu administration classes against a sandbox service started for each test function.
 * A test signs in one or more terminals, each with its own container, then works through the menu
 * repository, an editor form or the page model. It then compares three views: what the terminal
 * shows, the request bodies the sandbox logged and, in places, the service's stored state. Faults
 * are registered before the call they should hit. Work is asynchronous, so a test either settles a
 * task or spins the event loop until a condition holds.
 */
#include "netfixture.h"

#include "menueditors.h"
#include "menuviewmodel.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/catalogholders.h"
#include "providers/catalogservices.h"
#include "providers/selectedbranchholder.h"
#include "realtime/realtimeservice.h"
#include "repositories/catalog/catalogrepository.h"

#include <QBuffer>
#include <QFile>
#include <QSignalSpy>
#include <QImage>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

namespace {

// Encodes a plain 64 by 48 image in memory. Each call draws the same picture, so a test can upload
// one result and compare the stored bytes with a second call.
QByteArray pngBytes()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One signed-in terminal: its container against the shared sandbox.
struct Terminal {
    // Members are destroyed in reverse order, so the container goes before the translator it was
    // given as a raw pointer and before the directory that holds its settings file.
    QTemporaryDir dir;
    std::unique_ptr<Translator> tr;
    std::unique_ptr<AppContainer> container;
    std::optional<AppUser> user;

    // Call once, before any other use: menu() goes through the container created here. The user
    // source captures this, so the terminal must stay where it is in memory afterwards.
    void start(NetFixture &f, bool realtime)
    {
        tr = std::make_unique<Translator>();
        // The same small table serves whatever language is asked for. A key it lacks comes out as
        // the key itself, which is why tests expect toasts such as "common.saved" or
        // "errors.generic" beside real texts such as "conflict".
        tr->setTableLoader([](const QString &) {
            return QJsonDocument::fromJson(R"({"errors":{"invalid_image":"refused photo","network":"offline","invalid_name":"bad name"},"menu":{"reorder_conflict":"conflict"}})").object();
        });
        tr->start(nullptr, QStringLiteral("en"));
        // Settings go to a file in this terminal's own directory, so two terminals in one test
        // share the service but not their preferences.
        container = std::make_unique<AppContainer>(AppContainer::Options{f.server->baseUrl(), {}},
                                                   std::make_unique<QSettings>(dir.filePath("p.ini"), QSettings::IniFormat), tr.get());
        container->setSecureStore(new MemorySecureStore);
        const QJsonObject reply = f.login(QStringLiteral("owner@demo.pelvo.test"));
        user = AppUser::fromJson(reply.value("user").toObject()).value();
        // The lambda reads the member when it is called, so a later change of user is seen without
        // setting the source again.
        container->setCurrentUserSource([this] { return user; });
        container->apiClient()->setAccessToken(reply.value("session").toObject().value("access_token").toString());
        // Comes last because the access token must already be in place when the realtime service
        // starts. Tests that pass false get no realtime connection from here.
        if (realtime)
            container->realtimeService()->startRealtime();
    }
    MenuRepository *menu() const { return container->catalogServices()->menuRepository(); }
};

// Keeps the order of the entries, so two results can be compared as sequences and not only as
// sets.
QStringList idsOf(const QList<ReorderEntry> &entries)
{
    QStringList out;
    for (const ReorderEntry &e : entries)
        out << e.id;
    return out;
}

} // namespace

// Menu administration against the sandbox: the photo chain, the editors' bodies, the reorder
// saves and what another terminal sees.
class TestMenuAdmin : public QObject
{
    Q_OBJECT
    NetFixture f;
    // Belongs to the test object and not to a terminal, so a photo file written here stays on disk
    // for the whole test that uses it.
    QTemporaryDir m_files;

    // The last write's body: the reload after it may already be logged too.
    QJsonObject lastBody(const QString &path)
    {
        const QJsonArray items = f.requests(path);
        // Walks from the newest request back and skips reads: after a PUT followed by a GET it
        // returns the PUT's body. The signed index lets the loop end at -1, also for an empty log.
        // With no write logged the result is an empty object.
        for (qsizetype i = items.size() - 1; i >= 0; --i)
            if (items.at(i).toObject().value("method").toString() != u"GET")
                return items.at(i).toObject().value("body").toObject();
        return {};
    }
    // Reads the order through a freshly signed-in terminal, so the answer comes from the service
    // and not from the state of the terminal under test. A failed fetch gives an empty list, which
    // then fails the caller's comparison.
    QStringList categoryOrder()
    {
        Terminal probe;
        probe.start(f, false);
        CatalogRepository repository(probe.container->apiClient());
        const auto result = settle(repository.fetchCategories());
        QStringList ids;
        if (result.isOk())
            for (const Category &c : result.value())
                ids << c.id();
        return ids;
    }

private slots:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    // A product saved with a photo on one terminal shows, with the photo, in another terminal's
    // branch list once "catalog.changed" arrives.
    void productWithPhotoReachesAnotherTerminal()
    {
        Terminal admin, floor;
        admin.start(f, false);
        floor.start(f, true);
        // The feed must be connected before the product is saved, or the change event could pass
        // before this terminal listens.
        QTRY_VERIFY_WITH_TIMEOUT(floor.container->realtimeService()->status() == RealtimeStatus::connected, 10000);
        QSignalSpy events(floor.container->realtimeService(), &RealtimeFeed::eventReceived);
        // Held until the end of the test, because the checks below read the branch list through
        // this lease and see its reloads there.
        auto lease = floor.container->catalogServices()->branchProducts()->lease(QStringLiteral("br_1"));
        QTRY_VERIFY(lease->hasData());
        // Taken once the first load is in, so the later check can ask for exactly one more
        // product.
        const qsizetype before = lease->data()->size();

        // No id means a new product. The id the service gives it comes back in the result and is
        // used for the photo and all the lookups below.
        const auto saved = settle(admin.menu()->saveProduct(std::nullopt, productBody("ca_1", "Simit", 1500, "", {}, true, QMap<QString, LocalizedText>{})));
        QVERIFY(saved.isOk());
        const auto photo = settle(admin.menu()->setProductPhoto(saved.value().id(), PickedPhoto{pngBytes(), "image/png", "a.png"}));
        QVERIFY2(photo.isOk(), qPrintable(photo.isErr() ? photo.error().toString() : QString()));
        QVERIFY(photo.value().imageUrl());
        // The grant's fields went as text parts before the file; the stored bytes are the photo's.
        const HttpAnswer stored = f.http->send("GET", QUrl(*photo.value().imageUrl()).path());
        QCOMPARE(stored.body, pngBytes());
        // The upload request names only the content type; the file name "a.png" is not part of its
        // body.
        QCOMPARE(lastBody("/v1/products/" + saved.value().id() + "/image-upload"), (QJsonObject{{"content_type", "image/png"}}));

        // Looks the product up afresh on each call and returns a copy, since a reload may replace
        // the list between two polls. Nullopt covers both a list without data and a list without
        // the product.
        auto shown = [&]() -> std::optional<Product> {
            if (lease->data())
                for (const Product &p : *lease->data())
                    if (p.id() == saved.value().id())
                        return p;
            return std::nullopt;
        };
        // The product can appear before its photo does, so both are awaited together; the left
        // side guards the dereference on the right.
        QTRY_VERIFY_WITH_TIMEOUT(shown() && shown()->imageUrl(), 10000);
        QCOMPARE(lease->data()->size(), before + 1);
        QCOMPARE(shown()->name(), QStringLiteral("Simit"));
        // There were two writes, the product and then its photo, and one event is expected for
        // each.
        QCOMPARE(events.size(), 2);
    }

    // A storage refusal ends the chain as invalid_image with the storage's status; the key is not set.
    void refusedUploadSetsNoKey()
    {
        Terminal admin;
        admin.start(f, false);
        // Hits the file upload itself, the step between asking for the upload and setting the
        // image on the product.
        f.fault({{"path", "/_storage/upload"}, {"action", "error"}, {"status", 403}, {"code", "access_denied"}});
        const auto photo = settle(admin.menu()->setProductPhoto("pr_1", PickedPhoto{pngBytes(), "image/png", "a.png"}));
        QVERIFY(photo.isErr());
        QCOMPARE(photo.error().code(), QStringLiteral("invalid_image"));
        QCOMPARE(photo.error().statusCode(), 403);
        // The image path is where the key would be set, so an empty log there shows that the chain
        // stopped at the upload.
        QCOMPARE(f.requests("/v1/products/pr_1/image").size(), 0);
    }

    // Removing a photo is one call; a product without one sends nothing from the editor.
    void photoRemoval()
    {
        Terminal admin;
        admin.start(f, false);
        // Gives the product a photo first, so that the missing URL after the removal is a real
        // change.
        const auto photo = settle(admin.menu()->setProductPhoto("pr_2", PickedPhoto{pngBytes(), "image/png", "a.png"}));
        QVERIFY(photo.isOk());
        const auto removed = settle(admin.menu()->setProductPhoto("pr_2", std::nullopt));
        QVERIFY(removed.isOk());
        QVERIFY(!removed.value().imageUrl());

        ProductEditorForm form(admin.container.get(), nullptr);
        form.start("ca_1", {{"id", "pr_3"}, {"name", "X"}, {"price", 1000.0}, {"imageUrl", ""}}, {});
        form.removePhoto();
        // The save itself must succeed. Only the photo step is skipped, which the empty log of the
        // image path shows.
        QVERIFY(settle(form.saveNow()));
        QCOMPARE(f.requests("/v1/products/pr_3/image").size(), 0);
    }

    // The editors keep what they did not edit: the other languages, the English description of a
    // category, its station when its entry was not known.
    void editorsKeepStoredTranslations()
    {
        Terminal admin;
        admin.start(f, false);
        CatalogIndexHolder *index = admin.container->catalogServices()->catalogIndex();
        // The forms take the English texts from this index, so it must be loaded before they
        // start.
        QTRY_VERIFY(index->hasData());

        ProductEditorForm product(admin.container.get(), nullptr);
        product.start("ca_1", {{"id", "pr_1"}, {"name", "Serpme Kahvaltı"}, {"price", 65000.0}, {"isActive", true}}, {});
        // The map given to start() holds no English name, so this value can only have come from
        // the index.
        QCOMPARE(product.nameEn(), QStringLiteral("Turkish breakfast spread"));
        product.setNameEn("Breakfast spread");
        QVERIFY(settle(product.saveNow()));
        const QJsonObject sent = lastBody("/v1/products/pr_1");
        // Only the English name was edited, yet the description goes out with it. Sending the name
        // alone would lack the stored description.
        QCOMPARE(sent.value("translations").toObject(),
                 (QJsonObject{{"en", QJsonObject{{"name", "Breakfast spread"}, {"description", "A full breakfast for the table"}}}}));
        QCOMPARE(sent.value("price").toInteger(), 65000);

        CategoryEditorForm category(admin.container.get(), nullptr);
        category.start({{"id", "ca_1"}, {"name", "Kahvaltı"}, {"icon", "🍳"}, {"isActive", true}});
        QCOMPARE(category.nameEn(), QStringLiteral("Breakfast"));
        category.setNameEn("Breakfasts");
        QVERIFY(settle(category.saveNow()));
        const QJsonObject body = lastBody("/v1/categories/ca_1");
        // Neither the map nor the test names a station, so this one comes from the stored entry.
        QCOMPARE(body.value("station").toString(), QStringLiteral("kitchen"));
        // The German name is sent back as it was stored, while the English one goes from
        // "Breakfast" to "Breakfasts".
        QCOMPARE(body.value("translations").toObject(),
                 (QJsonObject{{"de", QJsonObject{{"name", "Frühstück"}}}, {"en", QJsonObject{{"name", "Breakfasts"}}}}));
    }

    // Without the index entry (its load fails) nothing is sent for translations or the station;
    // English typed then is never dropped: the save is refused inside the sheet, text kept.
    void unknownEntryKeepsTypedEnglish()
    {
        Terminal admin;
        admin.start(f, false);
        // Set before the first form exists, so that no load of the index gets through. The count
        // of 10 leaves room for repeated loads by both forms.
        f.fault({{"method", "GET"}, {"path", "/v1/categories"}, {"action", "error"}, {"status", 503}, {"code", "unavailable"}, {"count", 10}});
        CategoryEditorForm typed(admin.container.get(), nullptr);
        typed.start({{"id", "ca_2"}, {"name", "Ana Yemekler"}, {"icon", ""}, {"isActive", true}});
        typed.setNameEn("Mains");
        QVERIFY(!settle(typed.saveNow()));
        QCOMPARE(typed.errorText(), QStringLiteral("menu.translations_unavailable"));
        QCOMPARE(typed.nameEn(), QStringLiteral("Mains"));
        // The form must be usable again after the refusal, so that the user can retry with the
        // text still in place.
        QVERIFY(!typed.busy());
        QCOMPARE(f.requests("/v1/categories/ca_2").size(), 0);

        // The same category and the same failing load, but with no English typed: nothing could be
        // lost, so this save goes through.
        CategoryEditorForm category(admin.container.get(), nullptr);
        category.start({{"id", "ca_2"}, {"name", "Ana Yemekler"}, {"icon", ""}, {"isActive", true}});
        category.setName("Ana yemekler");
        QVERIFY(settle(category.saveNow()));
        const QJsonObject body = lastBody("/v1/categories/ca_2");
        // The object returns its keys sorted, hence the alphabetical list. An exact match proves
        // that neither "station" nor "translations" was sent.
        QCOMPARE(body.keys(), (QStringList{"icon", "is_active", "name"}));
        // The service kept what it had.
        QCOMPARE(f.server->state().collection("categories").value("ca_2").value("translations").toObject().value("de").toObject().value("name").toString(),
                 QStringLiteral("Hauptgerichte"));
    }

    // A product newer than the loaded index: its entry is fetched before the save, so the English
    // typed goes out with the other languages.
    void entryNewerThanTheIndexIsLoaded()
    {
        Terminal admin, other;
        admin.start(f, false);
        other.start(f, false);
        CatalogIndexHolder *index = admin.container->catalogServices()->catalogIndex();
        // The index has to load before the other terminal creates the product; otherwise it would
        // already hold the entry and the test would prove nothing.
        QTRY_VERIFY(index->hasData());
        const auto created = settle(other.menu()->saveProduct(
            std::nullopt, productBody("ca_1", "Simit", 1500, "", {}, true, QMap<QString, LocalizedText>{{"de", LocalizedText{"Sesamring", ""}}})));
        QVERIFY(created.isOk());
        // Confirms the starting point. This terminal runs without realtime, so no event tells it
        // of the new product.
        QVERIFY(!index->data()->productsById.contains(created.value().id()));

        ProductEditorForm form(admin.container.get(), nullptr);
        form.start("ca_1", {{"id", created.value().id()}, {"name", "Simit"}, {"price", 1500.0}, {"isActive", true}}, {});
        form.setNameEn("Sesame ring");
        QVERIFY(settle(form.saveNow()));
        const QJsonObject translations = lastBody("/v1/products/" + created.value().id()).value("translations").toObject();
        QCOMPARE(translations.value("en").toObject().value("name").toString(), QStringLiteral("Sesame ring"));
        // The form was never given the German name, so finding it here shows that the entry was
        // fetched before the body was built.
        QCOMPARE(translations.value("de").toObject().value("name").toString(), QStringLiteral("Sesamring"));
    }

    // The sheet closed while its save ran: the photo still follows the saved record, and the page
    // tells the outcome.
    void photoFollowsAfterTheSheetWent()
    {
        Terminal admin;
        admin.start(f, false);
        admin.container->selectedBranch()->select("br_1");
        MenuAdminViewModel page(admin.container.get(), nullptr);
        QStringList toasts;
        connect(&page, &MenuAdminViewModel::toast, this, [&](const QString &m, bool) { toasts << m; });
        const QString path = m_files.filePath("photo.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngBytes());
        // Closing flushes the bytes to disk before the form reads the file by its path.
        file.close();

        auto *form = new ProductEditorForm(admin.container.get(), nullptr);
        // Links the form to the page, which outlives it and can therefore still raise the toast
        // once the form is deleted.
        form->setMenuObject(&page);
        form->start("ca_3", {}, {});
        form->setName("Künefe");
        form->setPrice("180");
        QVERIFY(form->usePhotoFile(path));
        form->save();
        // Follows save() with no turn of the event loop between them, so no network answer has
        // been handled yet and the form goes while its save is under way.
        delete form;
        QTRY_VERIFY_WITH_TIMEOUT(toasts == QStringList{"common.saved"}, 10000);
        QString imageUrl;
        // The form is gone and never handed out the new id, so the product is searched by its name
        // in the service's own state.
        for (const QJsonObject &p : f.server->state().collection("products").all())
            if (p.value("name").toString() == u"Künefe")
                imageUrl = p.value("image_url").toString();
        QVERIFY(!imageUrl.isEmpty());
        QCOMPARE(page.selectedCategoryId(), QStringLiteral("ca_3"));
    }

    // A new category sends the kitchen station untouched; a refused availability keeps the list.
    void newCategoryAndRefusedAvailability()
    {
        Terminal admin;
        admin.start(f, false);
        CategoryEditorForm category(admin.container.get(), nullptr);
        // An empty map opens the form for a new category, which is why the save goes to the
        // collection path without an id.
        category.start({});
        category.setName(" Kokteyller ");
        QVERIFY(settle(category.saveNow()));
        const QJsonObject body = lastBody("/v1/categories");
        QCOMPARE(body.value("station").toString(), QStringLiteral("kitchen"));
        // The blanks typed around the name are trimmed before sending.
        QCOMPARE(body.value("name").toString(), QStringLiteral("Kokteyller"));
        QCOMPARE(body.value("translations").toObject(), QJsonObject{});

        admin.container->selectedBranch()->select("br_1");
        MenuAdminViewModel page(admin.container.get(), nullptr);
        // The page needs its products loaded before one of them can be switched.
        QTRY_VERIFY(!page.products().isEmpty());
        QStringList toasts;
        connect(&page, &MenuAdminViewModel::toast, this, [&](const QString &m, bool) { toasts << m; });
        f.fault({{"method", "PUT"}, {"path", "/v1/branches/br_1/products/pr_1"}, {"action", "error"}, {"status", 503}, {"code", "unavailable"}});
        QVERIFY(!settle(page.setAvailableNow("pr_1", false)));
        QCOMPARE(toasts, QStringList{"errors.generic"});
        QVERIFY(page.products().first().isAvailable().value_or(true));
    }

    // A reload that fails while the list is shown keeps the list and says so once.
    void failedReloadKeepsTheList()
    {
        Terminal admin;
        admin.start(f, false);
        admin.container->selectedBranch()->select("br_1");
        MenuAdminViewModel page(admin.container.get(), nullptr);
        // Waits until the list is really on screen, because the test is about a reload over an
        // existing list and not a first load.
        QTRY_COMPARE(page.bodyState(), MenuAdminViewModel::BodyState::Sections);
        const int rows = page.rows()->count();
        QStringList toasts;
        connect(&page, &MenuAdminViewModel::toast, this, [&](const QString &m, bool) { toasts << m; });
        // The count of 5 keeps the fault in place for further tries, so a retry does not turn the
        // reload into a success.
        f.fault({{"method", "GET"}, {"path", "/v1/categories"}, {"action", "error"}, {"status", 503}, {"code", "unavailable"}, {"count", 5}});
        page.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(!toasts.isEmpty(), 5000);
        // The toast may come while other requests still run. Waiting for them all means a second
        // toast would have arrived before the exact comparison below.
        QTRY_VERIFY(requestsSettled(admin.container->apiClient()));
        QCOMPARE(toasts, QStringList{"errors.generic"});
        QCOMPARE(page.bodyState(), MenuAdminViewModel::BodyState::Sections);
        QCOMPARE(page.rows()->count(), rows);
    }

    // A failed save keeps everything typed and says why inside the form.
    void failedSaveKeepsTheForm()
    {
        Terminal admin;
        admin.start(f, false);
        ProductEditorForm form(admin.container.get(), nullptr);
        form.start("ca_1", {}, {});
        form.setName("   ");
        form.setPrice("12,5");
        form.setAllergenField("milk");
        QVERIFY(!settle(form.saveNow()));
        // The table's text for "invalid_name". The body read further down shows that the request
        // did go out, so the blank name was refused by the service.
        QCOMPARE(form.errorText(), QStringLiteral("bad name"));
        QVERIFY(!form.busy());
        QCOMPARE(form.price(), QStringLiteral("12,5"));
        QCOMPARE(form.allergens(), QStringList{"milk"});
        // The comma is taken as the decimal sign and the amount is sent in hundredths: "12,5"
        // becomes 1250. The field itself keeps the text as typed.
        QCOMPARE(lastBody("/v1/products").value("price").toInteger(), 1250);
    }

    // A drop while a save runs waits for it, then goes from the order then shown; both orders
    // arrive in turn and the list ends in the service's order.
    void secondDropWaitsForTheFirstSave()
    {
        Terminal admin;
        admin.start(f, false);
        admin.container->selectedBranch()->select("br_1");
        MenuAdminViewModel vm(admin.container.get(), nullptr);
        // The second drop below starts at index 3, so at least four categories are needed.
        QTRY_VERIFY(vm.categoryCount() > 3);
        vm.setReorderMode(true);
        const QStringList start = idsOf(vm.reorderEntries());
        // Holds the save for 600 ms, long enough for the second drop to fall inside it.
        f.fault({{"method", "PUT"}, {"path", "/v1/categories/order"}, {"action", "delay"}, {"delay_ms", 600}});
        QVERIFY(vm.move(2, 0));
        QVERIFY(vm.reorderSaving());
        QStringList first = start;
        first.move(2, 0);
        // The new order is shown at once, before the service has answered.
        QCOMPARE(idsOf(vm.reorderEntries()), first);
        QVERIFY(vm.move(3, 1));
        // Built on the first result and not on the start: a, b, c, d becomes c, a, b, d after
        // move(2, 0) and c, d, a, b after move(3, 1).
        QStringList second = first;
        second.move(3, 1);
        QCOMPARE(idsOf(vm.reorderEntries()), second);
        // Waits until the first save is logged. The second drop is already made by then, yet only
        // one request has gone out.
        QTRY_COMPARE(f.requests("/v1/categories/order").size(), 1);
        QVERIFY(vm.reorderSaving());
        QTRY_VERIFY_WITH_TIMEOUT(!vm.reorderSaving(), 10000);
        const QJsonArray puts = f.requests("/v1/categories/order");
        QCOMPARE(puts.size(), 2);
        QCOMPARE(puts.at(0).toObject().value("body").toObject().value("ids").toVariant().toStringList(), first);
        QCOMPARE(puts.at(1).toObject().value("body").toObject().value("ids").toVariant().toStringList(), second);
        QCOMPARE(idsOf(vm.reorderEntries()), second);
        // Read by another terminal, so it confirms what the service kept and not just what this
        // list shows.
        QCOMPARE(categoryOrder(), second);
    }

    // A refused order shows the conflict and the service's order comes back.
    void refusedOrderRestoresTheServicesOrder()
    {
        Terminal admin;
        admin.start(f, false);
        admin.container->selectedBranch()->select("br_1");
        MenuAdminViewModel vm(admin.container.get(), nullptr);
        QTRY_VERIFY(vm.categoryCount() > 3);
        vm.setReorderMode(true);
        const QStringList start = idsOf(vm.reorderEntries());
        QStringList toasts;
        connect(&vm, &MenuAdminViewModel::toast, this, [&](const QString &m, bool) { toasts << m; });
        f.fault({{"method", "PUT"}, {"path", "/v1/categories/order"}, {"action", "error"}, {"status", 409}, {"code", "invalid_order"}});
        // True only means that the move was taken and its save begun; the refusal arrives later,
        // through the toast and the restored list.
        QVERIFY(vm.move(0, 1));
        QTRY_VERIFY_WITH_TIMEOUT(!vm.reorderSaving(), 10000);
        // The 409 with "invalid_order" is told with the menu's reorder text and not with a general
        // error text.
        QCOMPARE(toasts, QStringList{"conflict"});
        QCOMPARE(idsOf(vm.reorderEntries()), start);
        // Dropping where it started sends nothing.
        QVERIFY(!vm.move(1, 1));
        QCOMPARE(f.requests("/v1/categories/order").size(), 1);
    }

    // Products of one category: scope chips, the keyboard move and its save.
    void productsReorderByKeyboard()
    {
        Terminal admin;
        admin.start(f, false);
        admin.container->selectedBranch()->select("br_1");
        MenuAdminViewModel vm(admin.container.get(), nullptr);
        QTRY_VERIFY(vm.canReorder());
        vm.setReorderMode(true);
        vm.setReorderScope("ca_1");
        // Changing the scope swaps the entries from categories to products, so the ids are read
        // only after enough of them are there.
        QTRY_VERIFY(vm.reorderEntries().size() > 2);
        const QStringList start = idsOf(vm.reorderEntries());
        // Takes an id and a step instead of two positions. Moving the first entry by 1 turns a, b,
        // c into b, a, c, the same as move(0, 1) on the list below.
        QVERIFY(vm.moveBy(start.at(0), 1));
        QTRY_VERIFY_WITH_TIMEOUT(!vm.reorderSaving(), 10000);
        QStringList moved = start;
        moved.move(0, 1);
        QCOMPARE(lastBody("/v1/categories/ca_1/products/order").value("ids").toVariant().toStringList(), moved);
        QCOMPARE(idsOf(vm.reorderEntries()), moved);
        // A scope whose category is gone orders the categories.
        vm.setReorderScope("ca_missing");
        QCOMPARE(vm.scopeInForce(), QString());
    }
};

// The moc output is included below because a class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestMenuAdmin)
#include "tst_menu_admin.moc"
