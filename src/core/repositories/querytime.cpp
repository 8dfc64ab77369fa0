#include "repositories/querytime.h"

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

} // namespace pelvo
