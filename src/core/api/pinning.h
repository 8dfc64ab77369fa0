#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QSslCertificate>
#include <QString>
#include <optional>

namespace pelvo {

struct DerHeader {
    quint8 tag = 0;
    qsizetype start = 0;
    qsizetype contentStart = 0;
    qsizetype end = 0;
};

// Why a header could not be read: "unsupported DER length", "truncated DER".
[[nodiscard]] std::optional<DerHeader> readDerHeader(const QByteArray &der, qsizetype position,
                                                     QString *error = nullptr);
// The subjectPublicKeyInfo element of an X.509 certificate, tag and length bytes included.
[[nodiscard]] std::optional<QByteArray> extractPublicKeyInfo(const QByteArray &der);
// Standard Base64 of the SHA-256 digest of the public-key info.
[[nodiscard]] std::optional<QString> publicKeyPin(const QByteArray &der);

// Public-key pins of the API host. Empty: the platform's ordinary TLS verification.
class PinSet
{
public:
    PinSet() = default;
    // "pinA, pinB": trimmed, empty pieces dropped.
    static PinSet parse(const QString &pins, const QString &apiHost);

    bool isEmpty() const { return m_pins.isEmpty(); }
    QString apiHost() const { return m_apiHost; }

    // The host the connection was made to may be the API host or a sibling under its parent domain.
    [[nodiscard]] bool hostAllowed(const QString &host) const;
    // Only the leaf that the handshake proved is judged; chain members are never trusted by pin.
    [[nodiscard]] bool checkServerCertificate(const QSslCertificate &leaf, const QString &host,
                                              const QDateTime &now = QDateTime::currentDateTime()) const;

private:
    QSet<QString> m_pins;
    QString m_apiHost;
};

} // namespace pelvo
