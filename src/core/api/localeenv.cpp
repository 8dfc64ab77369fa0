/*
 * Reads the locale name from the environment, where an empty variable counts as unset, and cuts
 * such names to their language.
 */
#include "api/localeenv.h"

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

QString localeLanguagePart(const QString &localeName)
{
    return localeName.section(QLatin1Char('_'), 0, 0);
}

} // namespace pelvo
