#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace pelvo {

// Opening links outside the program (the browser). A link is opened only when its scheme is one
// the caller expects; for web links that is https or http with a host.
class ExternalUrl : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Web: https or http with a host. Authenticator: an "otpauth:" link, for an authenticator app.
    enum class Kind { Web, Authenticator };
    using Opener = std::function<bool(const QUrl &)>;

    using QObject::QObject;

    // The trimmed text as an http(s) link with a host, or an empty URL.
    [[nodiscard]] static QUrl parseWebLink(const QString &text);
    [[nodiscard]] static bool isAllowed(const QUrl &url, Kind kind = Kind::Web);

    // True when the platform reports that it opened the link; refused links are not handed over.
    static bool openExternalUrl(const QUrl &url, Kind kind = Kind::Web);
    Q_INVOKABLE static bool openWebLink(const QString &text) { return openExternalUrl(parseWebLink(text)); }
    // False when the text is no "otpauth:" link or nothing opened it.
    Q_INVOKABLE static bool openAuthenticatorLink(const QString &text);

    // Tests replace the desktop's handler.
    static void setOpener(Opener opener);
};

} // namespace pelvo
