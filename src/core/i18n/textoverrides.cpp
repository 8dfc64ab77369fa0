/*
 * Keeps replacement texts per language in the preference store and merges them into the shipped
 * tables. syncTextOverrides downloads the sets, saveTextOverrides writes them as JSON with a
 * version number last, and loadTranslations reads the set of one language back and lays it over
 * its table. The version marks a complete save, so it must not be written before the sets. Dotted
 * keys such as "floor.seats.one" name the path to a text in the nested table.
 */
#include "i18n/textoverrides.h"

#include "i18n/translator.h"

#include <QJsonDocument>
#include <QSettings>

namespace pelvo::textoverrides {

QString canonicalLanguageCode(const QString &code)
{
    // Built once, at the first call. The match is exact and case-sensitive, and a code not listed
    // comes back unchanged.
    static const QHash<QString, QString> preferred = [] {
        const char *pairs[][2] = {
            {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}, {"aam", "aas"}, {"adp", "dz"},
            {"aue", "ktz"}, {"ayx", "nun"}, {"bgm", "bcg"}, {"bjd", "drl"}, {"ccq", "rki"}, {"cjr", "mom"},
            {"cka", "cmr"}, {"cmk", "xch"}, {"coy", "pij"}, {"cqu", "quh"}, {"drh", "khk"}, {"drw", "prs"},
            {"gav", "dev"}, {"gfx", "vaj"}, {"ggn", "gvr"}, {"gti", "nyc"}, {"guv", "duz"}, {"hrr", "jal"},
            {"ibi", "opa"}, {"ilw", "gal"}, {"jeg", "oyb"}, {"kgc", "tdf"}, {"kgh", "kml"}, {"koj", "kwv"},
            {"krm", "bmf"}, {"ktr", "dtp"}, {"kvs", "gdj"}, {"kwq", "yam"}, {"kxe", "tvd"}, {"kzj", "dtp"},
            {"kzt", "dtp"}, {"lii", "raq"}, {"lmm", "rmx"}, {"meg", "cir"}, {"mst", "mry"}, {"mwj", "vaj"},
            {"myt", "mry"}, {"nad", "xny"}, {"ncp", "kdz"}, {"nnx", "ngv"}, {"nts", "pij"}, {"oun", "vaj"},
            {"pcr", "adx"}, {"pmc", "huw"}, {"pmu", "phr"}, {"ppa", "bfy"}, {"ppr", "lcq"}, {"pry", "prt"},
            {"puz", "pub"}, {"sca", "hle"}, {"skk", "oyb"}, {"tdu", "dtp"}, {"thc", "tpo"}, {"thx", "oyb"},
            {"tie", "ras"}, {"tkk", "twm"}, {"tlw", "weo"}, {"tmp", "tyj"}, {"tne", "kak"}, {"tnf", "prs"},
            {"tsf", "taj"}, {"uok", "ema"}, {"xba", "cax"}, {"xia", "acn"}, {"xkh", "waw"}, {"xsj", "suj"},
            {"ybd", "rki"}, {"yma", "lrr"}, {"ymt", "mtm"}, {"yos", "zom"}, {"yuu", "yug"}};
        QHash<QString, QString> map;
        for (const auto &p : pairs)
            map.insert(QLatin1String(p[0]), QLatin1String(p[1]));
        return map;
    }();
    return preferred.value(code, code);
}

namespace {

// Follows `parts` from index `at` down the nested objects and replaces the text at the end of the
// path. Returns false, with `node` unchanged, when the path does not lead to a replaceable text.
// `at` must be a valid index.
bool applyOne(QJsonObject &node, const QStringList &parts, qsizetype at, const QString &text)
{
    const QString &name = parts[at];
    auto it = node.find(name);
    // Checked before any write, because an unknown key must not be added to the table.
    if (it == node.end())
        return false;
    if (at == parts.size() - 1) {
        // A count text is one text too: an override for it stands for every count.
        if (!it->isString() && !(it->isObject() && Translator::isPluralText(it->toObject())))
            return false;
        // The member that names a count text's argument is no text.
        if (name == QLatin1String(Translator::kCountMember))
            return false;
        *it = text;
        return true;
    }
    // The path goes on but the table has a plain value here, so there is nothing below to replace.
    if (!it->isObject())
        return false;
    // toObject() gives a separate value, so a change in the child reaches the table only when it
    // is written back into the parent.
    QJsonObject child = it->toObject();
    if (!applyOne(child, parts, at + 1, text))
        return false;
    *it = child;
    return true;
}

} // namespace

QJsonObject &applyTextOverrides(QJsonObject &table, const OverrideSet &overrides)
{
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        // An empty override leaves the shipped text in place.
        if (it->isEmpty())
            continue;
        // The result is ignored on purpose: an override that fits no text in this table is dropped
        // and the rest still apply.
        applyOne(table, it.key().split(QLatin1Char('.')), 0, *it);
    }
    return table;
}

