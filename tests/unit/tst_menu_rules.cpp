/*
 * Calls the menu rules directly with hand-made categories, products and picture files and compares
 * what they return, with no server involved. The first tests cover the choice of page body, the
 * search, reordering, sections, branch prices and the JSON sent on saving. The photo tests go
 * through the disk: a picture is encoded in memory, write() puts it into a temporary folder, and
 * readPhotoFile gets the path and answers with either an error key or the photo to send. Most
 * tables pair a _data slot with the slot that reads its columns.
 */
#include "menurules.h"
#include "menuviewmodel.h"
#include "photopicker.h"

#include "repositories/catalog/catalogrepository.h"

#include <QBuffer>
#include <QDBusMetaType>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;
using namespace pelvo::menurules;

namespace {

// The name is built from the id, which is why sections() can expect "Cat c2" in a label.
Category category(const QString &id, bool active = true)
{
    return Category(id, QStringLiteral("Cat ") + id, QString(), 0, std::nullopt, active, {});
}

// Without a name the id is used. The price is 1000 and the description empty, so a test that needs
// another description builds its Product itself.
Product product(const QString &id, const QString &categoryId, const QString &name = QString())
{
    return Product(id, categoryId, name.isEmpty() ? id : name, QString(), 1000, true, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

QStringList idsOf(const QList<Product> &products)
{
    QStringList out;
    for (const Product &p : products)
        out << p.id();
    return out;
}

// A quality of -1 leaves the choice to Qt's image writer. The buffer writes straight into bytes,
// so nothing has to be copied out of it before the return.
QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A picture that does not compress to nothing: blocks of seeded noise over a gradient, like a
// photo's detail.
QImage photoLike(int width, int height, int block)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < height; y += block)
        for (int x = 0; x < width; x += block) {
            // Unsigned arithmetic wraps at 32 bits, so the sequence is well defined and the same
            // on each run, and the pictures with it.
            state = state * 1664525u + 1013904223u;
            // Red and green add noise to a gradient and wrap at 256; blue is noise alone. At x =
            // 200 of 400 the red gradient is 127, and noise of 200 gives 327, which the mask turns
            // into 71.
            const QRgb c = qRgb((x * 255 / width + (state >> 24)) & 0xFF, (y * 255 / height + (state >> 16)) & 0xFF, (state >> 8) & 0xFF);
            // The extra bounds cut the blocks at the right and lower edges. With a height of 4000
            // and blocks of 3, the last block starts at 3999 and is one pixel high.
            for (int dy = 0; dy < block && y + dy < height; ++dy)
                for (int dx = 0; dx < block && x + dx < width; ++dx)
                    image.setPixel(x + dx, y + dy, c);
        }
    return image;
}

// QImage::save has no switch for progressive scans, so this goes through QImageWriter. It covers a
// JPEG whose data comes in several scans instead of one.
QByteArray progressiveJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

} // namespace

// The temporary folder is shared by the photo tests and is deleted with this object. Rows reuse
// names such as photo.png, so a file is valid only until the next write() under the same name.
class TestMenuRules : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the full path, or an empty string when the file cannot be opened. The QFile is
    // closed on return, so the bytes have been flushed before the caller hands the path on.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        // Truncating keeps the tail of a longer file from an earlier row out of this one; the size
        // and end-of-file cases need the exact bytes.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(bytes);
        return path;
    }

