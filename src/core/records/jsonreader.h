#pragma once

#include "readresult.h"

#include <QCborMap>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <cmath>
#include <concepts>
#include <optional>
#include <utility>

namespace pelvo {

// Reads any ISO-8601 date-time text as a UTC instant; an invalid QDateTime when it does not read.
[[nodiscard]] QDateTime parseIsoDateTime(QStringView text);
// The same, leniently: none for an empty or malformed text instead of a fault.
[[nodiscard]] std::optional<QDateTime> tryParseDateTime(QStringView text);

// What a whole-number reading does with a fraction.
enum class Fraction { drop, refuse };

// The largest magnitude a number may have: beyond 2^53 a double no longer holds every whole number, so the
// value read could differ from the one sent.
inline constexpr qint64 maxExactInteger = qint64(1) << 53;

// The one conversion of a number to an integer type. The fraction is dropped toward zero (or refused);
// a value that is not finite, or lies outside ±2^53, or does not fit T gives none, so a reader treats it
// like a wrong type.
template<std::integral T = qint64>
[[nodiscard]] std::optional<T> wholeNumber(double d, Fraction fraction = Fraction::drop)
{
    if (!std::isfinite(d))
        return std::nullopt;
    const double t = std::trunc(d);
    if (t != d && fraction == Fraction::refuse)
        return std::nullopt;
    // ±2^53 is exact as a double, so the comparison is exact and the cast below is always defined.
    constexpr double limit = double(maxExactInteger);
    if (!(t >= -limit && t <= limit))
        return std::nullopt;
    const qint64 i = static_cast<qint64>(t);
    if (!std::in_range<T>(i))
        return std::nullopt;
    return static_cast<T>(i);
}

// The same for a JSON value; none also when it is not a number.
template<std::integral T = qint64, class V>
    requires std::same_as<V, QJsonValue> || std::same_as<V, QJsonValueConstRef>
[[nodiscard]] std::optional<T> wholeNumber(const V &value, Fraction fraction = Fraction::drop)
{
    if (!value.isDouble())
        return std::nullopt;
    // The parser keeps a whole number that fits 64 bits exactly; through a double, 2^53 + 1 would round
    // to 2^53 and pass. toInteger gives its default for anything else, hence the second call on 0.
    if (const qint64 i = value.toInteger(0); i != 0 || value.toInteger(1) == 0) {
        if (i < -maxExactInteger || i > maxExactInteger || !std::in_range<T>(i))
            return std::nullopt;
        return static_cast<T>(i);
    }
    return wholeNumber<T>(value.toDouble(), fraction);
}

// Reads the keys of one JSON object, keeping the first fault. Every call after a fault still returns a
// value (a default), so a reader can run straight through and check once at the end.
class JsonReader
{
public:
    JsonReader(const QJsonObject &object, QStringView record) : m_obj(object), m_record(record) {}
    JsonReader(const JsonReader &) = delete;
    JsonReader &operator=(const JsonReader &) = delete;

    // Undefined when absent.
    [[nodiscard]] QJsonValue raw(QLatin1StringView key) const;
    [[nodiscard]] const QJsonObject &object() const { return m_obj; }
    // Whether the key is absent or null.
    [[nodiscard]] bool isAbsent(QLatin1StringView key) const;
    // The value when it is a text; none for anything else, without a fault.
    [[nodiscard]] std::optional<QString> textIfText(QLatin1StringView key) const;

    // Required keys: absent, null or another JSON type is a fault. A number that wholeNumber refuses
    // is a fault too; `fraction` says whether a fraction drops (money, as the server rounds it) or fails
    // (counts).
    QString text(QLatin1StringView key);
    qint64 integer(QLatin1StringView key, Fraction fraction = Fraction::drop);
    QDateTime dateTime(QLatin1StringView key);

