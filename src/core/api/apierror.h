#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace pelvo {

class Translator;

// The one error value of every API call. Thrown by the request verbs, held by ApiResult.
class ApiError
{
public:
    enum class Kind { ServerError, NetworkError, SessionExpiredError, UnknownError };

    ApiError() = default;

    [[nodiscard]] static ApiError serverError(int statusCode, QString code, QString message = {},
                                              QJsonObject details = {});
    [[nodiscard]] static ApiError networkError(QString kindName);
    [[nodiscard]] static ApiError sessionExpired();
    [[nodiscard]] static ApiError unknownError(QString message);

    Kind kind() const { return m_kind; }
    bool isServerError() const { return m_kind == Kind::ServerError; }
    bool isNetworkError() const { return m_kind == Kind::NetworkError; }
    bool isSessionExpired() const { return m_kind == Kind::SessionExpiredError; }
    bool isUnknownError() const { return m_kind == Kind::UnknownError; }

    int statusCode() const { return m_statusCode; }
    QString code() const { return m_code; }
    QString message() const { return m_message; }
    QJsonObject details() const { return m_details; }

    // "ServerError(not found)"
    QString toString() const;
    static QString kindName(Kind kind);

    bool operator==(const ApiError &other) const = default;

private:
    Kind m_kind = Kind::UnknownError;
    int m_statusCode = 0;
    QString m_code;
    QString m_message;
    QJsonObject m_details;
};

// What the HTTP layer hands over when a request did not succeed.
struct HttpFailure {
    bool hasReply = false;
    int status = 0;
    QByteArray body;
    // Name of the transport failure kind when no reply came ("connectionTimeout", "connectionError").
    QString kind;
    // Set by the error hook (session expired); wins over everything else.
    std::optional<ApiError> attached;
};

[[nodiscard]] ApiError mapHttpError(const HttpFailure &failure);
// The "code" of the body's "error" object, when there is one.
[[nodiscard]] std::optional<QString> readErrorCode(const QByteArray &body);

// ceil(retry_after_seconds / 60); 60 s assumed when absent or not a number.
[[nodiscard]] QString retryMinutesText(const QJsonObject &details);
[[nodiscard]] QString retrySecondsText(const QJsonObject &details);

// The translated text for the user; never the server's own message.
[[nodiscard]] QString errorMessage(const ApiError &error, const Translator &translator);
// Same; without a translator in the built-in texts.
[[nodiscard]] QString errorMessage(const ApiError &error, const Translator *translator = nullptr);

} // namespace pelvo
