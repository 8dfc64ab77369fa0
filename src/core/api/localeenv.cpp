#include "api/localeenv.h"

#include "i18n/translator.h"

#include <QByteArray>

namespace pelvo {

QString environmentLocale()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return QString::fromLocal8Bit(value);
    }
    return QStringLiteral("C");
}

QString appLanguageFor(const QString &localeName)
{
    const QString code = localeName.section(QLatin1Char('_'), 0, 0)
                             .section(QLatin1Char('-'), 0, 0)
                             .section(QLatin1Char('.'), 0, 0)
                             .section(QLatin1Char('@'), 0, 0)
                             .toLower();
    return Translator::supportedLanguages().contains(code) ? code : QString::fromLatin1(Translator::kFallbackLanguage);
}

} // namespace pelvo
