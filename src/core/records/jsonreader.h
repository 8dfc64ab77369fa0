#pragma once

#include "readresult.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>

namespace pelvo {

// Reads any ISO-8601 date-time text as a UTC instant; an invalid QDateTime when it does not read.
[[nodiscard]] QDateTime parseIsoDateTime(QStringView text);

// A JSON number as a whole number, the fraction dropped toward zero. Out-of-range values clamp.
[[nodiscard]] qint64 truncatedInteger(double d);

// Reads the keys of one JSON object, keeping the first fault. Every call after a fault still returns a
// value (a default), so a reader can run straight through and check once at the end.
class JsonReader
{
public:
    JsonReader(const QJsonObject &object, QStringView record) : m_obj(object), m_record(record) {}

    [[nodiscard]] QJsonValue raw(QLatin1StringView key) const { return m_obj.value(key); }
    [[nodiscard]] const QJsonObject &object() const { return m_obj; }

    // Required keys: absent, null or another JSON type is a fault.
    QString text(QLatin1StringView key);
    qint64 integer(QLatin1StringView key);
    QDateTime dateTime(QLatin1StringView key);

    // Optional keys: absent or null gives the default (or none); another JSON type is a fault.
    QString textOr(QLatin1StringView key, const QString &fallback = {});
    std::optional<QString> optText(QLatin1StringView key);
    qint64 integerOr(QLatin1StringView key, qint64 fallback = 0);
    std::optional<qint64> optInteger(QLatin1StringView key);
    bool boolean(QLatin1StringView key, bool fallback);
    std::optional<bool> optBoolean(QLatin1StringView key);
    std::optional<QDateTime> optDateTime(QLatin1StringView key);
    QStringList textList(QLatin1StringView key);

    // A list of objects, each read by `read`; absent or null gives an empty list.
    template<class T, class F> QList<T> list(QLatin1StringView key, F read)
    {
        QList<T> out;
        const QJsonValue v = m_obj.value(key);
        if (v.isUndefined() || v.isNull() || failed())
            return out;
        if (!v.isArray()) {
            wrongType(key, u"a list");
            return out;
        }
        const QJsonArray array = v.toArray();
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QJsonValue e = array.at(i);
            if (!e.isObject()) {
                fail(quoted(key) + QStringLiteral("[%1] must be an object").arg(i));
                return {};
            }
            auto r = read(e.toObject());
            if (!r.ok()) {
                fail(quoted(key) + QStringLiteral("[%1]: ").arg(i) + r.error());
                return {};
            }
            out.append(std::move(r).value());
        }
        return out;
    }

    // A nested object read by `read`; required.
    template<class T, class F> T nested(QLatin1StringView key, F read)
    {
        const QJsonValue v = m_obj.value(key);
        if (failed())
            return T{};
        if (v.isUndefined() || v.isNull()) {
            missing(key);
            return T{};
        }
        if (!v.isObject()) {
            wrongType(key, u"an object");
            return T{};
        }
        return unwrap<T>(key, read(v.toObject()));
    }
    // A nested object; absent or null gives none, another JSON type is a fault.
    template<class T, class F> std::optional<T> optNested(QLatin1StringView key, F read)
    {
        const QJsonValue v = m_obj.value(key);
        if (failed() || v.isUndefined() || v.isNull())
            return std::nullopt;
        if (!v.isObject()) {
            wrongType(key, u"an object");
            return std::nullopt;
        }
        auto r = read(v.toObject());
        if (!r.ok()) {
            fail(quoted(key) + QStringLiteral(": ") + r.error());
            return std::nullopt;
        }
        return std::move(r).value();
    }

    void fail(const QString &what);
    void missing(QLatin1StringView key);
    void wrongType(QLatin1StringView key, QStringView expected);
    void badDateTime(QLatin1StringView key);
    [[nodiscard]] bool failed() const { return !m_error.isEmpty(); }
    [[nodiscard]] const QString &error() const { return m_error; }

    template<class T> ReadResult<T> finish(T value) const
    {
        if (failed())
            return ReadResult<T>::failure(m_error);
        return ReadResult<T>(std::move(value));
    }

private:
    template<class T, class R> T unwrap(QLatin1StringView key, R &&r)
    {
        if (!r.ok()) {
            fail(quoted(key) + QStringLiteral(": ") + r.error());
            return T{};
        }
        return std::move(r).value();
    }
    static QString quoted(QLatin1StringView key);

    const QJsonObject &m_obj;
    QStringView m_record;
    QString m_error;
};

} // namespace pelvo
