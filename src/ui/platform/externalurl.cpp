#include "platform/externalurl.h"

#include <QDesktopServices>

namespace pelvo {

namespace {
ExternalUrl::Opener &opener()
{
    static ExternalUrl::Opener o = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return o;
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

bool ExternalUrl::isAllowed(const QUrl &url, Kind kind)
{
    if (kind == Kind::Authenticator)
        return url.isValid() && url.scheme().compare(QLatin1String("otpauth"), Qt::CaseInsensitive) == 0;
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // Update and store links may be plain http; refusing them would leave the forced-update
    // page without a way on. The browser shows such a page as not secure.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

bool ExternalUrl::openExternalUrl(const QUrl &url, Kind kind)
{
    if (!isAllowed(url, kind))
        return false;
    return opener()(url);
}

bool ExternalUrl::openAuthenticatorLink(const QString &text)
{
    return openExternalUrl(QUrl(text.trimmed(), QUrl::StrictMode), Kind::Authenticator);
}

void ExternalUrl::setOpener(Opener o)
{
    opener() = std::move(o);
}

} // namespace pelvo
