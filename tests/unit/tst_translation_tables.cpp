#include "i18n/numbers.h"
#include "i18n/translator.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Every text key the code names literally must exist in all ten tables, with the same
// placeholders everywhere; a table must never show a key as its own text. A count text has the
// plural forms its language's rules name, no more and no fewer.
class TestTranslationTables : public QObject
{
    Q_OBJECT

    const QStringList m_codes{"tr", "en", "es", "ar", "pt", "ru", "fr", "de", "zh", "ja"};
    QHash<QString, QHash<QString, QString>> m_tables; // code -> key -> text ("other" form of a count text)
    QHash<QString, QHash<QString, QJsonObject>> m_plurals; // code -> key -> plural forms with "@count"

    void flatten(const QString &code, const QJsonObject &o, const QString &prefix)
    {
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QString key = prefix.isEmpty() ? it.key() : prefix + '.' + it.key();
            if (it->isObject() && pelvo::Translator::isPluralText(it->toObject())) {
                m_plurals[code].insert(key, it->toObject());
                m_tables[code].insert(key, it->toObject().value("other").toString());
            } else if (it->isObject()) {
                flatten(code, it->toObject(), key);
            } else {
                m_tables[code].insert(key, it->toString());
            }
        }
    }

    // Every text of a language, each plural form on its own.
    QList<QPair<QString, QString>> allTexts(const QString &code) const
    {
        QList<QPair<QString, QString>> out;
        const auto &table = m_tables[code];
        const auto &plurals = m_plurals[code];
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (!plurals.contains(it.key())) {
                out.append({it.key(), *it});
                continue;
            }
            const QJsonObject forms = plurals.value(it.key());
            for (auto f = forms.begin(); f != forms.end(); ++f)
                if (f.key() != QLatin1String(pelvo::Translator::kCountMember))
                    out.append({it.key() + '.' + f.key(), f->toString()});
        }
        return out;
    }

    static QSet<QString> placeholders(const QString &text)
    {
        static const QRegularExpression re(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
        QSet<QString> out;
        for (auto it = re.globalMatch(text); it.hasNext();)
            out.insert(it.next().captured(1));
        return out;
    }

    // True when the category is "one" or "two" and the language's rules give it to a single whole
    // number (Arabic "one" is 1 alone; Russian "one" is also 21, French "one" also 0): only then
    // can a form name the count in words and leave its argument out.
    static bool impliesItsNumber(const QString &code, const QString &category)
    {
        if (category != QLatin1String("one") && category != QLatin1String("two"))
            return false;
        int numbers = 0;
        for (int n = 0; n <= 1000; ++n)
            if (pelvo::pluralCategory(n, code) == category)
                ++numbers;
        return numbers == 1;
    }

    static QSet<QString> keysUsedInCode()
    {
        // Tr.t("area.key" in QML; t(QStringLiteral("area.key") / t(u"area.key"_s) / textKey("area.key") in C++.
        static const QRegularExpression use(QStringLiteral(
            "(?:\\bTr\\.t\\(\\s*|\\bt\\(\\s*(?:QStringLiteral\\(\\s*|u)?|\\btextKey\\(\\s*)\"([a-z][a-z0-9_]*(?:\\.[a-z0-9_]+)+)\""));
        QSet<QString> keys;
        for (const char *dir : {"src", "sandbox/src"}) {
            QDirIterator it(QStringLiteral(PELVO_SOURCE_DIR "/") + QLatin1String(dir), {"*.cpp", "*.h", "*.qml"},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                const QString text = QString::fromUtf8(f.readAll());
                for (auto m = use.globalMatch(text); m.hasNext();)
                    keys.insert(m.next().captured(1));
            }
        }
        return keys;
    }

private slots:
    void initTestCase()
    {
        for (const auto &code : m_codes) {
            QFile f(QStringLiteral(PELVO_SOURCE_DIR "/assets/translations/") + code + ".json");
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(code));
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
            QVERIFY2(doc.isObject(), qPrintable(code + ": " + error.errorString()));
            flatten(code, doc.object(), {});
        }
    }

    void everyUsedKeyIsInEveryTable()
    {
        const QSet<QString> used = keysUsedInCode();
        QVERIFY(!used.isEmpty());
        QStringList missing;
        for (const auto &key : used)
            for (const auto &code : m_codes)
                if (!m_tables[code].contains(key))
                    missing << code + ':' + key;
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }

    void tablesHoldTheSameKeysAndPlaceholders()
    {
        const auto &reference = m_tables["tr"];
        QStringList faults;
        for (const auto &code : m_codes) {
            const auto &table = m_tables[code];
            for (auto it = reference.cbegin(); it != reference.cend(); ++it) {
                if (!table.contains(it.key())) {
                    faults << code + " lacks " + it.key();
                    continue;
                }
                const QString &text = table.value(it.key());
                if (text.trimmed().isEmpty() || text == it.key())
                    faults << code + " has no real text for " + it.key();
                if (placeholders(text) != placeholders(*it))
                    faults << code + " placeholders differ in " + it.key();
            }
            for (auto it = table.cbegin(); it != table.cend(); ++it)
                if (!reference.contains(it.key()))
                    faults << code + " has extra " + it.key();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // A text is a count text in every language or in none; each language writes exactly the
    // categories ICU gives it, all picked by the same argument and with the same placeholders.
    void countTextsHaveTheLanguagesForms()
    {
        const auto &reference = m_tables["tr"];
        QStringList faults;
        QSet<QString> countKeys;
        for (const auto &code : m_codes)
            for (auto it = m_plurals[code].cbegin(); it != m_plurals[code].cend(); ++it)
                countKeys.insert(it.key());
        QVERIFY2(!countKeys.isEmpty(), "no count texts");
        for (const auto &code : m_codes) {
            QStringList categories = pelvo::pluralCategories(code);
            categories.sort();
            for (const QString &key : countKeys) {
                if (!m_plurals[code].contains(key)) {
                    faults << code + ": " + key + " is no count text";
                    continue;
                }
                const QJsonObject forms = m_plurals[code].value(key);
                const QString argument = forms.value(pelvo::Translator::kCountMember).toString();
                if (argument != m_plurals["tr"].value(key).value(pelvo::Translator::kCountMember).toString())
                    faults << code + ": " + key + " is counted by another argument";
                if (!placeholders(reference.value(key)).contains(argument))
                    faults << code + ": " + key + " is counted by " + argument + ", which it does not show";
                QStringList written = forms.keys();
                written.removeAll(pelvo::Translator::kCountMember);
                written.sort();
                if (written != categories)
                    faults << code + ": " + key + " has " + written.join('/') + ", the language has " + categories.join('/');
                for (const QString &form : written) {
                    QSet<QString> expected = placeholders(reference.value(key));
                    QSet<QString> found = placeholders(forms.value(form).toString());
                    // "one" and "two" may say the number in words where they stand for one number only.
                    if (impliesItsNumber(code, form))
                        found.insert(argument);
                    if (found != expected)
                        faults << code + ": placeholders differ in " + key + '.' + form;
                }
            }
        }
        faults.sort();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // The glossary beside the tables names, per language, one word for each term of the trade and
    // the variants that were dropped for it, the register and the apostrophe: no text may use a
    // dropped variant, a word of the other register or the other apostrophe.
    void glossaryIsKept_data()
    {
        QTest::addColumn<QString>("code");
        for (const auto &code : m_codes)
            QTest::newRow(qPrintable(code)) << code;
    }
    void glossaryIsKept()
    {
        QFETCH(QString, code);
        QFile f(QStringLiteral(PELVO_SOURCE_DIR "/assets/translations/glossary.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject language = QJsonDocument::fromJson(f.readAll()).object().value(code).toObject();
        const QJsonObject terms = language.value("terms").toObject();
        QVERIFY2(terms.size() >= 27, qPrintable(code + ": the glossary lacks terms"));
        QList<QPair<QString, QRegularExpression>> banned;
        const auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
        for (auto it = terms.begin(); it != terms.end(); ++it) {
            QVERIFY2(!it->toObject().value("word").toString().isEmpty(), qPrintable(code + ": no word for " + it.key()));
            for (const QJsonValue &v : it->toObject().value("rejected").toArray())
                banned.append({it.key(), QRegularExpression(v.toString(), options)});
        }
        for (const QJsonValue &v : language.value("foreign_register").toArray())
            banned.append({QStringLiteral("register"), QRegularExpression(v.toString(), options)});
        const QString apostrophe = language.value("apostrophe").toString();
        const QString otherApostrophe = apostrophe == QStringLiteral("’") ? QStringLiteral("'") : QStringLiteral("’");
        QStringList faults;
        for (const auto &[key, text] : allTexts(code)) {
            for (const auto &[term, re] : banned) {
                QVERIFY2(re.isValid(), qPrintable(re.pattern()));
                if (re.match(text).hasMatch())
                    faults << key + " (" + term + ", " + re.pattern() + "): " + text;
            }
            if (!apostrophe.isEmpty() && text.contains(otherApostrophe))
                faults << key + " (apostrophe): " + text;
        }
        faults.sort();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // French sets a narrow no-break space before ":", ";", "?" and "!", never an ordinary one.
    void frenchPunctuationSpacing()
    {
        static const QRegularExpression wrong(QStringLiteral("(?:[ \\x{00A0}]|[\\p{L}\\p{N}}»)])[;?!]|[ \\x{00A0}]:"),
                                              QRegularExpression::UseUnicodePropertiesOption);
        QVERIFY(wrong.isValid());
        QStringList faults;
        for (const auto &[key, text] : allTexts("fr"))
            if (wrong.match(text).hasMatch())
                faults << key + ": " + text;
        faults.sort();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // One register per language: German speaks formally throughout, Portuguese is European.
    void oneRegisterPerLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("foreign");
        QTest::newRow("de informal") << QStringLiteral("de")
                                     << QStringLiteral("\\b(du|dich|dir|dein|deine|deinen|deinem|deiner|deines)\\b");
        QTest::newRow("pt Brazilian") << QStringLiteral("pt")
                                      << QStringLiteral("\\b(você|senha|exclu[ií]\\w*|exclusão|usuário|tela|arquivo|equipe|cardápio)\\b|^Seu\\b");
    }
    void oneRegisterPerLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QString, foreign);
        const QRegularExpression re(foreign, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        QVERIFY(re.isValid());
        QStringList faults;
        for (const auto &[key, text] : allTexts(code))
            if (re.match(text).hasMatch())
                faults << key + ": " + text;
        faults.sort();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }
};

QTEST_GUILESS_MAIN(TestTranslationTables)
#include "tst_translation_tables.moc"
