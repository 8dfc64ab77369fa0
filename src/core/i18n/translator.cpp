/*
 * Turns text keys into shown text for the current language, with plural forms and placeholders
 * resolved. start() chooses the language, and load() flattens its nested JSON table, plus the
 * fallback language's, into two hashes keyed by dotted path; t() looks a key up there, picks a
 * form and fills in the arguments. setLanguage() and reload() come back through load(), which
 * raises the revision that bindings watch. A new table loader or asset path is used from the next
 * load on, so both belong before start().
 */
#include "i18n/translator.h"

#include "i18n/dates.h"
#include "i18n/numbers.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>

Q_LOGGING_CATEGORY(lcTr, "pelvo.i18n")

namespace pelvo {

Translator::Translator(QObject *parent)
    : QObject(parent)
{
}

// These codes are the only ones start() and setLanguage() accept, and each is also the base name
// of a shipped table file.
QStringList Translator::supportedLanguages()
{
    return {QStringLiteral("tr"), QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("ar"),
            QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("fr"), QStringLiteral("de"),
            QStringLiteral("zh"), QStringLiteral("ja")};
}

QVariantList Translator::languageOptions()
{
    // Paired with supportedLanguages() by index, so both lists need the same length and order; a
    // code added there needs its native name at the same place here.
    static const QStringList names{QStringLiteral("Türkçe"), QStringLiteral("English"), QStringLiteral("Español"),
                                   QStringLiteral("العربية"), QStringLiteral("Português"), QStringLiteral("Русский"),
                                   QStringLiteral("Français"), QStringLiteral("Deutsch"), QStringLiteral("中文"),
                                   QStringLiteral("日本語")};
    const QStringList codes = supportedLanguages();
    QVariantList out;
    for (qsizetype i = 0; i < codes.size(); ++i)
        out.append(QVariantMap{{QStringLiteral("value"), codes[i]}, {QStringLiteral("label"), names[i]}});
    return out;
}

QJsonObject Translator::readShippedTable(const QString &assetPath, const QString &language)
{
    QFile file(assetPath + QLatin1Char('/') + language + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcTr) << "no table for" << language;
        return {};
    }
    // Malformed JSON, or a document that is not an object, ends as an empty table without a
    // warning, and its lookups fall through to the fallback or the key.
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A language taken from the device is not written to the preferences, so until setLanguage() saves
// a choice each start follows the device again.
void Translator::start(QSettings *preferences, const QString &deviceLocaleName)
{
    m_preferences = preferences;
    const auto supported = supportedLanguages();
    QString chosen;
    if (m_preferences)
        chosen = m_preferences->value(QLatin1String(kLocaleKey)).toString();
    if (!supported.contains(chosen)) {
        // Keeps what stands before the first underscore or hyphen: "pt_BR" gives "pt" and
        // "zh-Hans" gives "zh".
        const QString device = deviceLocaleName.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
        chosen = supported.contains(device) ? device : QString::fromLatin1(kFallbackLanguage);
    }
    m_language = chosen;
    load();
}

void Translator::setTableLoader(TableLoader loader)
{
    m_loader = std::move(loader);
}

void Translator::setLanguage(const QString &code)
{
    if (!supportedLanguages().contains(code))
        return;
    // Saved before the equality test, so picking the language already in use, perhaps one taken
    // from the device, still becomes the stored choice.
    if (m_preferences)
        m_preferences->setValue(QLatin1String(kLocaleKey), code);
    if (code == m_language)
        return;
    m_language = code;
    load();
}

void Translator::reload()
{
    load();
}

void Translator::load()
{
    auto tableOf = [this](const QString &language) {
        return m_loader ? m_loader(language) : readShippedTable(m_assetPath, language);
    };
    QHash<QString, Text> texts;
    flatten(tableOf(m_language), QString(), texts);
    QHash<QString, Text> fallback;
    // When the current language is the fallback itself, the second table stays empty and a missing
    // key goes straight to being its own text.
    if (m_language != QLatin1String(kFallbackLanguage))
        flatten(tableOf(QString::fromLatin1(kFallbackLanguage)), QString(), fallback);
    m_texts = std::move(texts);
    m_fallback = std::move(fallback);
    // Raised after both tables are swapped, so a binding that reacts to the signal reads the new
    // texts. It rises on reload() too, where the language stays the same.
    ++m_revision;
    emit revisionChanged();
}

bool Translator::isPluralCategory(const QString &name)
{
    static const QStringList categories{QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two"),
                                        QStringLiteral("few"),  QStringLiteral("many"), QStringLiteral("other")};
    return categories.contains(name);
}

bool Translator::isPluralText(const QJsonObject &object)
{
    // Both members are required, so a plain group of texts that happens to have a key named
    // "other" is still flattened as a group.
    if (!object.value(QLatin1String("other")).isString() || !object.value(QLatin1String(kCountMember)).isString())
        return false;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it->isString() || (it.key() != QLatin1String(kCountMember) && !isPluralCategory(it.key())))
            return false;
    }
    return true;
}