OverrideSet overrideSetFromJson(const QJsonObject &object)
{
    OverrideSet set;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it->isString())
            set.insert(it.key(), it->toString());
        else if (it->isDouble())
            set.insert(it.key(), it->toVariant().toString());
    }
    return set;
}

OverrideSet storedOverrides(QSettings *preferences, const QString &code)
{
    if (!preferences)
        return {};
    // A missing entry, broken JSON or JSON that is no object all end as an empty set, so the
    // shipped texts are shown.
    const QString text = preferences->value(QLatin1String(kSetPrefix) + code).toString();
    if (text.isEmpty())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    return doc.isObject() ? overrideSetFromJson(doc.object()) : OverrideSet{};
}

// -1 stands for no store, no saved version or a value that is no number.
int storedOverridesVersion(QSettings *preferences)
{
    if (!preferences)
        return -1;
    bool ok = false;
    const int version = preferences->value(QLatin1String(kVersionKey)).toInt(&ok);
    return ok ? version : -1;
}

void saveTextOverrides(QSettings *preferences, int version, const QHash<QString, OverrideSet> &sets)
{
    if (!preferences)
        return;
    // Goes through the supported languages and not through `sets`: a language without a set is
    // written as "{}", which clears overrides left from an earlier save.
    for (const QString &code : Translator::supportedLanguages()) {
        QJsonObject object;
        const OverrideSet set = sets.value(code);
        for (auto it = set.cbegin(); it != set.cend(); ++it)
            object.insert(it.key(), *it);
        preferences->setValue(QLatin1String(kSetPrefix) + code,
                              QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    }
    // setValue() reports no error, so the sets are pushed to storage and the status is checked
    // before the version is written.
    preferences->sync();
    if (preferences->status() != QSettings::NoError)
        return;
    preferences->setValue(QLatin1String(kVersionKey), version);
    preferences->sync();
}

// The callbacks and the version are taken by value and live in the coroutine across its
// suspensions. `preferences` is a plain pointer and must outlive the task.
QCoro::Task<bool> syncTextOverrides(JsonGet get, QSettings *preferences, int version, std::function<void()> stored)
{
    QHash<QString, OverrideSet> sets;
    for (const QString &code : Translator::supportedLanguages()) {
        QString path = QStringLiteral("/app/translations/") + code;
        const std::optional<QJsonObject> reply = co_await get(std::move(path), QUrlQuery());
        // One failed download ends the whole sync before anything is stored, so the earlier sets
        // and version stay.
        if (!reply)
            co_return false;
        const QJsonValue items = reply->value(QLatin1String("items"));
        // A reply without "items" means no overrides for that language; "items" of another type,
        // null included, counts as a failure.
        if (!items.isUndefined() && !items.isObject())
            co_return false;
        sets.insert(code, overrideSetFromJson(items.toObject()));
    }
    saveTextOverrides(preferences, version, sets);
    // saveTextOverrides returns nothing, so reading the version back tells whether the save got
    // through. `stored` must not run for a save that stopped half-way.
    if (storedOverridesVersion(preferences) != version)
        co_return false;
    if (stored)
        stored();
    co_return true;
}

QJsonObject loadTranslations(const QString &assetPath, QSettings *preferences, const QString &locale)
{
    // Only the language part counts: "iw_IL" is cut to "iw" and becomes "he", which then selects
    // both the shipped table and the stored set.
    const QString code = canonicalLanguageCode(locale.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0));
    QJsonObject table = Translator::readShippedTable(assetPath, code);
    // The reference returned points to the local table; returning by value copies it out in time.
    return applyTextOverrides(table, storedOverrides(preferences, code));
}

} // namespace pelvo::textoverrides
