/*
 * Decides whether a server certificate carries a pinned public key. checkServerCertificate tests
 * the host and the dates, then has publicKeyPin hash the key info that extractPublicKeyInfo finds
 * by stepping through the DER with readDerHeader. A failed step yields no value, which ends as a
 * refusal.
 */
#include "api/pinning.h"

#include <QCryptographicHash>
#include <QStringList>

namespace pelvo {

std::optional<DerHeader> readDerHeader(const QByteArray &der, qsizetype position, QString *error)
{
    auto fail = [error](const char *why) -> std::optional<DerHeader> {
        if (error)
            *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    if (position < 0 || position + 2 > der.size())
        return fail("truncated DER");
    DerHeader h;
    h.start = position;
    h.tag = quint8(der.at(position));
    const quint8 first = quint8(der.at(position + 1));
    qsizetype cursor = position + 2;
    quint64 length = first;
    if (first & 0x80) {
        const int count = first & 0x7f;
        // The low seven bits count the length bytes: 82 01 0A means two bytes, 1 * 256 + 10 = 266.
        // A count of 0 is the indefinite form, which DER forbids; at most four bytes keep the sum
        // below from overflowing.
        if (count < 1 || count > 4)
            return fail("unsupported DER length");
        if (cursor + count > der.size())
            return fail("truncated DER");
        length = 0;
        for (int i = 0; i < count; ++i)
            length = (length << 8) | quint8(der.at(cursor + i));
        cursor += count;
    }
    h.contentStart = cursor;
    if (quint64(cursor) + length > quint64(der.size()))
        return fail("truncated DER");
    h.end = cursor + qsizetype(length);
    return h;
}

std::optional<QByteArray> extractPublicKeyInfo(const QByteArray &der)
{
    const auto certificate = readDerHeader(der, 0);
    if (!certificate)
        return std::nullopt;
    const auto tbs = readDerHeader(der, certificate->contentStart);
    if (!tbs)
        return std::nullopt;
    qsizetype position = tbs->contentStart;
    auto field = readDerHeader(der, position);
    if (!field)
        return std::nullopt;
    // The version field is optional, so it is skipped only when its tag is present; otherwise the
    // first field is already the serial number.
    if (field->tag == 0xA0) {
        position = field->end;
        if (!readDerHeader(der, position))
            return std::nullopt;
    }
    // serial number, signature algorithm, issuer, validity, subject
    for (int i = 0; i < 5; ++i) {
        field = readDerHeader(der, position);
        if (!field)
            return std::nullopt;
        position = field->end;
    }
    field = readDerHeader(der, position);
    if (!field || field->tag != 0x30)
        return std::nullopt;
    return der.mid(field->start, field->end - field->start);
}

std::optional<QString> publicKeyPin(const QByteArray &der)
{
    const auto info = extractPublicKeyInfo(der);
    if (!info)
        return std::nullopt;
    // Hashing the key info and not the whole certificate keeps a pin valid when a certificate is
    // renewed with the same key.
    return QString::fromLatin1(QCryptographicHash::hash(*info, QCryptographicHash::Sha256).toBase64());
}

PinSet PinSet::parse(const QString &pins, const QString &apiHost)
{
    PinSet set;
    for (const QString &piece : pins.split(QLatin1Char(','))) {
        const QString pin = piece.trimmed();
        if (!pin.isEmpty())
            set.m_pins.insert(pin);
    }
    set.m_apiHost = apiHost.toLower();
    return set;
}

bool PinSet::hostAllowed(const QString &host) const
{
    const QString h = host.toLower();
    if (h == m_apiHost)
        return true;
    const qsizetype dot = m_apiHost.indexOf(QLatin1Char('.'));
    const QString parent = dot < 0 ? m_apiHost : m_apiHost.mid(dot + 1);
    // The leading dot forces a label boundary: for the API host api.shop.test, web.shop.test
    // passes, while myshop.test and shop.test itself do not.
    return h.endsWith(QLatin1Char('.') + parent);
}

bool PinSet::checkServerCertificate(const QSslCertificate &leaf, const QString &host, const QDateTime &now) const
{
    if (leaf.isNull() || !hostAllowed(host))
        return false;
    if (now < leaf.effectiveDate() || now > leaf.expiryDate())
        return false;
    const auto pin = publicKeyPin(leaf.toDer());
    // An empty pin set matches nothing, so the answer is then false.
    return pin && m_pins.contains(*pin);
}

} // namespace pelvo