private slots:
    void bodyState_data()
    {
        // The first six columns stand in the order of the braces in bodyState(), which fills the
        // argument by position; changing one order means changing both.
        QTest::addColumn<bool>("reorder");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("categories");
        QTest::addColumn<bool>("queryEmpty");
        QTest::addColumn<int>("shown");
        QTest::addColumn<MenuAdminViewModel::BodyState>("body");
        QTest::newRow("first load") << false << false << false << 0 << true << 0 << MenuAdminViewModel::BodyState::Loading;
        QTest::newRow("first load failed") << false << false << true << 0 << true << 0 << MenuAdminViewModel::BodyState::Error;
        // A failed reload keeps the list that is shown.
        QTest::newRow("reload failed over a list") << false << true << true << 3 << true << 0 << MenuAdminViewModel::BodyState::Sections;
        QTest::newRow("loaded empty") << false << true << false << 0 << true << 0 << MenuAdminViewModel::BodyState::Empty;
        // Zero products shown is no empty search as long as the query is empty, so the categories
        // stay visible.
        QTest::newRow("categories, no products") << false << true << false << 2 << true << 0 << MenuAdminViewModel::BodyState::Sections;
        QTest::newRow("search finds") << false << true << false << 2 << false << 1 << MenuAdminViewModel::BodyState::Sections;
        QTest::newRow("search finds nothing") << false << true << false << 2 << false << 0 << MenuAdminViewModel::BodyState::SearchEmpty;
        // Reorder mode comes before the search: a query with nothing found would give SearchEmpty
        // outside it.
        QTest::newRow("reorder") << true << true << false << 2 << false << 0 << MenuAdminViewModel::BodyState::Reorder;
        // With no categories there is nothing to drag, so the empty page wins over reorder mode.
        QTest::newRow("reorder without categories") << true << true << false << 0 << true << 0 << MenuAdminViewModel::BodyState::Empty;
    }
    void bodyState()
    {
        QFETCH(bool, reorder);
        QFETCH(bool, loaded);
        QFETCH(bool, error);
        QFETCH(int, categories);
        QFETCH(bool, queryEmpty);
        QFETCH(int, shown);
        QFETCH(MenuAdminViewModel::BodyState, body);
        QCOMPARE(menurules::bodyState({reorder, loaded, error, categories, queryEmpty, shown}), body);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // A query of spaces counts as no query and returns the whole list in its order.
        QTest::newRow("blank") << "  " << QStringList{"p1", "p2", "p3", "p4"};
        // The three rows on the Turkish letters want I, ı, İ and i to match one another, which
        // plain case folding does not do.
        QTest::newRow("dotless capital I finds i") << "IZGARA" << QStringList{"p1"};
        QTest::newRow("dotted capital İ finds i") << "İSKENDER" << QStringList{"p2"};
        QTest::newRow("lower ı finds I") << "ızgara" << QStringList{"p1"};
        QTest::newRow("trimmed") << " çay " << QStringList{"p3"};
        // The word occurs in p3's description alone, so an empty result shows that descriptions
        // are not searched.
        QTest::newRow("name only, not the description") << "tatlı" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        // p3 is spelled out because product() leaves the description empty, and the last row of
        // the table needs one.
        QList<Product> products{product("p1", "c1", "Izgara Köfte"), product("p2", "c1", "iskender"),
                                Product("p3", "c2", "Çay", "tatlı değil", 500, true, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt),
                                product("p4", "c2", "Su")};
        QCOMPARE(idsOf(searchProducts(products, query)), found);
    }

    void canReorder_data()
    {
        QTest::addColumn<int>("categories");
        QTest::addColumn<QStringList>("productCategories");
        QTest::addColumn<bool>("can");
        // Reordering needs something to swap: two categories, or two products within the same
        // category.
        QTest::newRow("nothing") << 0 << QStringList{} << false;
        QTest::newRow("one category, one product") << 1 << QStringList{"c1"} << false;
        QTest::newRow("one category, two products") << 1 << QStringList{"c1", "c1"} << true;
        QTest::newRow("two categories") << 2 << QStringList{} << true;
        // Two products in total are not enough when they belong to different categories, since
        // neither can change places within its own.
        QTest::newRow("products spread one each") << 1 << QStringList{"c1", "c9"} << false;
    }
    void canReorder()
    {
        QFETCH(int, categories);
        QFETCH(QStringList, productCategories);
        QFETCH(bool, can);
        QList<Category> cats;
        for (int i = 1; i <= categories; ++i)
            cats << category(QStringLiteral("c%1").arg(i));
        QList<Product> products;
        for (int i = 0; i < productCategories.size(); ++i)
            products << product(QStringLiteral("p%1").arg(i), productCategories.at(i));
        QCOMPARE(menurules::canReorder(cats, products), can);
    }

    // The third argument decides about categories without products: true keeps c2 with an empty
    // list, false leaves c3 as the single section.
    void sections()
    {
        const QList<Category> cats{category("c1"), category("c2", false), category("c3")};
        const QList<Product> products{product("a", "c1"), product("b", "c3"), product("c", "c1")};
        const QList<MenuSection> all = menuSections(cats, products, true, QStringLiteral("Hidden"));
        QCOMPARE(all.size(), 3);
        // c2 is inactive, so the given word is added to its label after a dot.
        QCOMPARE(all.at(1).label, QStringLiteral("Cat c2 · Hidden"));
        QCOMPARE(all.at(1).products.size(), 0);
        // a and c are apart in the product list but share c1; grouping has to keep their order.
        QCOMPARE(idsOf(all.at(0).products), (QStringList{"a", "c"}));
        // With a query only the categories that show a product remain.
        const QList<MenuSection> searched = menuSections(cats, {product("b", "c3")}, false, QStringLiteral("Hidden"));
        QCOMPARE(searched.size(), 1);
        QCOMPARE(searched.first().category.id(), QStringLiteral("c3"));
    }

    void branchPrice_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::addColumn<QString>("field");
        QTest::addColumn<qint64>("current"); // -1: none
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("sent"); // -1: clears
        // The kind column holds int, and QtTest checks the type of a streamed value against its
        // column, so the enumerators are first stored as ints.
        const int send = BranchPriceDecision::send, nothing = BranchPriceDecision::nothing, invalid = BranchPriceDecision::invalid;
        // The base price is 1000 in the whole table. "12.5" is read as 1250, and further down
        // "10,00" as 1000, so both decimal marks are accepted.
        QTest::newRow("new override") << false << "12.5" << qint64(-1) << send << qint64(1250);
        QTest::newRow("changed override") << false << "14" << qint64(1200) << send << qint64(1400);
        // Typing the base price means no override: a stored one is cleared, and in the next row,
        // with none stored, nothing is sent.
        QTest::newRow("base price typed clears") << false << "10,00" << qint64(1200) << send << qint64(-1);
        QTest::newRow("base price typed, none stored") << false << "10,00" << qint64(-1) << nothing << qint64(-1);
        QTest::newRow("empty clears") << false << "  " << qint64(1200) << send << qint64(-1);
        QTest::newRow("empty, none stored") << false << "" << qint64(-1) << nothing << qint64(-1);
        QTest::newRow("unreadable") << false << "abc" << qint64(1200) << invalid << qint64(-1);
        // The button decides alone; the 14 left in the field is not read as a price.
        QTest::newRow("clear button") << true << "14" << qint64(1200) << send << qint64(-1);
        // An override equal to the base is still stored; clearing removes it.
        QTest::newRow("clear an override equal to the base") << true << "" << qint64(1000) << send << qint64(-1);
    }
    void branchPrice()
    {
        QFETCH(bool, clear);
        QFETCH(QString, field);
        QFETCH(qint64, current);
        QFETCH(int, kind);
        QFETCH(qint64, sent);
        // The table writes -1 for a missing price, which becomes nullopt here, so that 0 could
        // still be a real price.
        const BranchPriceDecision d = decideBranchPrice(clear ? EditorAction::remove : EditorAction::save, field, 1000,
                                                       current < 0 ? std::nullopt : std::optional<qint64>(current));
        QCOMPARE(int(d.kind), kind);
        if (d.kind == BranchPriceDecision::send)
            QCOMPARE(d.price.value_or(-1), sent);
        // This runs for rows that send nothing as well. Their sent value is -1, so the decision
        // must carry no price there either, and the body built from it is the clearing one.
        const QJsonObject body = branchPriceBody(d.price);
        const QJsonObject expected = sent < 0 ? QJsonObject{{"clear_price", true}} : QJsonObject{{"price_override", sent}};
        QCOMPARE(body, expected);
    }

    void overrideInForce()
    {
        // The override goes in twice: once with 1000 filled in when there is none, and once as it
        // is.
        auto priced = [](std::optional<qint64> override) {
            return Product("p", "c", "P", QString(), 1000, true, {}, std::nullopt, override.value_or(1000), override, std::nullopt);
        };
        QVERIFY(menurules::overrideInForce(priced(1200)));
        // An override equal to the base of 1000 is stored but makes no difference, so it does not
        // count as in force.
        QVERIFY(!menurules::overrideInForce(priced(1000)));
        QVERIFY(!menurules::overrideInForce(priced(std::nullopt)));
    }

    void pendingOrder_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("moved");
        QTest::newRow("third to the top") << QStringList{"a", "b", "c", "d"} << 2 << 0 << QStringList{"c", "a", "b", "d"};
        // The target is the index the entry has afterwards: in a list of three, 2 means last.
        QTest::newRow("first to the end") << QStringList{"a", "b", "c"} << 0 << 2 << QStringList{"b", "c", "a"};
        QTest::newRow("same place") << QStringList{"a", "b"} << 1 << 1 << QStringList{"a", "b"};
        // A target beyond the end leaves the list as it was; it is not clamped to the last place.
        QTest::newRow("out of range") << QStringList{"a", "b"} << 0 << 5 << QStringList{"a", "b"};
    }
    void pendingOrder()
    {
        QFETCH(QStringList, ids);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, moved);
        QCOMPARE(movedIds(ids, from, to), moved);
        // A reload that adds an entry keeps the pending order and puts the new one last.
        QCOMPARE(applyPendingOrder(QStringList{"new"} + ids, moved), moved + QStringList{"new"});
        // Without a pending order the ids come back unchanged.
        QCOMPARE(applyPendingOrder(ids, std::nullopt), ids);
    }

    // The save bodies: every member in order; translations only as asked.
    void requestBodies()
    {
        const QJsonObject without = productBody("c1", "Tea", 1250, "", {"milk"}, true, std::nullopt);
        // QJsonObject returns its keys sorted, so this pins which members exist. Passing nullopt
        // leaves translations out altogether.
        QCOMPARE(without.keys(), (QStringList{"allergens", "category_id", "description", "is_active", "name", "price"}));
        QCOMPARE(without.value("price").toInteger(), 1250);
        const QMap<QString, LocalizedText> stored{{"de", {"Tee", ""}}, {"en", {"Tea", "Hot"}}};
        // A blank English name with an empty description removes the English entry, while the
        // stored German one is kept. Its empty description is left out of the body.
        const QJsonObject cleared = productBody("c1", "Tea", 1250, "", {}, true, mergeEnglishTranslation(stored, {" ", ""}));
        QCOMPARE(cleared.value("translations").toObject(), (QJsonObject{{"de", QJsonObject{{"name", "Tee"}}}}));
        const QJsonObject created = productBody("c1", "Tea", 0, "", {}, true, QMap<QString, LocalizedText>{});
        QCOMPARE(created.value("translations").toObject(), QJsonObject{});

        const QJsonObject noStation = categoryBody("Drinks", "🍹", std::nullopt, false, {});
        // A category without a station sends no such member, not even a null.
        QVERIFY(!noStation.contains("station"));
        QCOMPARE(noStation.value("translations").toObject(), QJsonObject{});
        QCOMPARE(categoryBody("Drinks", "", Station::bar, true, {}).value("station").toString(), QStringLiteral("bar"));
    }

    void photoChecks_data()
    {
        // An empty error means the file is accepted. The type of a refused file is left empty,
        // because photoChecks() returns before comparing it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("mimeType");
        const QByteArray png = encoded(QImage(40, 30, QImage::Format_RGB32), "PNG");
        const QByteArray jpeg = encoded(QImage(40, 30, QImage::Format_RGB32), "JPEG");
        // Padding after the image's end keeps it readable and sets the file's size exactly.
        const QByteArray atLimit = png + QByteArray(kMaxPhotoBytes - png.size(), '\0');
        QTest::newRow("exactly 2 MiB") << "photo.png" << atLimit << "" << "image/png";
        // The limit itself is allowed and one byte above it is not; this row and the one before it
        // pin both sides.
        QTest::newRow("one byte more") << "photo.png" << (atLimit + '\0') << "photo.too_large" << "";
        QTest::newRow("upper-case extension") << "photo.JPG" << jpeg << "" << "image/jpeg";
        QTest::newRow("text under a png name") << "photo.png" << QByteArray("not an image at all") << "photo.unsupported" << "";
        // The type comes from the content, not from the name; the .heic row below shows that the
        // extension must be an accepted one as well.
        QTest::newRow("jpeg under a png name goes as jpeg") << "photo.png" << jpeg << "" << "image/jpeg";
        QTest::newRow("heic name") << "photo.heic" << jpeg << "photo.unsupported" << "";
        QTest::newRow("no dot") << "photo" << jpeg << "photo.unsupported" << "";
        // A cut file decodes to a grey lower part with only a warning; it is never sent.
        const QByteArray detailed = encoded(photoLike(400, 300, 2), "JPEG", 90);
        // The header survives the cut, so reading the size alone would not notice that the picture
        // is incomplete.
        QTest::newRow("cut JPEG") << "photo.jpg" << detailed.left(detailed.size() * 3 / 5) << "photo.unsupported" << "";
        // The last two bytes of a JPEG are its end marker, so here the picture data is whole and
        // the marker alone is gone.
        QTest::newRow("JPEG without its end marker") << "photo.jpg" << detailed.chopped(2) << "photo.unsupported" << "";
        // Writing to the copy detaches it, so detailed stays intact for the rows below.
        QByteArray garbled = detailed;
        garbled[20] = char(0x12); // inside the first segment's header: the markers no longer line up
        garbled[21] = char(0x34);
        QTest::newRow("garbled JPEG") << "photo.jpg" << garbled << "photo.unsupported" << "";
        const QByteArray detailedPng = encoded(photoLike(400, 300, 2), "PNG");
        QTest::newRow("cut PNG") << "photo.png" << detailedPng.left(detailedPng.size() / 2) << "photo.unsupported" << "";
        QTest::newRow("whole JPEG") << "photo.jpg" << detailed << "" << "image/jpeg";
        QTest::newRow("progressive JPEG") << "photo.jpg" << progressiveJpeg(photoLike(400, 300, 2)) << "" << "image/jpeg";
        QTest::newRow("data after a JPEG's end") << "photo.jpg" << detailed + QByteArray("trailer") << "" << "image/jpeg";
    }
    void photoChecks()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QFETCH(QString, mimeType);
        const PhotoCheck check = readPhotoFile(write(name, bytes));
        QCOMPARE(check.errorKey, error);
        // Exactly one of the two is expected: an error key or a photo.
        QCOMPARE(check.photo.has_value(), error.isEmpty());
        if (!check.photo)
            return;
        QCOMPARE(check.photo->mimeType, mimeType);
        // A picture that needs no scaling is sent byte for byte, including the zero padding and
        // the trailer after the JPEG's end.
        QCOMPARE(check.photo->bytes, bytes);
        // The name sent is a new one with the type's extension.
        QVERIFY(check.photo->name != name);
        QVERIFY(check.photo->name.endsWith(mimeType == u"image/png" ? u".png" : u".jpg"));
    }

    // The chooser offers the three photo types, in the form the portal reads.
    void portalFilter()
    {
        const QVariantMap options = portalOpenFileOptions(QStringLiteral("t1"), QStringLiteral("Photos"));
        const QVariant filters = options.value("filters");
        // The portal is called over D-Bus, which is strict about types: an array of filters, each
        // a name with an array of number and pattern pairs.
        QCOMPARE(QDBusMetaType::typeToSignature(filters.metaType()), QByteArray("a(sa(us))"));
        const auto list = filters.value<QList<PortalFilter>>();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().name, QStringLiteral("Photos"));
        QStringList types;
        for (const PortalFilterRule &r : list.first().rules)
            types << QString::number(r.kind) + u':' + r.pattern;
        // The 1 marks a rule as a MIME type, where the portal reads 0 as a file name pattern.
        QCOMPARE(types, (QStringList{"1:image/jpeg", "1:image/png", "1:image/webp"}));
        QCOMPARE(options.value("handle_token").toString(), QStringLiteral("t1"));
    }

    // A phone's photo of several megabytes is scaled first; the limit holds for what is sent.
    void phonePhotoIsScaledBeforeTheLimit()
    {
        const QByteArray original = encoded(photoLike(6000, 4000, 3), "JPEG", 92);
        // Checks the test's own picture: if it came out below the limit, the photo would pass
        // without scaling and the test would prove nothing.
        QVERIFY2(original.size() > 3 * kMaxPhotoBytes, QByteArray::number(original.size()).constData());
        const PhotoCheck check = readPhotoFile(write("IMG_2041.JPG", original));
        QCOMPARE(check.errorKey, QString());
        QVERIFY(check.photo);
        QCOMPARE(check.photo->mimeType, QStringLiteral("image/jpeg"));
        QVERIFY(check.photo->bytes.size() <= kMaxPhotoBytes);
        // The longer side becomes 1600 and the other follows: 4000 * 1600 / 6000 = 1066.67, cut to
        // 1066.
        QCOMPARE(QImage::fromData(check.photo->bytes).size(), QSize(1600, 1066));
    }

    // A large photo is sent fitted into 1600 × 1600.
    void largePhotoIsScaled()
    {
        QImage image(3000, 1500, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const PhotoCheck check = readPhotoFile(write("wide.jpeg", encoded(image, "JPEG", 95)));
        QVERIFY(check.photo);
        QCOMPARE(check.photo->mimeType, QStringLiteral("image/jpeg"));
        // The ratio is kept: 1500 * 1600 / 3000 = 800. The file is small in bytes, so here the
        // dimensions alone call for scaling.
        QCOMPARE(QImage::fromData(check.photo->bytes).size(), QSize(1600, 800));
    }
};

// Starts a GUI application object, so a machine without a display needs a platform plugin such as
// offscreen.
QTEST_MAIN(TestMenuRules)
#include "tst_menu_rules.moc"
