#include "repositories/querytime.h"

#include "records/jsonreader.h"

namespace pelvo {

QString queryDateTime(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

void addQueryDateTime(QUrlQuery &query, const QString &key, const std::optional<QDateTime> &moment)
{
    if (moment && moment->isValid())
        query.addQueryItem(key, queryDateTime(*moment));
}

int extraMicrosOf(QStringView isoText)
{
    // The fraction belongs to the seconds after the "T"; a date has no fraction.
    const qsizetype t = isoText.indexOf(QLatin1Char('T'));
    if (t < 0)
        return 0;
    qsizetype dot = -1;
    for (qsizetype i = t + 1; i < isoText.size(); ++i) {
        const QChar c = isoText[i];
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            dot = i;
            break;
        }
        if (!c.isDigit() && c != QLatin1Char(':'))
            return 0;
    }
    if (dot < 0)
        return 0;
    int micros = 0;
    for (qsizetype i = dot + 1, n = 1; n <= 6; ++i, ++n) {
        const int digit = i < isoText.size() && isoText[i].isDigit() ? isoText[i].digitValue() : -1;
        if (digit < 0) {
            // Fewer digits than six: the rest count as zeros.
            for (; n <= 6; ++n)
                if (n > 3)
                    micros *= 10;
            break;
        }
        if (n > 3)
            micros = micros * 10 + digit;
    }
    return micros;
}

PreciseTime preciseTimeOf(QStringView isoText)
{
    // Qt rounds a finer fraction to the nearest millisecond, which can lie after the moment;
    // the digits past the third are cut off before it reads the text, and kept apart.
    QString cut = isoText.toString();
    const qsizetype t = cut.indexOf(QLatin1Char('T'));
    const qsizetype dot = t < 0 ? -1 : cut.indexOf(QLatin1Char('.'), t);
    if (dot >= 0) {
        qsizetype end = dot + 1;
        while (end < cut.size() && cut[end].isDigit())
            ++end;
        if (end - dot - 1 > 3)
            cut.remove(dot + 4, end - dot - 4);
    }
    const QDateTime at = parseIsoDateTime(cut);
    return {at, at.isValid() ? extraMicrosOf(isoText) : 0};
}

QString queryDateTime(const PreciseTime &moment)
{
    QString text = queryDateTime(moment.at);
    if (moment.extraMicros > 0 && moment.extraMicros < 1000 && text.endsWith(QLatin1Char('Z')))
        text.insert(text.size() - 1, QStringLiteral("%1").arg(moment.extraMicros, 3, 10, QLatin1Char('0')));
    return text;
}

void addQueryDateTime(QUrlQuery &query, const QString &key, const std::optional<PreciseTime> &moment)
{
    if (moment && moment->isValid())
        query.addQueryItem(key, queryDateTime(*moment));
}

} // namespace pelvo
