#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QSettings;

namespace pelvo {

// The one text lookup of the program: dotted keys, named "{arg}" placeholders, fallback to the
// Turkish table and then to the key itself. QML binds through `revision` so that every shown text
// is looked up again after a language switch or a new set of remote overrides.
//
// A text that shows a count is an object of its CLDR plural forms, with "@count" naming the
// argument that picks the form: {"@count": "n", "one": "{n} item", "other": "{n} items"}. Each
// language writes the categories its plural rules have. Number arguments are written in the
// language's digits and separators.
class Translator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the container")
    Q_PROPERTY(QString language READ language NOTIFY revisionChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY revisionChanged)
    Q_PROPERTY(QStringList supportedLanguages READ supportedLanguages CONSTANT)

public:
    static constexpr auto kFallbackLanguage = "tr";
    static constexpr auto kLocaleKey = "locale";

    // Loads the merged table of one language; the default reads the shipped JSON files only.
    using TableLoader = std::function<QJsonObject(const QString &language)>;

    explicit Translator(QObject *parent = nullptr);

    static QStringList supportedLanguages();
    // The ten languages as {code, name} with their native names, in the order of the list above.
    Q_INVOKABLE static QVariantList languageOptions();
    static QJsonObject readShippedTable(const QString &assetPath, const QString &language);

    // Start: the saved choice, else the device locale when supported, else the fallback.
    void start(QSettings *preferences, const QString &deviceLocaleName);
    void setTableLoader(TableLoader loader);
    void setAssetPath(const QString &path) { m_assetPath = path; }
    QString assetPath() const { return m_assetPath; }

    QString language() const { return m_language; }
    int revision() const { return m_revision; }
    bool rightToLeft() const { return m_language == QLatin1String("ar"); }
    // Put before a line that may start with a name in Latin letters: it keeps the line reading
    // where the language reads (a right-to-left mark, or nothing).
    QString lineStart() const { return rightToLeft() ? QStringLiteral("\u200F") : QString(); }

    // Switches and saves the choice. Unknown codes are ignored.
    Q_INVOKABLE void setLanguage(const QString &code);
    // Loads the current language's table again (after new overrides were stored).
    Q_INVOKABLE void reload();

    Q_INVOKABLE QString t(const QString &key, const QVariantMap &args = {}) const;
    // The day of `when` in local time, written out in the current language without the weekday.
    Q_INVOKABLE QString longDate(const QDateTime &when) const;
    // Numbers in the arguments as plain text: for texts that belong to no language.
    static QString fill(QString text, const QVariantMap &args);
    // A label whose numbers stay on the line of their words when it wraps.
    Q_INVOKABLE static QString keepNumbersTogether(const QString &text);
    // Numbers in the arguments in the digits of `language`.
    static QString fill(const QString &text, const QVariantMap &args, const QString &language);
    bool has(const QString &key) const;

    static constexpr auto kCountMember = "@count";
    // A table member that is one text in its plural forms rather than a group of texts.
    [[nodiscard]] static bool isPluralText(const QJsonObject &object);
    [[nodiscard]] static bool isPluralCategory(const QString &name);

signals:
    void revisionChanged();

private:
    struct Text
    {
        QString text;                  // a plain text; for a plural text its "other" form
        QString countArgument;         // empty for a plain text
        QHash<QString, QString> forms; // plural category -> text
    };

    void load();
    static void flatten(const QJsonObject &object, const QString &prefix, QHash<QString, Text> &out);
    static QString pick(const Text &text, const QVariantMap &args, const QString &language);

    QString m_assetPath = QStringLiteral(":/assets/translations");
    QString m_language = QString::fromLatin1(kFallbackLanguage);
    QSettings *m_preferences = nullptr;
    TableLoader m_loader;
    QHash<QString, Text> m_texts;
    QHash<QString, Text> m_fallback;
    int m_revision = 0;
};

} // namespace pelvo
