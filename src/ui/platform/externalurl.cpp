#include "platform/externalurl.h"

#include "pelvo/buildconfig.h"

#include <QDesktopServices>
#include <QHostAddress>

namespace pelvo {

namespace {
ExternalUrl::Opener &opener()
{
    static ExternalUrl::Opener o = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return o;
}

bool isLoopbackOrDevelopmentHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    if (!address.isNull() && address.isLoopback())
        return true;
    const QString development = QStringLiteral(PELVO_LOCAL_WEB_HOST);
    return !development.isEmpty() && host.compare(development, Qt::CaseInsensitive) == 0;
}
} // namespace

QUrl ExternalUrl::parseWebLink(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return {};
    return url;
}

bool ExternalUrl::isAllowed(const QUrl &url, Kind)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackOrDevelopmentHost(url.host());
}

bool ExternalUrl::openExternalUrl(const QUrl &url, Kind kind)
{
    if (!isAllowed(url, kind))
        return false;
    return opener()(url);
}

void ExternalUrl::setOpener(Opener o)
{
    opener() = std::move(o);
}

} // namespace pelvo
