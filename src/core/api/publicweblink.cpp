/*
 * Derives the guest link from the API address: the tenant becomes a subdomain, the branch the path
 * and the table code an optional query item. A local or numeric API host is swapped for the local
 * web host, with its own scheme and port.
 */
#include "api/publicweblink.h"

#include "pelvo/buildconfig.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace pelvo {

QString buildPublicWebLink(const QUrl &apiBaseUrl, const QString &branchSlug, const QString &tableCode,
                           const QString &tenantSlug, const QString &localWebHost)
{
    QString scheme = apiBaseUrl.scheme().isEmpty() ? QStringLiteral("https") : apiBaseUrl.scheme();
    int port = apiBaseUrl.port(-1);
    QString host = apiBaseUrl.host();
    static const QRegularExpression digitsAndDots(QStringLiteral("^[0-9.]+$"));
    if (host.startsWith(QLatin1String("api."))) {
        // Drops "api.", so api.shop.test with tenant t1 gives t1.shop.test; scheme and port stay.
        host = host.mid(4);
    } else if (host == QLatin1String("localhost") || host == QLatin1String("10.0.2.2")
               || digitsAndDots.match(host).hasMatch()) {
        scheme = QStringLiteral("http");
        port = 8880;
        host = localWebHost;
    }
    QUrl link;
    link.setScheme(scheme);
    link.setHost(tenantSlug + QLatin1Char('.') + host);
    if (port >= 0)
        link.setPort(port);
    // Encoding first turns "a/b" into "a%2Fb", one path segment; TolerantMode keeps that escape
    // from being encoded again.
    link.setPath(QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(branchSlug)), QUrl::TolerantMode);
    if (!tableCode.isEmpty()) {
        QUrlQuery query;
        // Encoded beforehand so that an "&" in the code cannot start another parameter.
        query.addQueryItem(QStringLiteral("table"), QString::fromLatin1(QUrl::toPercentEncoding(tableCode)));
        link.setQuery(query);
    }
    return link.toString(QUrl::FullyEncoded);
}

QString buildPublicWebLink(const QUrl &apiBaseUrl, const QString &branchSlug, const QString &tableCode,
                           const QString &tenantSlug)
{
    return buildPublicWebLink(apiBaseUrl, branchSlug, tableCode, tenantSlug, QStringLiteral(PELVO_LOCAL_WEB_HOST));
}

} // namespace pelvo
