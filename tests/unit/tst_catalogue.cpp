/*
 * Feeds literal JSON and text to the catalogue's readers, index builder, price and allergen
 * parsers, translation helpers and search folding, and compares the results. Table-driven tests
 * take their rows from the function of the same name ending in _data, and run once for each row.
 * Expected failures are written as sentinels, "" for a failed product read and -1 for a text that
 * gives no price. The tests share no state, so they can run in any order.
 */
#include "records/catalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace pelvo;

namespace {
// Malformed JSON gives an empty object, not an error, so a typo in a literal shows up as missing
// fields.
QJsonObject parse(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }
// QMap iterates in key order, so "de" is printed before "en" however the map was filled. An empty
// text leaves its side of the bar blank.
QString show(const QMap<QString, LocalizedText> &m)
{
    QStringList out;
    for (auto it = m.begin(); it != m.end(); ++it)
        out << it.key() + "=(" + it->name + "|" + it->description + ")";
    return out.join(", ");
}
} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    // Products as the service sends them; "" in `expected` means the read fails.
    void productPrices_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Written as price/effective price/override, with "null" for one that is absent.
        QTest::addColumn<QString>("expected");
        // Left open after the comma; each row adds the remaining fields and the closing brace.
        const QByteArray base = R"({"id":"p","category_id":"c","name":"Tea",)";
        // The fraction is cut off, not rounded: 450.9 gives 450, not 451.
        QTest::newRow("fraction truncated") << base + R"("price":450.9})" << "450/null/null";
        QTest::newRow("branch prices read") << base + R"("price":450,"effective_price":500,"price_override":500})" << "450/500/500";
        QTest::newRow("no price") << base + R"("description":"x"})" << "";
        QTest::newRow("negative price") << base + R"("price":-1})" << "";
        // The limit is inclusive; the next row is one above it and fails.
        QTest::newRow("price of 10^12 is the largest") << base + R"("price":1000000000000})" << "1000000000000/null/null";
        QTest::newRow("price above 10^12") << base + R"("price":1000000000001})" << "";
        // A bad optional price fails the whole product; it is not treated as absent.
        QTest::newRow("negative branch price") << base + R"("price":1,"effective_price":-5})" << "";
        // A double this large does not fit a qint64, so the range has to be checked before the
        // conversion.
        QTest::newRow("huge override") << base + R"("price":1,"price_override":1e300})" << "";
        QTest::newRow("price a text") << base + R"("price":"450"})" << "";
    }
    void productPrices()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const auto read = Product::fromJson(parse(json));
        // Returns here because a failed read has no value to look at.
        if (expected.isEmpty()) {
            QVERIFY(!read.ok());
            return;
        }
        QVERIFY2(read.ok(), qPrintable(read.error()));
        auto opt = [](const std::optional<qint64> &v) { return v ? QString::number(*v) : QString("null"); };
        const Product &p = read.value();
        QCOMPARE(QString::number(p.price()) + "/" + opt(p.effectivePrice()) + "/" + opt(p.priceOverride()), expected);
    }

    void entries()
    {
        // Three shapes of translation: a usable one, an object with an empty name, and a plain
        // text where an object belongs.
        const QJsonObject category = parse(R"({"id":"c","name":"İçecek","station":"bar",
            "translations":{"en":{"name":"Drinks"},"de":{"name":""},"fr":"Boissons"}})");
        const auto c = readCategoryEntry(category);
        QVERIFY(c.ok());
        // Only names with text are kept here, so "de" is missing. The extra parentheses stop the
        // macro from splitting the map at its commas.
        QCOMPARE(c.value().category.nameTranslations(), (QMap<QString, QString>{{"en", "Drinks"}}));
        // The full translations keep "de" although it is empty, while "fr" is dropped because it
        // is not an object.
        QCOMPARE(show(c.value().translations), QString("de=(|), en=(Drinks|)"));
        QCOMPARE(c.value().station, Station::bar);
        QCOMPARE(englishTextsOf(c.value()), QString("Drinks"));

        const auto p = readProductEntry(parse(R"({"id":"p","category_id":"c","name":"Çay","price":1,
            "translations":{"en":{"name":"Tea","description":"Black"}}})"));
        QVERIFY(p.ok());
        // For a product the English texts are a name and a description; for a category, just the
        // name.
        QCOMPARE(englishTextsOf(p.value()), (LocalizedText{"Tea", "Black"}));
        // Fails because category_id is missing.
        QVERIFY(!readProductEntry(parse(R"({"id":"p","name":"x","price":1})")).ok());

        // Of two items with one id, the later wins.
        const CatalogIndex index = buildCatalogIndex({c.value()}, {p.value(), ProductEntry{Product("p", "c", "Later", {}, 2, true, {},
                                                                                                   {}, {}, {}, {}), {}}});
        // The earlier entry with this id was named "Çay", so the order of the input list decides.
        QCOMPARE(index.productsById.value("p").product.name(), QString("Later"));
        QCOMPARE(index.categoriesById.size(), 1);
    }

    void stations_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Station>("station");
        QTest::newRow("bar") << QByteArray(R"({"id":"c","name":"n","station":"bar"})") << Station::bar;
        QTest::newRow("none") << QByteArray(R"({"id":"c","name":"n","station":"none"})") << Station::none;
        // An unknown station, a null and a missing one all become the kitchen, while "none" is a
        // value of its own.
        QTest::newRow("grill") << QByteArray(R"({"id":"c","name":"n","station":"grill"})") << Station::kitchen;
        QTest::newRow("null") << QByteArray(R"({"id":"c","name":"n","station":null})") << Station::kitchen;
        QTest::newRow("missing") << QByteArray(R"({"id":"c","name":"n"})") << Station::kitchen;
    }
    void stations()
    {
        QFETCH(QByteArray, json);
        QFETCH(Station, station);
        // Takes the value without asking ok() first, so every row must be a category that reads
        // successfully.
        QCOMPARE(readCategoryEntry(parse(json)).value().station, station);
    }

    void priceText_data()
    {
        QTest::addColumn<QString>("text");
        // The amount times 100. Negative prices are refused, so -1 cannot be mistaken for a parsed
        // one.
        QTest::addColumn<qint64>("minor"); // -1: none
        QTest::newRow("comma decimal") << "12,5" << qint64(1250);
        QTest::newRow("spaces around") << " 7 " << qint64(700);
        QTest::newRow("below one") << "0,99" << qint64(99);
        // 19.99 × 100 comes out slightly under 1999 as a double; cutting it off would give 1998,
        // so the parser has to round.
        QTest::newRow("just below in floating point") << "19,99" << qint64(1999);
        // 0.125 × 100 is exactly 12.5, which rounds up to 13.
        QTest::newRow("half away from zero") << "0,125" << qint64(13);
        QTest::newRow("grouping") << "1.234,50" << qint64(-1);
        QTest::newRow("negative") << "-1" << qint64(-1);
        // Accepted, because the value is zero; the minus sign alone does not refuse a text.
        QTest::newRow("minus zero") << "-0" << qint64(0);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("exponent") << "1e2" << qint64(10000);
        // Qt's number parsing accepts "inf" and "nan", so they need a check of their own.
        QTest::newRow("infinity") << "inf" << qint64(-1);
        QTest::newRow("nan") << "nan" << qint64(-1);
    }
    void priceText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, minor);
        QCOMPARE(parsePriceMinor(text).value_or(-1), minor);
    }

    void textRules()
    {
        QCOMPARE(formatPriceMinor(1250, "tr"), QString("12,50"));
        // The part after the sign is padded to two digits: 5 becomes "0,05", not "0,5".
        QCOMPARE(formatPriceMinor(5, "de"), QString("0,05"));
        QCOMPARE(formatPriceMinor(0, "tr"), QString("0,00"));
        // The field shows the decimal sign of the language; Arabic keeps Latin digits and the point.
        QCOMPARE(formatPriceMinor(1250, "en"), QString("12.50"));
        QCOMPARE(formatPriceMinor(1250, "ar"), QString("12.50"));
        // What the field shows must read back as the same amount, here with a decimal comma.
        QCOMPARE(parsePriceMinor(formatPriceMinor(1250, "fr")).value_or(-1), qint64(1250));
        // The typed "gluten" counts as the given "Gluten" because case is ignored. New names are
        // trimmed and keep their typed spelling.
        QCOMPARE(parseAllergens("milk; gluten,\n Nuts ", {"Gluten"}), (QStringList{"Gluten", "milk", "Nuts"}));
        QCOMPARE(parseAllergens("", {"Gluten"}), (QStringList{"Gluten"}));
        // Separators alone make no entries, as empty pieces are skipped.
        QCOMPARE(parseAllergens(";;", {}), QStringList{});
        // Of two spellings that differ in case, the first typed stays.
        QCOMPARE(parseAllergens("Milk,MILK", {}), (QStringList{"Milk"}));
        // Texts are trimmed and empty fields left out, so "en" has no description; "de" has
        // nothing left and disappears altogether.
        const QJsonObject json = translationsToJson({{"en", {" Tea ", ""}}, {"de", {" ", " "}}});
        QCOMPARE(json, (QJsonObject{{"en", QJsonObject{{"name", "Tea"}}}}));
        // Blank English texts remove the old "en" entry, its description "x" included, and leave
        // the other languages alone.
        QCOMPARE(show(mergeEnglishTranslation({{"en", {"Old", "x"}}, {"de", {"D", ""}}}, {" ", ""})), QString("de=(D|)"));
        QCOMPARE(show(mergeEnglishTranslation({{"de", {"D", ""}}}, {"New", ""})), QString("de=(D|), en=(New|)"));
    }

    // Search folds case the Turkish way as well as the English one.
    void searchFolding_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        // I, ı, İ and i have to fold to one letter, since these rows match across both the Turkish
        // and the English case pairs.
        QTest::newRow("dotless ı finds I") << "IZGARA KÖFTE" << "ızgara" << true;
        QTest::newRow("i finds İ") << "İSKENDER" << "isk" << true;
        QTest::newRow("I finds i") << "Simit" << "SIMIT" << true;
        QTest::newRow("Ç upper and lower") << "Çay" << "ÇAY" << true;
        // Folding covers case, not accents in general, so "ö" stays different from "o".
        QTest::newRow("ö vs o differ") << "Köfte" << "kofte" << false;
        QTest::newRow("no match") << "Çay" << "kahve" << false;
    }
    void searchFolding()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, found);
        // Both sides go through the same folding, and the typed text may match anywhere in the
        // name.
        QCOMPARE(foldForSearch(name).contains(foldForSearch(typed.trimmed())), found);
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