    // Optional keys: absent or null gives the default (or none); another JSON type is a fault.
    QString textOr(QLatin1StringView key, const QString &fallback = {});
    std::optional<QString> optText(QLatin1StringView key);
    qint64 integerOr(QLatin1StringView key, qint64 fallback = 0, Fraction fraction = Fraction::drop);
    std::optional<qint64> optInteger(QLatin1StringView key, Fraction fraction = Fraction::drop);
    bool boolean(QLatin1StringView key, bool fallback);
    std::optional<bool> optBoolean(QLatin1StringView key);
    // `text`, when given, receives the text the date-time was read from (a caller that needs more than
    // the millisecond).
    std::optional<QDateTime> optDateTime(QLatin1StringView key, QString *text = nullptr);
    QStringList textList(QLatin1StringView key);

    // A list of objects, each read by `read`; absent or null gives an empty list.
    template<class T, class F> QList<T> list(QLatin1StringView key, F read)
    {
        QList<T> out;
        const auto *m = find(key);
        if (!m || failed())
            return out;
        const QJsonValueConstRef v = **m;
        if (v.isNull())
            return out;
        if (!v.isArray()) {
            wrongType(key, u"a list");
            return out;
        }
        const QJsonArray array = v.toArray();
        out.reserve(array.size());
        qsizetype i = 0;
        for (auto it = array.constBegin(), end = array.constEnd(); it != end; ++it, ++i) {
            const QJsonValueConstRef e = *it;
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
        const auto *m = find(key);
        if (failed())
            return T{};
        if (!m || (**m).isNull()) {
            missing(key);
            return T{};
        }
        const QJsonValueConstRef v = **m;
        if (!v.isObject()) {
            wrongType(key, u"an object");
            return T{};
        }
        return unwrap<T>(key, read(v.toObject()));
    }
    // A nested object; absent or null gives none, another JSON type is a fault.
    template<class T, class F> std::optional<T> optNested(QLatin1StringView key, F read)
    {
        const auto *m = find(key);
        if (failed() || !m || (**m).isNull())
            return std::nullopt;
        const QJsonValueConstRef v = **m;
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
    // The fault for a value wholeNumber refused: another type, a fraction, or a number out of range.
    void badNumber(QLatin1StringView key, QJsonValueConstRef value, Fraction fraction);
    [[nodiscard]] bool failed() const { return !m_error.isEmpty(); }
    [[nodiscard]] const QString &error() const { return m_error; }
    // Errors after this name another record (one reader reading the keys of two records in turn).
    void setRecord(QStringView record) { m_record = record; }

    template<class T> ReadResult<T> finish(T value) const
    {
        if (failed())
            return ReadResult<T>::failure(m_error);
        return ReadResult<T>(std::move(value));
    }

private:
    // Where the value of this key sits, or null when absent; valid until the next look-up.
    [[nodiscard]] const QJsonObject::const_iterator *find(QLatin1StringView key) const;

    template<class T, class R> T unwrap(QLatin1StringView key, R &&r)
    {
        if (!r.ok()) {
            fail(quoted(key) + QStringLiteral(": ") + r.error());
            return T{};
        }
        return std::move(r).value();
    }
    static QString quoted(QLatin1StringView key);
    // The text, or the date-time it reads as, of the value the last find() gave.
    [[nodiscard]] QString foundText() const;
    [[nodiscard]] QDateTime foundDateTime(QString *text = nullptr) const;

    const QJsonObject &m_obj;
    QStringView m_record;
    QString m_error;
    mutable QJsonObject::const_iterator m_found;
    // Where objects of this record and size held the keys looked up so far.
    struct Shape;
    static Shape *shapeOf(QStringView record, qsizetype size);
    mutable Shape *m_shape = nullptr;
    mutable qsizetype m_size = -1;
    mutable std::size_t m_nextPlace = 0;
    // Where the last key found was learnt, or null.
    struct Place;
    mutable Place *m_place = nullptr;
    // The remembered text (and date-time) of the value the last find() gave, or null.
    struct Remembered;
    Remembered *remembered() const;
    // The same object seen as a CBOR map (it shares the data): a key can be compared at its place.
    mutable QCborMap m_keys;
};

} // namespace pelvo