void Translator::flatten(const QJsonObject &object, const QString &prefix, QHash<QString, Text> &out)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        // For example {"bill": {"title": "Bill"}} is stored as "bill.title". Arrays, numbers,
        // booleans and nulls match no branch below and are left out.
        const QString key = prefix.isEmpty() ? it.key() : prefix + QLatin1Char('.') + it.key();
        if (it->isObject() && isPluralText(it->toObject())) {
            const QJsonObject forms = it->toObject();
            Text text;
            text.countArgument = forms.value(QLatin1String(kCountMember)).toString();
            for (auto f = forms.begin(); f != forms.end(); ++f) {
                if (f.key() != QLatin1String(kCountMember))
                    text.forms.insert(f.key(), f->toString());
            }
            text.text = text.forms.value(QStringLiteral("other"));
            out.insert(key, std::move(text));
        } else if (it->isObject()) {
            flatten(it->toObject(), key, out);
        } else if (it->isString()) {
            out.insert(key, Text{it->toString(), {}, {}});
        }
    }
}

bool Translator::has(const QString &key) const
{
    return m_texts.contains(key) || m_fallback.contains(key);
}

QString Translator::pick(const Text &text, const QVariantMap &args, const QString &language)
{
    if (text.countArgument.isEmpty())
        return text.text;
    const QVariant count = args.value(text.countArgument);
    bool ok = false;
    const double value = count.toDouble(&ok);
    // Without a usable count the general form reads least wrong.
    if (!ok)
        return text.text;
    // A category the table does not write falls back to the "other" form: a count in "few" with
    // only "one" and "other" given reads as "other".
    return text.forms.value(pluralCategory(value, language), text.text);
}

QString Translator::t(const QString &key, const QVariantMap &args) const
{
    QString language = m_language;
    auto it = m_texts.constFind(key);
    if (it == m_texts.constEnd()) {
        it = m_fallback.constFind(key);
        if (it == m_fallback.constEnd())
            return key;
        // The plural form must follow the rules of the language the text is written in, while
        // fill() below still writes numbers the way the current language does.
        language = QString::fromLatin1(kFallbackLanguage);
    }
    const QString text = pick(*it, args, language);
    return args.isEmpty() ? text : fill(text, args, m_language);
}

QString Translator::keepNumbersTogether(const QString &text)
{
    return keepNumbersWithWords(text);
}

QString Translator::fill(QString text, const QVariantMap &args)
{
    return fill(text, args, QString());
}

QString Translator::fill(const QString &text, const QVariantMap &args, const QString &language)
{
    // One pass, so an argument value that itself looks like "{x}" is never expanded again.
    static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the plain text between two placeholders. With "{n} items" and n = 3 the match
        // spans 0 to 3, so nothing is copied first, "3" is added, and the tail " items" follows
        // after the loop. A placeholder without an argument stays as written.
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const auto found = args.constFind(m.captured(1));
        if (found == args.constEnd())
            out += m.captured(0);
        else
            out += language.isEmpty() || !isNumberArgument(*found) ? found->toString() : argumentText(*found, language);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString Translator::longDate(const QDateTime &when) const
{
    return formatLongDate(when, m_language);
}

} // namespace pelvo
