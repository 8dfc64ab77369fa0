/*
 * Signs the demo owner in to a sandbox started for the test, works the menu screens by clicking
 * and typing into items found by object name, and then asks the sandbox's HTTP API whether the
 * change arrived. A typical step opens a sheet with clickWhenShown(), fills it with type(), saves,
 * waits for the sheet to go and compares the API answer with the screen. The API requests use
 * their own sign-in, whose token is kept between calls and dropped in init(). Screen state is
 * polled, since saves and reloads finish asynchronously.
 */
#include "container/appcontainer.h"
#include "e2ehost.h"
#include "feedback/toastcontroller.h"
#include "menuservices.h"
#include "providers/selectedbranchholder.h"
#include "router/approuter.h"
#include "startup/appstartup.h"
#include "store/securestore.h"
#include "theme/theme.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

namespace {
const QString kDevice = QStringLiteral("e2e-menu-device");
} // namespace

// Menu administration through the real screens against the in-process sandbox.
class TestE2EMenu : public QObject
{
    Q_OBJECT

    E2EHost m_host;
    QTemporaryDir m_files;
    QString m_token;

    // Returns null when the launch fails or no branch is selected within 20 seconds, so callers
    // check the pointer before using it. The branch is awaited because prices and availability in
    // these tests belong to the selected one.
    std::unique_ptr<AppStartup> launchAs(const DemoUser &user, const QString &locale = QStringLiteral("en_GB.UTF-8"))
    {
        auto app = m_host.launchSignedIn(user, kDevice, locale);
        if (!app || !QTest::qWaitFor([&] { return app->container()->selectedBranch()->hasBranch(); }, 20000))
            return nullptr;
        return app;
    }
    // Null stands for an item that is not on show, so the same call serves for waiting until
    // something appears and until it is gone.
    static QQuickItem *find(AppStartup &app, const QString &name) { return e2e::shown(app.window()->contentItem(), name); }
    // Types into the item named field plus Input, for example productNameField gives
    // productNameFieldInput. The text goes in at the cursor and whatever the field already holds
    // stays. True means the keys were sent, not that the field accepted them.
    static bool type(AppStartup &app, const QString &field, const QString &text)
    {
        QQuickItem *input = nullptr;
        if (!QTest::qWaitFor([&] { return (input = find(app, field + QStringLiteral("Input"))) != nullptr; }, 5000))
            return false;
        scrollIntoView(input);
        // Focus is given after the field has come to rest, and the keys wait for that focus: key
        // events go to the window, which passes them to whichever item is active.
        if (!e2e::waitSettled(input))
            return false;
        input->forceActiveFocus();
        if (!QTest::qWaitFor([&] { return input->hasActiveFocus(); }, 2000))
            return false;
        // The character travels as the event's text with no key code, so letters such as Ç and ü
        // need no mapping to Qt::Key values.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, app.window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        return true;
    }
    static QString shownText(AppStartup &app, const QString &name)
    {
        QQuickItem *item = find(app, name);
        return item ? item->property("text").toString() : QString();
    }
    static QString textOf(AppStartup &app, const QString &field)
    {
        QQuickItem *input = find(app, field + QStringLiteral("Input"));
        return input ? input->property("text").toString() : QString();
    }
    // QVERIFY2 returns from this helper alone: a failed picture marks the test as failed, but the
    // calling test carries on.
    static void saveShot(AppStartup &app, const QString &name) { QVERIFY2(e2e::saveShot(app, name), qPrintable(name)); }
    // Sends a request as the owner, apart from the app's session, so the answer shows what the
    // server holds and not what the app has cached.
    HttpAnswer api(const QByteArray &method, const QString &path)
    {
        // The sign-in is done once and reused. A login that yields no token leaves the string
        // empty, so the next call tries again.
        if (m_token.isEmpty()) {
            const QJsonObject login = m_host.http().sendJson("POST", QStringLiteral("/v1/auth/login"),
                                                             {{"tenant", demo::tenant()}, {"email", demo::owner().email}, {"password", demo::owner().password}}).json;
            m_token = login.value("session").toObject().value("access_token").toString();
        }
        return m_host.http().send(method, path, {}, {{"Authorization", "Bearer " + m_token.toUtf8()}});
    }
    // Fetches the whole list and picks the product by id. An empty object means it is not there,
    // which is how the deletion is checked. With a branch given, the answer carries that branch's
    // effective_price and is_available.
    QJsonObject productAt(const QString &id, const QString &branch = QString())
    {
        const QJsonArray items = api("GET", QStringLiteral("/v1/products") + (branch.isEmpty() ? QString() : QStringLiteral("?branch_id=") + branch))
                                     .json.value("items").toArray();
        for (const QJsonValue &v : items)
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        return {};
    }
    QStringList categoryIds()
    {
        QStringList ids;
        for (const QJsonValue &v : api("GET", QStringLiteral("/v1/categories")).json.value("items").toArray())
            ids << v.toObject().value("id").toString();
        return ids;
    }
    // Every chosen photo is this file.
    void choosePhoto(AppStartup &app, const QString &path)
    {
        // Has to be set before photoPick is clicked. The path is captured by value because the
        // chooser runs long after this call has returned.
        MenuServices::of(app.container())->setPhotoChooser([path](QString, QString) -> QCoro::Task<ChosenFile> {
            co_return ChosenFile{ChosenFile::picked, path, {}};
        });
    }
    // Sheets taller than the window scroll: the item is brought into view first.
    static void scrollIntoView(QQuickItem *item)
    {
        // Climbs to the nearest Flickable and scrolls that one; an item outside one is left where
        // it is.
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
            // Checked by class name, since the type is declared in Qt's private headers. List
            // views count too, as they derive from it.
            if (!p->inherits("QQuickFlickable"))
                continue;
            auto *contentItem = p->property("contentItem").value<QQuickItem *>();
            const qreal y = item->mapToItem(contentItem, QPointF(0, 0)).y();
            const qreal top = p->property("contentY").toReal();
            if (y >= top && y + item->height() <= top + p->height())
                return;
            // The furthest contentY allowed. Content shorter than the view would give a negative
            // value, and std::clamp needs an upper bound that is not below the lower one.
            const qreal most = std::max(0.0, p->property("contentHeight").toReal() - p->height());
            // Aims to put the item a third of the way down. With a view of 600, content of 1500
            // and y of 1400, the target 1200 is cut to 900, the end of the content.
            p->setProperty("contentY", std::clamp(y - p->height() / 3, 0.0, most));
            return;
        }
    }
    // Waits up to 5 seconds for the item, scrolls it into view and clicks it. Waiting here lets
    // tests chain clicks although a sheet opens or a list reloads in between.
    bool clickWhenShown(AppStartup &app, const QString &name)
    {
        QQuickItem *item = nullptr;
        if (!QTest::qWaitFor([&] { return (item = find(app, name)) != nullptr; }, 5000))
            return false;
        scrollIntoView(item);
        return e2e::click(item);
    }

