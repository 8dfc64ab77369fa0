/*
 * Turns a failed request into an ApiError, and that error into text for the user. mapHttpError
 * picks the kind from the failure's fields and the reply body, and builds the value through the
 * static factories, which fill in only the fields their kind uses. errorMessage then makes a
 * translation key from the kind or the server's code and passes along the retry times read from
 * the details. No state is kept between calls.
 */
#include "api/apierror.h"

#include "i18n/translator.h"
#include "records/jsonreader.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QVariantMap>
#include <cmath>

namespace pelvo {

ApiError ApiError::serverError(int statusCode, QString code, QString message, QJsonObject details)
{
    ApiError e;
    e.m_kind = Kind::ServerError;
    e.m_statusCode = statusCode;
    e.m_code = std::move(code);
    e.m_message = std::move(message);
    e.m_details = std::move(details);
    return e;
}

// The transport kind travels as the message; the code stays empty and the status 0.
ApiError ApiError::networkError(QString kindName)
{
    ApiError e;
    e.m_kind = Kind::NetworkError;
    e.m_message = std::move(kindName);
    return e;
}

ApiError ApiError::sessionExpired()
{
    ApiError e;
    e.m_kind = Kind::SessionExpiredError;
    e.m_message = QStringLiteral("session_expired");
    return e;
}

ApiError ApiError::unknownError(QString message)
{
    ApiError e;
    e.m_kind = Kind::UnknownError;
    e.m_message = std::move(message);
    return e;
}

QString ApiError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::ServerError: return QStringLiteral("ServerError");
    case Kind::NetworkError: return QStringLiteral("NetworkError");
    case Kind::SessionExpiredError: return QStringLiteral("SessionExpiredError");
    // UnknownError and a value outside the enum both reach the return below.
    case Kind::UnknownError: break;
    }
    return QStringLiteral("UnknownError");
}

QString ApiError::toString() const
{
    return kindName(m_kind) + QLatin1Char('(') + m_message + QLatin1Char(')');
}

// The order of the checks matters: an attached error wins even over a reply, and the body is
// parsed only when a reply came.
ApiError mapHttpError(const HttpFailure &failure)
{
    if (failure.attached)
        return *failure.attached;
    if (!failure.hasReply)
        return ApiError::networkError(failure.kind.isEmpty() ? QStringLiteral("connectionError") : failure.kind);
    const QJsonDocument doc = QJsonDocument::fromJson(failure.body);
    if (doc.isObject()) {
        const QJsonValue error = doc.object().value(QLatin1String("error"));
        if (error.isObject()) {
            const QJsonObject e = error.toObject();
            const QJsonValue code = e.value(QLatin1String("code"));
            const QJsonValue message = e.value(QLatin1String("message"));
            const QJsonValue details = e.value(QLatin1String("details"));
            // A field of the wrong type counts as missing: {"error":{"code":7}} gives the code
            // "unknown", an empty message and empty details.
            return ApiError::serverError(failure.status, code.isString() ? code.toString() : QStringLiteral("unknown"),
                                         message.isString() ? message.toString() : QString(),
                                         details.isObject() ? details.toObject() : QJsonObject());
        }
    }
    // An empty body, broken JSON or an "error" that is not an object ends here: status 502 gives
    // the code "http_502" and the message "HTTP 502".
    const QString number = QString::number(failure.status);
    return ApiError::serverError(failure.status, QStringLiteral("http_") + number, QStringLiteral("HTTP ") + number);
}

// Unlike mapHttpError this makes up no code, so a caller can tell a reply without one from a code
// the server sent.
std::optional<QString> readErrorCode(const QByteArray &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonValue error = doc.object().value(QLatin1String("error"));
    if (!error.isObject())
        return std::nullopt;
    const QJsonValue code = error.toObject().value(QLatin1String("code"));
    if (!code.isString())
        return std::nullopt;
    return code.toString();
}

QString retrySecondsText(const QJsonObject &details)
{
    const QJsonValue v = details.value(QLatin1String("retry_after_seconds"));
    if (v.isUndefined() || v.isNull())
        return {};
    if (v.isDouble()) {
        // A number beyond what a whole number can hold says nothing usable: shown like an absent one.
        if (const auto whole = wholeNumber(v, Fraction::refuse))
            return QString::number(*whole);
        const double d = v.toDouble();
        // A fraction is still shown, 2.5 as "2.5", with at most six significant digits.
        return std::isfinite(d) && std::abs(d) <= double(maxExactInteger) ? QString::number(d) : QString();
    }
    // A string passes unchanged, "30" as "30"; an object or array gives an empty text.
    return v.toVariant().toString();
}

QString retryMinutesText(const QJsonObject &details)
{
    const QJsonValue v = details.value(QLatin1String("retry_after_seconds"));
    double seconds = 60.0;
    // A string is not converted here, although retrySecondsText shows it: "90" leaves the default
    // of 60 seconds.
    if (v.isDouble() && std::isfinite(v.toDouble()) && std::abs(v.toDouble()) <= double(maxExactInteger))
        seconds = v.toDouble();
    // Rounding up keeps the stated wait from being too short: 90 / 60 = 1.5 becomes "2".
    return QString::number(wholeNumber(std::ceil(seconds / 60.0)).value_or(1));
}

QString errorMessage(const ApiError &error, const Translator &translator)
{
    const QString generic = QStringLiteral("errors.generic");
    switch (error.kind()) {
    case ApiError::Kind::SessionExpiredError: return translator.t(QStringLiteral("errors.session_expired"));
    case ApiError::Kind::NetworkError: return translator.t(QStringLiteral("errors.network"));
    case ApiError::Kind::UnknownError: return translator.t(generic);
    case ApiError::Kind::ServerError: break;
    }
    const QString key = QStringLiteral("errors.") + error.code();
    const QVariantMap args{{QStringLiteral("seconds"), retrySecondsText(error.details())},
                           {QStringLiteral("minutes"), retryMinutesText(error.details())}};
    const QString text = translator.t(key, args);
    // Getting the key back counts as having no translation, so the user sees the generic wording
    // and not a raw key.
    if (text == key)
        return translator.t(generic);
    return text;
}

QString errorMessage(const ApiError &error, const Translator *translator)
{
    if (translator)
        return errorMessage(error, *translator);
    // Needed only for this call, as the text is returned by value.
    const Translator fallback;
    return errorMessage(error, fallback);
}

} // namespace pelvo
