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

QString acceptLanguageFor(const QString &localeName)
{
    const qsizetype cut = localeName.indexOf(QLatin1Char('_'));
    return cut < 0 ? localeName : localeName.left(cut);
}

} // namespace pelvo