private slots:
    // Qt Test runs this before each test function. The token is cleared because it was issued by
    // the sandbox of the previous test.
    void init()
    {
        QVERIFY(m_host.startSandbox());
        m_host.freshSettings();
        m_token.clear();
    }

    // New category, a product in it with price, allergens and a large photo, its branch price and
    // availability, the categories reordered by keyboard, then both deleted again.
    void fullJourney()
    {
        QImage photo(2400, 1800, QImage::Format_RGB32);
        photo.fill(QColor(200, 120, 40));
        const QString photoPath = m_files.filePath(QStringLiteral("beans.jpg"));
        QVERIFY(photo.save(photoPath, "JPEG", 90));

        auto app = launchAs(demo::owner());
        QVERIFY(app);
        choosePhoto(*app, photoPath);
        QVERIFY(clickWhenShown(*app, QStringLiteral("navItem_MenuRoute")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("menuHeader_ca_1")), 10000);
        QTRY_VERIFY(find(*app, QStringLiteral("menuStation_ca_1")));
        saveShot(*app, QStringLiteral("menu-screen"));
        const QStringList before = categoryIds();

        QVERIFY(clickWhenShown(*app, QStringLiteral("menuAddCategory")));
        QVERIFY(type(*app, QStringLiteral("categoryNameField"), QStringLiteral("Kahve Çekirdekleri")));
        QVERIFY(type(*app, QStringLiteral("categoryNameEnField"), QStringLiteral("Coffee beans")));
        QVERIFY(clickWhenShown(*app, QStringLiteral("categoryStation_bar")));
        saveShot(*app, QStringLiteral("menu-category-editor"));
        QVERIFY(clickWhenShown(*app, QStringLiteral("categoryEditorSave")));
        QTRY_VERIFY_WITH_TIMEOUT(!find(*app, QStringLiteral("categoryEditorContent")), 5000);
        const QStringList after = categoryIds();
        QCOMPARE(after.size(), before.size() + 1);
        // Relies on the server putting a new category at the end, which the station check and the
        // header lookup below then confirm.
        const QString categoryId = after.last();
        const QJsonObject category = api("GET", QStringLiteral("/v1/categories")).json.value("items").toArray().last().toObject();
        QCOMPARE(category.value("station").toString(), QStringLiteral("bar"));
        // Compares the whole object, so an extra language or field would fail too. The text typed
        // into the second name field lands under en.
        QCOMPARE(category.value("translations").toObject(), (QJsonObject{{"en", QJsonObject{{"name", "Coffee beans"}}}}));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("menuHeader_") + categoryId), 5000);
        QTRY_VERIFY(find(*app, QStringLiteral("menuNoProducts_") + categoryId));

        // The saved category is the one a new product starts in.
        QVERIFY(clickWhenShown(*app, QStringLiteral("menuAddProduct")));
        QQuickItem *chip = nullptr;
        QTRY_VERIFY((chip = find(*app, QStringLiteral("productCategory_") + categoryId)));
        QVERIFY(type(*app, QStringLiteral("productNameField"), QStringLiteral("Yirgacheffe")));
        // A decimal comma with one digit: 12,5 has to be stored as 1250, in hundredths.
        QVERIFY(type(*app, QStringLiteral("productPriceField"), QStringLiteral("12,5")));
        // The comma turns süt into a chip at once. gluten has none after it and must still be
        // saved.
        QVERIFY(type(*app, QStringLiteral("allergenField"), QStringLiteral("süt, gluten")));
        QTRY_VERIFY(find(*app, QStringLiteral("allergen_süt")));
        QVERIFY(clickWhenShown(*app, QStringLiteral("photoPick")));
        QTRY_VERIFY(find(*app, QStringLiteral("photoRemove")));
        saveShot(*app, QStringLiteral("menu-product-editor"));
        QVERIFY(clickWhenShown(*app, QStringLiteral("productEditorSave")));
        QTRY_VERIFY_WITH_TIMEOUT(!find(*app, QStringLiteral("productEditorContent")), 10000);
        QTRY_VERIFY(ToastController::instance()->shown() && !ToastController::instance()->isError());

        QJsonObject product;
        // The test does not know the new id, so it searches by category, which holds no other
        // product. Without a match the object stays empty and the id check fails.
        for (const QJsonValue &v : api("GET", QStringLiteral("/v1/products")).json.value("items").toArray())
            if (v.toObject().value("category_id").toString() == categoryId)
                product = v.toObject();
        const QString productId = product.value("id").toString();
        QVERIFY(!productId.isEmpty());
        QCOMPARE(product.value("name").toString(), QStringLiteral("Yirgacheffe"));
        QCOMPARE(product.value("price").toInteger(), 1250);
        QCOMPARE(product.value("allergens").toArray(), (QJsonArray{"süt", "gluten"}));
        // The photo went through the storage, scaled to fit 1600 × 1600.
        const QUrl imageUrl(product.value("image_url").toString());
        QVERIFY(imageUrl.isValid());
        // Just the path is taken from the URL, so the request goes to this sandbox's own host, and
        // no token is sent with it.
        const HttpAnswer stored = m_host.http().send("GET", imageUrl.path());
        QCOMPARE(stored.status, 200);
        const QImage storedImage = QImage::fromData(stored.body);
        // 2400 × 1800 shrinks by 1600 / 2400, two thirds, which gives 1600 × 1200 and keeps the
        // proportions.
        QCOMPARE(storedImage.size(), QSize(1600, 1200));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("menuProduct_") + productId), 5000);

        // A branch price of 14,00 at the selected branch.
        QVERIFY(clickWhenShown(*app, QStringLiteral("menuPrice_") + productId));
        QVERIFY(type(*app, QStringLiteral("branchPriceField"), QStringLiteral("14")));
        QVERIFY(clickWhenShown(*app, QStringLiteral("branchPriceSave")));
        QTRY_VERIFY_WITH_TIMEOUT(!find(*app, QStringLiteral("branchPriceContent")), 5000);
        // br_1 has to be the branch the app has selected, because the sheet sets the price there.
        // The typed 14 becomes 1400.
        QCOMPARE(productAt(productId, QStringLiteral("br_1")).value("effective_price").toInteger(), 1400);
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("menuBasePrice_") + productId), 5000);

        // Sold out at the branch: the switch follows the reload.
        QVERIFY(clickWhenShown(*app, QStringLiteral("menuAvailable_") + productId));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("menuSoldOutChip_") + productId), 5000);
        // Defaulting to true makes a missing field fail the check instead of passing for sold out.
        QCOMPARE(productAt(productId, QStringLiteral("br_1")).value("is_available").toBool(true), false);
        QVERIFY(!find(*app, QStringLiteral("menuAvailable_") + productId)->property("checked").toBool());
        saveShot(*app, QStringLiteral("menu-screen-product"));

        // The new category moves up one place with the keyboard.
        QVERIFY(clickWhenShown(*app, QStringLiteral("menuReorder")));
        QQuickItem *handle = nullptr;
        QTRY_VERIFY((handle = find(*app, QStringLiteral("reorderHandle_") + categoryId)));
        QVERIFY(e2e::waitSettled(handle));
        handle->forceActiveFocus();
        QTRY_VERIFY(handle->hasActiveFocus());
        QTest::keyClick(app->window(), Qt::Key_Up);
        QStringList expected = after;
        // The new category is last. With a, b, c, new the expected order becomes a, b, new, c.
        expected.move(expected.size() - 1, expected.size() - 2);
        QTRY_COMPARE_WITH_TIMEOUT(categoryIds(), expected, 5000);
        QObject *vm = find(*app, QStringLiteral("menuScreen"))->findChild<QObject *>(QStringLiteral("menuViewModel"));
        QVERIFY(vm);
        // Lets the first save finish before the drag begins, so that two saves do not overlap.
        QTRY_VERIFY(!vm->property("reorderSaving").toBool());
        saveShot(*app, QStringLiteral("menu-reorder"));

        // The first category dragged by its handle two rows down.
        QQuickItem *first = nullptr;
        QTRY_VERIFY((first = find(*app, QStringLiteral("reorderHandle_") + expected.first())));
        QVERIFY(e2e::waitSettled(first));
        const QPoint from = first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint();
        QTest::mousePress(app->window(), Qt::LeftButton, {}, from);
        // Moves 8 pixels at a time up to 136, two rows of 68, so the handle sees a motion and not
        // one jump. The last move already stands on the release point.
        for (int dy = 8; dy <= 2 * 68; dy += 8)
            QTest::mouseMove(app->window(), from + QPoint(0, dy));
        QTest::mouseRelease(app->window(), Qt::LeftButton, {}, from + QPoint(0, 2 * 68));
        QStringList dragged = expected;
        // Moving index 0 to 2 turns a, b, c into b, c, a.
        dragged.move(0, 2);
        QTRY_COMPARE_WITH_TIMEOUT(categoryIds(), dragged, 5000);
        QTRY_VERIFY(!vm->property("reorderSaving").toBool());
        // The order stands after leaving the mode and coming back, from the reloaded list.
        QVERIFY(clickWhenShown(*app, QStringLiteral("menuReorder")));
        QVERIFY(clickWhenShown(*app, QStringLiteral("menuReorder")));
        QQuickItem *third = nullptr;
        QTRY_VERIFY((third = find(*app, QStringLiteral("reorderItem_") + dragged.at(2))));
        // The dragged category sits exactly one row height below its neighbour, so no drag offset
        // is left over.
        QTRY_COMPARE(third->y(), find(*app, QStringLiteral("reorderItem_") + dragged.at(1))->y() + 68);
        QVERIFY(clickWhenShown(*app, QStringLiteral("menuReorder")));

        // Product first: a category with products cannot go. The jump bar brings the category up.
        QVERIFY(clickWhenShown(*app, QStringLiteral("menuJump_") + categoryId));
        QVERIFY(clickWhenShown(*app, QStringLiteral("menuProduct_") + productId));
        QVERIFY(clickWhenShown(*app, QStringLiteral("productEditorDelete")));
        QVERIFY(clickWhenShown(*app, QStringLiteral("confirmButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!find(*app, QStringLiteral("productEditorContent")), 5000);
        QVERIFY(productAt(productId).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("menuNoProducts_") + categoryId), 5000);

        QVERIFY(clickWhenShown(*app, QStringLiteral("menuEditCategory_") + categoryId));
        QVERIFY(clickWhenShown(*app, QStringLiteral("categoryEditorDelete")));
        QVERIFY(clickWhenShown(*app, QStringLiteral("confirmButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!find(*app, QStringLiteral("categoryEditorContent")), 5000);
        QVERIFY(!categoryIds().contains(categoryId));
        QTRY_VERIFY_WITH_TIMEOUT(!find(*app, QStringLiteral("menuHeader_") + categoryId), 5000);
    }

    // A refused save keeps the sheet with what was typed and shows the refusal in it.
    void refusedSaveKeepsTheSheet()
    {
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        QVERIFY(clickWhenShown(*app, QStringLiteral("navItem_MenuRoute")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("menuHeader_ca_1")), 10000);
        QVERIFY(clickWhenShown(*app, QStringLiteral("menuAddProduct")));
        QVERIFY(type(*app, QStringLiteral("productNameField"), QStringLiteral("Simit")));
        QVERIFY(type(*app, QStringLiteral("productPriceField"), QStringLiteral("abc")));
        QVERIFY(clickWhenShown(*app, QStringLiteral("productEditorSave")));
        // An unreadable price never leaves the editor.
        QTRY_COMPARE(shownText(*app, QStringLiteral("productEditorError")), QStringLiteral("Enter a valid price."));

        // Makes the sandbox refuse the creation with 422. The name Simit is acceptable to the
        // editor, so the name error that follows comes from the server's invalid_name code.
        QCOMPARE(m_host.http().sendJson("POST", QStringLiteral("/_sandbox/faults"),
                                        {{"method", "POST"}, {"path", "/v1/products"}, {"action", "error"}, {"status", 422}, {"code", "invalid_name"}})
                     .status, 201);
        QQuickItem *price = find(*app, QStringLiteral("productPriceFieldInput"));
        QVERIFY(price);
        // Set directly because type() keeps what is there and would leave abc15.
        price->setProperty("text", QStringLiteral("15"));
        QVERIFY(clickWhenShown(*app, QStringLiteral("productEditorSave")));
        QTRY_COMPARE(shownText(*app, QStringLiteral("productEditorError")), QStringLiteral("Enter a valid name."));
        QVERIFY(find(*app, QStringLiteral("productEditorContent")));
        QCOMPARE(textOf(*app, QStringLiteral("productNameField")), QStringLiteral("Simit"));
        QCOMPARE(textOf(*app, QStringLiteral("productPriceField")), QStringLiteral("15"));
        QTRY_VERIFY(find(*app, QStringLiteral("productEditorSave"))->isEnabled());
    }

    // The category's photo box: its emoji while there is no photo, the add-photo icon without
    // either, the photo once one is picked.
    void categoryPhotoBoxShowsIconOrEmoji()
    {
        const QString photoPath = m_files.filePath(QStringLiteral("box.png"));
        QImage photo(200, 200, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        QVERIFY(photo.save(photoPath, "PNG"));
        auto app = launchAs(demo::owner());
        QVERIFY(app);
        choosePhoto(*app, photoPath);
        QVERIFY(clickWhenShown(*app, QStringLiteral("navItem_MenuRoute")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("menuHeader_ca_1")), 10000);
        QVERIFY(clickWhenShown(*app, QStringLiteral("menuEditCategory_ca_1")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("categoryEditorContent")), 5000);
        QTRY_VERIFY(find(*app, QStringLiteral("photoPlaceholder")));
        QCOMPARE(shownText(*app, QStringLiteral("photoPlaceholder")), QStringLiteral("🍳"));
        QVERIFY(!find(*app, QStringLiteral("photoAddIcon")));
        scrollIntoView(find(*app, QStringLiteral("photoPlaceholder")));
        saveShot(*app, QStringLiteral("menu-category-photo-emoji"));
        // No icon: the add-photo icon.
        QQuickItem *content = find(*app, QStringLiteral("categoryEditorContent"));
        QObject *form = content->findChild<QObject *>(QStringLiteral("categoryEditorForm"));
        QVERIFY(form);
        // Changed on the form alone, without saving, so the box must react to the form's own
        // state.
        form->setProperty("icon", QString());
        QTRY_VERIFY(find(*app, QStringLiteral("photoAddIcon")));
        QVERIFY(!find(*app, QStringLiteral("photoPlaceholder")));
        saveShot(*app, QStringLiteral("menu-category-photo-add"));
        // The emoji is put back first, so the checks below show that a photo wins over it.
        form->setProperty("icon", QStringLiteral("🍳"));
        QVERIFY(clickWhenShown(*app, QStringLiteral("photoPick")));
        QTRY_VERIFY(find(*app, QStringLiteral("photoImage")));
        QVERIFY(!find(*app, QStringLiteral("photoPlaceholder")));
        QVERIFY(!find(*app, QStringLiteral("photoAddIcon")));
    }

    // Pictures for a look by eye (PELVO_SCREENSHOT_DIR): wide and narrow, light and dark, with
    // the product editor and the reorder mode.
    void shots_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("tr") << "tr_TR.UTF-8";
        QTest::newRow("ar") << "ar_SA.UTF-8";
    }
    void shots()
    {
        QFETCH(QString, locale);
        if (qEnvironmentVariableIsEmpty("PELVO_SCREENSHOT_DIR"))
            QSKIP("no PELVO_SCREENSHOT_DIR");
        auto app = launchAs(demo::owner(), locale);
        QVERIFY(app);
        QVERIFY(clickWhenShown(*app, QStringLiteral("navItem_MenuRoute")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*app, QStringLiteral("menuHeader_ca_1")), 10000);
        const QString language = QString::fromLatin1(QTest::currentDataTag());
        e2e::Shots page(*app, QStringLiteral("menu")), product(*app, QStringLiteral("menu-product")),
            reorder(*app, QStringLiteral("menu-reorder"));
        // Two widths by two themes make four looks for a locale. Each round must end on the plain
        // menu screen, because the next one begins there.
        for (int width : {1280, 420}) {
            for (bool dark : {false, true}) {
                const e2e::Shots::Look look{width, 820, dark, language};
                QVERIFY2(page.take(look), qPrintable(page.error()));
                QVERIFY(clickWhenShown(*app, QStringLiteral("menuProduct_pr_1")));
                QTRY_VERIFY(find(*app, QStringLiteral("productEditorContent")));
                QVERIFY2(product.take(look), qPrintable(product.error()));
                // The editor has to be gone before the reorder button under it can be clicked.
                QTest::keyClick(app->window(), Qt::Key_Escape);
                QTRY_VERIFY(!find(*app, QStringLiteral("productEditorContent")));
                QVERIFY(clickWhenShown(*app, QStringLiteral("menuReorder")));
                QVERIFY2(reorder.take(look), qPrintable(reorder.error()));
                QVERIFY(clickWhenShown(*app, QStringLiteral("menuReorder")));
            }
        }
    }
};

QTEST_MAIN(TestE2EMenu)
#include "tst_e2e_menu.moc"
