/*
 * Feeds typed values into the table and branch editor forms and compares which rule lines they
 * show and whether they allow saving. The forms are built with null pointers, so what is checked
 * comes from the form's own state. Data rows list the expected rule lines as a comma-joined string
 * in a fixed order, and the test builds the same string from the form's answers. Further cases
 * cover the area suggestions and loading a stored table.
 */
#include "branchmodels.h"
#include "tableeditorform.h"

#include <QTest>

using namespace pelvo;

// The editors' rule lines and save button, without a service behind them.
class TestVenueForms : public QObject
{
    Q_OBJECT

private slots:
    void tableEditor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("capacity");
        QTest::addColumn<QString>("rules"); // name, area, capacity lines shown
        QTest::addColumn<bool>("canSave");
        const QString forty(40, u'n');
        // Every field sits at its upper limit here: 40 characters for name and area, 100 for
        // capacity. The rows below step one past each limit, so an off-by-one in either direction
        // fails.
        QTest::newRow("fine") << forty << QString(40, u'a') << "100" << "" << true;
        QTest::newRow("41 characters") << forty + u'n' << QString() << "" << "name" << false;
        // Nothing typed yet is no rule broken, but nothing to save either.
        QTest::newRow("blank name") << "   " << QString() << "" << "" << false;
        QTest::newRow("long area") << "A" << QString(41, u'a') << "" << "area" << false;
        QTest::newRow("capacity 0") << "A" << QString() << "0" << "capacity" << false;
        QTest::newRow("capacity 101") << "A" << QString() << "101" << "capacity" << false;
        QTest::newRow("capacity abc") << "A" << QString() << "abc" << "capacity" << false;
        // Spaces around the number are tolerated, so " 12 " shows no rule and can be saved.
        QTest::newRow("capacity padded") << "A" << QString() << " 12 " << "" << true;
    }
    void tableEditor()
    {
        QFETCH(QString, name);
        QFETCH(QString, area);
        QFETCH(QString, capacity);
        QFETCH(QString, rules);
        QFETCH(bool, canSave);
        TableEditorForm form(nullptr, nullptr);
        form.setName(name);
        form.setArea(area);
        form.setCapacity(capacity);
        // Names are appended in the order name, area, capacity, which the rules column has to
        // follow. With no rule shown the join gives an empty string, matching "".
        QStringList shown;
        if (form.nameRuleShown())
            shown << "name";
        if (form.areaRuleShown())
            shown << "area";
        if (form.capacityRuleShown())
            shown << "capacity";
        QCOMPARE(shown.join(u','), rules);
        QCOMPARE(form.canSave(), canSave);
        // The floor's short form checks no rule: the service's refusal is the message.
        form.setQuick(true);
        // This runs for every row, so even the 41-character name and the blank name, refused a
        // moment ago, must show no rule and be savable once the form is quick.
        QVERIFY(!form.nameRuleShown() && !form.areaRuleShown() && !form.capacityRuleShown());
        QVERIFY(form.canSave());
    }

    void areaSuggestionsLeaveOutTheTypedArea()
    {
        TableEditorForm form(nullptr, nullptr);
        // The empty suggestion must never be offered, so three entries go in and two come out.
        form.setAreaSuggestions({"Bahçe", "Salon", ""});
        QCOMPARE(form.offeredAreas(), (QStringList{"Bahçe", "Salon"}));
        // The typed area is compared without its outer spaces: " Bahçe " still removes "Bahçe"
        // from the offer.
        form.setArea(" Bahçe ");
        QCOMPARE(form.offeredAreas(), QStringList{"Salon"});
        // An area that matches no suggestion removes none, and "Bahçe" returns because the list is
        // filtered against the current text, not permanently shortened.
        form.setArea("Teras");
        QCOMPARE(form.offeredAreas(), (QStringList{"Bahçe", "Salon"}));
    }

    void editingKeepsTheTable()
    {
        TableEditorForm form(nullptr, nullptr);
        QVERIFY(form.isNew());
        // Loading a stored table is what turns a new form into an editing one. The inactive flag
        // is used because it shows that isActive() follows the loaded value.
        form.load({{"id", "tb_4"}, {"name", "S4"}, {"area", "Salon"}, {"capacity", "6"}, {"isActive", false}});
        QVERIFY(!form.isNew());
        QCOMPARE(form.storedName(), QStringLiteral("S4"));
        QCOMPARE(form.capacity(), QStringLiteral("6"));
        QVERIFY(!form.isActive());
    }

    void branchEditor_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("rules"); // name, slug, address lines shown in red
        QTest::addColumn<bool>("canSave");
        QTest::newRow("new, fine") << false << "Moda" << "moda-2" << "" << "" << true;
        QTest::newRow("typed in capitals") << false << "Moda" << "Downtown" << "" << "" << true;
        // An empty slug blocks saving without a red line, unlike "a--b", which blocks saving and
        // shows one.
        QTest::newRow("empty slug shows the hint") << false << "Moda" << "" << "" << "" << false;
        QTest::newRow("double hyphen") << false << "Moda" << "a--b" << "" << "slug" << false;
        QTest::newRow("121 characters") << false << QString(121, u'n') << "a" << "" << "name" << false;
        QTest::newRow("501 characters") << false << "Moda" << "a" << QString(501, u'a') << "address" << false;
        // The empty slug in this row is not applied to the form, since the test skips setSlug for
        // an existing branch. The loaded "moda" stays, and saving is allowed.
        QTest::newRow("existing slug counts as valid") << true << "Moda" << "" << "" << "" << true;
    }
    void branchEditor()
    {
        QFETCH(bool, existing);
        QFETCH(QString, name);
        QFETCH(QString, slug);
        QFETCH(QString, address);
        QFETCH(QString, rules);
        QFETCH(bool, canSave);
        BranchEditorForm form(nullptr, nullptr);
        if (existing)
            form.load({{"id", "br_1"}, {"slug", "moda"}, {"name", "Moda"}, {"isActive", true}});
        // The name is set after load so that the row's value, not the loaded one, is judged.
        form.setName(name);
        if (!existing)
            form.setSlug(slug);
        form.setAddress(address);
        QStringList shown;
        if (form.nameRuleShown())
            shown << "name";
        if (form.slugRuleShown())
            shown << "slug";
        if (form.addressRuleShown())
            shown << "address";
        QCOMPARE(shown.join(u','), rules);
        QCOMPARE(form.canSave(), canSave);
        // Capitals are folded as the slug is set: "Downtown" reads back as "downtown", which is
        // why that row can be saved.
        if (!existing)
            QCOMPARE(form.slug(), slug.toLower());
    }
};

// The forms are tested without a GUI application, so this test needs no display.
QTEST_GUILESS_MAIN(TestVenueForms)
#include "tst_venue_forms.moc"
